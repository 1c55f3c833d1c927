// Window: its controls by id, and its menu.
#include "window_state.h"
#include "control_messages.h"
#include "menu_qt.h"
#include <QMainWindow>
#include <cctype>
#include <climits>
#include <cstdio>

void Window::SetDlgItemText(int id, const char *text)
{
    if (Window *item = GetDlgItem(id))
        item->SetWindowText(text);
}

int Window::GetDlgItemText(int id, char *buffer, int bufferMax) const
{
    if (Window *item = GetDlgItem(id))
        return item->GetWindowText(buffer, bufferMax);
    // A missing control gives an empty string, so the caller does not read old buffer contents.
    if (buffer && bufferMax > 0)
        buffer[0] = '\0';
    return 0;
}

int Window::GetDlgItemText(int id, std::string &text) const
{
    text.clear();
    if (Window *item = GetDlgItem(id))
        item->GetWindowText(text);
    return static_cast<int>(text.size());
}

void Window::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    // The longest text, "-2147483648", takes 12 bytes with its terminator.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    SetDlgItemText(id, text);
}

// Leading blanks, an optional '-' when signed, then only digits, within range.
UINT Window::GetDlgItemInt(int id, BOOL *translated, BOOL isSigned) const
{
    if (translated)
        *translated = FALSE;
    std::string text;
    // A missing control returns 0 with translated FALSE, which is how a caller tells failure from
    // a real 0.
    if (!GetDlgItem(id))
        return 0;
    GetDlgItemText(id, text);
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    const bool negative = isSigned && i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    // Empty text, blanks alone or a lone '-' fail here.
    if (i >= text.size())
        return 0;
    long long value = 0;
    for (; i < text.size(); ++i) {
        // Trailing blanks fail as well: "12 " gives 0.
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return 0;
        value = value * 10 + (text[i] - '0');
        // Checking after each digit keeps long input from overflowing value. When signed,
        // "-2147483648" passes, but "2147483648" fails.
        if (value > (isSigned ? static_cast<long long>(INT_MAX) + (negative ? 1 : 0) : static_cast<long long>(UINT_MAX)))
            return 0;
    }
    if (translated)
        *translated = TRUE;
    // A negative result comes back as its unsigned pattern: -5 is returned as 4294967291, and the
    // caller casts it to int.
    return static_cast<UINT>(negative ? -value : value);
}

void Window::CheckDlgButton(int id, UINT check)
{
    SendDlgItemMessage(id, BM_SETCHECK, check);
}

UINT Window::IsDlgButtonChecked(int id) const
{
    return static_cast<UINT>(SendDlgItemMessage(id, BM_GETCHECK));
}

void Window::CheckRadioButton(int first, int last, int check)
{
    // A check id outside the range clears every button in it.
    for (int id = first; id <= last; ++id)
        SendDlgItemMessage(id, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED);
}

int Window::GetCheckedRadioButton(int first, int last) const
{
    // If several buttons are checked, the lowest id is returned.
    for (int id = first; id <= last; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    return 0;
}

Menu *Window::GetMenu() const
{
    return state->menu;
}

BOOL Window::SetMenu(Menu *menu)
{
    state->menu = menu;
    DrawMenuBar();
    return TRUE;
}

void Window::DrawMenuBar()
{
    // Only a main-window widget gets a menu bar; for others the menu is merely remembered.
    if (auto *main = dynamic_cast<QMainWindow *>(state->widget.data()))
        FillMenuBar(main, state->menu, state->handle);
}
