// Ids of the test resource set; read by the tests and by sample.rc.
#pragma once

// Numbers the sample's resources, controls, commands and strings. IDR_SAMPLE is shared by the
// menu, accelerators, toolbar, bitmap and document string, so changing it moves all of them
// together.
#define IDR_SAMPLE 128
#define IDD_SAMPLE 200
#define IDD_PAGE 201
#define IDD_LISTS 202
#define IDB_SPLASH 300
#define IDB_STRIP 301
#define IDC_PEN 101
#define IDI_SAMPLE 102

constexpr unsigned IDC_NAME = 1001, IDC_COUNT = 1002, IDC_SPIN = 1003, IDC_SHOW = 1004;
constexpr unsigned IDC_RADIO_A = 1010, IDC_RADIO_B = 1011, IDC_RADIO_C = 1012;
constexpr unsigned IDC_KIND = 1020, IDC_LIST = 1021, IDC_TABS = 1022;
constexpr unsigned IDC_LISTVIEW_T = 1030, IDC_TREEVIEW_T = 1031, IDC_HEADER_T = 1032, IDC_ODCOMBO_T = 1033;

// Command ids have to fit in 16 bits, or the resource compiler rejects the menu.
constexpr unsigned ID_SAMPLE_FIRST = 33000, ID_SAMPLE_SECOND = 33001, ID_SAMPLE_NESTED = 33002;
constexpr unsigned IDS_GREETING = 500, IDS_QUOTED = 501, IDS_HIGH = 502;
