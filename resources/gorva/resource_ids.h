// Resource and command numbers of Gorva, the shape palette editor.
#pragma once

// Menus, toolbars, accelerators, the document string
#define IDR_MAINFRAME           128
#define IDR_GORVA_TYPE          130
#define IDR_DRAW_TOOLS          132
#define IDR_AREA_OPERATIONS     133
#define IDR_PALETTE_POPUP       134
#define IDR_CANVAS_POPUP        135
#define IDR_TREE_POPUP          136
#define IDD_ABOUTBOX            100

// Cursors of the palette view's drag
#define IDC_DRAG_SHAPES         114
#define IDC_DRAG_COPY           115
#define IDC_DRAG_NOWHERE        117

// Strings
#define IDS_ALL_SHAPES          201
#define IDS_POSITION_PANE       202
#define IDS_STANDARD_BAR        203
#define IDS_DRAW_TOOLS_BAR      204
#define IDS_AREA_OPERATIONS_BAR 205
#define IDS_WARNING             206
#define IDS_MESSAGE             207
#define IDS_SHAPE_MODIFIED      208
#define IDS_NEW_SHAPE_MODIFIED  209
#define IDS_PALETTE_IN_USE      210
#define IDS_EMPTY_JOIN          213
#define IDS_DELETE_PALETTE      216

// Commands
#define ID_SAVE_ALL             32770
#define ID_EDIT_DELETE          32771
#define ID_RENAME_PALETTE       32772
#define ID_INSERT_PALETTE       32773
#define ID_INSERT_SQUARE_SHAPE  32774
#define ID_INSERT_RECT_SHAPE    32775
#define ID_VIEW_DRAW_TOOLS      32780
#define ID_SELECT_CURSOR        32781
#define ID_TOOL_LINE            32782
#define ID_TOOL_POLYLINE        32783
#define ID_TOOL_ARC             32784
#define ID_TOOL_RECTANGLE       32785
#define ID_TOOL_ROUND_RECT      32786
#define ID_TOOL_ELLIPSE         32787
#define ID_TOOL_POLYGON         32788
#define ID_TOOL_TEXT_AREA       32790
#define ID_TEXT_AREA_ORDER      32791
#define ID_RENUMBER             32792
#define ID_TOOL_PICTURE         32793
#define ID_VIEW_AREA_OPERATIONS 32794
#define ID_JOIN_OR              32795
#define ID_JOIN_AND             32796
#define ID_JOIN_XOR             32797
#define ID_JOIN_NEGATE          32798
#define ID_BREAK                32799
#define ID_BRING_TO_FRONT       32800
#define ID_SEND_TO_BACK         32801
#define ID_BRING_FORWARD        32802
#define ID_SEND_BACKWARD        32803
#define ID_EDIT_SHAPE           32804
#define ID_TUTORIAL             32806
#define ID_ESCAPE               32768
