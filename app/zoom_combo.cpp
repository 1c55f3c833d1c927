/*
 * Lets the user pick or type a zoom percentage and posts it to the parent window. The member
 * current holds the zoom last shown, and Apply returns to it when the text is empty or out of
 * range. Apply may run several times for one entry, on selection, Enter and loss of focus, but it
 * posts only a value that differs from current.
 */
#include "zoom_combo.h"
#include "document/wmu_messages.h"
#include "platform/gdi/stock_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/gdi/device_context.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr UINT IDS_ZOOM_RANGE = 217;
constexpr UINT IDS_FIT_IN_WINDOW = 233;

std::string Percent(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", value);
    return text;
}

} // namespace

KV_BEGIN_MESSAGE_MAP(ZOOM_COMBO, ComboBox)
    MapReflectCommand(CBN_SELCHANGE, &ZOOM_COMBO::OnSelChange),
    MapReflectCommand(CBN_KILLFOCUS, &ZOOM_COMBO::OnKillFocus),
KV_END_MESSAGE_MAP()

void ZOOM_COMBO::Fill()
{
    for (const char *text : {"10%", "25%", "50%", "75%", "100%", "150%", "200%"})
        AddString(text);
    const std::string fit = LoadResourceString(IDS_FIT_IN_WINDOW);
    // FIT_INDEX is compared with the selected index, so it must match this entry's place after the
    // seven percentages.
    AddString(fit.c_str());
    GdiObject *font = GetStockObject(DEFAULT_GUI_FONT);
    if (!font)
        font = GetStockObject(ANSI_VAR_FONT);
    if (auto *guiFont = dynamic_cast<Font *>(font)) {
        SetFont(guiFont);
        DeviceContext dc;
        dc.CreateCompatibleDC(nullptr);
        Font *old = dc.SelectObject(guiFont);
        const std::string measured = fit + "  ";
        const SIZE extent = dc.GetTextExtent(measured);
        dc.SelectObject(old);
        SetDroppedWidth(static_cast<UINT>(extent.cx));
    }
}

void ZOOM_COMBO::ShowZoom(int percentage)
{
    current = percentage;
    const std::string text = Percent(percentage);
    const int index = FindStringExact(-1, text.c_str());
    if (index >= 0 && index != FIT_INDEX) {
        SetCurSel(index);
        return;
    }
    // A zoom that is not listed, such as 80, appears as plain text with no entry selected.
    SetCurSel(-1);
    SetWindowText(text.c_str());
}

void ZOOM_COMBO::Apply()
{
    const int selected = GetCurSel();
    // This entry is no number; OnSelChange has dealt with it, so losing the focus on it raises no
    // warning.
    if (selected == FIT_INDEX)
        return;
    std::string text;
    if (selected < 0)
        GetWindowText(text);
    else
        GetLBText(selected, text);
    if (text.empty()) {
        ShowZoom(current);
        return;
    }
    // "75%" and "75" both give "75": without a sign, find returns npos and the whole text is kept.
    text = text.substr(0, text.find('%'));
    bool digits = !text.empty();
    for (unsigned char c : text)
        digits = digits && std::isdigit(c);
    // Nine digits always fit an int; anything longer is taken as 0 instead of overflowing.
    const int value = digits && text.size() < 10 ? std::atoi(text.c_str()) : 0;
    if (!digits || value < minimum || value > maximum) {
        // Put back before the message box takes the focus, since that loss runs Apply again and
        // would meet the bad text twice.
        ShowZoom(current);
        char message[128];
        std::snprintf(message, sizeof message, LoadResourceString(IDS_ZOOM_RANGE).c_str(), minimum, maximum);
        AppMessageBox(message, MB_OK | MB_ICONWARNING);
        return;
    }
    if (value != current) {
        ShowZoom(value);
        if (Window *parent = GetParent())
            parent->PostMessage(WMU_SET_ZOOM, static_cast<WPARAM>(value));
    }
}

void ZOOM_COMBO::OnSelChange()
{
    if (GetCurSel() == FIT_INDEX) {
        // Here 1 stands for fitting the window, not for a percentage.
        if (Window *parent = GetParent())
            parent->PostMessage(WMU_SET_ZOOM, 1);
        return;
    }
    Apply();
}

void ZOOM_COMBO::OnKillFocus()
{
    Apply();
}

BOOL ZOOM_COMBO::PreTranslateMessage(MSG *msg)
{
    if (msg->message != WM_KEYDOWN)
        return ComboBox::PreTranslateMessage(msg);
    if (msg->wParam == VK_ESCAPE) {
        if (GetDroppedState())
            ShowDropDown(FALSE);
        ShowZoom(current);
        Apply();
        return TRUE;
    }
    // With the list open, Enter is left to the combo box itself.
    if (msg->wParam == VK_RETURN && !GetDroppedState()) {
        Apply();
        return TRUE;
    }
    return ComboBox::PreTranslateMessage(msg);
}
