#include "goto_number_dlg.h"
#include "platform/ui/message_box.h"
#include <climits>
#include <cstdlib>

KV_IMPLEMENT_DYNAMIC(GOTO_NUMBER_DLG, TOOL_DIALOG)

namespace {

constexpr int POSITION_KEY_BOX = 359, POSITION_KEY_PAGE = 360;

} // namespace

// The dialog opens expanded: collapsed, it would show only its caption and
// the number would be typed blind.
GOTO_NUMBER_DLG::GOTO_NUMBER_DLG(UINT templateId, Window *parent)
    : TOOL_DIALOG(templateId, parent, 1), toolId(templateId == IDD_PAGE ? POSITION_KEY_PAGE : POSITION_KEY_BOX)
{
}

// Out-of-range values saturate, as the C library's conversion does, so a
// huge number is refused rather than wrapped into range.
int GOTO_NUMBER_DLG::ParseNumber(const std::string &text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

void GOTO_NUMBER_DLG::OnOK()
{
    GetDlgItemText(IDC_NUMBER, text);
    const int value = ParseNumber(text);
    if (value > 0 && value < limit) {
        number = value;
        EndDialog(IDOK);
        return;
    }
    AppMessageBox(IDS_OUT_OF_RANGE, MB_OK);
}
