// The tiles of the shape palette page: the shapes of the page's palette,
// 42 by 24 units a cell, as many columns as fit the width (at least one),
// scrolled by rows. A click picks a shape for the page.
#pragma once
#include "platform/ui/window.h"
#include <cstdint>

class SHAPE_PALETTE_PAGE;

class SHAPE_GRID : public Window {
    KV_DECLARE_DYNAMIC(SHAPE_GRID)
public:
    static constexpr int CELL_WIDTH = 42, CELL_HEIGHT = 24;
    static constexpr UINT WMU_SHAPE_CHOSEN = 2067;     // to the page: a new shape
    static constexpr UINT WMU_PALETTE_CHANGED = 2075;  // to the grid: scroll home, recount, repaint
    static constexpr UINT WMU_SHAPE_CLICKED_AGAIN = 2081; // to the page

    explicit SHAPE_GRID(SHAPE_PALETTE_PAGE *owner) : page(owner) {}

    BOOL CreateIn(Window *parent, const RECT &rect);
    // Columns, shape count and scroll range from the client width.
    void Recount();
    // The cell index under a client point; -1 for none.
    int HitTest(POINT point) const;
    void ScrollToRow(int row);
    void EnablePainting() { painting = true; }

    int GetColumns() const { return columns; }
    int GetLastRow() const { return lastRow; }
    int GetFirstRow() const { return firstRow; }

protected:
    void OnPaint();
    void OnVScroll(UINT code, UINT position, Window *bar);
    void OnLButtonDown(UINT flags, POINT point);
    LRESULT OnPaletteChanged(WPARAM, LPARAM);
    LRESULT OnEnable(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    SHAPE_PALETTE_PAGE *page;
    int firstRow = 0, columns = 1, lastRow = 0, count = 0;
    bool painting = false;
};
