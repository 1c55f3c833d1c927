// A static splitter: a window divided into rows and columns of panes (each
// pane a window whose id is IdFromRowCol), separated by bars the user can
// drag. Rows and columns take their ideal sizes in order; a row or column
// whose size falls below its minimum gets none; the last row and column
// take what remains.
//
// Window > Split moves a bar from the keyboard (DoKeyboardSplit): a hatched
// outline of the bar follows the arrow keys and the mouse, and the panes
// keep their sizes until Enter or a click puts the bar there; Esc, or
// losing the mouse capture, leaves everything as it was.
#pragma once
#include "framework_ids.h"
#include "window.h"
#include <memory>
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

    // Starts moving the first column bar (the first row bar when there is
    // one column) from the keyboard; FALSE when that cannot start now.
    virtual BOOL DoKeyboardSplit();
    // Whether DoKeyboardSplit would start: the splitter is shown, has a bar
    // and is not moving one already. A splitter whose bars stay put answers
    // FALSE.
    virtual BOOL CanKeyboardSplit() const;
    BOOL IsTracking() const { return track != nullptr; }
    // Where the moving bar's outline starts (client coordinates across the
    // bar), or -1 when no bar is moving.
    int GetTrackPosition() const;
    // The nearest splitter among the window's ancestors that can move a bar
    // from the keyboard, looking through nested splitters; null when none.
    static Splitter *KeyboardSplitterOf(const Window *pane);
    // Arrow keys move the outline this far, or 1 pixel with Ctrl down.
    static constexpr int TRACK_STEP = 16;

    // The bars follow the mouse; a derived splitter may refuse by handling
    // these messages itself.
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnSize(UINT type, int cx, int cy);
    // While a bar moves: Enter keeps it, Esc puts it back, the arrows
    // across the bar move it; other keys do nothing.
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnCaptureChanged(Window *newCapture);
    void OnCancelMode();
    // While a bar moves, every key press inside the splitter comes to it,
    // before the panes and the frame's accelerators see it.
    BOOL PreTranslateMessage(MSG *msg) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT &cs) override;
    // Ends the move: with accept the bar's pane takes the outline's place,
    // else the panes stay as they were; the focus goes back where it was.
    virtual void StopTracking(BOOL accept);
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
    struct Track;
    // The bar under a point: a row bar (vertical == false) or a column bar; -1 when none.
    int BarAt(POINT point, bool &vertical) const;
    // Where pane `index` starts across its rows or columns.
    int PaneStart(bool vertical, int index) const;
    // Moves the outline to `position`, kept where both panes beside the bar
    // have at least their minimum sizes.
    void MoveTracker(int position);
    void FollowPointer(POINT point);
    void PointerToOutline();
    int TrackHalfGap() const;

    std::vector<Info> rowInfo;
    std::vector<Info> columnInfo;
    int dragging = -1;
    bool draggingColumn = false;
    int dragOffset = 0;
    std::unique_ptr<Track> track; // the keyboard move under way
};
