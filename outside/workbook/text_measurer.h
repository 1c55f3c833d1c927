// How much room a cell's text takes when drawn, for fitting column widths
// and row heights. The control sets a measurer that uses the fonts the grid
// draws with; without one, sizes are estimated from character counts.
#pragma once
#include "outside/workbook/cell_format.h"
#include <string>

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The width of one line of text, in twips.
    virtual int Width(const CellFormat &format, const std::string &text) const;
    // The height of the text in a cell width twips wide (wrapped at its
    // words when wrap is set, else one line per line break), in twips.
    virtual int Height(const CellFormat &format, const std::string &text, int width, bool wrap) const;

    // The measurer in use; the estimating one unless another was set. The
    // measurer set must live until it is replaced (null: the estimate again).
    static const TextMeasurer &Current();
    static void Set(const TextMeasurer *measurer);
};
