/*
 * Carries one in-place edit from Start, which fills, selects and focuses it, to a single call of
 * ended; Enter, Escape and the loss of the focus all meet in Finish.
 */
#include "label_edit.h"

KV_BEGIN_MESSAGE_MAP(LabelEdit, Edit)
    MapMessage(WM_GETDLGCODE, &LabelEdit::OnGetDlgCode),
    MapWm<WM_KEYDOWN>(&LabelEdit::OnKeyDown),
    MapWm<WM_KILLFOCUS>(&LabelEdit::OnKillFocus),
KV_END_MESSAGE_MAP()

BOOL LabelEdit::Start(Window *control, const RECT &rect, const std::string &text)
{
    if (!Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, control, 1))
        return FALSE;
    SetFont(control->GetFont(), FALSE);
    SetWindowText(text.c_str());
    SetSel(0, -1);
    SetFocus();
    return TRUE;
}

void LabelEdit::Finish(bool accepted)
{
    if (done)
        return;
    // Set before the callback: if ended takes the focus away, OnKillFocus comes back here and must
    // find the edit done.
    done = true;
    if (ended)
        ended(accepted);
}

LRESULT LabelEdit::OnGetDlgCode(WPARAM, LPARAM)
{
    return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
}

void LabelEdit::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_RETURN || key == VK_ESCAPE)
        Finish(key == VK_RETURN);
    else
        Default();
}

void LabelEdit::OnKillFocus(Window *)
{
    Default();
    Finish(true);
}
