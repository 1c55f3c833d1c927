/*
 * Draws one sheet's cells for the rows and columns it is given, in pixels. Paint recalculates the
 * model and then makes separate passes for fills, grid lines, values and borders, so each layer
 * lies over the one before. A cell's format index leads to its colours, borders, number format and
 * font, and fonts are cached under that index. Text too wide for its cell is spread over empty
 * neighbours, turned into marks or clipped, depending on its kind and alignment.
 */
#include "cell_painter.h"
#include "outside/workbook/book_model.h"
#include "outside/workbook/number_format.h"
#include "platform/text_codec.h"
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

QColor ColorOf(uint32_t colorRef)
{
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is
    // ignored.
    return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                  static_cast<int>((colorRef >> 16) & 0xFF));
}

namespace {

const QColor GRID_LINE_COLOR(0xC0, 0xC0, 0xC0);

// The brush of fill patterns 2..18 (1 is solid; 0 none).
Qt::BrushStyle PatternStyle(int pattern)
{
    static const Qt::BrushStyle styles[] = {
        Qt::Dense4Pattern,  Qt::Dense2Pattern, Qt::Dense6Pattern,  Qt::HorPattern,      Qt::VerPattern,
        Qt::BDiagPattern,   Qt::FDiagPattern,  Qt::CrossPattern,   Qt::DiagCrossPattern, Qt::Dense5Pattern,
        Qt::Dense3Pattern,  Qt::Dense7Pattern, Qt::HorPattern,     Qt::VerPattern,      Qt::BDiagPattern,
        Qt::FDiagPattern,   Qt::Dense1Pattern};
    // The table starts at pattern 2, so pattern 5 takes entry 3, the horizontal lines. A number
    // outside the table gets a solid brush.
    const int i = pattern - 2;
    return i >= 0 && i < static_cast<int>(std::size(styles)) ? styles[i] : Qt::SolidPattern;
}

QPen BorderPen(const CellBorder &border)
{
    QPen pen(ColorOf(border.color));
    // Flat caps keep a thick line from sticking out past its ends into the neighbouring cells.
    pen.setCapStyle(Qt::FlatCap);
    switch (border.style) {
    case 2: pen.setWidth(2); break;
    case 3: pen.setStyle(Qt::DashLine); break;
    case 4: pen.setStyle(Qt::DotLine); break;
    case 5: pen.setWidth(3); break;
    // Style 6 also lands here: each of its two lines is one pixel wide.
    default: pen.setWidth(1); break;
    }
    return pen;
}

// step is one pixel towards the inside of the cell, so the second line of a left border lies two
// pixels to the right and that of a bottom border two pixels up.
void DrawBorderLine(QPainter &painter, const CellBorder &border, QLineF line, QPointF step)
{
    if (border.style == 0)
        return;
    painter.setPen(BorderPen(border));
    painter.drawLine(line);
    if (border.style == 6)  // double: a second line two pixels inside
        painter.drawLine(line.translated(step * 2));
}

} // namespace

CellPainter::CellPainter(BookModel &model, int sheetIndex, int zoom) : model(model), sheetIndex(sheetIndex), zoom(zoom)
{
}

QFont CellPainter::FontOf(const CellFormat &format) const { return CellFont(format, zoom); }

QFont CellFont(const CellFormat &format, int zoom)
{
    QFont font(AnsiToQString(format.fontName));
    // Qt accepts only pixel sizes above zero, so a tiny font at a low zoom is held at 1.
    font.setPixelSize(std::max(1, GridLayout::TwipsToPixels(format.fontSize, zoom)));
    font.setBold(format.fontStyle & FONT_BOLD);
    font.setItalic(format.fontStyle & FONT_ITALIC);
    font.setUnderline(format.fontStyle & FONT_UNDERLINE);
    font.setStrikeOut(format.fontStyle & FONT_STRIKEOUT);
    return font;
}

// Entries stay for the painter's life, so a format index must keep meaning the same format while
// the painter is in use. The returned reference survives later insertions, since unordered_map
// does not move its elements.
const CellPainter::CachedFont &CellPainter::FontFor(uint32_t index, const CellFormat &format)
{
    auto it = fonts.find(index);
    if (it == fonts.end()) {
        const QFont font = FontOf(format);
        it = fonts.emplace(index, CachedFont{font, QFontMetrics(font)}).first;
    }
    return it->second;
}

void CellPainter::Paint(QPainter &painter, const GridAxis &rows, const GridAxis &cols, bool gridLines)
{
    // The passes read stored cells and values, so the recalculation has to come first. Fills
    // precede grid lines because they cover the whole cell, edges included; borders come last so
    // that they replace the grid line on a shared edge.
    model.Recalculate();
    PaintFills(painter, rows, cols);
    if (gridLines)
        PaintGridLines(painter, rows, cols);
    PaintValues(painter, rows, cols);
    PaintBorders(painter, rows, cols);
}

void CellPainter::PaintFills(QPainter &painter, const GridAxis &rows, const GridAxis &cols)
{
    const Sheet &sheet = model.SheetAt(sheetIndex);
    for (const GridLine &r : rows.lines)
        for (const GridLine &c : cols.lines) {
            // The format is asked of the sheet by position, so a cell without content still gets
            // its fill.
            const CellFormat &f = model.data.formats.At(sheet.FormatAt(r.index, c.index));
            if (f.fillPattern == 0)
                continue;
            const QRect rect(c.pos, r.pos, c.size, r.size);
            if (f.fillPattern == 1) {
                painter.fillRect(rect, ColorOf(f.fillForeground));
                continue;
            }
            // A pattern brush leaves gaps unpainted, so the background colour goes down first.
            painter.fillRect(rect, ColorOf(f.fillBackground));
            painter.fillRect(rect, QBrush(ColorOf(f.fillForeground), PatternStyle(f.fillPattern)));
        }
}

void CellPainter::PaintGridLines(QPainter &painter, const GridAxis &rows, const GridAxis &cols)
{
    painter.setPen(GRID_LINE_COLOR);
    // Lines lie on the last pixel of each row and column: one at 20 with size 17 is drawn at 36.
    // No line is drawn along the top or left edge.
    const int right = cols.End() - 1, bottom = rows.End() - 1;
    const int left = cols.lines.empty() ? 0 : cols.lines.front().pos;
    const int top = rows.lines.empty() ? 0 : rows.lines.front().pos;
    for (const GridLine &r : rows.lines)
        painter.drawLine(left, r.pos + r.size - 1, right, r.pos + r.size - 1);
    for (const GridLine &c : cols.lines)
        painter.drawLine(c.pos + c.size - 1, top, c.pos + c.size - 1, bottom);
}

// Adds whole columns until the text fits or something stops it. With columns of 64 and 105 needed,
// an empty neighbour gives 128, while a filled one leaves 64.
int CellPainter::OverflowWidth(const GridAxis &cols, size_t ci, int row, int needed) const
{
    const Sheet &sheet = model.SheetAt(sheetIndex);
    const bool frozen = ci < static_cast<size_t>(cols.frozen);
    int width = cols.lines[ci].size;
    for (size_t next = ci + 1; next < cols.lines.size() && width < needed; ++next) {
        // Frozen and scrolled columns lie side by side in the layout but need not be neighbours on
        // the sheet, so text does not cross from one to the other.
        if ((next < static_cast<size_t>(cols.frozen)) != frozen)
            break;
        const Cell *cell = sheet.Find(row, cols.lines[next].index);
        if (cell && cell->HasContent())
            break;
        width += cols.lines[next].size;
    }
    return width;
}

void CellPainter::PaintValues(QPainter &painter, const GridAxis &rows, const GridAxis &cols)
{
    const Sheet &sheet = model.SheetAt(sheetIndex);
    for (const GridLine &r : rows.lines)
        for (size_t ci = 0; ci < cols.lines.size(); ++ci) {
            const GridLine &c = cols.lines[ci];
            const Cell *cell = sheet.Find(r.index, c.index);
            if (!cell || !cell->HasContent())
                continue;
            const CellValue value = model.ValueAt(sheetIndex, r.index, c.index);
            const CellFormat &f = model.data.formats.At(cell->format);
            const CachedFont &cached = FontFor(cell->format, f);
            const QFont &font = cached.font;
            const QFontMetrics &metrics = cached.metrics;
            QString text = AnsiToQString(FormatValue(value, f.numberFormat));
            int align = f.alignHorizontal;
            if (align == ALIGN_GENERAL)
                align = value.kind == ValueKind::NUMBER ? ALIGN_RIGHT
                        : value.kind == ValueKind::TEXT ? ALIGN_LEFT
                                                        : ALIGN_CENTER;
            // Keeps 2 pixels free at the left and 3 at the right, so a column of 64 leaves 59 for
            // text.
            QRect rect(c.pos + 2, r.pos, c.size - 5, r.size - 1);
            const int needed = metrics.horizontalAdvance(text);
            if (value.kind == ValueKind::NUMBER && !f.wordWrap && needed > rect.width()) {
                // A number that does not fit shows as marks across its cell.
                const int mark = std::max(metrics.horizontalAdvance('#'), 1);
                // With 59 pixels and a mark 8 wide this gives 7 marks; a column too narrow for one
                // still shows one.
                text = QString(std::max(rect.width() / mark, 1), '#');
            } else if (align == ALIGN_LEFT && !f.wordWrap && needed > rect.width()) {
                // The 5 pixels of inset are added for the search and taken off again: text of 100
                // asks for 105, and a result of 128 gives a rectangle of 123. Only left-aligned
                // text spreads; the rest is clipped to its own cell.
                rect.setWidth(OverflowWidth(cols, ci, r.index, needed + 5) - 5);
            }
            int flags = align == ALIGN_RIGHT ? Qt::AlignRight : align == ALIGN_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
            flags |= f.alignVertical == VALIGN_TOP ? Qt::AlignTop
                     : f.alignVertical == VALIGN_CENTER ? Qt::AlignVCenter
                                                        : Qt::AlignBottom;
            if (f.wordWrap)
                flags |= Qt::TextWordWrap;
            painter.save();
            // Undoes the inset, so the clip is the full cell or the full spread. Intersecting
            // keeps the clip the caller set, and restore drops this one before the next cell.
            painter.setClipRect(rect.adjusted(-2, 0, 3, 1), Qt::IntersectClip);
            painter.setFont(font);
            painter.setPen(ColorOf(f.fontColor));
            painter.drawText(rect, flags, text);
            painter.restore();
        }
}

void CellPainter::PaintBorders(QPainter &painter, const GridAxis &rows, const GridAxis &cols)
{
    const Sheet &sheet = model.SheetAt(sheetIndex);
    for (const GridLine &r : rows.lines)
        for (const GridLine &c : cols.lines) {
            const CellFormat &f = model.data.formats.At(sheet.FormatAt(r.index, c.index));
            // x2 and y2 are the cell's last pixels. As flat caps stop at the end point, each line
            // runs one pixel further to cover the corner.
            const double x1 = c.pos, y1 = r.pos, x2 = c.pos + c.size - 1, y2 = r.pos + r.size - 1;
            DrawBorderLine(painter, f.borders[BORDER_LEFT], {x1, y1, x1, y2 + 1}, {1, 0});
            DrawBorderLine(painter, f.borders[BORDER_RIGHT], {x2, y1, x2, y2 + 1}, {-1, 0});
            DrawBorderLine(painter, f.borders[BORDER_TOP], {x1, y1, x2 + 1, y1}, {0, 1});
            DrawBorderLine(painter, f.borders[BORDER_BOTTOM], {x1, y2, x2 + 1, y2}, {0, -1});
        }
}
