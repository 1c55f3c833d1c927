#include "symbol_edit.h"
#include "platform/ui/message_map.h"
#include "platform/ui/window_messages.h"

KV_IMPLEMENT_DYNAMIC(SYMBOL_EDIT, Edit)

KV_BEGIN_MESSAGE_MAP(SYMBOL_EDIT, Edit)
    MapWm<WM_CHAR>(&SYMBOL_EDIT::OnChar),
    MapWm<WM_KEYDOWN>(&SYMBOL_EDIT::OnKeyDown),
KV_END_MESSAGE_MAP()

void SYMBOL_EDIT::SetSymbol(const std::string &text)
{
    stored = text;
    count = 0;
    if (GetSafeHwnd()) {
        LimitText(1);
        SetWindowText(text.c_str());
    }
}

void SYMBOL_EDIT::RefreshStored()
{
    if (GetSafeHwnd())
        GetWindowText(stored);
}

// An accepted character replaces what the field shows, so that the field
// never holds more than the one character a symbol is. The control
// characters of the clipboard and of undo are dropped: they would change
// the text behind the count's back.
void SYMBOL_EDIT::OnChar(UINT character, UINT, UINT)
{
    if (character == VK_TAB || character == VK_RETURN || character == VK_ESCAPE) {
        Default();
        return;
    }
    if (character < 0x20)
        return;
    if (stored.empty())
        count = 0;
    if (count >= maximum)
        return;
    ++count;
    LimitText(1);
    SetSel(0, -1);
    ReplaceSel(std::string(1, static_cast<char>(character)).c_str());
    RefreshStored();
}

void SYMBOL_EDIT::OnKeyDown(UINT key, UINT, UINT)
{
    if (key != VK_BACK && key != VK_DELETE) {
        Default();
        return;
    }
    count = 0;
    SetWindowText("");
    RefreshStored();
}
