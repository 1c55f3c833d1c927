/*
 * Estimates text sizes from byte counts and the font size alone, and holds the one measurer the
 * whole program shares. Current falls back to the estimate while none is set.
 */
#include "outside/workbook/text_measurer.h"
#include <algorithm>

namespace {

const TextMeasurer *current = nullptr;

} // namespace

int TextMeasurer::Width(const CellFormat &format, const std::string &text) const
{
    return static_cast<int>(text.size()) * format.fontSize * 11 / 20;
}

int TextMeasurer::Height(const CellFormat &format, const std::string &text, int width, bool wrap) const
{
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (wrap) {
        // At font size 200 and width 960, 8 characters fit a line, so 20 characters take 3 lines,
        // 720 twips high.
        const int perLine = std::max(1, width * 20 / (format.fontSize * 11));
        lines = std::max(lines, static_cast<int>(text.size()) / perLine + 1);
    }
    return lines * format.fontSize * 6 / 5;
}

const TextMeasurer &TextMeasurer::Current()
{
    static const TextMeasurer estimate;
    return current ? *current : estimate;
}

void TextMeasurer::Set(const TextMeasurer *measurer) { current = measurer; }
