#include "inplace_edit.h"
#include "diagram_view.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/connection_line.h"
#include "model/line_label.h"
#include "platform/ui/app.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/input_state.h"
#include "platform/ui/system_metrics.h"
#include "platform/win_math.h"

KV_IMPLEMENT_DYNAMIC(INPLACE_EDIT, Edit)

KV_BEGIN_MESSAGE_MAP(INPLACE_EDIT, Edit)
    MapWm<WM_KEYDOWN>(&INPLACE_EDIT::OnKeyDown),
    MapWm<WM_CHAR>(&INPLACE_EDIT::OnChar),
    MapWm<WM_KILLFOCUS>(&INPLACE_EDIT::OnKillFocus),
    MapMessage(WMU_EDIT_TEXT, &INPLACE_EDIT::OnEditText),
    MapMessage(WMU_EDIT_SET_SELECTION, &INPLACE_EDIT::OnSetSelection),
    MapMessage(WMU_EDIT_SET_TEXT, &INPLACE_EDIT::OnSetText),
    MapMessage(WMU_EDIT_HOLD_FOCUS, &INPLACE_EDIT::OnHoldFocus),
KV_END_MESSAGE_MAP()

BOOL INPLACE_EDIT::CreateEditor(UINT id, DWORD extraStyle)
{
    const DWORD style = WS_CHILD | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | extraStyle;
    if (!Create(style, RECT{0, 0, 1, 1}, view, id))
        return FALSE;
    // Keys change the text as they are handled, so that the handlers above
    // see their effect.
    SetKeysApplied(true);
    borderWidth = 4 * GetSystemMetrics(SM_CXBORDER);
    borderHeight = 4 * GetSystemMetrics(SM_CYBORDER);
    return TRUE;
}

// The document window's accelerators (Ctrl+C, Ctrl+V, ...) would reach the
// frames before the control: while the editor is open, Ctrl with a key is
// the control's. Ctrl+S saves, the typing with it (the save takes it).
BOOL INPLACE_EDIT::PreTranslateMessage(MSG *msg)
{
    if (!active || msg->message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0)
        return Edit::PreTranslateMessage(msg);
    switch (msg->wParam) {
    case 'C': SendMessage(WM_COPY); break;
    case 'X': SendMessage(WM_CUT); break;
    case 'V': SendMessage(WM_PASTE); break;
    case 'Z': SendMessage(WM_UNDO); break;
    case 'A': SetSel(0, -1); break;
    case 'S': return Edit::PreTranslateMessage(msg); // on to the document window's keys
    default: SendMessage(msg->message, msg->wParam, msg->lParam); break;
    }
    return TRUE;
}

std::string INPLACE_EDIT::ControlText() const
{
    std::string text;
    GetWindowText(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// Enter without Shift commits, Esc cancels; every other key is the
// control's.
void INPLACE_EDIT::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_ESCAPE) {
        Cancel();
        return;
    }
    if (key == VK_RETURN && GetKeyState(VK_SHIFT) >= 0) {
        Commit();
        return;
    }
    Default();
}

void INPLACE_EDIT::OnChar(UINT key, UINT, UINT)
{
    if ((key == '\r' || key == '\n') && GetKeyState(VK_SHIFT) >= 0)
        return;
    if (key == 27)
        return;
    Default();
}

void INPLACE_EDIT::OnKillFocus(Window *)
{
    if (hold != 1 && active)
        PostMessage(WMU_EDIT_TEXT, 0, 0);
    Default();
    hold = 0;
}

void INPLACE_EDIT::Cancel()
{
    SetModify(FALSE);
    PostMessage(WMU_EDIT_TEXT, 0, 0);
}

void INPLACE_EDIT::Commit()
{
    PostMessage(WMU_EDIT_TEXT, 0, reinterpret_cast<LPARAM>(object));
}

BOOL INPLACE_EDIT::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && active) {
        OnTextChanged();
        return FALSE;
    }
    return Edit::OnChildNotify(message, wParam, lParam, result);
}

void INPLACE_EDIT::SwitchAccelerators(int show)
{
    auto *frame = dynamic_cast<FrameWnd *>(GetMainWnd());
    if (!frame)
        return;
    if (show == SW_SHOW) {
        if (!acceleratorsSaved) {
            savedAccelerators = frame->SetAccelerators(nullptr);
            acceleratorsSaved = true;
        }
    } else if (acceleratorsSaved) {
        frame->SetAccelerators(savedAccelerators);
        acceleratorsSaved = false;
    }
}

// Opens on an item (wParam 5) or ends (0): the text of the item edited so
// far is stored first.
LRESULT INPLACE_EDIT::OnEditText(WPARAM wParam, LPARAM lParam)
{
    int show = int(wParam);
    // An ending message's item is never looked at: Commit names the object,
    // which may be gone by the time the message arrives.
    auto *item = show == 0 ? nullptr : reinterpret_cast<DIAGRAM_ITEM *>(lParam);
    if (item && !item->IsSized() && (item->kind == ITEM_CONNECTION || item->kind == ITEM_TOOL_LINE)) {
        auto *line = static_cast<CONNECTION_LINE *>(item);
        line->EnsureLabel();
        item = line->GetLabel();
    }
    ApplyText();
    if (!item)
        show = SW_HIDE;
    object = item;
    SetWindowText(item ? TextFor(item).c_str() : "");
    SetModify(FALSE);
    // An edit ended by a key leaves the keys with the canvas: hidden with the
    // focus, the editor would hand it on to whatever window comes next (the
    // outline's title line).
    if (show != SW_SHOW && Window::GetFocus() == this)
        if (Window *canvas = GetParent())
            canvas->SetFocus();
    ShowWindow(show);
    if (show == SW_SHOW) {
        Show();
    } else {
        Hide();
        view->SetTextEditActive(0); // Undo is offered at once
    }
    SwitchAccelerators(show);
    return 1;
}

LRESULT INPLACE_EDIT::OnSetSelection(WPARAM wParam, LPARAM lParam)
{
    SetSel(int(wParam), int(lParam));
    SendMessage(EM_SCROLLCARET);
    return 1;
}

LRESULT INPLACE_EDIT::OnSetText(WPARAM, LPARAM lParam)
{
    if (lParam) {
        SetWindowText(reinterpret_cast<const char *>(lParam));
        SetModify(TRUE);
    }
    return 1;
}

LRESULT INPLACE_EDIT::OnHoldFocus(WPARAM wParam, LPARAM)
{
    hold = int(wParam);
    return 1;
}

// The undo records of a list cover its selected items: the item whose text
// is stored is made current when it is not selected.
void INPLACE_EDIT::MakeRecorded(DIAGRAM_ITEM *item)
{
    VANTO_DOC *document = view->GetDiagramDocument();
    if (document && item && !item->selected)
        document->currentObject.Set(0, item);
}

void INPLACE_EDIT::SelectAllText()
{
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
}

RECT INPLACE_EDIT::EditorRect(DIAGRAM_ITEM *item) const
{
    RECT r = static_cast<SIZED_ITEM *>(item)->GetRect();
    const char *text = item->GetText();
    if (!text || !*text)
        r.right += 128;
    const ZOOM_MAPPER &zoom = view->zoomMapper;
    if (zoom.zoom == 100) {
        zoom.RectToDevice(r);
    } else {
        POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        zoom.PointToDevice(centre);
        const int w = r.right - r.left, h = r.bottom - r.top;
        r = {centre.x - w / 2, centre.y - h / 2, centre.x - w / 2 + w, centre.y - h / 2 + h};
    }
    const POINT scroll = view->GetDeviceScrollPosition();
    OffsetRect(&r, -scroll.x, -scroll.y);
    InflateRect(&r, 2 * GetSystemMetrics(SM_CXBORDER), 2 * GetSystemMetrics(SM_CYBORDER));
    if (r.left < 0)
        OffsetRect(&r, -r.left, 0);
    if (r.top < 0)
        OffsetRect(&r, 0, -r.top);
    return r;
}
