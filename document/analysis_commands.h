// The command ids of process analysis, simulation and path walking, and
// the worksheet's sheet numbers they depend on.
#pragma once
#include "platform/win_types.h"

constexpr UINT ID_TO_ANALYSIS_MODE = 33006;
constexpr UINT ID_TO_FLOW_CHART_MODE = 33007;
constexpr UINT ID_PLAY_PATH = 33019;
constexpr UINT ID_SAVE_PATH = 33020;
constexpr UINT ID_SIMULATE_PROCESS = 33021;
constexpr UINT ID_START_NEW_PATH = 33022;
constexpr UINT ID_EDIT_PATH = 33023;
constexpr UINT ID_END_EDIT_PATH = 33024;
constexpr UINT ID_ANALYSIS_SETTINGS = 33027;
constexpr UINT ID_WALK_NAVIGATOR = 33029;
constexpr UINT ID_NEXT_STEP = 33031;
constexpr UINT ID_CANCEL_PREV_STEP = 33032;
constexpr UINT ID_SAVE_PATH_AS_NEW = 33033;
constexpr UINT ID_CLEAR_PATH = 33067;
constexpr UINT ID_ANALYZE_PROCESS = 33084;

// Sheets of the worksheet view.
constexpr int SHEET_DATA = 1, SHEET_PATH = 2, SHEET_ANALYSIS = 3, SHEET_HISTORY = 4, SHEET_WORK = 5;

// The document's walk state.
constexpr int WALK_NONE = 0, WALK_NEW_PATH = 1, WALK_EDIT_PATH = 2;
