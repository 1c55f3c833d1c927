/*
 * Turns a box's outgoing lines into grid rows and carries edits back into the model. A row holds
 * no link to its line: row n is the nth entry of ListedLines, which the code builds afresh each
 * time it needs the line, so filling and storing depend on the same order. Text travels from a
 * double click through the start and end events of the edit to a posted message, on which
 * StoreLineTexts compares the cells with the lines. A check box click instead finds its row by the
 * object id kept in column 255 and changes the line directly. Empty runs before each fill, so
 * cells, check boxes and rowCount start from nothing.
 */
#include "boxinfo_conns_page.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/diagram_model.h"
#include "model/outline_item.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/cursors.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "settings/preferences.h"
#include <algorithm>

KV_IMPLEMENT_DYNAMIC(BOXINFO_CONNS_PAGE, BOXINFO_GRID_PAGE)

namespace {

// Posted by the page to itself when an edit ends, so the texts are stored after the grid's event
// handler has returned.
constexpr UINT WMU_CONNS_STORE_TEXTS = 1152;
constexpr UINT IDS_NO_CONNECTIONS = 1361, IDS_FLOW = 1369, IDS_GOTO = 1370;

void AppendListed(std::vector<CONNECTION_LINE *> &lines, CONNECTION_LIST &list, const BOX &box)
{
    for (CONNECTION_LINE *line : list.LinesStartingAt(&box)) {
        // Every line that gets past this test has a to-box, which is why OnShowBox dereferences
        // GetToBox() without checking it.
        const BOX *to = line->GetToBox();
        if (!to || !to->treeNode)
            break;
        lines.push_back(line);
    }
}

// The number of outline lines before the first line of the box.
int OutlinePosition(VANTO_DOC &document, const BOX &box)
{
    int position = 0;
    for (OUTLINE_ITEM *line = document.model.outline.FirstLine(); line; line = line->NextLine(), ++position)
        if (line->GetBox() == &box)
            return position;
    // A box with no outline line gives -1, and OnShowBox writes that into the cell as it is.
    return -1;
}

} // namespace

KV_BEGIN_MESSAGE_MAP(BOXINFO_CONNS_PAGE, BOXINFO_GRID_PAGE)
    MapMessage(WMU_PAGE_SHOW_BOX, &BOXINFO_CONNS_PAGE::OnShowBox),
    MapMessage(WMU_PAGE_EMPTY, &BOXINFO_CONNS_PAGE::OnEmpty),
    MapMessage(WMU_PAGE_PASTE, &BOXINFO_CONNS_PAGE::OnPaste),
    MapMessage(WMU_PAGE_ERASE_CELLS, &BOXINFO_CONNS_PAGE::OnErase),
    MapMessage(WMU_CONNS_STORE_TEXTS, &BOXINFO_CONNS_PAGE::OnStoreTexts),
KV_END_MESSAGE_MAP()

void BOXINFO_CONNS_PAGE::LoadDefaultBook()
{
    LoadBook("conns.vts", {{1310, 1300}, {1311, 1100}, {1312, 1100}, {1313, 1500}, {1422, 3600}}, COL_TEXT);
}

// The grid fills the page; the last column takes the width the others leave.
void BOXINFO_CONNS_PAGE::Layout(int width, int height)
{
    if (grid)
        grid->MoveWindow(7, 7, std::max(0, width - 14), std::max(0, height - 14));
    if (Window *text = GetDlgItem(IDC_EMPTY_TEXT))
        text->MoveWindow(7, 7, std::max(0, width - 21), std::max(0, height - 14));
    if (CF1Book *book = Book()) {
        // 1440 twips to the inch at 96 pixels to the inch is 15 twips a pixel. A width of 521
        // gives 500 * 15 = 7500, and if columns 1 to 4 take 5000, the text column gets 2500.
        int twips = (width - 21) * 1440 / 96;
        for (int col = COL_TYPE; col < COL_TEXT; ++col)
            twips -= book->ColWidth(col);
        // On a page too narrow for the first four columns the text column keeps its previous
        // width.
        if (twips > 0)
            book->SetColWidth(COL_TEXT, COL_TEXT, twips);
    }
}

std::vector<CONNECTION_LINE *> BOXINFO_CONNS_PAGE::ListedLines(BOX &box)
{
    std::vector<CONNECTION_LINE *> lines;
    DIAGRAM_MODEL *model = box.GetDiagram();
    if (!model || !box.treeNode)
        return lines;
    AppendListed(lines, model->flowConnections, box);
    AppendListed(lines, model->gotoConnections, box);
    return lines;
}

// The check box of row d lies in column 4 (cell units 3.38 to 3.67) and
// within the row's height.
void BOXINFO_CONNS_PAGE::PlaceCheckBox(int row, bool shown)
{
    CF1Book *book = Book();
    // Rows count from 1 but object coordinates from 0, hence row - 1: the box of row 3 spans 2.1
    // to 2.9. The caller must have made sure that there is a book.
    const int id = book->AddObject(OBJECT_CHECK_BOX, 3.38, row - 1 + 0.1, 3.67, row - 1 + 0.9);
    book->SetObjectName(id, "Object" + std::to_string(++objectCounter));
    book->SetObjectText(id, "");
    // This cell is the only link between a row and its check box; CheckBoxOf reads it back.
    book->SetNumber(row, COL_OBJECT_ID, id);
    book->SetObjectValue(id, shown ? 1 : 0);
}

int BOXINFO_CONNS_PAGE::CheckBoxOf(int row)
{
    CF1Book *book = Book();
    if (!book || row < 1 || book->CellType(row, COL_OBJECT_ID) != WB_TYPE_NUMBER)
        return 0;
    return int(book->Number(row, COL_OBJECT_ID));
}

void BOXINFO_CONNS_PAGE::Empty()
{
    // An open edit is dropped, not stored, before the cells under it are cleared.
    if (grid && grid->Editing())
        grid->CancelEdit();
    CF1Book *book = Book();
    if (!book)
        return;
    while (!book->Objects().empty())
        book->DeleteObject(int(book->Objects().back().id));
    objectCounter = 0;
    // Read before the rows in use are cut to 1, and at least 1 so that the ranges below are valid
    // in an empty book.
    const int last = std::max(1, book->LastUsedRow());
    book->ClearRange(1, 1, last, columnCount, 1);
    // Column 255 lies beyond the page's own columns and needs its own clearing, or CheckBoxOf
    // would return ids of deleted objects.
    book->ClearRange(1, COL_OBJECT_ID, last, COL_OBJECT_ID, 1);
    book->SetRowsInUse(1);
    book->MakeActive(1, COL_TEXT);
    rowCount = 0;
}

LRESULT BOXINFO_CONNS_PAGE::OnShowBox(WPARAM, LPARAM lParam)
{
    Empty();
    CF1Book *book = Book();
    BOX *box = PageBox(lParam);
    VANTO_DOC *document = Document();
    const std::vector<CONNECTION_LINE *> lines = box ? ListedLines(*box) : std::vector<CONNECTION_LINE *>{};
    if (book && document) {
        const std::string flow = LoadResourceString(IDS_FLOW), go = LoadResourceString(IDS_GOTO);
        for (size_t i = 0; i < lines.size(); ++i) {
            const int row = int(i) + 1;
            const CONNECTION_LINE &line = *lines[i];
            const BOX &to = *line.GetToBox();
            book->SetText(row, COL_TYPE, line.IsGotoLine() ? go : flow);
            book->SetNumber(row, COL_TO_BOX, to.index);
            book->SetNumber(row, COL_TO_LINE, OutlinePosition(*document, to));
            PlaceCheckBox(row, line.attrs.IsVisible());
            // A line without a label or text leaves its cell blank, as Empty left it.
            if (line.GetLabel() && line.GetText())
                book->SetText(row, COL_TEXT, line.GetText());
        }
        rowCount = int(lines.size());
        // The grid keeps one row even with no lines; rowCount stays 0, so that row can't be
        // edited.
        book->SetRowsInUse(std::max(1, rowCount));
    }
    ShowEmptyText(box && lines.empty(), IDC_EMPTY_TEXT, IDS_NO_CONNECTIONS);
    FormatFromPreferences();
    return 0;
}

LRESULT BOXINFO_CONNS_PAGE::OnEmpty(WPARAM, LPARAM)
{
    Empty();
    return 0;
}

void BOXINFO_CONNS_PAGE::StoreLineTexts()
{
    CF1Book *book = Book();
    BOX *box = PageBox(0);
    VANTO_DOC *document = Document();
    if (!book || !box || !document)
        return;
    const std::vector<CONNECTION_LINE *> lines = ListedLines(*box);
    // Bounded by both counts, since the model may list fewer lines now than when the grid was
    // filled.
    const int rows = std::min(rowCount, int(lines.size()));
    bool recorded = false;
    for (int row = 1; row <= rows; ++row) {
        CONNECTION_LINE &line = *lines[size_t(row - 1)];
        const std::string text = book->Text(row, COL_TEXT);
        // A missing label or text counts as empty, so a blank cell beside such a line is no
        // change.
        const std::string old = line.GetLabel() && line.GetText() ? line.GetText() : "";
        if (text == old)
            continue;
        // The undo state is saved before the first SetText, while the lines still have their old
        // texts, and once for the whole pass.
        if (!recorded) {
            document->SaveUndoCanvas();
            recorded = true;
        }
        line.SetText(text.c_str());
        if (!text.empty())
            line.SyncOutlineText();
    }
    // With no text changed, the document is neither marked modified nor redrawn.
    if (recorded) {
        document->SetModified();
        document->UpdateAllViews(nullptr);
    }
}

CONNECTION_LINE *BOXINFO_CONNS_PAGE::LineOfRow(int row)
{
    BOX *box = PageBox(0);
    if (!box || row < 1 || row > rowCount)
        return nullptr;
    const std::vector<CONNECTION_LINE *> lines = ListedLines(*box);
    return row <= int(lines.size()) ? lines[size_t(row - 1)] : nullptr;
}

void BOXINFO_CONNS_PAGE::ToggleShown(int row)
{
    CONNECTION_LINE *line = LineOfRow(row);
    VANTO_DOC *document = Document();
    if (!line || !document)
        return;
    // The new state comes from the line, and the check box is then set to match; OnCheckBoxClicked
    // works the other way round.
    const bool shown = !line->attrs.IsVisible();
    line->SetVisible(shown);
    document->SetModified();
    if (const int id = CheckBoxOf(row))
        Book()->SetObjectValue(id, shown ? 1 : 0);
    if (grid)
        grid->Refresh();
}

// The row is the one whose column 255 holds the box's id; its text cell is
// selected.
void BOXINFO_CONNS_PAGE::OnCheckBoxClicked(int objectId)
{
    CF1Book *book = Book();
    VANTO_DOC *document = Document();
    if (!book || !document)
        return;
    // If no row holds the id, the scan ends at last + 1 and the click is ignored.
    int row = 1;
    const int last = book->LastUsedRow();
    while (row <= last && CheckBoxOf(row) != objectId)
        ++row;
    CONNECTION_LINE *line = row <= last ? LineOfRow(row) : nullptr;
    if (!line)
        return;
    book->Select(row, COL_TEXT, row, COL_TEXT);
    document->SetModified();
    const int value = book->Object(objectId).value;
    // Values other than 0 and 1 are ignored. A value of 1 shows a hidden line but does nothing to
    // one already visible.
    if ((value == 0 || value == 1) && (value == 1) != line->attrs.IsVisible())
        line->SetVisible(value == 1);
}

LRESULT BOXINFO_CONNS_PAGE::OnStoreTexts(WPARAM, LPARAM)
{
    StoreLineTexts();
    return 0;
}

LRESULT BOXINFO_CONNS_PAGE::OnPaste(WPARAM, LPARAM)
{
    if (CF1Book *book = Book()) {
        book->EditPaste();
        // Only column 5 of the listed rows is read back, so text pasted elsewhere changes the grid
        // but no line.
        StoreLineTexts();
    }
    return 0;
}

LRESULT BOXINFO_CONNS_PAGE::OnErase(WPARAM, LPARAM)
{
    if (CF1Book *book = Book()) {
        book->EditClear(3);
        StoreLineTexts();
    }
    return 0;
}

void BOXINFO_CONNS_PAGE::ShowContextMenu()
{
    Menu menu;
    if (!menu.LoadMenu(IDR_MENU))
        return;
    Menu *popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // The popup's last two items are removed before the loop below sets the state of the rest.
    for (int k = 0; k < 2 && popup->GetMenuItemCount() > 0; ++k)
        popup->DeleteMenu(UINT(popup->GetMenuItemCount() - 1), MF_BYPOSITION);
    CF1Book *book = Book();
    const CellRange s = book && book->SelectionCount() ? book->SelectionRange(0) : CellRange{};
    const bool any = rowCount > 0 && PageBox(0);
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(i);
        bool enable = false;
        // Column 4 holds check boxes, so 33283 needs a selection that keeps clear of it: columns 1
        // to 3 or column 5 alone enable it, 3 to 5 or column 4 alone gray it.
        if (id == 33282)
            enable = any && s.c1 == COL_TEXT && s.c2 == COL_TEXT;
        else if (id == 33298 || id == 33284)
            enable = any && s.c1 > 4 && s.c2 >= 5;
        else if (id == 33283)
            enable = any && ((s.c1 == s.c2 && s.c1 != 4) || (s.c1 > 4 && s.c2 > 4) || (s.c1 < 4 && s.c2 < 4));
        if (id != 0)
            popup->EnableMenuItem(UINT(i), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    }
    POINT at{};
    GetCursorPos(&at);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, GetParent());
}

// Only the line text is edited, and only after a double click: a key typed
// on the grid starts no edit.
void BOXINFO_CONNS_PAGE::OnBookEvent(BookControl &control, BookEvent &event)
{
    switch (event.id) {
    case BOOK_EVENT_OBJECT_CLICK:
        OnCheckBoxClicked(event.objectId);
        break;
    case BOOK_EVENT_DBL_CLICK:
        if (event.col == COL_TEXT && event.row <= rowCount) {
            // Clears a key press left from earlier, which would otherwise make the start event
            // refuse this edit. The cell must also be active before StartEdit, because that event
            // checks the active cell.
            keyPressed = false;
            control.Book().MakeActive(event.row, COL_TEXT);
            control.StartEdit(false, true, false);
        }
        break;
    case BOOK_EVENT_RIGHT_CLICK:
        ShowContextMenu();
        break;
    case BOOK_EVENT_KEY_DOWN:
        if (event.key > 0)
            keyPressed = true;
        break;
    case BOOK_EVENT_START_EDIT:
        // Refuses an edit begun by a key, outside the text column or below the last listed row.
        // The flag is then reset, so one key press blocks one edit at most.
        event.cancel = keyPressed || control.Book().ActiveCol() != COL_TEXT || control.Book().ActiveRow() > rowCount;
        keyPressed = false;
        break;
    case BOOK_EVENT_END_EDIT:
        PostMessage(WMU_CONNS_STORE_TEXTS);
        // Posted second, so it is handled after the texts have been stored.
        if (GetProgramPreferences().dataDialogs.autoRowHeight)
            PostMessage(1144);
        break;
    default:
        break;
    }
}
