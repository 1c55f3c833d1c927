// Resource and command numbers of Gorva, the shape palette editor. Those
// of the shape editing window (its commands, toolbars, context menu and
// messages) are the editing window's own.
#pragma once
#include "shapeeditor/canvas/shape_editor_ids.h"

// Menus, toolbars, accelerators, the document string
#define IDR_MAINFRAME           128
#define IDR_GORVA_TYPE          130
#define IDR_PALETTE_POPUP       134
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
#define IDS_PALETTE_IN_USE      210
#define IDS_DELETE_PALETTE      216

// Commands
#define ID_SAVE_ALL             32770
#define ID_RENAME_PALETTE       32772
#define ID_INSERT_PALETTE       32773
#define ID_INSERT_SQUARE_SHAPE  32774
#define ID_INSERT_RECT_SHAPE    32775
#define ID_VIEW_DRAW_TOOLS      32780
#define ID_VIEW_AREA_OPERATIONS 32794
#define ID_EDIT_SHAPE           32804
#define ID_TUTORIAL             32806
#define ID_ESCAPE               32768
