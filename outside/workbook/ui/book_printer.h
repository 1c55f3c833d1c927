// Printing a sheet: its print area (or the used part) cut into pages that
// fit the paper, down then across, with the print titles repeated on every
// page, drawn as the grid draws cells.
#pragma once
#include "grid_layout.h"
#include <string>
#include <vector>

class CF1Book;
class PrintDC;
class QPagedPaintDevice;
class QPainter;
class QSize;
class QString;

// The page settings the page-setup dialog keeps for the control.
// In the header and footer "&A" is the sheet's name and "&P" the page's number.
struct PrintSettings {
    bool landscape = false;
    bool gridLines = false;
    bool headings = false;
    std::string header = "&A";      // printed at the top centre of each page
    std::string footer = "Page &P"; // at the bottom centre
    int margin = 48;                // pixels of 96 per inch kept free inside the printable area
};

// One printed page: its rows and columns (titles first), positions in
// pixels of 96 per inch from the page's printable corner.
struct PrintPage {
    GridAxis rows;
    GridAxis cols;
};

class BookPrinter {
public:
    BookPrinter(CF1Book &book, const PrintSettings &settings);
    // Cuts the current sheet into pages of width x height pixels (96 per inch).
    // No pages when there is nothing to print. Throws WorkbookError for a
    // print area or titles that do not read.
    std::vector<PrintPage> Paginate(int width, int height) const;
    // Prints every page on the device; false when there was nothing to print.
    bool Print(QPagedPaintDevice &device) const;
    // The same pages as one job of the printer's context (a preview's
    // pictures among them); false when there was nothing to print or the
    // job failed.
    bool Print(PrintDC &dc) const;

private:
    QSize PageRoom(int width, int height) const;
    QString BandText(const std::string &text, int number) const;
    // One page, its number in the footer; height in pixels of 96 per inch,
    // scale from those to the device.
    void PaintPage(QPainter &painter, const PrintPage &page, int number, int height, double scale) const;

    CF1Book &book;
    const PrintSettings &settings;
};
