// The program's private window messages, numbered from 2048 up (and a few
// page messages below), with what each carries. A number's meaning depends
// on the window it is sent to; names that share a number are kept apart by
// their receivers.
#pragma once
#include "platform/win_types.h"

// --- Main frame
constexpr UINT WMU_RECALC_LAYOUT = 2048;       // lay the frame out again (to the Diagrammer: the insertion mode)
constexpr UINT WMU_SELECTION_CHANGED = 2076;   // refresh the open tool windows (wParam passed on)
constexpr UINT WMU_GET_ACTIVE_DOCUMENT = 2079; // lParam: pointer to a document pointer, receives the active one
constexpr UINT WMU_PREFERENCES_CHANGED = 2092; // passed on to the tool windows
constexpr UINT WMU_SET_ZOOM = 2100;            // wParam: percentage, 1 = fit in window
constexpr UINT WMU_SHOW_ZOOM = 2101;           // wParam: percentage for the zoom box
constexpr UINT WMU_HELP_CONTEXT = 2105;        // wParam: help context
constexpr UINT WMU_EXPORT_NEXT_LINKED = 2123;  // the next linked document of an HTML export
constexpr UINT WMU_HTML_NEXT_DOCUMENT = 2123;
constexpr UINT WMU_ANALYSIS_MODE = 2126;       // lParam: the new mode (frames) or the previous one (document window)
constexpr UINT WMU_GET_CONTROL_BAR = 2127;     // wParam: bar id; lParam: pointer to a bar pointer

// --- Views and document windows
constexpr UINT WMU_UPDATE_ALL_VIEWS = 2049;    // canvas: its document updates all views
constexpr UINT WMU_COMMIT_TYPING = 2130;       // commit typing no commit has taken yet
constexpr UINT WMU_SHOW_CURRENT_ITEM = 2062;   // scroll the current item's box into view
constexpr UINT WMU_GET_VIEW_KIND = 2077;       // the view's kind (VIEW_KIND_...)
constexpr UINT WMU_BOXES_ADDED = 2078;         // outline view: append the outline lines of added boxes
constexpr UINT WMU_DROP_ITEM = 2082;           // wParam: key flags; lParam: pointer to the screen drop point
constexpr UINT WMU_DIAGRAM_RESIZED = 2083;     // canvas: recompute the scroll sizes
constexpr UINT WMU_EDIT_TEXT = 2084;           // wParam 5 (lParam the item): start; 0: end in-place editing
constexpr UINT WMU_IMPORT_FILE = 2099;         // document window: lParam the path to import
constexpr UINT WMU_ADD_GOTO_LINE = 2109;       // canvas: a goto connection to the box in lParam
constexpr UINT WMU_SAVE_TO_PATH = 2113;        // document window: save to the pending path; wParam one file per page
constexpr UINT WMU_EDIT_SET_SELECTION = 2117;  // characters wParam to lParam
constexpr UINT WMU_EDIT_SET_TEXT = 2118;
constexpr UINT WMU_EDIT_HOLD_FOCUS = 2120;
constexpr UINT WMU_OUTLINE_CHANGED = 2121;     // rebuild the diagram from the outline
constexpr UINT WMU_OUTLINE_FONT_CHANGED = 2122; // outline view: recreate its fonts
constexpr UINT WMU_ACCEPTS_DROP = 2124;        // nonzero when the window takes a palette drop now
constexpr UINT WMU_HIT_TEST = 2125;            // lParam: pointer to a screen point; the item under it
constexpr UINT WMU_LINE_AT_POINT = 2125;       // outline: the line at the screen point in lParam
constexpr UINT WMU_HTML_PROCESSING_FILE = 2125; // HTML progress window: lParam the path being written
constexpr UINT WMU_RUN_SIMULATION = 2128;      // run a simulation after the menu has closed
constexpr UINT WMU_SHOW_PATH_RESULTS = 2129;   // Identify Path Results window
constexpr UINT WMU_OPEN_PROCESS_FILE = 3554;   // document window: lParam the process file

// --- Tool windows, property pages and palettes
constexpr UINT WMU_GET_TOOL_ID = 2063;         // lParam: pointer to an int receiving the TOOL_ID
constexpr UINT WMU_GET_SELECTION = 2065;       // lParam: pointer to an int receiving the selection
constexpr UINT WMU_PALETTE_DRAG_END = 2068;
constexpr UINT WMU_REFRESH_FROM_SELECTION = 2069; // lParam: the current object
constexpr UINT WMU_COLOR_CHOSEN = 2070;
constexpr UINT WMU_PALETTE_DRAG_START = 2081;  // wParam: the button's index; lParam: the bar's image list
constexpr UINT WMU_DEFERRED_INIT = 2085;
constexpr UINT WMU_PAGE_MODIFIED = 2102;       // a page reports a change to its dialog
constexpr UINT WMU_GET_MODIFIED = 2103;
constexpr UINT WMU_UPDATE_BUTTONS = 2104;
constexpr UINT WMU_ENABLE_CONTROL = 2110;
constexpr UINT WMU_SETTINGS_CHANGED = 3055;

// --- Worksheet view
constexpr UINT WMU_EDIT_DATA_FIELDS = 1151;
constexpr UINT WMU_PRINT_WORKBOOK = 1170;
constexpr UINT WMU_COMPACT_BOX_ROWS = 2089;
constexpr UINT WMU_EXPORT_XLS = 2111;          // lParam: pointer to the path
constexpr UINT WMU_DELETE_BOX_ROWS = 2115;
constexpr UINT WMU_SHEET_PREPARE_ANALYSIS = 3550;
constexpr UINT WMU_SHEET_END_ANALYSIS = 3551;
constexpr UINT WMU_SHEET_SHOW_ROW = 3552;      // wParam: a box's sheet row
constexpr UINT WMU_SHEET_SELECTION_CHANGED = 3553;
constexpr UINT WMU_SHEET_ENTER_ANALYSIS = 3556;
constexpr UINT WMU_SHEET_LEAVE_ANALYSIS = 3557;

// --- Grid pages of the Box Information and Connections windows
constexpr UINT WMU_PAGE_CUT = 1124, WMU_PAGE_COPY = 1125, WMU_PAGE_PASTE = 1126;
constexpr UINT WMU_PAGE_SHOW_BOX = 1130;       // lParam: an item or null
constexpr UINT WMU_PAGE_SETUP_GRID = 1131;
constexpr UINT WMU_PAGE_LOAD_BOOK = 1132;
constexpr UINT WMU_PAGE_ERASE_CELLS = 1145;
constexpr UINT WMU_PAGE_EMPTY = 1153;
constexpr UINT WMU_PAGE_LEAVE = 1159;
constexpr UINT WMU_BOXINFO_MODIFIED = 1160;    // wParam 1 unapplied changes, 0 none
constexpr UINT WMU_PAGE_APPLY = 1164;
