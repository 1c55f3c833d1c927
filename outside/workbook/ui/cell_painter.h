// Draws a sheet's cells (fills, grid lines, values in their formats, borders)
// for the lines of a layout. The grid and printing share it.
#pragma once
#include "grid_layout.h"
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cstdint>
#include <unordered_map>

class BookModel;
class QPainter;
struct CellFormat;

class CellPainter {
public:
    CellPainter(BookModel &model, int sheetIndex, int zoom);
    void Paint(QPainter &painter, const GridAxis &rows, const GridAxis &cols, bool gridLines);
    // The font of a format at the painter's zoom.
    QFont FontOf(const CellFormat &format) const;

private:
    void PaintFills(QPainter &painter, const GridAxis &rows, const GridAxis &cols);
    void PaintGridLines(QPainter &painter, const GridAxis &rows, const GridAxis &cols);
    void PaintValues(QPainter &painter, const GridAxis &rows, const GridAxis &cols);
    void PaintBorders(QPainter &painter, const GridAxis &rows, const GridAxis &cols);
    // How far a value left-aligned in column index ci may run into the empty
    // cells right of it, within the layout's pane.
    int OverflowWidth(const GridAxis &cols, size_t ci, int row, int needed) const;

    struct CachedFont {
        QFont font;
        QFontMetrics metrics;
    };
    const CachedFont &FontFor(uint32_t index, const CellFormat &format);

    BookModel &model;
    int sheetIndex;
    int zoom;
    std::unordered_map<uint32_t, CachedFont> fonts; // by format index
};

// A COLORREF (0x00BBGGRR) as a toolkit colour.
QColor ColorOf(uint32_t colorRef);
// The font a format draws its text in at a zoom.
QFont CellFont(const CellFormat &format, int zoom);
