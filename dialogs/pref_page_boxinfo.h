// The Data Dialogs page of the Options dialog (template 152): the font and
// colours of the notes, and those of the data, attachments, connections
// and probabilities grids. The auto row height and the worksheet's setting
// have no control and pass through.
#pragma once
#include "color_button.h"
#include "font_picker.h"
#include "pref_page.h"

class PREF_PAGE_BOXINFO : public PREF_PAGE {
    KV_DECLARE_DYNAMIC(PREF_PAGE_BOXINFO)
public:
    static constexpr UINT IDD = 152;
    static constexpr int IDC_NOTES_BACK = 2023, IDC_NOTES_TEXT = 2024, IDC_DATA_TEXT = 2025, IDC_DATA_BACK = 2026,
                         IDC_NOTES_FONT = 2043, IDC_DATA_FONT = 2049; // each the first of six font controls

    PREF_PAGE_BOXINFO();
    void SetValues(const PREFERENCES &preferences) override;
    void GetValues(PREFERENCES &preferences) override;
    BOOL OnInitDialog() override;

    int32_t notesBackColor = 47;
    int32_t notesTextColor = 40;
    LOGFONT notesFont{};
    int32_t dataBackColor = 47;
    int32_t dataTextColor = 40;
    LOGFONT dataFont{};
    int32_t autoRowHeight = 1;
    SPREADSHEET_SETTING spreadsheet;
    COLOR_BUTTON notesTextButton{&notesTextColor};
    COLOR_BUTTON notesBackButton{&notesBackColor};
    COLOR_BUTTON dataTextButton{&dataTextColor};
    COLOR_BUTTON dataBackButton{&dataBackColor};
    FONT_PICKER notesPicker;
    FONT_PICKER dataPicker;

protected:
    LRESULT OnDeferredInit(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    void RefreshControls();
};
