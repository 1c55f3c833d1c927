// The size field of the font controls: a drop-down combo of the usual
// point sizes with an edit field of three digits. It shows the bound
// LOGFONT's height in points (at 96 logical units per inch) and writes a
// chosen or typed size back as a negative height; a size outside 1 to 999
// is refused with a message and the previous size shown again.
#pragma once
#include "platform/ui/controls.h"

class FONT_SIZE_COMBO : public ComboBox {
    KV_DECLARE_DYNAMIC(FONT_SIZE_COMBO)
public:
    static constexpr int MIN_POINTS = 1, MAX_POINTS = 999;
    static constexpr UINT IDS_NUMBER_RANGE = 216; // "The number must be between %d and %d."

    void SetFontRecord(LOGFONT *record) { font = record; }
    // Lists the sizes and shows the record's.
    void Fill();
    // The record's size in the field; a height of 0 or more becomes 10 points.
    void ShowSize();
    // The size shown goes into the record, or is refused.
    void Apply(bool fromSelection);
    // A height in points, and back (MulDiv rounding).
    static int PointsOf(LONG height);
    static LONG HeightOf(int points);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result) override;
    BOOL PreTranslateMessage(MSG *msg) override;

private:
    LOGFONT *font = nullptr;
};
