// The private window messages of the shape editor.
#pragma once
#include "platform/win_types.h"

constexpr UINT WMU_SHOW_POSITION = 2064;    // lParam: null, or two ints x, y for the position pane
constexpr UINT WMU_QUERY_SAVE_SHAPE = 2070; // to a shape editor frame: IDYES, IDNO or IDCANCEL
constexpr UINT WMU_QUERY_PANE_KIND = 2071;  // lParam: an int the view writes its pane kind into

constexpr int PANE_KIND_PALETTE_VIEW = 1;
constexpr int PANE_KIND_TREE = 2;
