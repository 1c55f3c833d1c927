// The Box Information and Connections windows over the sample flowchart:
// each page shows the current box, edits reach the diagram only on Apply
// (one undo step, the document modified), several selected boxes hide the
// pages, a find hit in notes shows in the Notes page, and the Connections
// page shows and hides lines and stores their texts.
#include "canvas_fixture.h"
#include "dialogs/bookmark_dlg.h"
#include "dialogs/boxinfo_attach_page.h"
#include "dialogs/boxinfo_conns_page.h"
#include "dialogs/boxinfo_data_page.h"
#include "dialogs/boxinfo_dlg.h"
#include "dialogs/boxinfo_notes_page.h"
#include "dialogs/connections_dlg.h"
#include "document/find_target.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "settings/app_settings.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "platform/ui/menu.h"
#include "views/main_ss_view.h"

namespace {

constexpr UINT WMU_ATTACH_FAVORITES = 1149, WMU_ATTACH_BOOKMARK = 1150;
constexpr UINT ID_CONNECTIONS = 32887, ID_NOTES = 32889, ID_ATTACHMENTS = 32890, ID_DATA = 32891;

class BoxInfoTest : public CanvasTest {
protected:
    BOX *Box(int i) { return Model().Boxes()[size_t(i)]; }
    void Select(std::initializer_list<int> indexes)
    {
        for (BOX *box : Model().Boxes())
            box->selected = false;
        for (int i : indexes)
            Box(i)->selected = true;
        document->currentObject.Set(0, Box(*indexes.begin()));
        app->GetMainWnd()->SendMessage(WMU_SELECTION_CHANGED);
        PumpWaitingMessages();
    }
    BOXINFO_DLG *Open(UINT command)
    {
        app->GetMainWnd()->SendMessage(WM_COMMAND, command);
        PumpWaitingMessages();
        return dynamic_cast<BOXINFO_DLG *>(app->FindToolWindow(BOXINFO_DLG::TOOL_ID));
    }
    void Press(Window *window, int id)
    {
        window->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        PumpWaitingMessages();
    }
    static std::string Text(Window *window)
    {
        std::string text;
        window->GetWindowText(text);
        return text;
    }
    // The user types into the notes.
    static void Type(BOXINFO_NOTES_PAGE &page, const char *text)
    {
        page.GetEdit()->SetWindowText(text);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(BOXINFO_NOTES_PAGE::IDC_NOTES, EN_CHANGE), 0);
    }
};

TEST_F(BoxInfoTest, NotesReachTheBoxOnApplyAsOneUndoStep)
{
    OpenSample();
    Box(1)->SetNotes("old");
    Select({1});
    BOXINFO_DLG *window = Open(ID_NOTES);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(BOXINFO_DLG::CurrentTab(), BOXINFO_DLG::TAB_NOTES);
    EXPECT_EQ(Text(window).rfind("Box Information - Line #", 0), 0u) << Text(window);
    auto *notes = dynamic_cast<BOXINFO_NOTES_PAGE *>(window->GetPage(BOXINFO_DLG::TAB_NOTES));
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->IsWindowVisible());
    EXPECT_EQ(notes->GetNotesText(), "old");
    Window *apply = window->GetDlgItem(BOXINFO_DLG::IDC_APPLY_NOW);
    EXPECT_FALSE(apply->IsWindowEnabled());

    Type(*notes, "new notes");
    EXPECT_TRUE(apply->IsWindowEnabled());
    EXPECT_EQ(Text(window->GetDlgItem(IDCANCEL)), "Cancel");
    EXPECT_STREQ(Box(1)->GetNotes(), "old") << "not before Apply";

    document->SetModifiedFlag(FALSE);
    const int steps = document->undoSteps.GetCount();
    Press(window, BOXINFO_DLG::IDC_APPLY_NOW);
    EXPECT_STREQ(Box(1)->GetNotes(), "new notes");
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->undoSteps.GetCount(), steps + 1);
    EXPECT_FALSE(apply->IsWindowEnabled());
    EXPECT_EQ(Text(window->GetDlgItem(IDCANCEL)), "Close");

    document->OnEditUndo();
    EXPECT_STREQ(Model().Boxes()[1]->GetNotes(), "old");

    // Saved and read back.
    Model().Boxes()[1]->SetNotes("kept");
    const std::string path = config.File("notes.kvm");
    ASSERT_TRUE(document->OnSaveDocument(path.c_str()));
    VANTO_DOC reread;
    ASSERT_TRUE(reread.OnOpenDocument(path.c_str()));
    EXPECT_STREQ(reread.model.Boxes()[1]->GetNotes(), "kept");
}

// Two selected boxes: the reason instead of the pages; Apply changes nothing.
TEST_F(BoxInfoTest, SeveralSelectedBoxesHideThePages)
{
    OpenSample();
    Box(0)->SetNotes("first");
    Box(2)->SetNotes("third");
    Select({0, 2});
    BOXINFO_DLG *window = Open(ID_DATA);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window), "Box Information - Multiple Selection");
    Window *status = window->GetDlgItem(BOXINFO_DLG::IDC_STATUS);
    EXPECT_TRUE(status->IsWindowVisible());
    EXPECT_EQ(Text(status), "\n\n\nBox Information - Multiple Selection");
    for (int tab = 0; tab < BOXINFO_DLG::TAB_COUNT; ++tab)
        EXPECT_FALSE(window->GetPage(tab)->IsWindowVisible()) << tab;
    Press(window, BOXINFO_DLG::IDC_APPLY_NOW);
    EXPECT_STREQ(Box(0)->GetNotes(), "first");
    EXPECT_STREQ(Box(2)->GetNotes(), "third");

    Select({2});
    EXPECT_FALSE(status->IsWindowVisible());
    EXPECT_TRUE(window->GetPage(BOXINFO_DLG::TAB_DATA)->IsWindowVisible());
}

// The default mark stays with its attachment when rows come and go, and
// Apply stores the rows as the box's text.
TEST_F(BoxInfoTest, AttachmentsKeepTheirDefaultAndStoreOnApply)
{
    OpenSample();
    Box(1)->SetAttachments("a&&&&&&&&&;b&&&&&&&&&#;c&&&&&&&&&;");
    Select({1});
    BOXINFO_DLG *window = Open(ID_ATTACHMENTS);
    ASSERT_NE(window, nullptr);
    auto *page = dynamic_cast<BOXINFO_ATTACH_PAGE *>(window->GetPage(BOXINFO_DLG::TAB_ATTACHMENTS));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCount(), 3);
    EXPECT_EQ(page->GetDefaultRow(), 2);
    CF1Book &grid = *page->Book();
    EXPECT_EQ(grid.Text(3, 2), "c");

    grid.MakeActive(1, 2);
    page->InsertAttachment("new");
    EXPECT_EQ(grid.Text(2, 2), "new");
    EXPECT_EQ(page->GetDefaultRow(), 3) << "still b";
    grid.MakeActive(1, 2);
    page->DeleteAttachment();
    EXPECT_EQ(grid.Text(page->GetDefaultRow(), 2), "b");
    EXPECT_TRUE(window->GetDlgItem(BOXINFO_DLG::IDC_APPLY_NOW)->IsWindowEnabled());

    Press(window, BOXINFO_DLG::IDC_APPLY_NOW);
    EXPECT_STREQ(Box(1)->GetAttachments(), "new&&& &&& &&&;b&&&&&&&&&#;c&&&&&&&&&;");

    // Down to one: it becomes the default.
    grid.Select(1, 2, 2, 2);
    page->DeleteAttachment();
    EXPECT_EQ(page->GetCount(), 1);
    EXPECT_EQ(page->GetDefaultRow(), 1);
    EXPECT_EQ(grid.Text(1, 2), "c");
}

// Insert > bookmark with no bookmark file known asks for the file a browser
// exported, remembers it, and puts the picked link into the list; the
// Favorites listing is written into the user's data folder.
TEST_F(BoxInfoTest, ABrowsersBookmarkFileIsAskedForOnceAndItsLinkInserted)
{
    const std::string exported = config.File("bookmarks.html");
    std::ofstream(exported) << "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<DL><p>\n"
                               "    <DT><A HREF=\"https://example.org/a?b=1&amp;c=2\" ADD_DATE=\"1\">A</A>\n</DL>\n";
    OpenSample();
    Select({1});
    BOXINFO_DLG *window = Open(ID_ATTACHMENTS);
    ASSERT_NE(window, nullptr);
    auto *page = dynamic_cast<BOXINFO_ATTACH_PAGE *>(window->GetPage(BOXINFO_DLG::TAB_ATTACHMENTS));
    ASSERT_NE(page, nullptr);
    int asked = 0;
    SetCommonDialogScript([&](CommonDialog &dialog) -> INT_PTR {
        ++asked;
        dynamic_cast<FileDialog &>(dialog).paths = {exported};
        return IDOK;
    });
    std::vector<std::string> captions;
    SetModalDialogScript([&](Dialog &dialog) {
        auto *picker = dynamic_cast<BOOKMARK_DLG *>(&dialog);
        if (!picker) {
            dialog.SendMessage(WM_COMMAND, IDCANCEL);
            return;
        }
        std::string caption;
        picker->GetWindowText(caption);
        captions.push_back(caption);
        picker->tree.SelectItem(picker->tree.GetChildItem(picker->tree.GetRootItem()));
        picker->SendMessage(WM_COMMAND, IDOK);
    });
    page->SendMessage(WMU_ATTACH_BOOKMARK);
    PumpWaitingMessages();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(page->GetCount(), 1);
    EXPECT_EQ(page->Book()->Text(1, 2), "https://example.org/a?b=1&c=2");
    EXPECT_EQ(captions, std::vector<std::string>{"Select Netscape Bookmark"});

    page->SendMessage(WMU_ATTACH_BOOKMARK); // remembered: no question
    PumpWaitingMessages();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(page->GetCount(), 2);
    BOOKMARK_DLG remembered;
    EXPECT_EQ(remembered.ReadBookmarkFileSetting(), 1);
    EXPECT_EQ(remembered.bookmarkFile, exported);

    // A Favorites folder of shortcut files: asked for once (no setting names
    // one here) and remembered; its listing goes to the user's data folder.
    const std::string favorites = config.File("Favorites"), data = config.File("data");
    std::filesystem::create_directories(favorites);
    std::ofstream(favorites + "/Home.url") << "[InternetShortcut]\nURL=http://home.example/\n";
    int foldersAsked = 0;
    SetCommonDialogScript([&](CommonDialog &dialog) -> INT_PTR {
        auto *picker = dynamic_cast<FolderDialog *>(&dialog);
        if (!picker)
            return IDCANCEL;
        ++foldersAsked;
        picker->folder = favorites;
        return IDOK;
    });
    const char *oldData = std::getenv("XDG_DATA_HOME");
    const std::string savedData = oldData ? oldData : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    page->SendMessage(WMU_ATTACH_FAVORITES);
    PumpWaitingMessages();
    page->SendMessage(WMU_ATTACH_FAVORITES);
    PumpWaitingMessages();
    oldData ? setenv("XDG_DATA_HOME", savedData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(foldersAsked, 1);
    EXPECT_TRUE(std::filesystem::exists(data + "/kestrova/MSFavor.htm"));
    EXPECT_EQ(page->GetCount(), 4);
    EXPECT_EQ(page->Book()->Text(3, 2), "http://home.example/");
    SetCommonDialogScript({});
}

TEST_F(BoxInfoTest, DataFieldValuesAreShownAndStoredInTheBoxRow)
{
    OpenSample();
    auto *view = dynamic_cast<MAIN_SS_VIEW *>(document->FindView(VIEW_KIND_SHEET));
    ASSERT_NE(view, nullptr);
    CF1Book &data = *view->Book();
    view->SelectSheet(1);
    data.SetText(DATA_HEADER_ROW, FIRST_FIELD_COL, "Cost");
    data.SetNumber(DATA_INITIAL_ROW, FIRST_FIELD_COL, 5);
    ASSERT_EQ(view->CountDataFields(), 1);
    const int row = Box(1)->sheetRow;
    ASSERT_GE(row, FIRST_BOX_ROW);
    data.SetNumber(row, FIRST_FIELD_COL, 7);
    Select({1});
    BOXINFO_DLG *window = Open(ID_DATA);
    ASSERT_NE(window, nullptr);
    auto *page = dynamic_cast<BOXINFO_DATA_PAGE *>(window->GetPage(BOXINFO_DLG::TAB_DATA));
    ASSERT_NE(page, nullptr);
    BookControl &control = *page->GetGrid();
    CF1Book &grid = control.Book();
    EXPECT_EQ(page->GetRowsShown(), 1);
    EXPECT_EQ(grid.Text(1, 1), "Cost");
    EXPECT_EQ(grid.Number(1, 2), 7);
    // Names and values share the cells' width: a value is never pushed out
    // of sight by the row headings and the scroll bar.
    RECT client{};
    control.GetClientRect(&client);
    const int cellsTwips = control.CellsWidth(client.right) * 1440 / 96;
    EXPECT_LT(control.CellsWidth(client.right), client.right);
    EXPECT_LE(grid.ColWidth(1) + grid.ColWidth(2), cellsTwips);
    EXPECT_GE(grid.ColWidth(1) + grid.ColWidth(2), cellsTwips - 30);

    // The user edits the value in the grid.
    grid.MakeActive(1, 2);
    BookEvent start;
    start.id = BOOK_EVENT_START_EDIT;
    control.RaiseEvent(start);
    EXPECT_FALSE(start.cancel);
    grid.SetNumber(1, 2, 9);
    BookEvent end;
    end.id = BOOK_EVENT_END_EDIT;
    control.RaiseEvent(end);
    EXPECT_EQ(data.Number(row, FIRST_FIELD_COL), 7) << "not before Apply";
    Press(window, BOXINFO_DLG::IDC_APPLY_NOW);
    EXPECT_EQ(data.Number(row, FIRST_FIELD_COL), 9);
    EXPECT_TRUE(document->IsModified());

    // A two-digit year is read as on the Data sheet (00-29 this century,
    // 30-99 the last); one typed with its full year stands.
    for (auto [typed, meant] : {std::pair{"1/2/35", "1/2/1935"}, {"1/2/29", "1/2/2029"}, {"1/2/2035", "1/2/2035"}, {"1/2/51", "1/2/1951"}}) {
        grid.MakeActive(1, 2);
        grid.Select(1, 2, 1, 2);
        grid.SetNumberFormat("m/d/yy");
        grid.SetEntry(1, 2, typed);
        BookEvent typedEnd;
        typedEnd.id = BOOK_EVENT_END_EDIT;
        typedEnd.text = typed;
        control.RaiseEvent(typedEnd);
        PumpWaitingMessages();
        grid.SetFormula(3, 3, std::string("DATEVALUE(\"") + meant + "\")");
        EXPECT_EQ(grid.Number(1, 2), grid.Number(3, 3)) << typed;
        EXPECT_EQ(grid.CellType(1, 255), WB_TYPE_EMPTY) << "the evaluating cell is emptied";
    }
    grid.ClearRange(3, 3, 3, 3, WB_CLEAR_ALL);
    grid.SetNumber(1, 2, 9);
    grid.Select(1, 2, 1, 2);
    grid.SetNumberFormat("General");

    // Reset puts the field's initial value on the page only.
    grid.Select(1, 2, 1, 2);
    window->SendMessage(WM_COMMAND, 33307);
    EXPECT_EQ(grid.Number(1, 2), 5);
    EXPECT_EQ(data.Number(row, FIRST_FIELD_COL), 9);
    // A name edit that no longer heads a column stores nothing.
    grid.SetText(1, 1, "Gone");
    Press(window, BOXINFO_DLG::IDC_APPLY_NOW);
    EXPECT_EQ(data.Number(row, FIRST_FIELD_COL), 9);
}

// A find hit in notes opens the Notes page on the box with the hit selected.
TEST_F(BoxInfoTest, AFindHitInNotesShowsInTheNotesPage)
{
    OpenSample();
    Box(2)->SetNotes("alpha beta gamma");
    Select({0});
    document->GetFindContext().SelectObjectText(2, FIND_SCOPE_NOTES, 6, 4);
    PumpWaitingMessages();
    auto *window = dynamic_cast<BOXINFO_DLG *>(app->FindToolWindow(BOXINFO_DLG::TOOL_ID));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(BOXINFO_DLG::CurrentTab(), BOXINFO_DLG::TAB_NOTES);
    auto *notes = dynamic_cast<BOXINFO_NOTES_PAGE *>(window->GetPage(BOXINFO_DLG::TAB_NOTES));
    EXPECT_EQ(notes->GetNotesText(), "alpha beta gamma");
    int start = -1, end = -1;
    notes->GetEdit()->GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 10);
    document->GetFindContext().CloseBoxInformation();
    PumpWaitingMessages();
    EXPECT_EQ(app->FindToolWindow(BOXINFO_DLG::TOOL_ID), nullptr);
}

TEST_F(BoxInfoTest, ConnectionsShowHideAndRenameLines)
{
    OpenSample();
    int from = -1;
    for (int i = 0; i < int(Model().Boxes().size()) && from < 0; ++i)
        if (!BOXINFO_CONNS_PAGE::ListedLines(*Box(i)).empty())
            from = i;
    ASSERT_GE(from, 0);
    Select({from});
    app->GetMainWnd()->SendMessage(WM_COMMAND, ID_CONNECTIONS);
    PumpWaitingMessages();
    auto *window = dynamic_cast<CONNECTIONS_DLG *>(app->FindToolWindow(CONNECTIONS_DLG::TOOL_ID));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window).rfind("Connections - From Line #", 0), 0u) << Text(window);
    BOXINFO_CONNS_PAGE *page = window->GetPage();
    const std::vector<CONNECTION_LINE *> lines = BOXINFO_CONNS_PAGE::ListedLines(*Box(from));
    ASSERT_EQ(page->GetRowCount(), int(lines.size()));
    CF1Book &grid = *page->Book();
    EXPECT_EQ(grid.Text(1, BOXINFO_CONNS_PAGE::COL_TYPE), "A");
    EXPECT_EQ(grid.Number(1, BOXINFO_CONNS_PAGE::COL_TO_BOX), lines[0]->GetToBox()->index);

    // Each row has its check box over the Show cell, named in order.
    ASSERT_EQ(grid.Objects().size(), lines.size());
    const int box = page->CheckBoxOf(1);
    ASSERT_NE(box, 0);
    EXPECT_EQ(grid.Object(box).kind, OBJECT_CHECK_BOX);
    EXPECT_EQ(grid.Object(box).name, "Object1");
    EXPECT_EQ(grid.Object(box).value, 1);
    EXPECT_EQ(int(grid.Object(box).y1), 0);

    const int steps = document->undoSteps.GetCount();
    page->ToggleShown(1);
    EXPECT_FALSE(lines[0]->attrs.IsVisible());
    EXPECT_EQ(grid.Object(box).value, 0);
    // A click on the check box (the control toggles it, then reports it).
    grid.SetObjectValue(box, 1);
    BookEvent click;
    click.id = BOOK_EVENT_OBJECT_CLICK;
    click.objectId = box;
    page->OnBookEvent(*page->GetGrid(), click);
    EXPECT_TRUE(lines[0]->attrs.IsVisible());
    EXPECT_EQ(grid.SelectionText(), "$E$1");
    EXPECT_EQ(document->undoSteps.GetCount(), steps + 2);
    page->OnBookEvent(*page->GetGrid(), click); // the same state again changes nothing
    EXPECT_EQ(document->undoSteps.GetCount(), steps + 2);

    grid.SetText(1, BOXINFO_CONNS_PAGE::COL_TEXT, "Yes");
    page->StoreLineTexts();
    EXPECT_STREQ(lines[0]->GetText(), "Yes");
    EXPECT_EQ(document->undoSteps.GetCount(), steps + 3);
    // Showing the box again replaces the check boxes.
    page->SendMessage(WMU_PAGE_SHOW_BOX, 0, 0);
    EXPECT_EQ(grid.Objects().size(), lines.size());
    EXPECT_EQ(grid.Object(page->CheckBoxOf(1)).name, "Object1");

    // A key typed on the grid starts no edit.
    grid.MakeActive(1, BOXINFO_CONNS_PAGE::COL_TEXT);
    BookEvent key;
    key.id = BOOK_EVENT_KEY_DOWN;
    key.key = 'A';
    page->OnBookEvent(*page->GetGrid(), key);
    BookEvent start;
    start.id = BOOK_EVENT_START_EDIT;
    page->OnBookEvent(*page->GetGrid(), start);
    EXPECT_TRUE(start.cancel);

    // Return on the page neither hides nor closes it; a cell being edited
    // takes every key (Return ends the edit, not the window).
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(page->IsWindowVisible());
    ASSERT_TRUE(page->GetGrid()->StartEdit(false, true, false));
    EXPECT_TRUE(page->GetGrid()->SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS);
    page->GetGrid()->CancelEdit();
    EXPECT_FALSE(page->GetGrid()->SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS);

    // Analysis mode: the page gives way to the reason.
    document->analysisMode = 1;
    window->Refresh();
    EXPECT_EQ(Text(window), "Not available in Analysis mode.");
    EXPECT_FALSE(page->IsWindowVisible());
    document->analysisMode = 0;
}

// A submenu whose entries are all greyed is greyed itself.
TEST_F(BoxInfoTest, ASubmenuFollowsItsEntries)
{
    OpenSample();
    Window *main = app->GetMainWnd();
    Menu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    Menu handled, unhandled;
    ASSERT_TRUE(handled.CreatePopupMenu());
    ASSERT_TRUE(unhandled.CreatePopupMenu());
    handled.AppendMenu(MF_STRING, 40001, "none");
    handled.AppendMenu(MF_STRING, ID_NOTES, "Notes");
    unhandled.AppendMenu(MF_STRING, 40001, "none");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(handled.Detach()), "Box Information");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(unhandled.Detach()), "Other");
    main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu.GetSafeHmenu()), 0);
    EXPECT_FALSE(menu.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);
}

} // namespace
