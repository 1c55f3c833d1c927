// The fixed control ids, strings and private messages of the property
// window framework: every property page and tool window uses these ranges,
// so that the framework binds values to controls by id alone.
#pragma once
#include "platform/win_types.h"

// Controls of property pages and tool windows.
constexpr int IDC_RADIO_GROUP_FIRST = 200;  // radio groups 200, 210, 220, 230 (value slots 0 to 3)
constexpr int IDC_CHECK_FIRST = 240;        // check boxes 240 to 247 (value slots 4 to 11)
constexpr int IDC_SPINNER_FIRST = 260;      // up-down controls 260 to 263 (value slots 12 to 15)
constexpr int IDC_COLOR_BUTTON_FIRST = 270; // colour buttons 270 to 273 (value slots 18 to 21)
constexpr int IDC_PAGE_FRAME = 280;         // the empty frame the pages are placed in
constexpr int IDC_TAB_CONTROL = 290;
constexpr int IDC_COMBO_FIRST = 310;        // combos 310 to 312
constexpr int IDC_APPLY = 320;
constexpr int IDC_HELP_BUTTON = 321;
constexpr int IDC_GET_DEFAULT = 322;

// Strings of the framework.
constexpr UINT IDS_CLOSE = 237;  // "Close", Cancel's text while nothing is modified
constexpr UINT IDS_CANCEL = 238; // "Cancel"
constexpr UINT IDS_UNIT_POINTS = 219, IDS_UNIT_INCHES = 220, IDS_UNIT_CENTIMETRES = 221;
constexpr UINT IDS_NUMBER_RANGE = 217; // "The number must be between %d and %d."
constexpr UINT IDS_LENGTH_RANGE = 218; // "The value must be between %s and %s."

// Private messages of the spinner (the control and its page).
constexpr UINT WMU_SPINNER_COMMIT = 2071;    // lParam: int32 * receiving the bound value
constexpr UINT WMU_SPINNER_SET = 2072;       // wParam: the value in canvas units (or a plain number)
constexpr UINT WMU_SPINNER_READ_ONLY = 2073; // wParam: the read-only flag
constexpr UINT WMU_SPINNER_CHANGED = 2074;   // to the page: wParam the control id
// Messages of the cluster layout picker page.
constexpr UINT WMU_GET_LAYOUT_CHOICE = 2065; // lParam: int32 * receiving the chosen layout
constexpr UINT WMU_SHOW_BOX_LAYOUT = 2067;   // lParam: a BOX, or null
