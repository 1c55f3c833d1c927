// The command ids of the worksheet view: those of its own map and those of
// the analysis menu that act on the workbook.
#pragma once
#include "platform/win_types.h"

// Commands of the view's own map.
constexpr UINT ID_WS_CUT = 33282, ID_WS_COPY = 33283, ID_WS_PASTE = 33284, ID_WS_PASTE_SPECIAL = 33319;
constexpr UINT ID_WS_INSERT_COLUMNS = 33320, ID_WS_INSERT_ROWS = 33321;
constexpr UINT ID_WS_DELETE_COLUMNS = 33322, ID_WS_DELETE_ROWS = 33323;
constexpr UINT ID_WS_INSERT_CELLS = 33324, ID_WS_DELETE_CELLS = 33325;
constexpr UINT ID_WS_FILL_DOWN = 33041, ID_WS_FILL_RIGHT = 33042;
constexpr UINT ID_WS_FORMAT_CELLS = 33318, ID_WS_SORT_FIRST_COLUMN = 33296, ID_WS_SAVE_EXCEL = 33297;
constexpr UINT ID_WS_DESIGNER = 33292, ID_WS_PRINT = 57608, ID_WS_PRINT_REPORT = 33295, ID_WS_PREVIEW = 57609;
// Commands of the analysis menu.
constexpr UINT ID_WS_COPY_FORMAT = 33040, ID_WS_PAGE_SETUP = 33043, ID_WS_NAME = 33047, ID_WS_GOTO = 33048;
constexpr UINT ID_WS_AUTO_FIT = 33049, ID_WS_ROW_HEIGHT = 33052, ID_WS_COLUMN_WIDTH = 33053;
constexpr UINT ID_WS_HIDE_ROWS = 33054, ID_WS_UNHIDE_ROWS = 33055, ID_WS_HIDE_COLUMNS = 33056;
constexpr UINT ID_WS_UNHIDE_COLUMNS = 33057, ID_WS_FREEZE = 33058;
constexpr UINT ID_WS_SET_TITLES = 33060, ID_WS_CLEAR_TITLES = 33061, ID_WS_SET_AREA = 33062, ID_WS_CLEAR_AREA = 33063;
constexpr UINT ID_WS_WORKSHEET = 33066, ID_WS_FORMULA_BAR = 33068, ID_WS_ZOOM_200 = 33074, ID_WS_ZOOM_25 = 33078;
constexpr UINT ID_WS_SAVE_AS = 33038, ID_WS_CLEAR_HISTORY = 33080, ID_WS_SORT = 33082;
constexpr UINT ID_WS_IDENTIFY_PATHS = 33085, ID_WS_PATH_STATISTICS = 33326;

// The Analysis sheet's path rows: all, analysis, manual, simulation, out of sync.
constexpr UINT ID_WS_DELETE_ALL_PATHS = 33069, ID_WS_DELETE_UNSYNCED_PATHS = 33073;
// Data fields: Insert, Properties, Delete (on whole field columns) and the
// analysis menu's Data Fields.
constexpr UINT ID_WS_INSERT_FIELD = 33315, ID_WS_FIELD_PROPERTIES = 33316, ID_WS_DELETE_FIELD = 33317;
constexpr UINT ID_WS_DATA_FIELDS = 33306;
// Recalculate Totals and Condition for Termination.
constexpr UINT ID_WS_RECALC_TOTALS = 33079, ID_WS_TERMINATION = 33026;
// The Analysis sheet's Delete Path and Append Path.
constexpr UINT ID_WS_DELETE_PATH = 33312, ID_WS_APPEND_PATH = 33313;
// The analysis menu's twins of Paste Special (33319) and Append Path (33313),
// and Insert > Page Break.
constexpr UINT ID_WS_MENU_PASTE_SPECIAL = 33039, ID_WS_MENU_APPEND_PATH = 33065, ID_WS_PAGE_BREAK = 33059;
// The Analysis sheet's Save Path As New.
constexpr UINT ID_WS_SAVE_PATH_AS_NEW = 33311;
// Chart and Load Data Template.
constexpr UINT ID_WS_CHART = 33025, ID_WS_LOAD_DATA_TEMPLATE = 33036;
