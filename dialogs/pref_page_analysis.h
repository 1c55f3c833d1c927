// The Analysis page of the Options dialog (template 236): the colours of
// the current box and path, what the views show during analysis, and the
// animation's delay, shown in tens of milliseconds (1 to 100). The run
// options of the record pass through.
#pragma once
#include "color_button.h"
#include "pref_page.h"
#include "spiner.h"
#include <array>

class PREF_PAGE_ANALYSIS : public PREF_PAGE {
    KV_DECLARE_DYNAMIC(PREF_PAGE_ANALYSIS)
public:
    static constexpr UINT IDD = 236;
    static constexpr int IDC_BOX_COLOR = 2032, IDC_PATH_COLOR = 2033, IDC_FIRST_FLAG = 2034, IDC_DELAY = 2041,
                         IDC_DELAY_SPIN = 2042;

    PREF_PAGE_ANALYSIS();
    void SetValues(const PREFERENCES &preferences) override;
    void GetValues(PREFERENCES &preferences) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;
    // A delay typed outside its range is refused and the page stays.
    BOOL OnKillActive() override;

    int32_t currentBoxColor = 43;
    int32_t currentPathColor = 8;
    // Box IDs, line numbers, initial field values, path IDs, save paths in
    // history, navigation on walk, recalculate automatically.
    std::array<int32_t, 7> flags{1, 1, 1, 1, 1, 1, 1};
    int32_t delay = 1; // the animation delay / 10
    COLOR_BUTTON boxButton{&currentBoxColor};
    COLOR_BUTTON pathButton{&currentPathColor};
    SPINER spinner{IDC_DELAY_SPIN, &delay, 0, 100, 0, 1};

private:
    ANALYSIS_SETTINGS settings; // the run options, carried
};
