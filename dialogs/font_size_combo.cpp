#include "font_size_combo.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/win_math.h"
#include <cstdlib>
#include <string>

KV_IMPLEMENT_DYNAMIC(FONT_SIZE_COMBO, ComboBox)

namespace {

constexpr int SIZES[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int DEFAULT_POINTS = 10;
constexpr int FIELD_DIGITS = 3;

std::string RangeText()
{
    std::string text = LoadResourceString(FONT_SIZE_COMBO::IDS_NUMBER_RANGE);
    for (int limit : {FONT_SIZE_COMBO::MIN_POINTS, FONT_SIZE_COMBO::MAX_POINTS}) {
        const size_t at = text.find("%d");
        if (at != std::string::npos)
            text.replace(at, 2, std::to_string(limit));
    }
    return text;
}

} // namespace

int FONT_SIZE_COMBO::PointsOf(LONG height)
{
    return -MulDiv(height, 72, 96);
}

LONG FONT_SIZE_COMBO::HeightOf(int points)
{
    return -MulDiv(points, 96, 72);
}

void FONT_SIZE_COMBO::Fill()
{
    ResetContent();
    for (int size : SIZES)
        AddString(std::to_string(size).c_str());
    LimitText(FIELD_DIGITS);
    ShowSize();
}

void FONT_SIZE_COMBO::ShowSize()
{
    if (!font)
        return;
    if (font->lfHeight >= 0)
        font->lfHeight = HeightOf(DEFAULT_POINTS);
    const std::string text = std::to_string(PointsOf(font->lfHeight));
    SetCurSel(FindStringExact(-1, text.c_str()));
    SetWindowText(text.c_str()); // what was typed goes, even over the same item
}

void FONT_SIZE_COMBO::Apply(bool fromSelection)
{
    if (!font)
        return;
    std::string text;
    if (fromSelection && GetCurSel() >= 0)
        GetLBText(GetCurSel(), text);
    else
        GetWindowText(text);
    const int points = std::atoi(text.c_str());
    if (points < MIN_POINTS || points > MAX_POINTS) {
        ShowSize();
        MessageBox(RangeText().c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    font->lfHeight = HeightOf(points);
}

// A choice, or leaving the combo, applies what it shows; the page hears of it too.
BOOL FONT_SIZE_COMBO::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result)
{
    if (message == WM_COMMAND && (HIWORD(wParam) == CBN_SELCHANGE || HIWORD(wParam) == CBN_KILLFOCUS))
        Apply(HIWORD(wParam) == CBN_SELCHANGE);
    return ComboBox::OnChildNotify(message, wParam, lParam, result);
}

// Escape and Enter with the list closed stay in the combo: Escape first
// puts the record's size back; both then apply what it shows.
BOOL FONT_SIZE_COMBO::PreTranslateMessage(MSG *msg)
{
    if (msg->message != WM_KEYDOWN || (msg->wParam != VK_ESCAPE && msg->wParam != VK_RETURN) || GetDroppedState())
        return ComboBox::PreTranslateMessage(msg);
    if (msg->wParam == VK_ESCAPE)
        ShowSize();
    Apply(false);
    return TRUE;
}
