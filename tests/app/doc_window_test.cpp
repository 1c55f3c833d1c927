// Document windows in the running program: the start's new diagram, the
// split into canvas, worksheet and outline panes, the zoom reaching the
// canvas through the main frame, saving to a pending path, and closing a
// modified document, which asks first and removes the undo file.
#include "canvas_fixture.h"
#include "platform/folders.h"
#include "app/decorated_frame.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/message_box.h"
#include "dialogs/preview_file_dialog.h"
#include <filesystem>

namespace {

TEST_F(CanvasTest, StartMakesANewDiagramInAWindowSplitForTheCanvasSheetAndOutline)
{
    StartLarge();
    // The start's New passes by the Welcome choice, which posts New again.
    PumpWaitingMessages();
    PumpWaitingMessages();
    DocTemplate *docTemplate = app->GetDocTemplates().front();
    ASSERT_EQ(docTemplate->GetDocuments().size(), 1u);
    document = dynamic_cast<VANTO_DOC *>(docTemplate->GetDocuments().front());
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->IsModified());
    ASSERT_EQ(document->model.titles.GetCount(), 1);
    EXPECT_STREQ(static_cast<BOX *>(document->model.titles.GetHead())->GetText(), "Title");
    EXPECT_TRUE(std::filesystem::exists(document->undoFilePath));

    window = dynamic_cast<DOC_WINDOW *>(document->docWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsZoomed()); // the first document window opens maximised
    RECT split, canvasRect, sheetRect, outlineRect;
    window->GetOuterSplitter().GetClientRect(&split);
    auto *view = dynamic_cast<DIAGRAM_VIEW *>(window->GetCanvas());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(document->FindView(VIEW_KIND_CANVAS), view);
    EXPECT_EQ(view->GetDocument(), document);
    ASSERT_NE(window->GetSheetPane(), nullptr);
    ASSERT_NE(window->GetOutlinePane(), nullptr);
    window->GetOuterSplitter().GetPane(0, 0)->GetWindowRect(&canvasRect);
    window->GetSheetPane()->GetWindowRect(&sheetRect);
    window->GetOutlinePane()->GetWindowRect(&outlineRect);
    EXPECT_EQ(canvasRect.right - canvasRect.left, split.right * 3 / 4);
    EXPECT_EQ(sheetRect.bottom - sheetRect.top, 0);
    EXPECT_GT(outlineRect.bottom - outlineRect.top, split.bottom / 2);
    EXPECT_GT(outlineRect.left, canvasRect.right - 1);
    EXPECT_EQ(window->GetActiveView(), window->GetOutlinePane());
    EXPECT_EQ(document->FindView(VIEW_KIND_OUTLINE), window->GetOutlinePane());
    EXPECT_EQ(document->FindView(VIEW_KIND_SHEET), window->GetSheetPane());

    // The canvas's private answers.
    int kind = 0;
    view->SendMessage(WMU_GET_VIEW_KIND, 0, reinterpret_cast<LPARAM>(&kind));
    EXPECT_EQ(kind, VIEW_KIND_CANVAS);
    EXPECT_EQ(view->SendMessage(WMU_ACCEPTS_DROP), 1);
    document->analysisMode = 1;
    EXPECT_EQ(view->SendMessage(WMU_ACCEPTS_DROP), 0);
    // The same mode changes nothing; a change shows the worksheet and
    // hides the outline.
    EXPECT_EQ(window->SendMessage(WMU_ANALYSIS_MODE, 0, 1), 0);
    EXPECT_EQ(window->SendMessage(WMU_ANALYSIS_MODE, 0, 0), 1);
    window->GetSheetPane()->GetWindowRect(&sheetRect);
    window->GetOutlinePane()->GetWindowRect(&outlineRect);
    EXPECT_GT(sheetRect.bottom - sheetRect.top, split.bottom / 2);
    EXPECT_EQ(outlineRect.bottom - outlineRect.top, 0);
    document->analysisMode = 0;
    EXPECT_EQ(window->SendMessage(WMU_ANALYSIS_MODE, 0, 1), 1);
}

TEST_F(CanvasTest, ZoomBoxRequestsReachTheActiveCanvas)
{
    OpenSample();
    app->GetMainWnd()->SendMessage(WMU_SET_ZOOM, 150);
    EXPECT_EQ(canvas->zoomMapper.zoom, 150);
    EXPECT_EQ(canvas->zoomMapper.previousZoom, 150); // the re-zoom has run
    app->GetMainWnd()->SendMessage(WMU_SET_ZOOM, 1);
    EXPECT_LT(canvas->zoomMapper.zoom, 150);
    // The View menu's steps of 10 stay within 10 to 200 %.
    struct Step {
        int from;
        UINT command;
        int to;
    };
    for (const Step &step : {Step{100, 32799, 110}, Step{200, 32799, 200}, Step{20, 32800, 10}, Step{10, 32800, 10},
                             Step{35, 32802, 100}}) {
        canvas->ApplyZoom(step.from);
        window->SendMessage(WM_COMMAND, step.command);
        EXPECT_EQ(canvas->zoomMapper.zoom, step.to) << step.from << " " << step.command;
    }
    window->SendMessage(WM_COMMAND, 32801);
    // The zoom goes into the file and comes back with it.
    app->pendingPath = config.File("zoomed.kvm");
    window->SendMessage(WMU_SAVE_TO_PATH);
    const int fitted = canvas->zoomMapper.zoom;
    document->OnCloseDocument();
    auto *reopened = dynamic_cast<VANTO_DOC *>(app->OpenDocumentFile(config.File("zoomed.kvm").c_str()));
    ASSERT_NE(reopened, nullptr);
    auto *view = dynamic_cast<DIAGRAM_VIEW *>(reopened->FindView(VIEW_KIND_CANVAS));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->zoomMapper.zoom, fitted);
}

TEST_F(CanvasTest, SavedToThePendingPathThenClosedAfterTheQuestion)
{
    OpenSample();
    const std::string path = config.File("copy.kvm");
    const std::string undoFile = document->undoFilePath;
    ASSERT_TRUE(std::filesystem::exists(undoFile));
    document->SetModified();
    app->pendingPath = path;
    EXPECT_EQ(window->SendMessage(WMU_SAVE_TO_PATH), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(document->GetPathName(), path);
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(app->pendingPath.empty());

    // Modified again: closing asks to save; No closes without saving.
    document->SetModified();
    answer = IDNO;
    window->SendMessage(WM_CLOSE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type & 0xF, UINT(MB_YESNOCANCEL));
    EXPECT_NE(boxes[0].text.find("copy.kvm"), std::string::npos);
    EXPECT_TRUE(app->GetDocTemplates().front()->GetDocuments().empty());
    EXPECT_FALSE(std::filesystem::exists(undoFile));

    auto *reopened = dynamic_cast<VANTO_DOC *>(app->OpenDocumentFile(path.c_str()));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->model.GetCount(), 5);
    EXPECT_FALSE(reopened->IsModified());
}

// Exit with a modified diagram asks before anything else shows: the
// analysis bars, hidden by the diagram mode, stay hidden behind the question
// and after a Cancel, and are still kept for the analysis mode.
TEST_F(CanvasTest, ExitQuestionLeavesTheHiddenBarsHidden)
{
    OpenSample();
    auto *frame = dynamic_cast<DECORATED_FRAME *>(app->GetMainWnd());
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->analysisBar.IsVisible());
    ASSERT_TRUE(frame->analysisBar.rememberedVisible);
    document->SetModified();
    bool shownWhileAsked = true;
    SetMessageBoxScript([&](const MessageBoxRequest &request) {
        boxes.push_back(request);
        shownWhileAsked = frame->analysisBar.IsVisible() || frame->dataBar.IsVisible();
        return IDCANCEL;
    });
    frame->SendMessage(WM_CLOSE);
    PumpWaitingMessages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(shownWhileAsked);
    EXPECT_FALSE(frame->analysisBar.IsVisible());
    EXPECT_FALSE(frame->dataBar.IsVisible());

    frame->SendMessage(WMU_ANALYSIS_MODE, 0, 1);
    EXPECT_TRUE(frame->analysisBar.IsVisible());
    EXPECT_TRUE(frame->dataBar.IsVisible());
}

// Save As offers the six types it writes itself, in their order, and then
// one type per registered export filter; only those show the page option.
TEST_F(CanvasTest, SaveAsOffersItsOwnTypesThenTheExportFilters)
{
    OpenSample();
    std::vector<std::string> types;
    int32_t builtIn = 0;
    SetCommonDialogScript([&](CommonDialog &dialog) -> INT_PTR {
        auto &file = static_cast<PREVIEW_FILE_DIALOG &>(dialog);
        for (const auto &[description, patterns] : file.Filters())
            types.push_back(description + " " + patterns);
        builtIn = file.lastNonMetafileIndex;
        return IDCANCEL;
    });
    app->GetMainWnd()->SendMessage(WM_COMMAND, 32858);
    SetCommonDialogScript(nullptr);
    EXPECT_EQ(types, (std::vector<std::string>{
                         "Kestrova 5 Files (*.kvm) *.kvm", "Kestrova 5 Template Files (*.kvt) *.kvt",
                         "Microsoft Excel Workbook (*.xlsx) *.xlsx", "Windows Metafiles (*.wmf) *.wmf",
                         "Enhanced Metafiles (*.emf) *.emf", "ASCII Files (*.txt) *.txt", "JPEG (*.jpg) *.jpg",
                         "PNG (*.png) *.png"}));
    EXPECT_EQ(builtIn, 6);
}

// File Open starts in the Diagrams folder of the Options (the user's
// documents) until a file is chosen; then where that file was, also for
// the next run. A cancelled one puts the current folder back.
TEST_F(CanvasTest, OpenStartsInTheDiagramsFolderThenWhereTheLastFileWas)
{
    OpenSample();
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    const std::string documents = config.File("documents"), picked = config.File("picked");
    fs::create_directory(documents);
    fs::create_directory(picked);
    fs::copy_file(samplePath, picked + "/chosen.kvm");
    app->settings.GetPreferences().directories.folders[1] = documents; // the Diagrams folder's slot
    app->WriteProfileString("Settings", "Open Folder", nullptr);
    std::vector<fs::path> shown;
    std::vector<std::string> answer;
    SetCommonDialogScript([&](CommonDialog &dialog) -> INT_PTR {
        auto &file = static_cast<FileDialog &>(dialog);
        shown.push_back(file.initialFolder.empty() ? fs::current_path() : fs::path(file.initialFolder));
        file.paths = answer;
        return answer.empty() ? IDCANCEL : IDOK;
    });
    app->GetMainWnd()->SendMessage(WM_COMMAND, 57601);
    EXPECT_EQ(fs::current_path(), before);
    app->GetMainWnd()->SendMessage(WM_COMMAND, 57601);
    answer = {picked + "/chosen.kvm"};
    app->GetMainWnd()->SendMessage(WM_COMMAND, 57601);
    answer.clear();
    app->GetMainWnd()->SendMessage(WM_COMMAND, 57601);
    SetCommonDialogScript(nullptr);
    fs::current_path(before);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_TRUE(fs::equivalent(shown[0], documents));
    EXPECT_TRUE(fs::equivalent(shown[1], documents));
    EXPECT_TRUE(fs::equivalent(shown[2], documents));
    EXPECT_TRUE(fs::equivalent(shown[3], picked));
    EXPECT_TRUE(fs::equivalent(app->GetProfileString("Settings", "Open Folder"), picked));
}

// Save As of a new diagram proposes its name in the folder last used, and
// the folder it saves into is where the next Open starts; Save As Template
// proposes the diagram's name there too.
TEST_F(CanvasTest, SaveAsOfANewDiagramStartsInTheLastFolderAndIsRemembered)
{
    OpenSample();
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    const std::string last = config.File("last"), chosen = config.File("chosen");
    fs::create_directory(last);
    fs::create_directory(chosen);
    app->WriteProfileString("Settings", "Open Folder", last.c_str());
    app->showWelcome = 0;
    app->GetMainWnd()->SendMessage(WM_COMMAND, 57600);
    std::string proposed;
    SetCommonDialogScript([&](CommonDialog &dialog) -> INT_PTR {
        auto &file = static_cast<FileDialog &>(dialog);
        proposed = file.GetPathName();
        file.paths = {chosen + "/new.kvm"};
        return IDOK;
    });
    app->GetMainWnd()->SendMessage(WM_COMMAND, 32858);
    SetCommonDialogScript(nullptr);
    PumpWaitingMessages();
    fs::current_path(before);
    EXPECT_TRUE(fs::equivalent(fs::path(proposed).parent_path(), last)) << proposed;
    EXPECT_EQ(fs::path(proposed).extension(), ".kvm");
    EXPECT_TRUE(fs::exists(chosen + "/new.kvm"));
    EXPECT_TRUE(fs::equivalent(app->GetProfileString("Settings", "Open Folder"), chosen));

    // Save As Template proposes the diagram's name, not a bare extension.
    SetCommonDialogScript([&](CommonDialog &dialog) -> INT_PTR {
        proposed = static_cast<FileDialog &>(dialog).GetPathName();
        return IDCANCEL;
    });
    app->GetMainWnd()->SendMessage(WM_COMMAND, 32995);
    SetCommonDialogScript(nullptr);
    fs::current_path(before);
    EXPECT_EQ(fs::path(proposed).filename(), "new.kvt");
    EXPECT_TRUE(fs::equivalent(fs::path(proposed).parent_path(), chosen)) << proposed;
}

// Exit asks about each changed diagram with that diagram's window in front.
TEST_F(CanvasTest, TheSaveQuestionShowsTheDiagramItNames)
{
    OpenSample();
    auto *frame = dynamic_cast<MdiFrame *>(app->GetMainWnd());
    ASSERT_NE(frame, nullptr);
    app->showWelcome = 0;
    frame->SendMessage(WM_COMMAND, 57600);
    ASSERT_NE(frame->MDIGetActive(), window); // the new diagram is in front
    document->SetModifiedFlag();
    std::vector<Window *> activeWhenAsked;
    SetMessageBoxScript([&](const MessageBoxRequest &) {
        activeWhenAsked.push_back(frame->MDIGetActive());
        return IDCANCEL;
    });
    EXPECT_FALSE(app->SaveAllModified());
    SetMessageBoxScript({});
    document->SetModifiedFlag(FALSE);
    ASSERT_EQ(activeWhenAsked.size(), 1u);
    EXPECT_EQ(activeWhenAsked[0], window);
}

// Without a saved choice, the Diagrams folder is the user's documents.
TEST_F(CanvasTest, TheDiagramsFolderIsTheUsersDocuments)
{
    OpenSample();
    const std::string *diagrams = app->settings.GetDirectory(DIR_DIAGRAMS);
    ASSERT_NE(diagrams, nullptr);
    EXPECT_EQ(*diagrams, GetDocumentsFolder());
    EXPECT_EQ(diagrams->find(app->programFolder), std::string::npos);
}

TEST_F(CanvasTest, ActivationBetweenWindowsOfDifferentModesSwitchesTheFrame)
{
    OpenSample();
    auto *frame = dynamic_cast<DECORATED_FRAME *>(app->GetMainWnd());
    ASSERT_NE(frame, nullptr);
    app->showWelcome = 0;
    frame->SendMessage(WM_COMMAND, 57600);
    ASSERT_EQ(app->GetDocTemplates().front()->GetDocuments().size(), 2u);
    auto *second = dynamic_cast<VANTO_DOC *>(app->GetDocTemplates().front()->GetDocuments().back());
    ASSERT_NE(second, nullptr);
    auto *secondWindow = dynamic_cast<DOC_WINDOW *>(second->docWindow);
    ASSERT_NE(secondWindow, nullptr);
    EXPECT_TRUE(secondWindow->IsZoomed()); // it follows the maximised first window

    second->analysisMode = 1;
    window->MDIActivate();
    EXPECT_EQ(frame->analysisShown, 0);
    secondWindow->MDIActivate();
    EXPECT_EQ(frame->analysisShown, 1);
    window->MDIActivate();
    EXPECT_EQ(frame->analysisShown, 0);
    // The active window closes and the other one, in analysis mode, is
    // activated after it: the frame follows although the closed window's
    // mode is gone.
    document->OnCloseDocument();
    secondWindow->MDIActivate();
    EXPECT_EQ(frame->analysisShown, 1);
    // The last window, in analysis mode, closes: the frame goes back to
    // diagram mode.
    second->OnCloseDocument();
    EXPECT_TRUE(app->GetDocTemplates().front()->GetDocuments().empty());
    EXPECT_EQ(frame->analysisShown, 0);
}

} // namespace

// A new diagram is paged where printing pages it: from the start its page
// is what the paper leaves between the header and footer bands.
TEST_F(CanvasTest, ANewDiagramIsPagedBetweenItsBands)
{
    OpenSample();
    app->showWelcome = 0;
    app->GetMainWnd()->SendMessage(WM_COMMAND, 57600);
    auto *fresh = dynamic_cast<VANTO_DOC *>(app->GetDocTemplates().front()->GetDocuments().back());
    ASSERT_NE(fresh, nullptr);
    const PAGE_LAYOUT &layout = fresh->model.pageLayout;
    PAGE_LAYOUT_SETTINGS bands;
    layout.GetSettings(bands);
    ASSERT_TRUE(bands.header.Prints() || bands.footer.Prints());
    int between = layout.GetPrintableSize().cy;
    if (bands.header.Prints())
        between -= layout.GetHeaderHeight();
    if (bands.footer.Prints())
        between -= layout.GetFooterHeight();
    EXPECT_LT(between, layout.GetPrintableSize().cy);
    EXPECT_EQ(fresh->model.pageBreaks.pageHeight, between);
}

// Page Setup on the active document: OK gives the diagram the layout's new
// page and keeps the page grid in the layout; Cancel asks the printer again.
TEST_F(CanvasTest, PageSetupGivesTheDiagramItsNewPage)
{
    OpenSample();
    std::vector<DWORD> shown;
    INT_PTR dialogAnswer = IDOK;
    SetCommonDialogScript([&shown, &dialogAnswer](CommonDialog &dialog) -> INT_PTR {
        auto &page = static_cast<PageSetupDialog &>(dialog);
        shown.push_back(page.flags & PSD_RETURNDEFAULT);
        if (page.flags & PSD_RETURNDEFAULT)
            return IDOK; // a printer with letter paper
        page.flags |= PSD_INHUNDREDTHSOFMILLIMETERS; // A3 across
        page.paperCode = 8;
        page.paperSize = {42000, 29700};
        page.margins = {1000, 1000, 1000, 1000};
        return dialogAnswer;
    });
    app->pageSetup.InitFromDefaultPrinter();
    DIAGRAM_MODEL &model = document->model;
    const int letterWidth = model.pageBreaks.pageWidth;

    app->GetMainWnd()->SendMessage(WM_COMMAND, 32855);
    EXPECT_EQ(shown, (std::vector<DWORD>{PSD_RETURNDEFAULT, 0}));
    EXPECT_EQ(model.pageBreaks.pageWidth, model.pageLayout.GetPageSize().cx);
    EXPECT_EQ(model.pageBreaks.pageHeight, model.pageLayout.GetPageSize().cy);
    EXPECT_GT(model.pageBreaks.pageWidth, letterWidth);
    PAGE_LAYOUT_SETTINGS layoutSettings;
    model.pageLayout.GetSettings(layoutSettings);
    EXPECT_EQ(layoutSettings.scaling.pagesAcross, model.pageBreaks.pagesAcross);
    EXPECT_EQ(layoutSettings.scaling.pagesDown, model.pageBreaks.pagesDown);

    dialogAnswer = IDCANCEL;
    shown.clear();
    const int a3Width = model.pageBreaks.pageWidth;
    app->GetMainWnd()->SendMessage(WM_COMMAND, 32855);
    EXPECT_EQ(shown, (std::vector<DWORD>{0, PSD_RETURNDEFAULT}));
    EXPECT_EQ(model.pageBreaks.pageWidth, a3Width);
    SetCommonDialogScript(nullptr);
}
