// Ids of the test windows' templates; read by the tests and by test_windows.rc.
#pragma once

#define IDD_TEST_TOOL 3000
#define IDD_TEST_PAGE 3001
#define IDD_TEST_PICKER 3002
#define IDD_TEST_HOLDER 3003
#define IDD_TEST_FONT 3004
#define IDD_TEST_TIPS 3005
#define IDS_TEST_TIP 3100
