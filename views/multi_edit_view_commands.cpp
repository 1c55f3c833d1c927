// The outline view's commands (Promote, Demote, Move Up, Move Down, Expand,
// Collapse), its scrolling to a line or by a key, and the mouse.
#include "document/wmu_messages.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/undo_record.h"
#include "attachment_menu.h"
#include "multi_edit_view.h"
#include "print_view.h"
#include "platform/ui/framework_ids.h"
#include "outline_item_edit.h"
#include "platform/ui/app.h"
#include "platform/ui/menu.h"
#include <algorithm>
#include <vector>

namespace {

// The line editor's file declares the Promote and Demote numbers again and forwards the range
// 32778 to 32786 to the main frame, so a number changed here has to change there too.
constexpr UINT ID_PROMOTE = 32780, ID_DEMOTE = 32781, ID_MOVE_UP = 32783, ID_MOVE_DOWN = 32784,
               ID_EXPAND = 32785, ID_COLLAPSE = 32786;
constexpr UINT OUTLINE_POPUP_MENU = 172;

// The line and the hidden lines that follow it.
std::vector<OUTLINE_ITEM *> BlockOf(OUTLINE_ITEM *line)
{
    // The line itself is always the first element, so MoveBlock can take back() without a check.
    // The block ends before the next visible line: a folded branch travels whole, while the
    // visible children of an expanded line are not part of it.
    std::vector<OUTLINE_ITEM *> block{line};
    for (OUTLINE_ITEM *next = line->NextLine(); next && !next->visible; next = next->NextLine())
        block.push_back(next);
    return block;
}

} // namespace

// The current line, or the line of the current box: a box made current on
// the canvas counts before the line this view had last.
OUTLINE_ITEM *MULTI_EDIT_VIEW::LineOfCommand() const
{
    if (OUTLINE_ITEM *line = DocumentCurrentLine())
        return line;
    if (currentLine)
        return currentLine;
    const OUTLINE_ITEM_EDIT *edit = GetEdit(currentEdit);
    return edit ? edit->GetLine() : nullptr;
}

// The message is posted, not sent, so the frame handles it after the command has finished with the
// lines.
void MULTI_EDIT_VIEW::OnOutlineCommandRange(UINT id)
{
    OnOutlineCommand(id);
    if (Window *frame = GetMainWnd())
        frame->PostMessage(WMU_SELECTION_CHANGED, 0, 0);
}

// A text typed but not yet committed is committed first, so that moving
// the lines keeps it; the lines laid out again give the caret back where
// the typing left it, not where the line was clicked.
void MULTI_EDIT_VIEW::OnOutlineCommand(UINT id)
{
    if (!GetOutline() || !LineOfCommand())
        return;
    if (OUTLINE_ITEM_EDIT *edit = FocusedEdit())
        edit->SaveCaret();
    CommitFocusedEdit();
    switch (id) {
    case ID_PROMOTE: ShiftSelectedLevels(-1); break;
    case ID_DEMOTE: ShiftSelectedLevels(1); break;
    case ID_MOVE_UP: MoveBlock(true); break;
    case ID_MOVE_DOWN: MoveBlock(false); break;
    case ID_EXPAND:
    case ID_COLLAPSE:
        // The id is not passed on, so Expand and Collapse take the same path. A line without a
        // box, or whose box has no children, is left alone and records no undo step.
        if (OUTLINE_ITEM *line = LineOfCommand(); line && line->GetBoxNode() && line->GetBoxNode()->firstChild) {
            ToggleExpansion(line);
            OnRecalcLines();
        }
        break;
    default: break;
    }
}

// The title line keeps level 0.
void MULTI_EDIT_VIEW::ShiftSelectedLevels(int delta)
{
    OUTLINE_LIST *outline = GetOutline();
    // Recorded before the selection and the levels change, so that the step holds the old levels.
    if (VANTO_DOC *doc = GetDoc())
        doc->RecordUndoStep(outline, UNDO_OUTLINE_EDIT);
    // With nothing selected the command still acts on the current line; lines already selected
    // elsewhere shift along with it.
    if (OUTLINE_ITEM *line = LineOfCommand(); line && !line->selected)
        line->Select(1);
    // The lines are gathered before any of them shifts, so the test sees the old levels. With a
    // delta of -1 a line at level 1 goes to 0, while one at level 0 would reach -1 and is left
    // out.
    std::vector<OUTLINE_ITEM *> selected;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*outline))
        if (line->selected && line != outline->FirstLine() && line->level + delta >= 0)
            selected.push_back(line);
    for (OUTLINE_ITEM *line : selected)
        line->ShiftLevelWithHidden(delta);
    OnRecalcLines(); // a deeper line may widen what the pane scrolls across
    outline->needsRebuild = 1;
    PostMessage(WMU_OUTLINE_CHANGED, VIEW_KIND, 0);
}

// Move Up moves the line before the current one down past it; the title
// line never moves.
void MULTI_EDIT_VIEW::MoveBlock(bool up)
{
    OUTLINE_LIST *outline = GetOutline();
    OUTLINE_ITEM *line = LineOfCommand();
    // Both directions become one move downwards. With the title, B and C in the list and C
    // current, Move Up takes B as the moving line and C as the following one, which gives title,
    // C, B.
    OUTLINE_ITEM *moving = up ? line->PrevVisibleLine() : line;
    if (!moving || moving == outline->FirstLine())
        return;
    OUTLINE_ITEM *following = moving->NextVisibleLine();
    if (!following)
        return;
    // Saved only after the checks, so a move that cannot happen leaves no undo step.
    if (VANTO_DOC *doc = GetDoc())
        doc->SaveUndoFull();
    // Both blocks are read before anything is removed, because BlockOf walks the links of the
    // list. The anchor is the last hidden line under the following one, so the moved lines do not
    // land inside its folded branch.
    const std::vector<OUTLINE_ITEM *> block = BlockOf(moving);
    OUTLINE_ITEM *anchor = BlockOf(following).back();
    for (OUTLINE_ITEM *part : block)
        outline->Remove(part);
    // Each part goes in behind the one before it, which keeps the order of the block; the cursor
    // is set again for every insertion.
    for (OUTLINE_ITEM *part : block) {
        outline->Seek(anchor);
        outline->InsertAtCursor(part, false);
        anchor = part;
    }
    // The current line passes exactly one visible line, however many hidden ones move with it, so
    // its window index changes by one.
    currentEdit += up ? -1 : 1;
    outline->needsRebuild = 1;
    OnRecalcLines();
}

// Only the model changes here, with the undo step taken first; the callers see to the display
// themselves.
void MULTI_EDIT_VIEW::ToggleExpansion(OUTLINE_ITEM *line)
{
    VANTO_DOC *doc = GetDoc();
    if (!doc)
        return;
    doc->RecordUndoStep(&doc->model.outline, UNDO_OUTLINE);
    doc->model.ShowItem(line);
}

// ---- scrolling ---------------------------------------------------------------

void MULTI_EDIT_VIEW::ScrollToLine(int lineNumber, BOOL repaint)
{
    OUTLINE_LIST *outline = GetOutline();
    if (!outline || lineNumber < 0)
        return;
    int hidden = 0, n = 0;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*outline)) {
        if (n++ >= lineNumber)
            break;
        hidden += line->visible ? 0 : 1;
    }
    const int shown = lineNumber - hidden;
    // A line already among the shown windows causes neither scrolling nor a repaint. With 10
    // windows from row 2 on, that is rows 2 to 11.
    if (shown >= firstShownLine && shown < firstShownLine + editsInUse)
        return;
    ScrollToPosition(POINT{GetScrollPosition().x, shown});
    if (repaint)
        Invalidate();
}

// The lines that leave the pane at the top are the first shown windows
// before the current one, as many as make up the pixels.
void MULTI_EDIT_VIEW::ScrollDownToCaret(int pixels)
{
    int lines = 0, gone = 0;
    // Whole windows are counted, up to the current one, which therefore stays in the pane. For 30
    // pixels and windows 16 high, two lines go (16, then 32).
    for (; lines < currentEdit && gone < pixels; ++lines) {
        RECT rect;
        edits[size_t(lines)]->GetWindowRect(&rect);
        gone += rect.bottom - rect.top;
    }
    const POINT position = GetScrollPosition();
    ScrollToPosition(POINT{position.x, position.y + lines});
    // The distance is read back because the scroll may stop short at its limit. The same line then
    // sits that many windows higher.
    const int moved = GetScrollPosition().y - position.y;
    if (moved > 0)
        RefreshView(currentEdit - moved, caretPosition);
}

// A hidden line's box (or the next box line's, or the previous one's) has
// its ancestors expanded first.
void MULTI_EDIT_VIEW::GoToLine(int lineNumber)
{
    OUTLINE_LIST *outline = GetOutline();
    if (!outline)
        return;
    OUTLINE_ITEM *line = static_cast<OUTLINE_ITEM *>(outline->GoTo(lineNumber));
    if (!line)
        return;
    // Remembered now, since expanding the ancestors can make the line visible.
    const bool wasHidden = !line->visible;
    if (wasHidden) {
        OUTLINE_ITEM *boxLine = line->GetBox() ? line : line->NextBoxLine();
        if (!boxLine)
            boxLine = line->PrevBoxLine();
        if (BOX_NODE *node = boxLine ? boxLine->GetBoxNode() : nullptr) {
            // Only the ancestors are expanded; the box itself keeps its state.
            for (BOX_NODE *up = node->parent; up; up = up->parent)
                up->SetExpandState(1);
            outline->ShowExpandedBoxes();
            outline->needsRebuild = 1;
        }
    }
    currentEdit = lineNumber - GetScrollPosition().y;
    MakeCurrent(line, 0);
    ScrollToLine(lineNumber, TRUE);
    if (wasHidden)
        PostMessage(WMU_EDIT_TEXT, 0, 0);
}

void MULTI_EDIT_VIEW::ScrollByKey(UINT key)
{
    RECT client;
    GetClientRect(&client);
    const int limit = GetScrollLimit(SB_VERT);
    if (limit + 1 < client.bottom - client.top && limit <= 0)
        return;
    // A page is the number of whole rows that fit, at least one; the inner max keeps a line height
    // of 0 from dividing. A pane of 400 pixels with rows of 16 gives 25.
    const int page = std::max(1, (client.bottom - client.top) / std::max(1, lineHeight));
    const POINT position = GetScrollPosition();
    int y = position.y;
    if (key == VK_PRIOR)
        y = std::max(0, y - page);
    else if (key == VK_NEXT)
        y = std::min(limit, y + page);
    else if (key == VK_HOME)
        y = 0;
    else if (key == VK_END)
        y = limit;
    ScrollToPosition(POINT{position.x, y});
    LayoutEdits();
}

// ---- the mouse ---------------------------------------------------------------

OUTLINE_ITEM_EDIT *MULTI_EDIT_VIEW::EditAtRow(POINT point) const
{
    for (int i = 0; i < editsInUse; ++i) {
        RECT rect;
        edits[size_t(i)]->GetWindowRect(&rect);
        ScreenToClient(&rect);
        // The left edge is not tested, so a click in the indentation or on the expand mark counts
        // for its row.
        if (point.y >= rect.top && point.y < rect.bottom && point.x < rect.right)
            return edits[size_t(i)].get();
    }
    return nullptr;
}

OUTLINE_ITEM_EDIT *MULTI_EDIT_VIEW::ClickTarget(POINT point, bool &atEnd) const
{
    atEnd = false;
    if (OUTLINE_ITEM_EDIT *edit = EditAtRow(point))
        return edit;
    // A click in no row, below the lines or to the right of a window, goes to the last window in
    // use, and atEnd tells the caller to put the caret after its text.
    atEnd = true;
    return GetEdit(editsInUse - 1);
}

bool MULTI_EDIT_VIEW::InExpandMark(const OUTLINE_ITEM_EDIT &edit, POINT point) const
{
    RECT rect;
    edit.GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The mark is a square of 9 pixels, starting 14 left of the window and centred on its first
    // row. For a window at (60, 100) and a line height of 16 it covers x 46 to 54 and y 104 to
    // 112.
    const int left = rect.left - 14, top = rect.top + lineHeight / 2 - 4;
    return point.x >= left && point.x < left + 9 && point.y >= top && point.y < top + 9;
}

// The line editor under a click, focused and made the current editor;
// null when the click is on no line.
OUTLINE_ITEM_EDIT *MULTI_EDIT_VIEW::FocusClickTarget(POINT point, bool &atEnd)
{
    OUTLINE_ITEM_EDIT *target = ClickTarget(point, atEnd);
    if (!target || !target->GetLine())
        return nullptr;
    // Moving the focus makes the editor that had it commit its typing, before the clicked line
    // becomes current.
    target->SetFocus();
    currentEdit = target->Index();
    return target;
}

void MULTI_EDIT_VIEW::OnLButtonDown(UINT flags, POINT point)
{
    Default();
    bool atEnd = false;
    OUTLINE_ITEM_EDIT *target = FocusClickTarget(point, atEnd);
    if (!target)
        return;
    MakeCurrent(target->GetLine(), flags & ~(MK_SHIFT | MK_CONTROL));
    const int caret = atEnd ? int(target->GetText().size()) : 0;
    target->SetSel(caret, caret);
    caretPosition = caret;
    const BOX_NODE *node = target->GetLine()->GetBoxNode();
    if (!atEnd && node && node->firstChild && InExpandMark(*target, point)) {
        // Committed before the toggle records its undo step, so that the typing is in the outline
        // by then.
        target->Commit();
        ToggleExpansion(target->GetLine());
        PostMessage(WMU_EDIT_TEXT, 0, 0);
    }
}

void MULTI_EDIT_VIEW::OnRButtonDown(UINT flags, POINT point)
{
    bool atEnd = false;
    OUTLINE_ITEM_EDIT *target = FocusClickTarget(point, atEnd);
    if (!target)
        return;
    // On a selected line the method ends before SetSel, so the caret and any selected text stay as
    // they are for the menu.
    if (target->GetLine()->selected) {
        MakeCurrent(target->GetLine(), flags | MK_CONTROL);
        return;
    }
    MakeCurrent(target->GetLine(), flags);
    const int caret = atEnd ? int(target->GetText().size()) : 0;
    target->SetSel(caret, caret);
}

// Shared with the line editor. On false the editor falls back to the control's own menu, while
// this view shows none.
bool MULTI_EDIT_VIEW::LoadContextMenu(Menu &menu)
{
    if (!menu.LoadMenu(OUTLINE_POPUP_MENU))
        return false;
    if (VANTO_DOC *document = GetDoc())
        ATTACHMENT_MENU(&menu, document->currentObject.Get());
    return true;
}

void MULTI_EDIT_VIEW::OnContextMenu(Window *, POINT point)
{
    Menu menu;
    if (!LoadContextMenu(menu))
        return;
    // The main frame owns the popup when there is one, so the chosen command goes through the
    // frame's routing.
    if (Menu *popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y,
                              GetMainWnd() ? GetMainWnd() : this);
}

void MULTI_EDIT_VIEW::OnPrintOutline(UINT id)
{
    VANTO_DOC *document = GetDoc();
    // outlinePrint lets one direct print through to the outline and is cleared at once; without it
    // a direct print goes to the canvas. Other ids skip both branches and print the outline.
    if (id == ID_FILE_PRINT_DIRECT && document && document->outlinePrint) {
        document->outlinePrint = 0;
    } else if (id == ID_FILE_PRINT_DIRECT) {
        if (View *canvas = document ? document->FindView(VIEW_KIND_CANVAS) : nullptr)
            canvas->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
        return;
    }
    auto *printView = new PRINT_VIEW;
    if (!printView->CreateHidden(this)) {
        delete printView;
        return;
    }
    printView->FillFromOutline();
    printView->RunPrintCommand(id);
}
