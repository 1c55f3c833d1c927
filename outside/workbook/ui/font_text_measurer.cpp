/*
 * Turns the extent of a text in the cell's font, taken in pixels at 100 %, into twips.
 */
#include "font_text_measurer.h"
#include "cell_painter.h"
#include "grid_layout.h"
#include "platform/text_codec.h"
#include <QFontMetrics>
#include <climits>

int FontTextMeasurer::Width(const CellFormat &format, const std::string &text) const
{
    return QFontMetrics(CellFont(format, 100)).horizontalAdvance(AnsiToQString(text)) * GridLayout::TWIPS_PER_PIXEL;
}

int FontTextMeasurer::Height(const CellFormat &format, const std::string &text, int width, bool wrap) const
{
    // The grid draws a cell's text 5 pixels narrower than the cell.
    const int pixels = std::max(GridLayout::TwipsToPixels(width, 100) - 5, 1);
    // The rectangle is practically endless downwards, so only the text decides the height. A width
    // of 960 twips is 64 pixels and leaves 59 for the text.
    const QRect bounds = QFontMetrics(CellFont(format, 100))
                             .boundingRect(QRect(0, 0, pixels, INT_MAX / 2), wrap ? Qt::TextWordWrap : 0,
                                           AnsiToQString(text));
    return bounds.height() * GridLayout::TWIPS_PER_PIXEL;
}
