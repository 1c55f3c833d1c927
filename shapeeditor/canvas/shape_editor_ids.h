// Numbers the shape editor's windows share: its private messages, the
// commands of the shape editing window and its draw tools, and the
// resources of the editing window (shape_canvas.rc).
#pragma once
#include "platform/win_types.h"

// Private messages of the shape editor.
constexpr UINT WMU_SHOW_POSITION = 2064;    // to the main frame; lParam null or two ints x, y
constexpr UINT WMU_QUERY_SAVE_SHAPE = 2070; // to an EDIT_FRAME; answers IDYES, IDNO or IDCANCEL
constexpr UINT WMU_QUERY_PANE_KIND = 2071;  // to a view; lParam points to an int for its kind

// Commands of the shape editing window (EDIT_FRAME).
constexpr UINT ID_SELECT_CURSOR = 32781;
constexpr UINT ID_TOOL_LINE = 32782;
constexpr UINT ID_TOOL_POLYLINE = 32783;
constexpr UINT ID_TOOL_ARC = 32784;
constexpr UINT ID_TOOL_RECTANGLE = 32785;
constexpr UINT ID_TOOL_ROUND_RECT = 32786;
constexpr UINT ID_TOOL_ELLIPSE = 32787;
constexpr UINT ID_TOOL_POLYGON = 32788;
constexpr UINT ID_TOOL_TEXT_AREA = 32790;
constexpr UINT ID_TEXT_AREA_ORDER = 32791;
constexpr UINT ID_RENUMBER = 32792;
constexpr UINT ID_TOOL_PICTURE = 32793;
constexpr UINT ID_JOIN_OR = 32795;
constexpr UINT ID_JOIN_AND = 32796;
constexpr UINT ID_JOIN_XOR = 32797;
constexpr UINT ID_JOIN_NEGATE = 32798;
constexpr UINT ID_BREAK = 32799;
constexpr UINT ID_BRING_TO_FRONT = 32800;
constexpr UINT ID_SEND_TO_BACK = 32801;
constexpr UINT ID_BRING_FORWARD = 32802;
constexpr UINT ID_SEND_BACKWARD = 32803;
constexpr UINT ID_EDIT_DELETE = 32771; // also the palette view's Delete
// Save (57603), Copy (57634), Cut (57635), Paste (57637) and Select All
// (57642) are the framework's ids (framework_ids.h).

// Resources of the editing window.
constexpr UINT IDR_DRAW_TOOLS = 132;      // the "Draw Tools" toolbar
constexpr UINT IDR_AREA_OPERATIONS = 133; // the "Area Operations" toolbar
constexpr UINT IDR_EDIT_POPUP = 135;      // the canvas's context menu
constexpr UINT IDS_MESSAGE_CAPTION = 207;     // "Message"
constexpr UINT IDS_SAVE_SHAPE_QUESTION = 208; // an existing shape was modified
constexpr UINT IDS_SAVE_NEW_SHAPE = 209;      // a new shape was modified
constexpr UINT IDS_EMPTY_JOIN = 213;          // a join whose result is empty
