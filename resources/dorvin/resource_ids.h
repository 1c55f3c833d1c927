// Resource ids of Dorvin that its code and its resource script share. Menu
// commands and most strings are written by number in the script, as their
// handlers and readers name them.
#pragma once

// The main frame: title (string), menu, accelerators, Standard toolbar.
constexpr unsigned IDR_MAINFRAME = 128;
// The document template: document string, menu (the diagram menu), accelerators.
constexpr unsigned IDR_DIAGRAM = 129;
constexpr unsigned IDR_ANALYSIS_MENU = 181;
// The context menu of the outline pane and its line editors.
constexpr unsigned IDR_OUTLINE_POPUP = 172;
// The canvas's context menus, by what is current.
constexpr unsigned IDR_DIAGRAM_POPUP = 150, IDR_BOX_POPUP = 151, IDR_LINE_POPUP = 152, IDR_FREE_OBJECT_POPUP = 153,
                   IDR_TOOL_LINE_POPUP = 175, IDR_TEXT_OBJECT_POPUP = 176, IDR_TITLE_POPUP = 178,
                   IDR_DEPLOY_TABLE_POPUP = 173, IDR_DEPLOY_LABEL_POPUP = 174, IDR_ANALYSIS_POPUP = 194,
                   IDR_ATTACHMENTS_POPUP = 195;
// The worksheet's context menus: Data sheet headers, cells and whole field
// columns; Path; Analysis; History and Work by whole columns, whole rows
// and cells.
constexpr unsigned IDR_SHEET_HEADERS_POPUP = 182, IDR_SHEET_CELLS_POPUP = 183, IDR_SHEET_FIELDS_POPUP = 184,
                   IDR_SHEET_PATH_POPUP = 185, IDR_SHEET_ANALYSIS_POPUP = 186, IDR_SHEET_COLUMNS_POPUP = 187,
                   IDR_SHEET_ROWS_POPUP = 188, IDR_SHEET_FREE_CELLS_POPUP = 189;

// The insertion-place menus of a right-button palette drop.
constexpr unsigned IDR_INSERT_BOX_MENU = 154, IDR_INSERT_CASE_MENU = 156, IDR_INSERT_TREE_BOX_MENU = 157,
                   IDR_INSERT_TREE_HEAD_MENU = 158, IDR_INSERT_BOX_LINE_MENU = 159, IDR_INSERT_CHOICE_LINE_MENU = 160,
                   IDR_INSERT_TREE_LINE_MENU = 161, IDR_INSERT_IF_HEAD_MENU = 162, IDR_INSERT_START_MENU = 163,
                   IDR_INSERT_CHOICE_MENU = 169, IDR_INSERT_CLOSE_MENU = 170, IDR_INSERT_ASSISTANT_MENU = 177;

// Toolbar resources (buttons and their images).
constexpr unsigned IDR_INPLACE_STANDARD = 4, IDR_CONNECT_BAR = 130, IDR_DRAWING_BAR = 131,
                   IDR_SMART_TOOLS_BAR = 132, IDR_OUTLINE_BAR = 133, IDR_FORMATTING_BAR = 134, IDR_BOX_BAR = 135,
                   IDR_ALIGN_SUB_BAR = 136, IDR_ANALYSIS_BAR = 137, IDR_DATA_BAR = 138, IDR_DEPLOYMENT_BAR = 171;

constexpr unsigned IDB_SPLASH = 2054;

// The hidden workbook of the clipboard and its spreadsheet control.
constexpr unsigned IDD_HIDDEN_BOOK = 220;
constexpr unsigned IDD_SS_VIEW = 139;
constexpr unsigned IDC_SPREADSHEET = 400;
