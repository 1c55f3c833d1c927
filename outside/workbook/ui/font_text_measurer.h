// Measures cells' texts with the fonts the grid draws them in (at 100 %),
// so that fitted widths and heights match what the grid shows.
#pragma once
#include "outside/workbook/text_measurer.h"

class FontTextMeasurer : public TextMeasurer {
public:
    int Width(const CellFormat &format, const std::string &text) const override;
    int Height(const CellFormat &format, const std::string &text, int width, bool wrap) const override;
};
