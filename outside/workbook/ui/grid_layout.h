// Where the rows and columns of a sheet fall in the grid's window: the
// frozen lines, then the scrolling lines from the top row and left column
// until the window is full. Built anew for every paint and hit test, so its
// cost is what is visible, never what the sheet holds.
#pragma once
#include <vector>

class Sheet;

// One row or column on the screen: its number, where it starts and its size
// (pixels, in the window's coordinates).
struct GridLine {
    int index = 0;
    int pos = 0;
    int size = 0;
};

// The lines of one direction.
struct GridAxis {
    std::vector<GridLine> lines;   // the frozen ones first
    int frozen = 0;                // how many of lines are frozen
    int scrollStart = 0;           // where the scrolling lines begin
    int firstScroll = 1;           // the first scrolling line's number
    int lastFull = 0;              // the last line shown whole (0 when none)
    int limit = 0;                 // the last line the sheet shows

    const GridLine *Find(int index) const;
    // The line under a position; with clamp, the nearest line for positions
    // beyond the ends.
    const GridLine *At(int pos, bool clamp) const;
    int End() const { return lines.empty() ? scrollStart : lines.back().pos + lines.back().size; }
};

class GridLayout {
public:
    static constexpr int TWIPS_PER_PIXEL = 15; // 1440 twips per inch at 96 pixels per inch
    static int TwipsToPixels(int twips, int zoom);
    static int PixelsToTwips(int pixels, int zoom);
    // A row's or a column's size on the screen; 0 when it is hidden.
    static int RowPixels(const Sheet &sheet, int row, int zoom);
    static int ColPixels(const Sheet &sheet, int col, int zoom);
    // The first row (column) of the scrolling pane, as the sheet's panes set it.
    static int ScrollTopRow(const Sheet &sheet);
    static int ScrollLeftCol(const Sheet &sheet);
    // The first line at or after index (before, when backward) that is not hidden; 0 when none.
    static int VisibleRow(const Sheet &sheet, int row, bool backward = false);
    static int VisibleCol(const Sheet &sheet, int col, bool backward = false);

    // Lays the sheet out in a window of width x height whose headings take
    // headerWidth and headerHeight.
    void Build(const Sheet &sheet, int zoom, int width, int height, int headerWidth, int headerHeight);

    const GridAxis &Rows() const { return rows; }
    const GridAxis &Cols() const { return cols; }
    // The rectangle of a cell when it is on the screen.
    bool CellRect(int row, int col, int &x, int &y, int &w, int &h) const;

private:
    GridAxis rows;
    GridAxis cols;
};
