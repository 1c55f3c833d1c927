// The line editor: binding to a line, committing its text, and the keys
// that split, join, indent and leave lines.
#include "outline_item_edit.h"
#include "document/wmu_messages.h"
#include "settings/outline_prefs.h"
#include "platform/gdi/color_palette.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/item_text_parser.h"
#include "model/undo_record.h"
#include "multi_edit_view.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/app.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/input_state.h"
#include "platform/ui/menu.h"
#include "platform/ui/system_metrics.h"
#include <algorithm>

KV_IMPLEMENT_DYNAMIC(OUTLINE_ITEM_EDIT, Edit)

namespace {

constexpr UINT ID_PROMOTE = 32780, ID_DEMOTE = 32781, ID_DELETE = 32808, ID_PASTE_AS_TEXT = 34189;
constexpr int FLAG_TEXT_EDITED = 57; // command flag: the outline text was edited
constexpr DWORD DOUBLE_CLICK_TIME = 500;
constexpr int KEEP_COLUMN = -1, TO_END = -2;

bool ShiftDown()
{
    return GetKeyState(VK_SHIFT) < 0;
}

bool ControlDown()
{
    return GetKeyState(VK_CONTROL) < 0;
}

} // namespace

KV_BEGIN_MESSAGE_MAP(OUTLINE_ITEM_EDIT, Edit)
    MapWm<WM_SETFOCUS>(&OUTLINE_ITEM_EDIT::OnSetFocus),
    MapWm<WM_KILLFOCUS>(&OUTLINE_ITEM_EDIT::OnKillFocus),
    MapWm<WM_KEYDOWN>(&OUTLINE_ITEM_EDIT::OnKeyDown),
    MapWm<WM_LBUTTONDOWN>(&OUTLINE_ITEM_EDIT::OnLButtonDown),
    MapWm<WM_LBUTTONDBLCLK>(&OUTLINE_ITEM_EDIT::OnLButtonDblClk),
    MapWm<WM_MOUSEMOVE>(&OUTLINE_ITEM_EDIT::OnMouseMove),
    MapWm<WM_LBUTTONUP>(&OUTLINE_ITEM_EDIT::OnLButtonUp),
    MapWm<WM_RBUTTONDOWN>(&OUTLINE_ITEM_EDIT::OnRButtonDown),
    MapMessage(WMU_HIT_TEST, &OUTLINE_ITEM_EDIT::OnLineAtPoint),
    MapMessage(WMU_LINE_AT_POINT, &OUTLINE_ITEM_EDIT::OnLineAtPoint),
    MapWm<WM_CONTEXTMENU>(&OUTLINE_ITEM_EDIT::OnContextMenu),
#ifdef KV_VIEWER
    // The viewer's lines are read: only Expand and Collapse reach the view.
    MapCommandRange(32785, 32786, &OUTLINE_ITEM_EDIT::OnForwardedCommand),
#else
    MapWm<WM_CHAR>(&OUTLINE_ITEM_EDIT::OnChar),
    MapWm<WM_INITMENUPOPUP>(&OUTLINE_ITEM_EDIT::OnInitMenuPopup),
    MapReflectCommand(EN_CHANGE, &OUTLINE_ITEM_EDIT::OnChange),
    MapMessage(WMU_DROP_ITEM, &OUTLINE_ITEM_EDIT::OnDropItem),
    MapMessage(WMU_ACCEPTS_DROP, &OUTLINE_ITEM_EDIT::OnAcceptsDrop),
    MapCommandRange(34050, 34053, &OUTLINE_ITEM_EDIT::OnForwardedCommand),
    MapCommandRange(32770, 32772, &OUTLINE_ITEM_EDIT::OnForwardedCommand),
    MapCommandRange(32778, 32786, &OUTLINE_ITEM_EDIT::OnForwardedCommand),
    MapCommandRange(57634, 57635, &OUTLINE_ITEM_EDIT::OnForwardedCommand),
    MapCommandRange(32803, 32803, &OUTLINE_ITEM_EDIT::OnForwardedCommand),
    MapCommandRange(32808, 32808, &OUTLINE_ITEM_EDIT::OnForwardedCommand),
    MapCommandRange(32901, 32907, &OUTLINE_ITEM_EDIT::OnForwardedCommand), // attachments
    MapCommand(ID_PASTE_AS_TEXT, &OUTLINE_ITEM_EDIT::OnPasteAsText),
#endif
KV_END_MESSAGE_MAP()

BOOL OUTLINE_ITEM_EDIT::CreateEdit(int index)
{
#ifdef KV_VIEWER
    const DWORD style = WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_READONLY;
#else
    const DWORD style = WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN;
#endif
    const RECT rect{0, 0, MULTI_EDIT_VIEW::MIN_EDIT_WIDTH, view->GetLineHeight()};
    if (!Create(style, rect, view, UINT(FIRST_ID + index)))
        return FALSE;
    SetKeysApplied(true);
    ApplyColors();
    return TRUE;
}

// The outline preferences' text and background colours.
void OUTLINE_ITEM_EDIT::ApplyColors()
{
    const OUTLINE_PREFS &prefs = GetOutlinePrefs();
    SetColors(PaletteColor(prefs.textColor), PaletteColor(prefs.backgroundColor));
}

std::string OUTLINE_ITEM_EDIT::GetText() const
{
    std::string text;
    GetWindowText(text);
    return text;
}

int OUTLINE_ITEM_EDIT::GetSelStart() const
{
    int start = 0, end = 0;
    GetSel(start, end);
    return start;
}

int OUTLINE_ITEM_EDIT::GetCaretRow()
{
    return int(SendMessage(EM_LINEFROMCHAR, WPARAM(-1)));
}

void OUTLINE_ITEM_EDIT::Bind(OUTLINE_ITEM *newLine)
{
    binding = true;
    line = newLine;
    SetWindowText(line ? line->GetText() : " ");
    SetModify(FALSE);
    if (line)
        ShowWindow(SW_SHOW);
    binding = false;
}

// A window hidden with the focus would leave the toolkit to put the focus
// anywhere; it goes to the view, which hands it on to the current line.
void OUTLINE_ITEM_EDIT::Unbind()
{
    SetModify(FALSE);
    if (Window::GetFocus() == this)
        view->SetFocus();
    ShowWindow(SW_HIDE);
    line = nullptr;
}

// Once committed, the typing is a change the undo steps know.
int OUTLINE_ITEM_EDIT::StoreText()
{
    if (!GetModify())
        return 0;
    SetModify(FALSE);
    if (DIAGRAM_MODEL *model = view->GetModel())
        model->commandFlags.Set(FLAG_TEXT_EDITED, 0);
    return line ? line->SetTextFromEdit(GetText().c_str()) : 0;
}

bool OUTLINE_ITEM_EDIT::HasUncommittedTyping()
{
    return line && GetModify() && SendMessage(EM_CANUNDO) != 0;
}

// The typing in one line is one undo step however often it is committed on
// the way (a wrap to another row, then Enter or leaving the line): the
// first commit takes a full snapshot, which also holds what the new text
// grows (the box, the lanes of a deployment table); later commits take
// none while that step is still the last one.
void OUTLINE_ITEM_EDIT::SaveUndoForTyping()
{
    VANTO_DOC *doc = view->GetDoc();
    if (!doc || !line)
        return;
    MULTI_EDIT_VIEW::TypingStep &typing = view->typing;
    if (typing.line == line && typing.step && typing.step == doc->LastUndoStep() &&
        typing.generation == doc->UndoGeneration())
        return;
    doc->SaveUndoFull();
    typing = {line, doc->LastUndoStep(), doc->UndoGeneration()};
}

void OUTLINE_ITEM_EDIT::EndTyping()
{
    view->typing = {};
}

// Leaving an edited line: the typing is recorded for undo (one step with
// what it committed on the way). The title's text changes the title's
// size; other lines rebuild the diagram only when the outline says so.
void OUTLINE_ITEM_EDIT::Commit()
{
    if (!line || !GetModify())
        return;
    if (GetText() == line->GetText()) {
        SetModify(FALSE);
        EndTyping();
        return;
    }
    SaveUndoForTyping();
    EndTyping();
    const bool title = line->lineType == OUTLINE_TITLE;
    StoreText();
    if (title) {
        if (VANTO_DOC *doc = view->GetDoc())
            for (DIAGRAM_ITEM *item : Elements<DIAGRAM_ITEM>(doc->model.titles))
                item->Recalc();
        view->Invalidate();
        view->PostMessage(WMU_OUTLINE_CHANGED, 0, 0);
    } else if (OUTLINE_LIST *outline = view->GetOutline(); outline && outline->needsRebuild) {
        view->PostMessage(WMU_OUTLINE_CHANGED, 0, 0);
    }
}

void OUTLINE_ITEM_EDIT::SaveCaret()
{
    view->currentEdit = Index();
    view->caretPosition = GetSelStart();
}

void OUTLINE_ITEM_EDIT::ShowSelected()
{
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
}

void OUTLINE_ITEM_EDIT::Unhighlight()
{
    int start = 0, end = 0;
    GetSel(start, end);
    if (start != end)
        SetSel(end, end);
}

bool OUTLINE_ITEM_EDIT::HasSelection() const
{
    int start = 0, end = 0;
    GetSel(start, end);
    return start != end;
}

bool OUTLINE_ITEM_EDIT::HasPartialSelection() const
{
    int start = 0, end = 0;
    GetSel(start, end);
    return start != end && !(start == 0 && end == GetWindowTextLength());
}

// Typing replaces a placeholder's text without its markers.
void OUTLINE_ITEM_EDIT::SelectCoreText()
{
    const BOX *box = line ? line->GetBox() : nullptr;
    if (!box || !box->attributes.IsPlaceholder())
        return;
    ITEM_TEXT_PARSER parser;
    parser.Parse(GetText());
    int start = 0, end = 0;
    if (parser.GetCoreTextRange(start, end) == 0)
        SetSel(start, end);
}

// Across, the view scrolls so that the caret lands in its middle; a caret
// below the pane brings the lines up by the rows it lies below.
void OUTLINE_ITEM_EDIT::ScrollCaretIntoView()
{
    if (!line || !IsWindowVisible() || view->GetEdit(Index()) != this)
        return;
    const LRESULT at = SendMessage(EM_POSFROMCHAR, WPARAM(GetSelStart()));
    POINT caret{short(LOWORD(at)), short(HIWORD(at))};
    ClientToScreen(&caret);
    view->ScreenToClient(&caret);
    RECT client;
    view->GetClientRect(&client);
    const int right = client.right - GetSystemMetrics(SM_CXVSCROLL);
    const POINT position = view->GetScrollPosition();
    if (caret.x < 0 || caret.x >= right) {
        // Scrolling moves the edit windows with the view's client area.
        view->ScrollToPosition(POINT{std::max(0, int(position.x) + caret.x - client.right / 2), position.y});
    }
    const int below = caret.y + view->GetLineHeight() - client.bottom;
    if (below > 0) {
        SaveCaret();
        view->ScrollDownToCaret(below);
    }
}

// Without a main frame (a view in a test harness) the view takes them.
void OUTLINE_ITEM_EDIT::ForwardCommand(UINT id)
{
    Window *target = GetMainWnd() ? GetMainWnd() : view;
    target->PostMessage(WM_COMMAND, id, 0);
}

// ---- focus ---------------------------------------------------------------

// The outline becomes the active view of its frame with the focus, so that
// the frame's commands reach it however the focus came.
void OUTLINE_ITEM_EDIT::OnSetFocus(Window *old)
{
    Default();
    if (FrameWnd *frame = view->GetParentFrame(); frame && !view->IsActiveView())
        frame->SetActiveView(view, FALSE);
    const auto *from = dynamic_cast<OUTLINE_ITEM_EDIT *>(old);
    if (!from) {
        if (Window *frame = GetMainWnd())
            frame->PostMessage(WMU_SELECTION_CHANGED, 0, 0);
    } else {
        ScrollCaretIntoView();
    }
}

// Whatever happens next in this line is a change of its own. The focus
// leaving the pane takes the caret's place along: the lines laid out again
// meanwhile (after the commit) give it back there.
void OUTLINE_ITEM_EDIT::OnKillFocus(Window *next)
{
    Default();
    if (line && next != view && !(next && view->IsChild(next)))
        SaveCaret();
    Commit();
    EndTyping();
}

// ---- characters ------------------------------------------------------------

bool OUTLINE_ITEM_EDIT::PassedOnAfterLayout(UINT message, UINT key)
{
    if (!view || !view->LayoutPending())
        return false;
    const HWND self = GetSafeHwnd();
    view->CatchUpLayout();
    Window *focus = Window::GetFocus();
    if (IsWindow(self) && focus == this)
        return false;
    if (focus)
        focus->SendMessage(message, key, 1);
    return true;
}

void OUTLINE_ITEM_EDIT::OnChar(UINT key, UINT, UINT)
{
    if (PassedOnAfterLayout(WM_CHAR, key))
        return;
    if (!line) {
        Default();
        return;
    }
    if (key == VK_TAB) {
        TabKey(ShiftDown());
        return;
    }
    if (key == VK_RETURN && !ShiftDown()) {
        NewLine();
        return;
    }
    const int rowsBefore = GetLineCount();
    if (key == VK_BACK) {
        if (view->CountSelectedLines() >= 2) {
            ForwardCommand(ID_DELETE);
            return;
        }
        int start = 0, end = 0;
        GetSel(start, end);
        const bool wasEmpty = GetWindowTextLength() == 0;
        Default();
        if (ApplyBackspace(start, start != end, wasEmpty))
            return;
    } else {
        Default();
    }
    AfterCharacter(rowsBefore);
}

// A line that stands for an object (any line but a text line) is demoted
// or promoted with the other selected lines; a text line moves at once.
void OUTLINE_ITEM_EDIT::TabKey(bool shift)
{
    if (line->lineType != OUTLINE_TEXT) {
        ForwardCommand(shift ? ID_PROMOTE : ID_DEMOTE);
        return;
    }
    const int delta = shift ? -1 : 1;
    if (line->level + delta < 0)
        return;
    if (VANTO_DOC *doc = view->GetDoc())
        doc->RecordUndoStep(&doc->model.outline, UNDO_OUTLINE_EDIT);
    line->ShiftLevelWithHidden(delta);
    RECT rect;
    GetWindowRect(&rect);
    view->ScreenToClient(&rect);
    const int step = delta * MULTI_EDIT_VIEW::INDENT;
    const int width = std::max(MULTI_EDIT_VIEW::MIN_EDIT_WIDTH, int(rect.right - rect.left) - step);
    MoveWindow(rect.left + step, rect.top, width, rect.bottom - rect.top);
    view->WidenFor(*line);
    ScrollCaretIntoView();
    view->Invalidate();
}

// A text that wraps to another row grows the window: the text is
// committed and the lines laid out again, without a rebuild meanwhile.
void OUTLINE_ITEM_EDIT::AfterCharacter(int rowsBefore)
{
    if (!line)
        return;
    if (GetLineCount() != rowsBefore) {
        SaveUndoForTyping();
        StoreText();
        if (OUTLINE_LIST *outline = view->GetOutline()) {
            outline->needsRebuild = 0;
            view->RefreshView(Index(), GetSelStart());
            outline->needsRebuild = 1;
        }
    }
    if (view->CountSelectedLines() >= 2)
        view->MakeCurrent(line, 0);
}

// Enter splits the line at the caret, or opens a new line below (above,
// from the start of a non-empty line). A new line under a level-0 line
// goes one level deeper, one from the start of it one level up; a new
// line after the title starts a flow at level 0.
void OUTLINE_ITEM_EDIT::NewLine()
{
    VANTO_DOC *doc = view->GetDoc();
    OUTLINE_LIST *outline = view->GetOutline();
    if (!doc || !outline)
        return;
    const int start = GetSelStart();
    SaveUndoForTyping();
    EndTyping();
    if (const BOX_NODE *node = line->GetBoxNode(); node && node->firstChild && !node->IsExpanded())
        doc->model.ShowItem(line);
    const std::string text = GetText();
    SetModify(FALSE);
    OUTLINE_ITEM *bound = line;
    const bool isTitle = bound == outline->FirstLine();
    const bool before = start == 0 && !text.empty() && !isTitle;
    outline->Seek(bound);
    OUTLINE_ITEM *added = outline->NewLineAtCursor(before);
    if (bound->level == 0) {
        if (start == 0)
            added->level = std::max(0, added->level - 1);
        else if (bound->lineType != OUTLINE_TITLE)
            added->level += 1;
    }
    int macroKind = -1;
    const bool split = start > 0 && size_t(start) < text.size();
    if (split) {
        const std::string left = text.substr(0, size_t(start)), right = text.substr(size_t(start));
        if (!outline->SplitHandingOnBox(bound, added, left, right)) {
            bound->SetTextFromEdit(left.c_str());
            added->SetTextFromEdit(right.c_str());
        }
    } else {
        macroKind = MacroKindOf(bound, bound->SetTextFromEdit(text.c_str()));
    }
    view->MakeCurrent(added, 0);
    if (split)
        view->splitOffLine = added;
    // A construct head typed: its template's items go in below it.
    if (macroKind < 0 || !doc->InsertItemFromOutline(bound, macroKind)) {
        if (isTitle)
            outline->needsRebuild = 1;
        view->RefreshView(Index() + (before ? 0 : 1), 0);
    }
    outline->NumberItems();
    if (OUTLINE_ITEM *after = bound->NextLine())
        view->ScrollToLine(after->lineNumber, TRUE);
}

// The construct a committed line's macro request asks for: a head typed on
// a new line (request 1) keeps the type its marker gave its box, a head
// typed over a box line asks for its type + 10, and 16 asks for a Loop on
// an If box. -1: no macro.
int OUTLINE_ITEM_EDIT::MacroKindOf(OUTLINE_ITEM *committed, int request)
{
    BOX *box = committed->GetBox();
    if (!box || request == 0)
        return -1;
    const int kind = request >= 10 ? request - 10 : box->attributes.constructType;
    if (request >= 10)
        box->attributes.constructType = uint8_t(request == 16 ? BOX_IF : kind);
    return kind;
}

void OUTLINE_ITEM_EDIT::DeleteThisLine(bool previousBecomesCurrent)
{
    OUTLINE_LIST *outline = view->GetOutline();
    OUTLINE_ITEM *going = line;
    OUTLINE_ITEM *next = previousBecomesCurrent ? going->PrevVisibleLine() : going->NextVisibleLine();
    if (!next)
        next = previousBecomesCurrent ? going->NextVisibleLine() : going->PrevVisibleLine();
    outline->DeleteLine(going);
    if (next && next->GetOwner() == outline)
        view->MakeCurrent(next, 0);
}

// Backspace at the start of a line outdents it, or at level 0 joins it to
// the line above; on an empty level-0 line that was empty already it
// deletes the line. A selection deleted is ordinary editing.
bool OUTLINE_ITEM_EDIT::ApplyBackspace(int start, bool hadSelection, bool wasEmpty)
{
    const std::string text = GetText();
    if (hadSelection || (!text.empty() && start > 0))
        return false;
    VANTO_DOC *doc = view->GetDoc();
    OUTLINE_LIST *outline = view->GetOutline();
    if (!doc || !outline)
        return false;
    SaveUndoForTyping();
    // A line emptied by this key is still being typed: what is typed into
    // it next belongs to the same step, the box the emptying deleted too.
    const bool stillTyping = text.empty() && !wasEmpty;
    if (!stillTyping)
        EndTyping();
    const int level = line->level;
    // A line Enter split off joins the line above again, at any level.
    const bool joins = level == 0 || (line == view->splitOffLine && !text.empty());
    int index = Index();
    OUTLINE_ITEM_EDIT *previousEdit = view->GetEdit(index - 1);
    const int previousLength = previousEdit ? int(previousEdit->GetText().size()) : 0;
    if (!text.empty()) {
        OUTLINE_ITEM *joining = line;
        SetModify(FALSE);
        joining->SetTextFromEdit(text.c_str());
        if (joins) {
            // A line above that stands for nothing goes and this line takes
            // its place (with its text, when this line has a box); any other
            // line above takes this line's text and this line goes.
            OUTLINE_ITEM *previous = joining->PrevLine();
            const bool keepsThis = OUTLINE_LIST::JoinKeepsLine(joining);
            if (outline->JoinWithPrevious(joining)) {
                index = std::max(0, index - 1);
                view->MakeCurrent(keepsThis ? joining : previous, 0);
            }
        } else {
            joining->level = level - 1;
            outline->needsRebuild = 1;
        }
    } else if (level == 0 && wasEmpty && line != outline->FirstLine()) {
        DeleteThisLine(true);
        index = std::max(0, index - 1);
    } else {
        OUTLINE_ITEM *emptied = line;
        SetModify(FALSE);
        emptied->SetTextFromEdit("");
        if (start == 0 && level > 0)
            emptied->level = level - 1;
        outline->needsRebuild = 1;
        view->MakeCurrent(emptied, 0);
    }
    const int caret = joins && previousEdit ? previousLength : 0;
    view->RefreshView(index, caret);
    SetModify(FALSE);
    return true;
}

// ---- keys ------------------------------------------------------------------

void OUTLINE_ITEM_EDIT::OnKeyDown(UINT key, UINT, UINT)
{
    // Keys with a character wait in OnChar, where their work is done.
    const bool moves = key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_DELETE ||
                       key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END;
    if (moves && PassedOnAfterLayout(WM_KEYDOWN, key))
        return;
    if (!line) {
        Default();
        return;
    }
    const bool shift = ShiftDown();
    const int start = GetSelStart();
    const int length = GetWindowTextLength();
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        const int row = GetCaretRow();
        if ((key == VK_UP && row == 0) || (key == VK_DOWN && row == GetLineCount() - 1)) {
            MoveToNeighbour(key == VK_UP, shift, KEEP_COLUMN);
            return;
        }
        break;
    }
    case VK_RIGHT:
    case VK_LEFT:
        if (!shift && !HasSelection() && ((key == VK_RIGHT && start == length) || (key == VK_LEFT && start == 0))) {
            MoveToNeighbour(key == VK_LEFT, false, key == VK_LEFT ? TO_END : 0);
            return;
        }
        break;
#ifndef KV_VIEWER
    case VK_DELETE:
        DeleteKey();
        return;
#endif
    case VK_PRIOR:
    case VK_NEXT:
        view->ScrollByKey(key);
        break;
    case VK_HOME:
    case VK_END:
        if (ControlDown())
            view->ScrollByKey(key);
        break;
    default:
        break;
    }
    Default();
    if (key == VK_HOME || key == VK_END || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN)
        ScrollCaretIntoView();
}

// Delete on an empty line deletes it; at the end of a line it joins the
// next line into this one.
void OUTLINE_ITEM_EDIT::DeleteKey()
{
    VANTO_DOC *doc = view->GetDoc();
    OUTLINE_LIST *outline = view->GetOutline();
    if (!doc || !outline)
        return;
    if (view->CountSelectedLines() >= 2) {
        SaveUndoForTyping();
        EndTyping();
        outline->DeleteSelectedLines();
        view->RefreshView(Index(), 0);
        return;
    }
    int start = 0, end = 0;
    GetSel(start, end);
    const bool atEnd = start == end && start == GetWindowTextLength();
    const int rowsBefore = GetLineCount();
    Default();
    const int caret = GetSelStart();
    if (GetText().empty() && line != outline->FirstLine()) {
        SaveUndoForTyping();
        EndTyping();
        SetModify(FALSE);
        DeleteThisLine(false);
        outline->needsRebuild = 1;
        if (Window *frame = GetMainWnd())
            frame->PostMessage(WMU_SELECTION_CHANGED, 0, 0);
    } else if (atEnd && line->NextLine()) {
        SaveUndoForTyping();
        EndTyping();
        StoreText();
        // The next line keeps its box when this line stands for nothing.
        OUTLINE_ITEM *next = line->NextLine();
        OUTLINE_ITEM *stays = OUTLINE_LIST::JoinKeepsLine(next) ? next : line;
        outline->JoinWithPrevious(next);
        view->MakeCurrent(stays, 0);
    } else if (GetLineCount() != rowsBefore) {
        SaveUndoForTyping();
        StoreText();
    }
    view->RefreshView(Index(), caret);
}

// The window above or below takes the caret; beyond the shown lines the
// line there becomes current and the view scrolls to it.
void OUTLINE_ITEM_EDIT::MoveToNeighbour(bool up, bool extend, int caret)
{
    OUTLINE_LIST *outline = view->GetOutline();
    OUTLINE_ITEM_EDIT *other = view->GetEdit(Index() + (up ? -1 : 1));
    if (other && other->GetLine()) {
        OUTLINE_ITEM *otherLine = other->GetLine();
        if (extend) {
            if (otherLine->selected && line->selected) {
                line->Select(0);
                Unhighlight();
            } else {
                line->Select(1);
                otherLine->Select(1);
            }
            view->currentEdit = other->Index();
            other->SetFocus();
            other->ShowSelected();
            return;
        }
        const int column = GetSelStart();
        other->SetFocus();
        view->MakeCurrent(otherLine, 0);
        view->currentEdit = other->Index();
        const int length = other->GetWindowTextLength();
        const int position = caret == KEEP_COLUMN ? std::min(column, length) : caret == TO_END ? length : caret;
        other->SetSel(position, position);
        other->SelectCoreText();
        return;
    }
    OUTLINE_ITEM *target = up ? line->PrevVisibleLine() : line->NextVisibleLine();
    if (!target)
        return;
    Commit();
    view->MakeCurrent(target, extend ? MK_SHIFT : 0);
    if (outline)
        outline->NumberItems();
    view->ScrollToLine(target->lineNumber, TRUE);
    view->RefreshView(view->currentEdit, caret == TO_END ? int(std::string(target->GetText()).size()) : 0);
}

// ---- mouse and commands ------------------------------------------------------

void OUTLINE_ITEM_EDIT::OnLButtonDown(UINT flags, POINT)
{
    dragEnd = nullptr;
    SetFocus();
    if (line)
        view->MakeCurrent(line, flags & ~(MK_SHIFT | MK_CONTROL));
    if (GetTickCount() - lastDoubleClick < DOUBLE_CLICK_TIME) {
        SetSel(0, -1);
        return;
    }
    Default();
    SaveCaret();
}

void OUTLINE_ITEM_EDIT::OnLButtonDblClk(UINT, POINT)
{
    Default();
    lastDoubleClick = GetTickCount();
}

void OUTLINE_ITEM_EDIT::OnMouseMove(UINT flags, POINT point)
{
    if (!(flags & MK_LBUTTON) || !line) {
        Default();
        return;
    }
    RECT client;
    GetClientRect(&client);
    if (point.y >= client.top && point.y < client.bottom) {
        Default();
        EndDragAcross();
        return;
    }
    DragAcross(point);
}

// The pointer's band runs from this window to the pointer: below it, the
// windows after this one; above it, those before. This window's own
// selection reaches to its end (or start) when the drag begins.
void OUTLINE_ITEM_EDIT::DragAcross(POINT point)
{
    const bool below = point.y >= 0;
    if (!dragEnd) {
        int start = 0, end = 0;
        GetSel(start, end);
        if (below)
            SetSel(start, GetWindowTextLength());
        else
            SetSel(0, end);
    }
    POINT pointer = point;
    ClientToScreen(&pointer);
    view->ScreenToClient(&pointer);
    OUTLINE_ITEM_EDIT *last = nullptr;
    const int step = below ? 1 : -1;
    for (int i = Index() + step; i >= 0 && i < view->GetEditsInUse(); i += step) {
        OUTLINE_ITEM_EDIT *other = view->GetEdit(i);
        RECT rect;
        other->GetWindowRect(&rect);
        view->ScreenToClient(&rect);
        const bool inBand = below ? rect.top <= pointer.y : rect.bottom > pointer.y;
        if (inBand) {
            other->ShowSelected();
            last = other;
        } else {
            other->Unhighlight();
        }
    }
    dragEnd = last;
}

void OUTLINE_ITEM_EDIT::EndDragAcross()
{
    if (!dragEnd)
        return;
    for (int i = 0; i < view->GetEditsInUse(); ++i)
        if (view->GetEdit(i) != this)
            view->GetEdit(i)->Unhighlight();
    dragEnd = nullptr;
}

// A drag that ended in another window selects the lines of every window
// with a selection; the focus goes where the drag ended.
void OUTLINE_ITEM_EDIT::OnLButtonUp(UINT, POINT)
{
    Default();
    if (!dragEnd) {
        SaveCaret(); // where the press put the caret
        return;
    }
    for (int i = 0; i < view->GetEditsInUse(); ++i) {
        OUTLINE_ITEM_EDIT *edit = view->GetEdit(i);
        if (edit->GetLine() && edit->HasSelection())
            edit->GetLine()->Select(1);
    }
    if (DIAGRAM_MODEL *model = view->GetModel())
        model->commandFlags.UpdateFromSelection(line);
    ShowSelected();
    OUTLINE_ITEM_EDIT *end = dragEnd;
    dragEnd = nullptr;
    view->currentEdit = end->Index();
    end->SetFocus();
    end->ShowSelected();
}

void OUTLINE_ITEM_EDIT::OnRButtonDown(UINT flags, POINT)
{
    if (line)
        view->MakeCurrent(line, line->selected ? (flags | MK_CONTROL) : flags);
    SetFocus();
    Default();
    SaveCaret();
}

// Without the menu among the resources the control's own menu shows.
// The viewer has one context menu, the canvas's, wherever it opens.
void OUTLINE_ITEM_EDIT::OnContextMenu(Window *, POINT point)
{
#ifdef KV_VIEWER
    VANTO_DOC *document = view->GetDoc();
    if (View *canvas = document ? document->FindView(VIEW_KIND_CANVAS) : nullptr)
        canvas->SendMessage(WM_CONTEXTMENU, WPARAM(GetSafeHwnd()), MAKELPARAM(point.x, point.y));
#else
    Menu menu;
    if (!view->LoadContextMenu(menu)) {
        Default();
        return;
    }
    if (Menu *popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
#endif
}

// The items are enabled and checked by the update handlers the main frame
// routes to, as for its own menus.
void OUTLINE_ITEM_EDIT::OnInitMenuPopup(Menu *popup, UINT index, BOOL systemMenu)
{
    if (Window *frame = GetMainWnd(); frame && popup && !systemMenu)
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->GetSafeHmenu()), MAKELPARAM(index, 0));
}

// The user's own change: the text counts as edited and a placeholder is
// one no longer.
void OUTLINE_ITEM_EDIT::OnChange()
{
    if (binding || !line)
        return;
    if (DIAGRAM_MODEL *model = view->GetModel())
        model->commandFlags.Set(FLAG_TEXT_EDITED, 1);
    if (BOX *box = line->GetBox())
        ITEM_ATTRIBUTES::SetBit(box->attributes.flagWord, 2, false);
    ScrollCaretIntoView();
}

LRESULT OUTLINE_ITEM_EDIT::OnDropItem(WPARAM wParam, LPARAM lParam)
{
    view->PostMessage(WMU_DROP_ITEM, wParam, lParam);
    return 0;
}

LRESULT OUTLINE_ITEM_EDIT::OnAcceptsDrop(WPARAM, LPARAM)
{
    return 1;
}

LRESULT OUTLINE_ITEM_EDIT::OnLineAtPoint(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(line);
}

void OUTLINE_ITEM_EDIT::OnForwardedCommand(UINT id)
{
    ForwardCommand(id);
}

void OUTLINE_ITEM_EDIT::OnPasteAsText()
{
    PasteAsText();
}

// The texts are recorded for undo first; a text that wraps to more rows
// grows the window. A clipboard text the line cannot keep changes nothing.
void OUTLINE_ITEM_EDIT::PasteAsText()
{
    VANTO_DOC *doc = view->GetDoc();
    if (!doc || !line || GetClipboardText().empty())
        return;
    // The typing before the paste is its own step, the paste another.
    if (GetModify() && GetText() != line->GetText()) {
        SaveUndoForTyping();
        StoreText();
    }
    EndTyping();
    SaveUndoForTyping();
    EndTyping();
    SendMessage(WM_PASTE);
    SetModify(TRUE);
    StoreText();
    view->PostMessage(WMU_OUTLINE_CHANGED, 1, 0);
    view->RefreshView(Index(), GetSelStart());
}
