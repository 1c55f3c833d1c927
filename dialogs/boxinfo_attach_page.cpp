/*
 * Shows a box's attachments as rows of a grid and stores them back as text. OnShowBox parses the
 * text into cells; inserting, changing, deleting and editing work on the cells and on count and
 * defaultRow, which have to be kept in step with the grid; StoreIntoBox reads the cells and writes
 * the box only if the text changed. Commands arrive as messages, button clicks or context menu
 * entries and meet in the same helper methods. The viewer build keeps only showing and launching.
 */
#include "boxinfo_attach_page.h"
#include "bookmark_dlg.h"
#include "favorites_exporter.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/config_files.h"
#include "platform/folders.h"
#include "platform/gdi/color_palette.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursors.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "settings/app_settings.h"
#include "settings/preferences.h"
#include "views/attachment_launcher.h"
#include "views/attachment_menu.h"
#include <algorithm>
#include <filesystem>

KV_IMPLEMENT_DYNAMIC(BOXINFO_ATTACH_PAGE, BOXINFO_GRID_PAGE)

namespace {

// Most of these are commands sent to the page; WMU_ATTACH_START_EDIT and WMU_ATTACH_DEFAULT are
// also posted by the page to itself, to finish work after the current handler has returned.
constexpr UINT WMU_ATTACH_DELETE = 1127, WMU_ATTACH_APPLICATION = 1128, WMU_ATTACH_CHANGE = 1129,
               WMU_ATTACH_URL = 1137, WMU_ATTACH_LAUNCH = 1138, WMU_ATTACH_DOCUMENT = 1147,
               WMU_ATTACH_DEFAULT = 1148, WMU_ATTACH_FAVORITES = 1149, WMU_ATTACH_BOOKMARK = 1150,
               WMU_ATTACH_STORE = 1155, WMU_ATTACH_START_EDIT = 1158, WMU_PAGE_END_EDIT = 2093;
constexpr UINT IDS_NO_ATTACHMENTS = 1356;
constexpr UINT IDS_FAVORITES_KEY = 1323, IDS_FAVORITES_FILE = 1324, IDS_FAVORITES_VALUE = 1325,
               IDS_FAVORITES_ERROR = 1326, IDS_BOOKMARK_CAPTION = 1327, IDS_FAVORITES_CAPTION = 1328,
               IDS_CANT_PROCESS = 1329, IDS_NO_BOOKMARK_FILE = 1322;
constexpr COLORREF RED = 0x0000FF;
// Grid columns, counted from 1. Column 1 holds no text of an attachment: its fill colour marks the
// default row.
constexpr int TARGET = 2, PARAMETERS = 3, LAUNCH_TAG = 4;

// True for an empty text as well. Cells of a new row are filled with a space, so testing for empty
// alone would take such a row for an attachment.
bool Blank(const std::string &text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

} // namespace

// The viewer's map ends after showing, emptying and launching, so no message or button reaches the
// editing handlers there.
KV_BEGIN_MESSAGE_MAP(BOXINFO_ATTACH_PAGE, BOXINFO_GRID_PAGE)
    MapMessage(WMU_PAGE_SHOW_BOX, &BOXINFO_ATTACH_PAGE::OnShowBox),
    MapMessage(WMU_PAGE_EMPTY, &BOXINFO_ATTACH_PAGE::OnEmpty),
    MapMessage(WMU_ATTACH_LAUNCH, &BOXINFO_ATTACH_PAGE::OnLaunch),
    MapCommand(BOXINFO_ATTACH_PAGE::IDC_LAUNCH, &BOXINFO_ATTACH_PAGE::OnLaunchButton),
#ifndef KV_VIEWER
    MapMessage(WMU_PAGE_APPLY, &BOXINFO_ATTACH_PAGE::OnApply),
    MapMessage(WMU_PAGE_PASTE, &BOXINFO_ATTACH_PAGE::OnPaste),
    MapMessage(WMU_PAGE_END_EDIT, &BOXINFO_ATTACH_PAGE::OnLeave),
    MapMessage(WMU_ATTACH_DELETE, &BOXINFO_ATTACH_PAGE::OnDeleteMessage),
    MapMessage(WMU_ATTACH_APPLICATION, &BOXINFO_ATTACH_PAGE::OnInsertApplication),
    MapMessage(WMU_ATTACH_CHANGE, &BOXINFO_ATTACH_PAGE::OnChange),
    MapMessage(WMU_ATTACH_URL, &BOXINFO_ATTACH_PAGE::OnInsertUrl),
    MapMessage(WMU_ATTACH_DOCUMENT, &BOXINFO_ATTACH_PAGE::OnInsertDocument),
    MapMessage(WMU_ATTACH_DEFAULT, &BOXINFO_ATTACH_PAGE::OnMakeDefault),
    MapMessage(WMU_ATTACH_FAVORITES, &BOXINFO_ATTACH_PAGE::OnInsertFavorite),
    MapMessage(WMU_ATTACH_BOOKMARK, &BOXINFO_ATTACH_PAGE::OnInsertBookmark),
    MapMessage(WMU_ATTACH_STORE, &BOXINFO_ATTACH_PAGE::OnStore),
    MapMessage(WMU_ATTACH_START_EDIT, &BOXINFO_ATTACH_PAGE::OnStartEdit),
    MapCommand(BOXINFO_ATTACH_PAGE::IDC_INSERT, &BOXINFO_ATTACH_PAGE::OnInsertButton),
    MapCommand(BOXINFO_ATTACH_PAGE::IDC_CHANGE, &BOXINFO_ATTACH_PAGE::OnChangeButton),
    MapCommand(BOXINFO_ATTACH_PAGE::IDC_DELETE, &BOXINFO_ATTACH_PAGE::OnDeleteButton),
#endif
KV_END_MESSAGE_MAP()

BOOL BOXINFO_ATTACH_PAGE::OnInitDialog()
{
    BOXINFO_GRID_PAGE::OnInitDialog();
    UpdateButtons();
    // FALSE tells the dialog manager not to set the focus itself.
    return FALSE;
}

void BOXINFO_ATTACH_PAGE::LoadDefaultBook()
{
    LoadBook("attach.vts", {{1316, 480}, {1317, 3600}, {1318, 2000}, {1319, 1500}}, 1);
}

// The buttons at the right edge (Launch, Insert, Delete, Change from the
// top), the grid left of them.
void BOXINFO_ATTACH_PAGE::Layout(int width, int height)
{
    const int ids[] = {IDC_LAUNCH, IDC_INSERT, IDC_DELETE, IDC_CHANGE};
    RECT button{};
    // Insert gives the size for all four buttons, including in the viewer, where it is hidden but
    // still exists.
    if (Window *first = GetDlgItem(IDC_INSERT))
        first->GetClientRect(&button);
    // Stacked with gaps of 7: with a button height of 23 the tops are 7, 37, 67 and 97.
    for (int i = 0; i < 4; ++i)
        if (Window *each = GetDlgItem(ids[i]))
            each->MoveWindow(width - button.right - 7, i * (button.bottom + 7) + 7, button.right, button.bottom);
    // 21 is three gaps of 7: left of the grid, between grid and buttons, and right of the buttons.
    const int gridWidth = std::max(0, width - button.right - 21);
    if (grid)
        grid->MoveWindow(7, 7, gridWidth, std::max(0, height - 14));
    if (Window *text = GetDlgItem(IDC_EMPTY_TEXT))
        text->MoveWindow(7, 7, gridWidth, std::max(0, height - 14));
    // The target column takes the width the others leave.
    if (CF1Book *book = Book()) {
        // Twips are 1440 to the inch, at 96 pixels to the inch 15 to the pixel: a grid of 400
        // pixels has 6000 to share out. The last 15 leave one pixel free.
        const int twips = gridWidth * 1440 / 96 - book->ColWidth(LAUNCH_TAG) - book->ColWidth(1) -
                          book->ColWidth(PARAMETERS) - 15;
        // When the other columns leave nothing, the target column keeps its former width.
        if (twips > 0)
            book->SetColWidth(TARGET, TARGET, twips);
    }
}

ATTACHMENT_ROWS BOXINFO_ATTACH_PAGE::GetRows() const
{
    ATTACHMENT_ROWS result;
    CF1Book *book = Book();
    if (!book)
        return result;
    // Blank targets are included here; StoreIntoBox sorts them out, so row numbers still match
    // defaultRow.
    for (int row = 1; row <= count; ++row)
        result.rows.push_back({book->Text(row, TARGET), book->Text(row, PARAMETERS), book->Text(row, LAUNCH_TAG)});
    // The page uses -1 for no default and ATTACHMENT_ROWS uses 0, so anything outside 1 to count
    // becomes 0.
    result.defaultRow = defaultRow > 0 && defaultRow <= count ? defaultRow : 0;
    return result;
}

void BOXINFO_ATTACH_PAGE::Empty()
{
    CF1Book *book = Book();
    if (!book)
        return;
    // At least one row stays in use even when count is 0, so the range is valid; OnShowBox and
    // DeleteAttachment keep to the same minimum. defaultRow is left to the callers.
    const int last = std::max(1, book->LastUsedRow());
    book->ClearRange(1, 1, last, columnCount, 1);
    book->SetRowsInUse(1);
    count = 0;
}

LRESULT BOXINFO_ATTACH_PAGE::OnShowBox(WPARAM, LPARAM lParam)
{
    Empty();
    ReportModified(0);
    FormatFromPreferences();
    CF1Book *book = Book();
    const BOX *box = PageBox(lParam);
    // Reset before MakeDefault, which would otherwise first unmark the row number left over from
    // the box shown before.
    defaultRow = -1;
    if (book && box) {
        // A box without attachments may return null, which is read as an empty text.
        const ATTACHMENT_ROWS rows = ATTACHMENT_ROWS::Parse(box->GetAttachments() ? box->GetAttachments() : "");
        const std::string selection = book->SelectionText();
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            const int row = int(i) + 1;
            book->SetText(row, TARGET, rows.rows[i].target);
            book->SetText(row, PARAMETERS, rows.rows[i].parameters);
            book->SetText(row, LAUNCH_TAG, rows.rows[i].launchTag);
        }
        count = int(rows.rows.size());
        book->SetRowsInUse(std::max(1, count));
        // The test is needed because MakeDefault takes 0 to mean the selected row, while Parse
        // gives 0 for no default.
        if (rows.defaultRow > 0)
            MakeDefault(rows.defaultRow);
        if (!selection.empty())
            book->SetSelectionText(selection);
    }
    UpdateEmptyText();
    UpdateButtons();
#ifdef KV_VIEWER
    if (book)
        book->SetEditSwitch(false); // the viewer's rows are read only
#endif
    if (grid)
        grid->Refresh();
    return 0;
}

LRESULT BOXINFO_ATTACH_PAGE::OnEmpty(WPARAM, LPARAM)
{
    Empty();
    defaultRow = -1;
    UpdateEmptyText();
    UpdateButtons();
    return 0;
}

LRESULT BOXINFO_ATTACH_PAGE::OnApply(WPARAM, LPARAM)
{
    // Unlike OnStore, this runs the handler of WMU_PAGE_END_EDIT before the cells are read.
    OnLeave(0, 0);
    StoreIntoBox();
    return 0;
}

LRESULT BOXINFO_ATTACH_PAGE::OnStore(WPARAM, LPARAM)
{
    StoreIntoBox();
    return 0;
}

// A row whose target is blank is no attachment: it is left out.
void BOXINFO_ATTACH_PAGE::StoreIntoBox()
{
    BOX *box = PageBox(0);
    if (!box)
        return;
    ATTACHMENT_ROWS rows = GetRows();
    // Build leaves out rows with an empty target only, so a target of spaces is emptied first. If
    // the default row goes this way, no entry in the text is marked.
    for (ATTACHMENT_ROW &row : rows.rows)
        if (Blank(row.target))
            row.target.clear();
    const std::string text = rows.Build();
    // Null counts as empty, so a box without attachments is not written when the page has no rows
    // either.
    const std::string old = box->GetAttachments() ? box->GetAttachments() : "";
    if (text != old)
        box->SetAttachments(text.empty() && !box->GetAttachments() ? nullptr : text.c_str());
}

// Colours the first cell of a row, red for the default and the preferred background otherwise. A
// row below 1 is ignored, so -1 for no default does nothing.
void BOXINFO_ATTACH_PAGE::MarkRow(int row, bool on)
{
    CF1Book *book = Book();
    if (!book || row < 1)
        return;
    // SetFill works on the selection, so the cell has to be selected for a moment; the user's
    // selection is saved here and put back at the end.
    const std::string selection = book->SelectionText();
    const COLORREF back = PaletteColor(GetProgramPreferences().dataDialogs.dataBackColor);
    book->Select(row, 1, row, 1);
    book->SetFill(1, on ? RED : back, on ? RED : back);
    if (!selection.empty())
        book->SetSelectionText(selection);
}

// Moves the mark: with row 2 as default, a call with 4 gives row 2 its background back, stores 4
// and paints row 4 red. Called with the current default it simply paints the mark again, which
// other methods use after rows have moved.
void BOXINFO_ATTACH_PAGE::MakeDefault(int row)
{
    if (row == 0)
        row = SelectedRow();
    if (defaultRow > 0)
        MarkRow(defaultRow, false);
    defaultRow = row;
    MarkRow(defaultRow, true);
    if (grid)
        grid->Refresh();
}

LRESULT BOXINFO_ATTACH_PAGE::OnMakeDefault(WPARAM, LPARAM lParam)
{
    MakeDefault(int(lParam));
    return 0;
}

int BOXINFO_ATTACH_PAGE::SelectedRow() const
{
    // Answers 1 even when the grid has no attachments, so OnChange and OnLaunch test count before
    // they use the row.
    CF1Book *book = Book();
    if (!book || book->SelectionCount() == 0)
        return 1;
    return std::max(1, book->SelectionRange(0).r1);
}

// Below the selected row while there are rows; the default mark stays
// with its attachment.
int BOXINFO_ATTACH_PAGE::InsertRow()
{
    // Returns the number of the new row, or 0 when there is no book.
    CF1Book *book = Book();
    if (!book)
        return 0;
    const int a = SelectedRow();
    // With 3 rows and row 2 selected the new row is 3; a selection in row 5 is cut to 3 and gives
    // 4; with no rows it is 1.
    const int row = count > 0 ? std::min(a, count) + 1 : 1;
    book->InsertRange(row, 1, row, 256, 3);
    for (int col : {TARGET, PARAMETERS, LAUNCH_TAG})
        book->SetText(row, col, " ");
    ++count;
    book->SetRowsInUse(count);
    // A default at or below the new row has been pushed down by one: inserting at 3 turns a
    // default of 3 into 4, and one of 2 stays. The very first attachment becomes the default by
    // itself.
    if (count > 1 && defaultRow >= row) {
        ++defaultRow;
    } else if (count == 1) {
        defaultRow = 1;
    }
    FormatFromPreferences();
    // Painted after the formatting, at the number defaultRow has now.
    if (defaultRow > 0)
        MarkRow(defaultRow, true);
    // The target cell is made active so that an edit started afterwards, as OnInsertUrl does,
    // lands in the new row.
    book->MakeActive(row, TARGET);
    UpdateButtons();
    return row;
}

void BOXINFO_ATTACH_PAGE::InsertAttachment(const std::string &target)
{
    // A result of 0 means there is no book; past this test Book() can be used without checking
    // again.
    const int row = InsertRow();
    if (row <= 0)
        return;
    Book()->SetText(row, TARGET, target);
    // Called after InsertRow has raised count, so the grid takes the place of the text for an
    // empty page.
    UpdateEmptyText();
    ReportModified(1);
    if (grid)
        grid->Refresh();
}

// Answers 1 when an attachment was inserted and 2 when the user cancelled; OnInsertButton relies
// on the 1.
LRESULT BOXINFO_ATTACH_PAGE::InsertFromFile(UINT filterId)
{
    const std::string filter = LoadResourceString(filterId);
    FileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this);
    if (dialog.DoModal() != IDOK) {
        UpdateEmptyText();
        return 2;
    }
    InsertAttachment(dialog.GetPathName());
    return 1;
}

LRESULT BOXINFO_ATTACH_PAGE::OnInsertUrl(WPARAM, LPARAM)
{
    // Forces the grid into view while count may still be 0, before the row is inserted.
    UpdateEmptyText(true);
    InsertAttachment("http://");
    // Posted, so the edit starts only after this handler has returned and the row is complete.
    PostMessage(WMU_ATTACH_START_EDIT);
    return 0;
}

// The window may not be active (the command came from the main menu): the
// grid takes the keyboard first.
LRESULT BOXINFO_ATTACH_PAGE::OnStartEdit(WPARAM, LPARAM)
{
    if (!grid)
        return 0;
    if (Window *host = GetParent())
        host->SetActiveWindow();
    grid->SetFocus();
    grid->StartEdit(false, true, false);
    return 0;
}

// The Favorites folder (a folder of Internet shortcut files) as the
// settings name it; no desktop here names one, so the first time the user
// picks it, and it is remembered. Empty when the user cancels.
std::string BOXINFO_ATTACH_PAGE::FavoritesFolder()
{
    std::string folder;
    APP_SETTINGS *settings = APP_SETTINGS::Current();
    if (settings && settings->registryKey.OpenUserKey(LoadResourceString(IDS_FAVORITES_KEY))) {
        settings->registryKey.ReadString(LoadResourceString(IDS_FAVORITES_VALUE), folder);
        settings->registryKey.Close();
    }
    std::error_code failure;
    // A remembered folder that has since gone leads to the picker again. The error_code form
    // reports failure as false and does not throw.
    if (!folder.empty() && std::filesystem::is_directory(folder, failure))
        return folder;
    FolderDialog picker(LoadResourceString(IDS_FAVORITES_CAPTION).c_str(), nullptr, this);
    if (picker.DoModal() != IDOK || picker.GetFolderPath().empty())
        return {};
    folder = picker.GetFolderPath();
    // The folder is returned even when it cannot be remembered; the user is then asked again next
    // time.
    if (settings && settings->registryKey.CreateUserKey(LoadResourceString(IDS_FAVORITES_KEY))) {
        settings->registryKey.WriteString(LoadResourceString(IDS_FAVORITES_VALUE), folder);
        settings->registryKey.Close();
    }
    return folder;
}

// The Favorites folder is listed into a page in the user's data folder
// (an installed program folder cannot be written), from which the user
// picks a link.
LRESULT BOXINFO_ATTACH_PAGE::OnInsertFavorite(WPARAM, LPARAM)
{
    const std::string folder = FavoritesFolder();
    // Cancelling the folder choice ends the command without a message.
    if (folder.empty())
        return 0;
    const std::string userFolder = GetUserDataFolder();
    const std::string name = LoadResourceString(IDS_FAVORITES_FILE);
    if (userFolder.empty() || !CreateFolders(userFolder)) {
        ShowMessageBox(this, LoadResourceString(IDS_CANT_PROCESS), nullptr, MB_OK);
        return 0;
    }
    const std::string listing = JoinPath(userFolder, name);
    // A failure while writing the listing is caught here and shown, so the exception does not
    // leave the message handler.
    try {
        FAVORITES_EXPORTER(listing).Write(folder);
    } catch (const std::exception &) {
        ShowMessageBox(this, LoadResourceString(IDS_CANT_PROCESS), nullptr, MB_OK);
        return 0;
    }
    BOOKMARK_DLG dialog(this);
    dialog.SetCaption(LoadResourceString(IDS_FAVORITES_CAPTION));
    dialog.SetBookmarkFile(listing);
    if (!dialog.BookmarkFileExists()) {
        ShowMessageBox(this, LoadResourceString(IDS_FAVORITES_ERROR), nullptr, MB_OK);
        return 0;
    }
    // OK with an empty location field inserts nothing.
    if (dialog.DoModal() == IDOK && !dialog.address.empty())
        InsertAttachment(dialog.address);
    return 0;
}

LRESULT BOXINFO_ATTACH_PAGE::OnInsertBookmark(WPARAM, LPARAM)
{
    BOOKMARK_DLG dialog(this);
    dialog.SetCaption(LoadResourceString(IDS_BOOKMARK_CAPTION));
    // No browser here names its bookmark file: the user picks the file a
    // browser exports once, and it is remembered.
    if (!dialog.ReadBookmarkFileSetting() || !dialog.BookmarkFileExists()) {
        if (!dialog.ChooseBookmarkFile())
            return 0;
        if (!dialog.BookmarkFileExists()) {
            ShowMessageBox(this, LoadResourceString(IDS_NO_BOOKMARK_FILE), nullptr, MB_OK);
            return 0;
        }
    }
    if (dialog.DoModal() == IDOK && !dialog.address.empty())
        InsertAttachment(dialog.address);
    return 0;
}

// Answers 1 when the target was replaced and 2 when there was nothing to change or the user
// cancelled. Parameters and launch tag of the row stay as they are.
LRESULT BOXINFO_ATTACH_PAGE::OnChange(WPARAM, LPARAM)
{
    CF1Book *book = Book();
    if (!book || count == 0)
        return 2;
    const int row = SelectedRow();
    book->MakeActive(row, TARGET);
    const std::string current = book->Text(row, TARGET);
    const std::string filter = LoadResourceString(300);
    FileDialog dialog(TRUE, nullptr, current.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this);
    if (dialog.DoModal() != IDOK)
        return 2;
    book->SetText(row, TARGET, dialog.GetPathName());
    if (grid)
        grid->Refresh();
    return 1;
}

void BOXINFO_ATTACH_PAGE::DeleteAttachment()
{
    CF1Book *book = Book();
    if (!book || count == 0)
        return;
    const CellRange range = book->SelectionCount() ? book->SelectionRange(0) : CellRange{};
    // The selection may reach past the attachments: with 3 rows, a selection of rows 2 to 10
    // deletes 2 and 3. count is at least 1 here, which clamp needs for its bounds.
    const int first = std::clamp(range.r1, 1, count), last = std::clamp(range.r2, first, count);
    // A deleted default leaves none, and one further down moves up with its attachment: deleting
    // rows 2 and 3 turns a default of 5 into 3. This uses the row numbers from before the
    // deletion.
    if (defaultRow >= first && defaultRow <= last)
        defaultRow = -1;
    else if (defaultRow > last)
        defaultRow -= last - first + 1;
    book->DeleteRange(first, 1, last, 256, 3);
    count = std::max(0, count - (last - first + 1));
    book->SetRowsInUse(std::max(1, count));
    // The row above the deleted ones becomes active, or row 1 when the first was deleted.
    const int select = first > 1 ? first - 1 : 1;
    book->MakeActive(select, TARGET);
    // A single remaining attachment is the default, as with the first one inserted in InsertRow.
    if (count == 1)
        defaultRow = 1;
    if (defaultRow > 0)
        MakeDefault(defaultRow);
    UpdateEmptyText();
    UpdateButtons();
    if (grid)
        grid->Refresh();
}

LRESULT BOXINFO_ATTACH_PAGE::OnDeleteMessage(WPARAM, LPARAM)
{
    DeleteAttachment();
    return 0;
}

LRESULT BOXINFO_ATTACH_PAGE::OnPaste(WPARAM, LPARAM)
{
    if (CF1Book *book = Book())
        book->EditPaste();
    return 0;
}

LRESULT BOXINFO_ATTACH_PAGE::OnLaunch(WPARAM, LPARAM)
{
    CF1Book *book = Book();
    if (!book || count == 0)
        return 0;
    // Launches the selected row, whichever row is marked as default.
    const int row = SelectedRow();
    const std::string target = book->Text(row, TARGET);
    OpenAttachment(target, book->Text(row, PARAMETERS), Document());
    return 0;
}

void BOXINFO_ATTACH_PAGE::OnInsertButton()
{
    if (InsertFromFile(300) == 1) {
        UpdateEmptyText(true);
        // Paints the mark again; the test keeps -1 from being passed on as a row.
        if (defaultRow > 0)
            MakeDefault(defaultRow);
    }
}

void BOXINFO_ATTACH_PAGE::OnChangeButton()
{
    // A change is reported only when there is a box and OnChange really replaced the target.
    if (PageBox(0) && OnChange(0, 0) == 1)
        ReportModified(1);
}

void BOXINFO_ATTACH_PAGE::OnDeleteButton()
{
    DeleteAttachment();
    ReportModified(1);
}

void BOXINFO_ATTACH_PAGE::UpdateEmptyText(bool forceGrid)
{
    // forceGrid keeps the grid visible although there are no rows yet.
    ShowEmptyText(count == 0 && !forceGrid, IDC_EMPTY_TEXT, IDS_NO_ATTACHMENTS);
}

// The viewer has Launch alone, showing whether the box has attachments.
void BOXINFO_ATTACH_PAGE::UpdateButtons()
{
#ifdef KV_VIEWER
    for (int id : {IDC_INSERT, IDC_CHANGE, IDC_DELETE})
        if (Window *button = GetDlgItem(id)) {
            button->EnableWindow(FALSE);
            button->ShowWindow(SW_HIDE);
        }
    constexpr UINT IDB_LAUNCH = 2041, IDB_LAUNCH_OFF = 3041;
    if (Window *launch = GetDlgItem(IDC_LAUNCH)) {
        launch->EnableWindow(count > 0);
        // The picture is switched along with the enabled state, so the button itself shows whether
        // there is anything to launch.
        launch->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, count > 0 ? IDB_LAUNCH : IDB_LAUNCH_OFF);
    }
#else
    for (int id : {IDC_CHANGE, IDC_DELETE, IDC_LAUNCH})
        if (Window *button = GetDlgItem(id))
            button->EnableWindow(count > 0);
    // Insert stays enabled without rows, because it makes the first one.
    if (Window *insert = GetDlgItem(IDC_INSERT))
        insert->EnableWindow(TRUE);
#endif
}

// Decides from the first selected range whether a menu command applies. Without a book or a box
// nothing is enabled, and a command not listed is disabled.
bool BOXINFO_ATTACH_PAGE::CommandEnabled(UINT command) const
{
    CF1Book *book = Book();
    if (!book || !PageBox(0))
        return false;
    const CellRange s = book->SelectionCount() ? book->SelectionRange(0) : CellRange{};
    const bool oneRow = s.r1 == s.r2, oneCol = s.c1 == s.c2;
    const bool any = count > 0;
    // True only when the selection lies within that single column.
    const auto in = [&](int col) { return oneCol && s.c1 == col; };
    switch (command) {
    case 33282:
    case 33298:
        // In effect the launch tag column with any number of rows, or the parameters column with
        // exactly one row.
        return any && ((oneRow && (in(3) || in(4))) || in(4));
    case 33283:
    case 33284:
        // In effect the target or launch tag column with any number of rows, or the parameters
        // column with exactly one.
        return any && ((oneRow && (in(2) || in(3) || in(4))) || in(2) || in(4));
    case 33285:
    case 33294:
        return any;
    case 33299: case 33300: case 33301: case 33302: case 33303:
        // These work without any rows, so only the book and the box tested above are needed.
        return true;
    case 33293:
        return any && oneRow && in(2);
    case 33304:
        // A single cell in any column, or several rows of the launch tag column.
        return any && ((oneRow && oneCol) || in(4));
    default:
        return false;
    }
}

// Every entry, those of the Insert Attachment submenu too, follows the rules.
void BOXINFO_ATTACH_PAGE::EnableMenu(Menu &menu) const
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (Menu *sub = menu.GetSubMenu(i)) {
            EnableMenu(*sub);
            continue;
        }
        const UINT id = menu.GetMenuItemID(i);
        // Separators have the id 0 and are passed over. Entries are addressed by position,
        // matching the loop index.
        if (id != 0)
            menu.EnableMenuItem(UINT(i), MF_BYPOSITION | (CommandEnabled(id) ? MF_ENABLED : MF_GRAYED));
    }
}

void BOXINFO_ATTACH_PAGE::ShowContextMenu()
{
    Menu menu;
    if (!menu.LoadMenu(IDR_MENU))
        return;
    // The loaded resource is a menu bar; what can be shown at the cursor is its first submenu.
    Menu *popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // The last two entries are taken off this loaded copy only; the count is tested again each
    // time, so a short menu is no problem.
    for (int k = 0; k < 2 && popup->GetMenuItemCount() > 0; ++k)
        popup->DeleteMenu(UINT(popup->GetMenuItemCount() - 1), MF_BYPOSITION);
    EnableMenu(*popup);
    POINT at{};
    GetCursorPos(&at);
    // The parent window is the owner, so the chosen command goes to it and not to this page.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, GetParent());
}

void BOXINFO_ATTACH_PAGE::OnBookEvent(BookControl &control, BookEvent &event)
{
    CF1Book &book = control.Book();
    switch (event.id) {
    case BOOK_EVENT_DBL_CLICK:
        // Column 1 carries only the mark, so a double click there starts no edit.
        if (event.col != 1)
            control.StartEdit(false, true, false);
        break;
    case BOOK_EVENT_RIGHT_CLICK:
        // The clicked cell is made active first, because CommandEnabled judges the entries by the
        // selection.
        book.MakeActive(event.row, event.col);
        ShowContextMenu();
        break;
    case BOOK_EVENT_START_EDIT:
        // Refuses edits in the mark column however they were started.
        event.cancel = book.ActiveCol() == 1;
        break;
    case BOOK_EVENT_END_EDIT: {
        const int row = book.ActiveRow();
        // Typing below the last attachment extends the list: with 2 rows, an edit in row 4 makes
        // count 4. Row 3 then has a blank target and is left out by StoreIntoBox.
        if (row > count) {
            count = row;
            book.SetRowsInUse(count);
        }
        // Posted, because marking moves the selection for a moment and should wait until this
        // event is done. The test also keeps 0, which would mean the selected row, from being
        // sent.
        if (defaultRow > 0)
            PostMessage(WMU_ATTACH_DEFAULT, 0, defaultRow);
        UpdateEmptyText();
        UpdateButtons();
        ReportModified(1);
        break;
    }
    default:
        break;
    }
}
