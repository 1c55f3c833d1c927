/*
 * Lays the current sheet out on pages and paints them, either to a Qt paged device or to a print
 * DC. Both Print overloads first turn the printable area into units of 96 per inch and pass it
 * through PageRoom to Paginate, which picks the area, sets the title lines aside, cuts the rest
 * into runs and places them. PaintPage then draws each resulting page through one scale factor, so
 * page breaks are worked out in layout units and not in device pixels. Paginate and PaintPage must
 * agree on the band height, the heading sizes and the 100 % zoom.
 */
#include "book_printer.h"
#include "cell_painter.h"
#include "outside/workbook/cell_reference.h"
#include "outside/workbook/cf1book.h"
#include "platform/text_codec.h"
#include "platform/ui/print_dc.h"
#include <QPagedPaintDevice>
#include <QFont>
#include <QPainter>
#include <algorithm>
#include <set>

namespace {

constexpr int PRINT_DPI = 96;
constexpr int BAND = 24; // the height of the header and footer bands
constexpr int BAND_FONT_PIXELS = 12; // headings, header and footer: 9 points

// Lines first..last that are shown, with their sizes at 100 %.
template <typename SizeOf>
std::vector<GridLine> ShownLines(int first, int last, SizeOf sizeOf)
{
    // Lines of size zero are left out, so they take no room on a page. The position stays 0 until
    // Place sets it.
    std::vector<GridLine> lines;
    for (int i = first; i <= last; ++i)
        if (const int size = sizeOf(i); size > 0)
            lines.push_back({i, 0, size});
    return lines;
}

// Cuts lines into runs that fit room after the titles; a manual break
// starts a run at its line.
std::vector<std::vector<GridLine>> Cut(const std::vector<GridLine> &lines, int room, const std::set<int> &breaks)
{
    std::vector<std::vector<GridLine>> runs;
    int used = 0;
    for (const GridLine &line : lines) {
        // A break on the very first line adds nothing, since that line opens a run anyway.
        const bool broken = !runs.empty() && !runs.back().empty() && breaks.count(line.index) != 0;
        // With room 100 and three lines of 40, the third would reach 120 and starts a second run.
        // A line larger than the room still gets a run, alone, so the loop always moves on; no
        // lines give no runs.
        if (runs.empty() || broken || (used + line.size > room && !runs.back().empty())) {
            runs.emplace_back();
            used = 0;
        }
        runs.back().push_back(line);
        used += line.size;
    }
    return runs;
}

GridAxis Place(const std::vector<GridLine> &titles, const std::vector<GridLine> &body, int start)
{
    GridAxis axis;
    int pos = start;
    for (const auto *part : {&titles, &body})
        for (GridLine line : *part) {
            // The line is a copy, because the same titles are placed again on each page. With
            // start 42 and titles of 20 in total, the first body line lands at 62.
            line.pos = pos;
            pos += line.size;
            axis.lines.push_back(line);
        }
    axis.frozen = static_cast<int>(titles.size());
    axis.scrollStart = start;
    return axis;
}

int Total(const std::vector<GridLine> &lines)
{
    int total = 0;
    for (const GridLine &line : lines)
        total += line.size;
    return total;
}

} // namespace

BookPrinter::BookPrinter(CF1Book &book, const PrintSettings &settings) : book(book), settings(settings)
{
}

std::vector<PrintPage> BookPrinter::Paginate(int width, int height) const
{
    const Sheet &sheet = book.Model().Current();
    CellRange area;
    if (!book.PrintArea().empty()) {
        area = ParseRangeText(book.PrintArea()).range;
    } else {
        // Without a print area, a sheet with no used row gives no pages, and both Print overloads
        // then return false.
        if (book.LastUsedRow() == 0)
            return {};
        area = {1, 1, book.LastUsedRow(), book.LastUsedCol()};
    }
    // Trims an area that reaches past the used cells but keeps at least its first line: rows 5 to
    // 1000 with last used row 40 become 5 to 40, and with last used row 3 just row 5.
    area.r2 = std::min(area.r2, std::max(book.LastUsedRow(), area.r1));
    area.c2 = std::min(area.c2, std::max(book.LastUsedCol(), area.c1));
    auto rowSize = [&](int r) { return GridLayout::RowPixels(sheet, r, 100); };
    auto colSize = [&](int c) { return GridLayout::ColPixels(sheet, c, 100); };
    std::vector<GridLine> titleRows, titleCols;
    if (!book.PrintTitles().empty()) {
        const CellRange t = ParseRangeText(book.PrintTitles()).range;
        if (t.WholeCols())
            titleCols = ShownLines(t.c1, t.c2, colSize);
        else
            titleRows = ShownLines(t.r1, t.r2, rowSize);
    }
    const int headingWidth = settings.headings ? 40 : 0, headingHeight = settings.headings ? 18 : 0;
    const int top = BAND + headingHeight, left = headingWidth;
    // A height of 1000 with headings and 20 of title rows leaves 1000 - 48 - 18 - 20 = 914. The
    // minimum of 1 keeps the room positive when titles use up the page; Cut then puts one line on
    // each.
    const int roomDown = std::max(height - 2 * BAND - headingHeight - Total(titleRows), 1);
    const int roomAcross = std::max(width - headingWidth - Total(titleCols), 1);
    // Titles inside the area are printed once, as titles.
    auto notTitle = [](const std::vector<GridLine> &titles) {
        // True for a line that is among the titles, so erase_if below drops it from the body.
        return [&titles](const GridLine &l) {
            return std::any_of(titles.begin(), titles.end(), [&](const GridLine &t) { return t.index == l.index; });
        };
    };
    std::vector<GridLine> rows = ShownLines(area.r1, area.r2, rowSize), cols = ShownLines(area.c1, area.c2, colSize);
    std::erase_if(rows, notTitle(titleRows));
    std::erase_if(cols, notTitle(titleCols));
    std::vector<PrintPage> pages;
    // Pages run down all the rows of one column run before moving across to the next.
    for (const auto &colRun : Cut(cols, roomAcross, sheet.colBreaks))
        for (const auto &rowRun : Cut(rows, roomDown, sheet.rowBreaks))
            pages.push_back({Place(titleRows, rowRun, top), Place(titleCols, colRun, left)});
    return pages;
}

// The part of the printable area the pages fill: the margin kept free.
QSize BookPrinter::PageRoom(int width, int height) const
{
    const int margin = std::max(settings.margin, 0);
    return QSize(std::max(width - 2 * margin, 1), std::max(height - 2 * margin, 1));
}

QString BookPrinter::BandText(const std::string &text, int number) const
{
    // Both codes are replaced wherever they occur and match in upper case only; page numbers start
    // at 1.
    QString band = AnsiToQString(text);
    band.replace("&A", AnsiToQString(book.SheetName(book.CurrentSheet())));
    band.replace("&P", QString::number(number));
    return band;
}

bool BookPrinter::Print(QPagedPaintDevice &device) const
{
    const QRectF paper = device.pageLayout().paintRect(QPageLayout::Inch);
    const QSize area = PageRoom(static_cast<int>(paper.width() * PRINT_DPI), static_cast<int>(paper.height() * PRINT_DPI));
    const std::vector<PrintPage> pages = Paginate(area.width(), area.height());
    if (pages.empty())
        return false;
    QPainter painter(&device);
    // At 600 dots per inch the scale is 6.25, which takes layout units to device dots.
    const double scale = static_cast<double>(device.logicalDpiX()) / PRINT_DPI;
    for (size_t i = 0; i < pages.size(); ++i) {
        // The painter already starts on the first page, so a new one is begun only between pages.
        if (i > 0)
            device.newPage();
        PaintPage(painter, pages[i], int(i) + 1, area.height(), scale);
    }
    return true;
}

bool BookPrinter::Print(PrintDC &dc) const
{
    const int dpi = std::max(dc.GetDeviceCaps(LOGPIXELSX), 1);
    // Multiplies before dividing to keep precision in whole numbers: 4800 dots at 600 per inch
    // give 768 units. The minimum of 1 above prevents a division by zero.
    const QSize area = PageRoom(dc.GetDeviceCaps(HORZRES) * PRINT_DPI / dpi, dc.GetDeviceCaps(VERTRES) * PRINT_DPI / dpi);
    const std::vector<PrintPage> pages = Paginate(area.width(), area.height());
    if (pages.empty())
        return false;
    DOCINFO doc;
    doc.lpszDocName = "Workbook";
    if (dc.StartDoc(&doc) <= 0)
        return false;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (dc.StartPage() <= 0 || !dc.GetPagePainter()) {
            // A page that cannot be started drops the whole document, so EndDoc is not reached for
            // a partial job.
            dc.AbortDoc();
            return false;
        }
        PaintPage(*dc.GetPagePainter(), pages[i], int(i) + 1, area.height(), double(dpi) / PRINT_DPI);
        dc.EndPage();
    }
    return dc.EndDoc() > 0;
}

void BookPrinter::PaintPage(QPainter &painter, const PrintPage &page, int number, int height, double scale) const
{
    painter.save();
    // Starts from device dots whatever transform the painter carried. The translation follows the
    // scale, so the margin counts in layout units.
    painter.resetTransform();
    painter.scale(scale, scale);
    painter.translate(std::max(settings.margin, 0), std::max(settings.margin, 0));
    CellPainter cells(book.Model(), book.CurrentSheet() - 1, 100);
    cells.Paint(painter, page.rows, page.cols, settings.gridLines);
    painter.setPen(Qt::black);
    // In pixels of 96 per inch like the cells: a size in points would be
    // taken at the device's resolution and then scaled again.
    QFont bandFont(QStringLiteral("Arial"));
    bandFont.setPixelSize(BAND_FONT_PIXELS);
    painter.setFont(bandFont);
    if (settings.headings) {
        // The heading strips of 18 and 40 repeat the sizes Paginate reserved; change them
        // together.
        for (const GridLine &c : page.cols.lines)
            painter.drawText(QRect(c.pos, BAND, c.size, 18), Qt::AlignCenter, AnsiToQString(book.ColHeading(c.index)));
        for (const GridLine &r : page.rows.lines)
            painter.drawText(QRect(0, r.pos, 40, r.size), Qt::AlignCenter, AnsiToQString(book.RowHeading(r.index)));
    }
    const int width = page.cols.End();
    painter.drawText(QRect(0, 0, std::max(width, 200), BAND), Qt::AlignCenter, BandText(settings.header, number));
    // The height passed in already excludes the margins, so the footer ends at the lower margin.
    // The minimum width of 200 leaves the band text room on a page with few columns.
    painter.drawText(QRect(0, height - BAND, std::max(width, 200), BAND), Qt::AlignCenter,
                     BandText(settings.footer, number));
    painter.restore();
}
