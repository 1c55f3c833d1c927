// The outline view: messages, measuring the lines, laying the edit windows
// out and painting the columns, expand marks and connectors.
#include "multi_edit_view.h"
#include "document/wmu_messages.h"
#include "settings/outline_prefs.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "platform/gdi/color_palette.h"
#include "outline_item_edit.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pen.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/framework_ids.h"
#include <algorithm>
#include <string>

KV_IMPLEMENT_DYNCREATE(MULTI_EDIT_VIEW, ScrollView)

// The outline's calls on the view.
class MULTI_EDIT_VIEW::Link : public OutlineViewLink {
public:
    explicit Link(MULTI_EDIT_VIEW &outlineView) : view(outlineView) {}
    void RemoveLine(OUTLINE_ITEM *line) override { view.RemoveLine(line); }
    void DropLineEditors() override { view.DropLineEditors(); }
    void RefreshLine(OUTLINE_ITEM *line) override { view.RefreshLine(line); }
    void ScrollToLine(int lineNumber, BOOL repaint) override { view.ScrollToLine(lineNumber, repaint); }
    void RefreshSelectionMarks() override { view.RefreshSelectionMarks(); }
    void RecalcLines() override { view.SendMessage(WMU_EDIT_TEXT, 0, 0); }

private:
    MULTI_EDIT_VIEW &view;
};

namespace {

constexpr UINT ID_PASTE = 32803, ID_PASTE_AS_TEXT = 34189, ID_DELETE = 32808;

} // namespace

KV_BEGIN_MESSAGE_MAP(MULTI_EDIT_VIEW, ScrollView)
    MapWm<WM_CREATE>(&MULTI_EDIT_VIEW::OnCreate),
    MapWm<WM_DESTROY>(&MULTI_EDIT_VIEW::OnDestroy),
    MapWm<WM_ERASEBKGND>(&MULTI_EDIT_VIEW::OnEraseBkgnd),
    MapWm<WM_SIZE>(&MULTI_EDIT_VIEW::OnSize),
    MapWm<WM_SETFOCUS>(&MULTI_EDIT_VIEW::OnSetFocus),
    MapWm<WM_LBUTTONDOWN>(&MULTI_EDIT_VIEW::OnLButtonDown),
    MapWm<WM_RBUTTONDOWN>(&MULTI_EDIT_VIEW::OnRButtonDown),
    MapMessage(WMU_GET_VIEW_KIND, &MULTI_EDIT_VIEW::OnGetViewKind),
    MapMessage(WMU_BOXES_ADDED, &MULTI_EDIT_VIEW::OnBoxesAdded),
    MapMessage(WMU_EDIT_TEXT, &MULTI_EDIT_VIEW::OnRecalcLines),
    MapMessage(WMU_OUTLINE_CHANGED, &MULTI_EDIT_VIEW::OnOutlineChanged),
    MapMessage(WMU_COMMIT_TYPING, &MULTI_EDIT_VIEW::OnCommitTyping),
    MapMessage(WMU_OUTLINE_FONT_CHANGED, &MULTI_EDIT_VIEW::OnFontChanged),
    MapMessage(WMU_LINE_AT_POINT, &MULTI_EDIT_VIEW::OnLineAtPoint),
    MapMessage(WMU_HIT_TEST, &MULTI_EDIT_VIEW::OnLineAtPoint),
    MapCommandRange(ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, &MULTI_EDIT_VIEW::OnPrintOutline),
#ifdef KV_VIEWER
    // The viewer's outline is read: it expands and collapses only.
    MapCommandRange(32785, 32786, &MULTI_EDIT_VIEW::OnOutlineCommandRange),
#else
    MapWm<WM_CONTEXTMENU>(&MULTI_EDIT_VIEW::OnContextMenu),
    MapMessage(WMU_DROP_ITEM, &MULTI_EDIT_VIEW::OnDropItem),
    MapMessage(WMU_ACCEPTS_DROP, &MULTI_EDIT_VIEW::OnAcceptsDrop),
    MapCommandRange(32780, 32786, &MULTI_EDIT_VIEW::OnOutlineCommandRange),
    MapCommand(ID_EDIT_CUT, &MULTI_EDIT_VIEW::OnEditCut),
    MapUpdate(ID_EDIT_CUT, &MULTI_EDIT_VIEW::OnUpdateCutCopy),
    MapCommand(ID_EDIT_COPY, &MULTI_EDIT_VIEW::OnEditCopy),
    MapUpdate(ID_EDIT_COPY, &MULTI_EDIT_VIEW::OnUpdateCutCopy),
    MapCommand(ID_DELETE, &MULTI_EDIT_VIEW::OnEditDelete),
    MapUpdate(ID_DELETE, &MULTI_EDIT_VIEW::OnUpdateCutCopy),
    MapCommand(ID_PASTE, &MULTI_EDIT_VIEW::OnEditPaste),
    MapUpdate(ID_PASTE, &MULTI_EDIT_VIEW::OnUpdatePaste),
    MapCommand(ID_PASTE_AS_TEXT, &MULTI_EDIT_VIEW::OnPasteAsText),
    MapUpdate(ID_PASTE_AS_TEXT, &MULTI_EDIT_VIEW::OnUpdatePaste),
    MapCommand(ID_EDIT_UNDO, &MULTI_EDIT_VIEW::OnEditUndo),
    MapUpdate(ID_EDIT_UNDO, &MULTI_EDIT_VIEW::OnUpdateEditUndo),
#endif
KV_END_MESSAGE_MAP()

namespace {

constexpr COLORREF CONNECTOR_COLOR = RGB(192, 192, 192);
constexpr UINT MEASURE_FLAGS = DT_CALCRECT | DT_NOCLIP | DT_WORDBREAK;
constexpr int UNWRAPPED_WIDTH = 10000; // measures a text on one row

COLORREF BackgroundColor()
{
    return PaletteColor(GetOutlinePrefs().backgroundColor);
}

} // namespace

MULTI_EDIT_VIEW::MULTI_EDIT_VIEW() : link(std::make_unique<Link>(*this)) {}

MULTI_EDIT_VIEW::~MULTI_EDIT_VIEW()
{
    if (OUTLINE_LIST *outline = GetOutline(); outline && outline->view == link.get())
        outline->view = nullptr;
}

VANTO_DOC *MULTI_EDIT_VIEW::GetDoc() const
{
    return dynamic_cast<VANTO_DOC *>(GetDocument());
}

DIAGRAM_MODEL *MULTI_EDIT_VIEW::GetModel() const
{
    VANTO_DOC *doc = GetDoc();
    return doc ? &doc->model : nullptr;
}

OUTLINE_LIST *MULTI_EDIT_VIEW::GetOutline() const
{
    DIAGRAM_MODEL *model = GetModel();
    return model ? &model->outline : nullptr;
}

OUTLINE_ITEM_EDIT *MULTI_EDIT_VIEW::GetEdit(int index) const
{
    return index >= 0 && index < editsInUse ? edits[size_t(index)].get() : nullptr;
}

bool MULTI_EDIT_VIEW::IsActiveView() const
{
    const FrameWnd *frame = GetParentFrame();
    return frame && frame->GetActiveView() == this;
}

int MULTI_EDIT_VIEW::OnCreate(CREATESTRUCT *cs)
{
    if (View::OnCreate(cs) == -1)
        return -1;
    MakeFonts();
    return 0;
}

void MULTI_EDIT_VIEW::OnDestroy()
{
    if (OUTLINE_LIST *outline = GetOutline(); outline && outline->view == link.get())
        outline->view = nullptr;
    currentLine = nullptr;
    View::OnDestroy();
}

// A new outline is made from the diagram: the title line, then a box line
// per box of the tree.
void MULTI_EDIT_VIEW::OnInitialUpdate()
{
    ScrollView::OnInitialUpdate();
    DIAGRAM_MODEL *model = GetModel();
    if (!model)
        return;
    model->outline.view = link.get();
    if (model->outline.IsEmpty()) {
        auto *title = new OUTLINE_ITEM(static_cast<DIAGRAM_ITEM *>(model->titles.GetHead()));
        title->lineType = OUTLINE_TITLE;
        model->outline.AddTail(title);
        for (BOX_NODE *top = model->treeRoot.firstChild; top; top = top->nextSibling)
            top->BuildOutlineItems();
    }
    MakeFonts();
    model->outline.needsRebuild = 0;
    OnRecalcLines();
}

void MULTI_EDIT_VIEW::OnPrepareDC(DeviceContext *dc, PrintInfo *info)
{
    dc->SetMapMode(MM_TEXT);
    View::OnPrepareDC(dc, info);
}

// The number font is the text font, upright, plain and of normal weight.
void MULTI_EDIT_VIEW::MakeFonts()
{
    LOGFONT font = GetOutlinePrefs().font;
    textFont.DeleteObject();
    textFont.CreateFontIndirect(&font);
    font.lfItalic = font.lfUnderline = font.lfStrikeOut = 0;
    font.lfWeight = FW_NORMAL;
    numberFont.DeleteObject();
    numberFont.CreateFontIndirect(&font);
}

// The lines are measured again in the new font before they are laid out,
// so that a larger font never crowds them into the old rows.
LRESULT MULTI_EDIT_VIEW::OnFontChanged(WPARAM, LPARAM)
{
    MakeFonts();
    for (const auto &edit : edits) {
        edit->SetFont(&textFont);
        edit->ApplyColors();
    }
    OnRecalcLines();
    return 0;
}

int MULTI_EDIT_VIEW::MeasureText(DeviceContext &dc, const char *text, int width) const
{
    RECT rect{0, 0, std::max(1, width), 0};
    dc.DrawText((text && *text) ? text : " ", -1, &rect, MEASURE_FLAGS);
    return rect.bottom - rect.top;
}

int MULTI_EDIT_VIEW::EditLeft(const OUTLINE_ITEM &line) const
{
    return numberWidth + boxIdWidth + INDENT * line.level + INDENT;
}

int MULTI_EDIT_VIEW::EditWidth(const OUTLINE_ITEM &line, int clientWidth) const
{
    return std::max(MIN_EDIT_WIDTH, clientWidth - EditLeft(line));
}

// FIXME: nothing happens while an embedded item is active in place in the
// canvas, once the OLE client items can be activated.
void MULTI_EDIT_VIEW::PostOwnLayout()
{
    ++ownLayoutsWaiting;
    PostMessage(WMU_EDIT_TEXT, 0, OWN_LAYOUT);
}

void MULTI_EDIT_VIEW::CatchUpLayout()
{
    staleLayouts = ownLayoutsWaiting;
    OnRecalcLines();
}

LRESULT MULTI_EDIT_VIEW::OnRecalcLines(WPARAM, LPARAM lParam)
{
    if (lParam == OWN_LAYOUT) {
        ownLayoutsWaiting = std::max(0, ownLayoutsWaiting - 1);
        if (staleLayouts > 0) {
            --staleLayouts;
            return 0;
        }
    }
    OUTLINE_LIST *outline = GetOutline();
    if (!outline || !GetSafeHwnd())
        return 0;
    RECT client;
    GetClientRect(&client);
    DeviceContext *dc = GetDC();
    Font *old = dc->SelectObject(&textFont);
    lineHeight = std::max(1, MeasureText(*dc, "W", UNWRAPPED_WIDTH));
    outline->NumberItems();
    int visibleCount = 0, y = 0, widest = 0;
    bool allFit = true;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*outline)) {
        if (!line->visible)
            continue;
        ++visibleCount;
        widest = std::max(widest, EditLeft(*line) + MIN_EDIT_WIDTH);
        if (allFit) {
            y += MeasureText(*dc, line->GetText(), EditWidth(*line, client.right));
            allFit = y <= client.bottom;
        }
    }
    dc->SelectObject(old);
    ReleaseDC(dc);
    // Lines wrap inside the pane: it scrolls across only for lines indented
    // so deep that their windows would be narrower than the least width.
    // The sizes come first: the caret brought into view scrolls within them.
    const SIZE total{widest, allFit ? 0 : visibleCount + client.bottom - 1};
    SetScrollSizes(MM_TEXT, total, SIZE{client.right, client.bottom}, SIZE{20, 1});
    LayoutEdits();
    if (outline->needsRebuild) {
        PostMessage(WMU_OUTLINE_CHANGED, VIEW_KIND, 0);
        outline->needsRebuild = 0;
    }
    return 0;
}

OUTLINE_ITEM_EDIT *MULTI_EDIT_VIEW::NextEdit(int index)
{
    if (size_t(index) >= edits.size()) {
        auto edit = std::make_unique<OUTLINE_ITEM_EDIT>(this);
        edit->CreateEdit(index);
        edit->SetFont(&textFont);
        edits.push_back(std::move(edit));
    }
    return edits[size_t(index)].get();
}

int MULTI_EDIT_VIEW::NumberColumnWidth(DeviceContext &dc)
{
    if (!GetOutlinePrefs().showLineNumbers)
        return 0;
    const int count = GetOutline()->GetCount();
    dc.SelectObject(&numberFont);
    return dc.GetTextExtent(std::to_string(count == 1 ? count : count - 1)).cx + 4;
}

int MULTI_EDIT_VIEW::BoxIdColumnWidth(DeviceContext &dc)
{
    if (!GetOutlinePrefs().showBoxIds)
        return 0;
    dc.SelectObject(&numberFont);
    return dc.GetTextExtent(std::to_string(GetModel()->nextBoxId)).cx;
}

// Windows that show a line again keep their place while they are rebound,
// so that the one with the focus keeps it; the focus goes on to the
// current line when it was in the outline.
void MULTI_EDIT_VIEW::LayoutEdits()
{
    OUTLINE_LIST *outline = GetOutline();
    if (!outline || !GetSafeHwnd())
        return;
    Invalidate();
    const bool hadFocus = HasFocusInside();
    CommitFocusedEdit(); // a text typed is never lost to the layout
    editsInUse = 0;
    RECT client;
    GetClientRect(&client);
    DeviceContext *dc = GetDC();
    Font *old = dc->SelectObject(&textFont);
    numberWidth = NumberColumnWidth(*dc);
    boxIdWidth = BoxIdColumnWidth(*dc);
    dc->SelectObject(old);
    ReleaseDC(dc);
    // An insertion elsewhere (a macro, a drop) made another line current:
    // its window takes the caret, so that typing goes on there.
    if (OUTLINE_ITEM *line = DocumentCurrentLine())
        currentLine = line;
    const POINT scroll = GetScrollPosition();
    firstShownLine = scroll.y;
    int skip = firstShownLine, y = 0;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*outline)) {
        if (!line->visible || skip-- > 0)
            continue;
        if (y >= client.bottom && editsInUse > 0)
            break;
        OUTLINE_ITEM_EDIT *edit = NextEdit(editsInUse);
        edit->Bind(line);
        const int height = PlaceEdit(*edit, y, client.right);
        if (line == currentLine)
            currentEdit = editsInUse;
        if (line->selected)
            edit->ShowSelected();
        ++editsInUse;
        y += height;
    }
    for (size_t i = size_t(editsInUse); i < edits.size(); ++i)
        edits[i]->Unbind();
    currentEdit = std::clamp(currentEdit, 0, std::max(0, editsInUse - 1));
    ShowCurrentEdit(hadFocus);
}

OUTLINE_ITEM *MULTI_EDIT_VIEW::DocumentCurrentLine() const
{
    VANTO_DOC *doc = GetDoc();
    DIAGRAM_ITEM *current = doc ? doc->currentObject.Get() : nullptr;
    if (current && current->kind == ITEM_OUTLINE_LINE)
        return static_cast<OUTLINE_ITEM *>(current);
    if (current && current->kind == ITEM_BOX)
        return static_cast<BOX *>(current)->outlineLine;
    return nullptr;
}

// The current window takes the focus while the view is active or when the
// focus was in the outline; the caret goes back where it was unless
// several lines are selected.
void MULTI_EDIT_VIEW::ShowCurrentEdit(bool takeFocus)
{
    OUTLINE_ITEM_EDIT *edit = GetEdit(currentEdit);
    if (!edit)
        return;
    if (takeFocus || IsActiveView())
        edit->SetFocus();
    if (CountSelectedLines() < 2) {
        const int length = int(edit->GetText().size());
        const int caret = std::clamp(caretPosition, 0, length);
        edit->SetSel(caret, caret);
        edit->SendMessage(EM_SCROLLCARET);
        edit->SelectCoreText();
        edit->ScrollCaretIntoView();
    } else {
        edit->SetSel(0, -1);
    }
}

// The window of a line: indented by its level, as wide as the pane leaves
// it, as tall as the rows of its wrapped text.
int MULTI_EDIT_VIEW::PlaceEdit(OUTLINE_ITEM_EDIT &edit, int y, int clientWidth)
{
    const OUTLINE_ITEM &line = *edit.GetLine();
    const int x = EditLeft(line) - GetScrollPosition().x;
    const int width = EditWidth(line, clientWidth);
    edit.MoveWindow(x, y, width, lineHeight);
    const int height = lineHeight * std::max(1, edit.GetLineCount());
    edit.MoveWindow(x, y, width, height);
    return height;
}

bool MULTI_EDIT_VIEW::HasFocusInside() const
{
    const Window *focus = Window::GetFocus();
    if (!focus)
        return false;
    if (focus == this)
        return true;
    for (const auto &edit : edits)
        if (focus == edit.get())
            return true;
    return false;
}

// The view itself has no use for keys: the focus goes on to the current
// line once the work at hand is done.
void MULTI_EDIT_VIEW::OnSetFocus(Window *)
{
    Default();
    PostOwnLayout();
}

int MULTI_EDIT_VIEW::CountSelectedLines() const
{
    int count = 0;
    if (OUTLINE_LIST *outline = GetOutline())
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*outline))
            if (line->selected && ++count == 2)
                break;
    return count;
}

void MULTI_EDIT_VIEW::RefreshView(int index, int caret)
{
    currentEdit = index;
    caretPosition = caret;
    PostOwnLayout();
}

// The view keeps the outline's selection itself (Shift and Ctrl extend
// it); the line, selected by then, also becomes the document's current
// object, which tells the main frame.
void MULTI_EDIT_VIEW::MakeCurrent(OUTLINE_ITEM *line, UINT keyFlags)
{
    OUTLINE_LIST *outline = GetOutline();
    if (!outline || !line)
        return;
    if (!(keyFlags & (MK_SHIFT | MK_CONTROL)))
        outline->DeselectAll();
    line->Select(1);
    outline->Seek(line);
    currentLine = line;
    if (line != splitOffLine)
        splitOffLine = nullptr;
    // A new current object has the canvas show its box; the canvas shows
    // it again when the line stays current.
    if (VANTO_DOC *doc = GetDoc())
        if (!doc->currentObject.Set(0, line))
            if (View *canvas = doc->FindView(VIEW_KIND_CANVAS))
                canvas->PostMessage(WMU_SHOW_CURRENT_ITEM, 0, 0);
}

// The rebuild a commit asks for runs before the caller goes on to save.
LRESULT MULTI_EDIT_VIEW::OnCommitTyping(WPARAM, LPARAM)
{
    if (CommitFocusedEdit())
        PumpWaitingMessages();
    return 0;
}

bool MULTI_EDIT_VIEW::CommitFocusedEdit()
{
    OUTLINE_ITEM_EDIT *edit = FocusedEdit();
    if (!edit)
        return false;
    const bool typed = edit->GetModify();
    edit->Commit();
    return typed;
}

void MULTI_EDIT_VIEW::WidenFor(const OUTLINE_ITEM &line)
{
    RECT client;
    GetClientRect(&client);
    const SIZE total = GetTotalSize();
    if (EditLeft(line) + MIN_EDIT_WIDTH > total.cx)
        SetScrollSizes(MM_TEXT, SIZE{EditLeft(line) + MIN_EDIT_WIDTH, total.cy}, SIZE{client.right, client.bottom},
                       SIZE{20, 1});
}

OUTLINE_ITEM_EDIT *MULTI_EDIT_VIEW::FocusedEdit() const
{
    for (int i = 0; i < editsInUse; ++i)
        if (OUTLINE_ITEM_EDIT *edit = edits[size_t(i)].get(); Window::GetFocus() == edit)
            return edit;
    return nullptr;
}

void MULTI_EDIT_VIEW::RefreshLine(OUTLINE_ITEM *line)
{
    if (OUTLINE_ITEM_EDIT *edit = FindEditForItem(line))
        edit->Bind(line);
    LayoutEdits();
}

void MULTI_EDIT_VIEW::RemoveLine(OUTLINE_ITEM *line)
{
    if (OUTLINE_ITEM_EDIT *edit = FindEditForItem(line))
        edit->Unbind();
    if (line == currentLine)
        currentLine = nullptr;
    if (line == splitOffLine)
        splitOffLine = nullptr;
    if (line == typing.line)
        typing = {};
}

void MULTI_EDIT_VIEW::DropLineEditors()
{
    for (const auto &edit : edits)
        edit->Unbind();
    editsInUse = 0;
    currentLine = nullptr;
    splitOffLine = nullptr;
    typing = {};
}

OUTLINE_ITEM_EDIT *MULTI_EDIT_VIEW::FindEditForItem(const OUTLINE_ITEM *line) const
{
    if (!line)
        return nullptr;
    for (const auto &edit : edits)
        if (edit->GetLine() == line)
            return edit.get();
    return nullptr;
}

void MULTI_EDIT_VIEW::RefreshSelectionMarks()
{
    for (int i = 0; i < editsInUse; ++i) {
        OUTLINE_ITEM_EDIT *edit = edits[size_t(i)].get();
        if (edit->GetLine() && edit->GetLine()->selected)
            edit->ShowSelected();
        else
            edit->Unhighlight();
    }
}

// ---- messages ------------------------------------------------------------

BOOL MULTI_EDIT_VIEW::OnEraseBkgnd(DeviceContext *dc)
{
    RECT client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, BackgroundColor());
    return TRUE;
}

void MULTI_EDIT_VIEW::OnSize(UINT type, int cx, int cy)
{
    ScrollView::OnSize(type, cx, cy);
    OUTLINE_LIST *outline = GetOutline();
    if (!outline)
        return;
    if (outline->IsEmpty()) {
        SetScrollSizes(MM_TEXT, SIZE{0, 0}, SIZE{std::max(cx, 1), std::max(cy, 1)}, SIZE{20, 1});
        return;
    }
    if (OUTLINE_ITEM_EDIT *edit = GetEdit(currentEdit))
        edit->StoreText();
    OnRecalcLines();
}

LRESULT MULTI_EDIT_VIEW::OnGetViewKind(WPARAM, LPARAM lParam)
{
    if (auto *kind = reinterpret_cast<int *>(lParam))
        *kind = VIEW_KIND;
    return 0;
}

// Boxes added on the canvas, the current one among them, get their lines.
LRESULT MULTI_EDIT_VIEW::OnBoxesAdded(WPARAM, LPARAM)
{
    VANTO_DOC *doc = GetDoc();
    const DIAGRAM_ITEM *current = doc ? doc->currentObject.Get() : nullptr;
    if (!current || current->kind != ITEM_BOX)
        return 0;
    if (OUTLINE_LIST *outline = GetOutline()) {
        outline->AddLinesForNewBoxes();
        OnRecalcLines();
    }
    return 0;
}

// The line at the drop point takes the drop; a right-button drop asks the
// document for its menu of insertion places.
LRESULT MULTI_EDIT_VIEW::OnDropItem(WPARAM wParam, LPARAM lParam)
{
    VANTO_DOC *doc = GetDoc();
    auto *screen = reinterpret_cast<const POINT *>(lParam);
    if (!doc || !screen)
        return 0;
    auto *line = reinterpret_cast<OUTLINE_ITEM *>(OnLineAtPoint(0, lParam));
    if (wParam & 2) {
        POINT client = *screen;
        ScreenToClient(&client);
        doc->currentObject.Set(0, line);
        doc->DropPaletteItem(wParam, client.x, client.y);
    } else {
        doc->DropOnOutline(line, wParam);
    }
    return 1;
}

LRESULT MULTI_EDIT_VIEW::OnAcceptsDrop(WPARAM, LPARAM)
{
    return 1;
}

LRESULT MULTI_EDIT_VIEW::OnLineAtPoint(WPARAM, LPARAM lParam)
{
    auto *screen = reinterpret_cast<const POINT *>(lParam);
    if (!screen)
        return 0;
    POINT point = *screen;
    ScreenToClient(&point);
    const OUTLINE_ITEM_EDIT *edit = EditAtRow(point);
    return edit ? reinterpret_cast<LRESULT>(edit->GetLine()) : 0;
}

// The tree is built from the outline, then the canvas lays the diagram out
// and shows the current box.
LRESULT MULTI_EDIT_VIEW::OnOutlineChanged(WPARAM, LPARAM)
{
    DIAGRAM_MODEL *model = GetModel();
    if (!model)
        return 0;
    model->outline.SyncGotoLines();
    model->outline.BuildTree();
    if (VANTO_DOC *doc = GetDoc()) {
        for (View *view : doc->GetViews()) {
            int kind = 0;
            view->SendMessage(WMU_GET_VIEW_KIND, 0, reinterpret_cast<LPARAM>(&kind));
            if (kind != 1)
                continue;
            view->SendMessage(WMU_OUTLINE_CHANGED, VIEW_KIND, 0);
            view->Invalidate();
            view->PostMessage(WMU_SHOW_CURRENT_ITEM, 0, 0);
            break;
        }
    }
    // The connectors and expand marks follow the new tree.
    Invalidate();
    model->outline.needsRebuild = 0;
    return 0;
}

// ---- painting --------------------------------------------------------------

void MULTI_EDIT_VIEW::OnDraw(DeviceContext *dc)
{
    if (GetOutline() && GetScrollPosition().y != firstShownLine)
        LayoutEdits();
    RECT client;
    GetClientRect(&client);
    if (numberWidth > 0) {
        dc->MoveTo(numberWidth - 1, 0);
        dc->LineTo(numberWidth - 1, client.bottom);
    }
    if (boxIdWidth > 0) {
        dc->MoveTo(numberWidth + boxIdWidth - 1, 0);
        dc->LineTo(numberWidth + boxIdWidth - 1, client.bottom);
    }
    if (editsInUse == 0)
        return;
    DrawConnectors(*dc);
    DrawExpandMarks(*dc);
    DrawNumbers(*dc);
}

namespace {

// The client rectangle of an edit window in its parent.
RECT EditRect(const OUTLINE_ITEM_EDIT &edit)
{
    RECT rect;
    edit.GetWindowRect(&rect);
    edit.GetParent()->ScreenToClient(&rect);
    return rect;
}

// A head whose children hang below it in the outline: not an If or Case
// head, unless its first child is a branch. Tree heads always show theirs.
bool ShowsConnectors(const BOX_NODE *node)
{
    if (!node || !node->IsVisible() || !node->firstChild || !node->IsExpanded())
        return false;
    return !node->IsIfOrCase() || (node->firstChild->box && node->firstChild->box->attributes.IsBranchChild());
}

} // namespace

// From 10 pixels left of a head's text, half a line down, a line runs down
// to each child line and across to 10 pixels left of its text. A child line
// beyond the shown lines is reached at the bottom of the client area.
void MULTI_EDIT_VIEW::DrawConnectors(DeviceContext &dc)
{
    Pen pen(PS_SOLID, 1, CONNECTOR_COLOR);
    Pen *old = dc.SelectObject(&pen);
    RECT client;
    GetClientRect(&client);
    for (int i = 0; i < editsInUse; ++i) {
        const OUTLINE_ITEM_EDIT &head = *edits[size_t(i)];
        const OUTLINE_ITEM *headLine = head.GetLine();
        const BOX_NODE *node = headLine ? headLine->GetBoxNode() : nullptr;
        if (!ShowsConnectors(node))
            continue;
        const RECT headRect = EditRect(head);
        const int x = headRect.left - 10;
        const int top = headRect.top + lineHeight / 2;
        for (const BOX_NODE *child = node->firstChild; child; child = child->nextSibling) {
            const OUTLINE_ITEM_EDIT *childEdit = nullptr;
            for (int j = i + 1; j < editsInUse && !childEdit; ++j)
                if (edits[size_t(j)]->GetLine() && edits[size_t(j)]->GetLine()->GetBoxNode() == child)
                    childEdit = edits[size_t(j)].get();
            if (!childEdit) {
                dc.MoveTo(x, top);
                dc.LineTo(x, client.bottom);
                continue;
            }
            const RECT childRect = EditRect(*childEdit);
            const int y = childRect.top + lineHeight / 2;
            dc.MoveTo(x, top);
            dc.LineTo(x, y);
            dc.LineTo(childRect.left - 10, y);
        }
    }
    dc.SelectObject(old);
}

// A 9 x 9 box 14 pixels left of the window: minus when expanded, plus when
// collapsed.
void MULTI_EDIT_VIEW::DrawExpandMarks(DeviceContext &dc)
{
    Brush fill(BackgroundColor());
    Pen frame(PS_SOLID, 1, RGB(0, 0, 0));
    Brush *oldBrush = dc.SelectObject(&fill);
    Pen *oldPen = dc.SelectObject(&frame);
    for (int i = 0; i < editsInUse; ++i) {
        const OUTLINE_ITEM_EDIT &edit = *edits[size_t(i)];
        const BOX_NODE *node = edit.GetLine() ? edit.GetLine()->GetBoxNode() : nullptr;
        if (!node || !node->firstChild)
            continue;
        const RECT rect = EditRect(edit);
        const int left = rect.left - 14, top = rect.top + lineHeight / 2 - 4;
        dc.Rectangle(left, top, left + 9, top + 9);
        dc.MoveTo(left + 2, top + 4);
        dc.LineTo(left + 7, top + 4);
        if (node->GetExpandState() == 0) {
            dc.MoveTo(left + 4, top + 2);
            dc.LineTo(left + 4, top + 7);
        }
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void MULTI_EDIT_VIEW::DrawNumbers(DeviceContext &dc)
{
    if (numberWidth == 0 && boxIdWidth == 0)
        return;
    Font *old = dc.SelectObject(&numberFont);
    dc.SetBkColor(BackgroundColor());
    dc.SetTextColor(PaletteColor(GetOutlinePrefs().textColor));
    for (int i = 0; i < editsInUse; ++i) {
        const OUTLINE_ITEM_EDIT &edit = *edits[size_t(i)];
        const OUTLINE_ITEM *line = edit.GetLine();
        if (!line)
            continue;
        const RECT rect = EditRect(edit);
        if (numberWidth > 0 && line->lineType != OUTLINE_TITLE)
            dc.TextOut(2, rect.top, std::to_string(line->lineNumber));
        if (boxIdWidth > 0)
            if (const BOX *box = line->GetBox())
                dc.TextOut(numberWidth + 2, rect.top, std::to_string(box->boxId));
    }
    dc.SelectObject(old);
}
