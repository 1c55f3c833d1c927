// The Options dialog: a modal property sheet of six pages over a copy of
// the program's preferences, with Help and without Apply. The pages hand
// their values back at OK; Cancel leaves everything as it was.
#pragma once
#include "pref_page_analysis.h"
#include "pref_page_boxinfo.h"
#include "pref_page_dirs.h"
#include "pref_page_general.h"
#include "pref_page_outline.h"
#include "pref_page_showwarnings.h"
#include <array>

class PREFERENCES_DLG : public PropertySheet {
    KV_DECLARE_DYNAMIC(PREFERENCES_DLG)
public:
    static constexpr UINT IDS_CAPTION = 1701; // "Options"
    static constexpr int PAGE_GENERAL = 0, PAGE_DIRS = 1, PAGE_OUTLINE = 2, PAGE_BOXINFO = 3, PAGE_ANALYSIS = 4,
                         PAGE_WARNINGS = 5;

    PREFERENCES_DLG(const char *caption, Window *parent, int startPage);
    // The record copied into the dialog and handed to the pages.
    void SetPreferences(const PREFERENCES &record);
    // The pages' values into the dialog's copy, then the copy into record.
    void GetPreferences(PREFERENCES &record);
    // The symbols of the Outline page, when it was shown, must each hold a
    // character other than white space; the first page that fails keeps
    // the dialog open with the focus on the field.
    void OnOK() override;

    PREF_PAGE_GENERAL general;
    PREF_PAGE_DIRS dirs;
    PREF_PAGE_OUTLINE outline;
    PREF_PAGE_BOXINFO boxInfo;
    PREF_PAGE_ANALYSIS analysis;
    PREF_PAGE_SHOWWARNINGS warnings;

protected:
    void OnHelp();
    KV_DECLARE_MESSAGE_MAP()

private:
    std::array<PREF_PAGE *, 6> Pages();

    PREFERENCES preferences;
};

// Runs the Options dialog on preferences, opened at startPage; true, with
// preferences changed, when the user pressed OK.
bool RunPreferencesDialog(PREFERENCES &preferences, int startPage);
