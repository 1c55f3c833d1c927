// A static splitter: a window divided into rows and columns of panes (each
// pane a window whose id is IdFromRowCol), separated by bars the user can
// drag. Rows and columns take their ideal sizes in order; a row or column
// whose size falls below its minimum gets none; the last row and column
// take what remains.
#pragma once
#include "framework_ids.h"
#include "window.h"
#include <vector>

class View;
struct CreateContext;

class Splitter : public Window {
    KV_DECLARE_DYNAMIC(Splitter)
public:
    Splitter();
    ~Splitter() override;

    BOOL CreateStatic(Window *parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    // A view of the class in the pane, its row height and column width set from the size.
    virtual BOOL CreateView(int row, int column, const RuntimeClass *viewClass, SIZE initialSize,
                            CreateContext *context);

    int GetRowCount() const { return static_cast<int>(rowInfo.size()); }
    int GetColumnCount() const { return static_cast<int>(columnInfo.size()); }
    void SetRowInfo(int row, int ideal, int minimum);
    void SetColumnInfo(int column, int ideal, int minimum);
    // The current size (after the last layout) and the minimum.
    void GetRowInfo(int row, int &current, int &minimum) const;
    void GetColumnInfo(int column, int &current, int &minimum) const;
    virtual void RecalcLayout();

    Window *GetPane(int row, int column) const;
    int IdFromRowCol(int row, int column) const;
    BOOL IsChildPane(const Window *window, int *row, int *column) const;
    // Makes the pane's view the frame's active view and gives it the focus.
    virtual void SetActivePane(int row, int column, Window *pane = nullptr);
    virtual Window *GetActivePane(int *row = nullptr, int *column = nullptr) const;
    // The space between panes, in pixels.
    void SetSplitterGaps(int horizontal, int vertical);

    // The bars follow the mouse; a derived splitter may refuse by handling
    // these messages itself.
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnSize(UINT type, int cx, int cy);

protected:
    BOOL PreCreateWindow(CREATESTRUCT &cs) override;
    KV_DECLARE_MESSAGE_MAP()

    int splitterGapX = 6; // between columns
    int splitterGapY = 6; // between rows

private:
    struct Info {
        int ideal = 0;
        int minimum = 0;
        int current = 0;
    };
    static void Layout(std::vector<Info> &infos, int available, int gap);
    // The bar under a point: a row bar (vertical == false) or a column bar; -1 when none.
    int BarAt(POINT point, bool &vertical) const;

    std::vector<Info> rowInfo;
    std::vector<Info> columnInfo;
    int dragging = -1;
    bool draggingColumn = false;
    int dragOffset = 0;
};
