// The Options command: what OK changed reaches the open documents (the
// outline takes a new font at once, even when an analysis colour changed
// with it and was classified last), Cancel changes nothing, and the
// preferences are kept across a restart of the program.
#include "canvas_fixture.h"
#include "dialogs/preferences_dlg.h"
#include "platform/gdi/font.h"
#include "platform/ui/common_dialogs.h"
#include "outside/workbook/cf1book.h"
#include "views/main_ss_view.h"
#include "views/multi_edit_view.h"
#include <filesystem>

namespace {

constexpr UINT ID_OPTIONS = 32892, ID_OPTIONS_DIRECTORIES = 32895;

class OptionsCommandTest : public CanvasTest {
protected:
    void TearDown() override
    {
        SetCommonDialogScript({});
        CanvasTest::TearDown();
    }
    // The next Options dialog meets script, then OK or Cancel.
    void Answer(std::function<void(PREFERENCES_DLG &)> script, UINT button)
    {
        SetModalDialogScript([script, button](Dialog &dialog) {
            auto *sheet = dynamic_cast<PREFERENCES_DLG *>(&dialog);
            if (!sheet) {
                dialog.SendMessage(WM_COMMAND, IDCANCEL);
                return;
            }
            PumpWaitingMessages();
            script(*sheet);
            sheet->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        });
    }
    void Command(UINT id) { app->GetMainWnd()->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    MULTI_EDIT_VIEW *Outline() { return dynamic_cast<MULTI_EDIT_VIEW *>(document->FindView(VIEW_KIND_OUTLINE)); }
    LONG OutlineFontHeight()
    {
        LOGFONT font{};
        if (MULTI_EDIT_VIEW *outline = Outline())
            outline->GetTextFont()->GetLogFont(&font);
        return font.lfHeight;
    }
};

TEST_F(OptionsCommandTest, ChangesReachTheDocumentsAndOutliveARestart)
{
    OpenSample();
    const std::string folder = config.File("diagrams");
    std::filesystem::create_directories(folder);
    const LONG oldHeight = OutlineFontHeight();
    ASSERT_NE(Outline(), nullptr);
    const int oldRow = Outline()->GetLineHeight();

    // Cancel: nothing changes, the document stays unmodified; the
    // worksheet's workbook was held in an undo state meanwhile.
    auto *sheetView = dynamic_cast<MAIN_SS_VIEW *>(document->FindView(VIEW_KIND_SHEET));
    CF1Book *book = sheetView ? sheetView->Book() : nullptr;
    ASSERT_NE(book, nullptr);
    const int undoStates = book->UndoStateCount();
    Answer(
        [&](PREFERENCES_DLG &sheet) {
            EXPECT_EQ(book->UndoStateCount(), undoStates + 1);
            sheet.general.SetDlgItemText(2002, "Nobody");
        },
        IDCANCEL);
    Command(ID_OPTIONS);
    EXPECT_EQ(book->UndoStateCount(), undoStates);
    EXPECT_FALSE(document->IsModified());
    EXPECT_NE(app->settings.GetPreferences().general.userName, "Nobody");

    // A larger outline font, the diagrams folder and an analysis colour.
    SetCommonDialogScript([folder](CommonDialog &dialog) {
        auto *picker = dynamic_cast<FolderDialog *>(&dialog);
        if (!picker)
            return INT_PTR(IDCANCEL);
        picker->folder = folder;
        return INT_PTR(IDOK);
    });
    Answer(
        [](PREFERENCES_DLG &sheet) {
            EXPECT_EQ(sheet.GetActiveIndex(), PREFERENCES_DLG::PAGE_DIRS);
            sheet.dirs.SendMessage(WM_COMMAND, MAKEWPARAM(PREF_PAGE_DIRS::IDC_MODIFY, BN_CLICKED), 0);
            sheet.SetActivePage(PREFERENCES_DLG::PAGE_OUTLINE);
            PumpWaitingMessages();
            sheet.outline.SetDlgItemText(500, "20");
            sheet.outline.SendDlgItemMessage(500, WM_KILLFOCUS);
            sheet.analysis.currentPathColor = 3;
        },
        IDOK);
    Command(ID_OPTIONS_DIRECTORIES);
    EXPECT_EQ(book->UndoStateCount(), undoStates);
    PREFERENCES &preferences = app->settings.GetPreferences();
    EXPECT_EQ(app->settings.changeKind, CHANGE_ANALYSIS);
    EXPECT_EQ(preferences.outline.font.lfHeight, -27);
    EXPECT_EQ(*app->settings.GetDirectory(DIR_DIAGRAMS), folder);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(OutlineFontHeight(), -27) << "was " << oldHeight;
    EXPECT_GT(Outline()->GetLineHeight(), oldRow) << "the rows grow with the font";

    document->SetModifiedFlag(FALSE);
    Exit(app);
    StartLarge();
    const PREFERENCES &kept = app->settings.GetPreferences();
    EXPECT_EQ(kept.outline.font.lfHeight, -27);
    EXPECT_EQ(kept.directories.folders[1], folder);
    EXPECT_EQ(kept.analysis.currentPathColor, 3);
}

} // namespace
