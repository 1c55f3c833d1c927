// The toolkit widget that shows a sheet of a CF1Book and lets the user work
// in it: a scroll area that draws only the visible rows and columns, the
// headings, the selection and the frozen panes, with mouse and keyboard
// selection, in-cell editing and the clipboard. Used by the control's widget.
#pragma once
#include "book_events.h"
#include "grid_layout.h"
#include "outside/workbook/wb_types.h"
#include <QAbstractScrollArea>
#include <QPoint>
#include <QRectF>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

class CF1Book;
class QLineEdit;

class BookGrid : public QAbstractScrollArea {
public:
    using EventRaiser = std::function<void(BookEvent &)>;
    using MessageShower = std::function<void(const std::string &)>;

    BookGrid(CF1Book &book, QWidget *parent);

    void SetEventRaiser(EventRaiser raiser) { raise = std::move(raiser); }
    void SetMessageShower(MessageShower shower) { showMessage = std::move(shower); }
    // Takes the sheet's extent and view anew after the book changed.
    void Refresh();
    // The layout for the widget's present size.
    const GridLayout &Layout();
    int HeaderWidth() const;
    QFont HeadingFont() const;
    int HeaderHeight() const;
    // Row and column headings shown (the default) or left out.
    void SetShowHeadings(bool show);

    // ---- in-cell editing of the active cell
    // clear: start with an empty text (or initial); arrowsExit: arrow keys
    // end the edit and move. False when editing is off or the start was refused.
    bool StartEdit(bool clear, bool arrowsExit, const std::string &initial = {});
    // Stores the edit. False (and the edit stays) when its formula does not
    // parse; a refusal by the end-of-edit event drops the edit.
    bool EndEdit();
    void CancelEdit();
    bool Editing() const;
    QLineEdit *Editor() const { return editor; }
    // Asks the container whether the active cell may be edited, starting
    // with text (which the container may change); false when refused.
    bool AskToEdit(std::string &text);
    // Stores an entry typed elsewhere (the formula bar) as an edit would.
    bool StoreEntry(const std::string &entry);
    // Tells the container that an edit ended without storing.
    void RaiseEditCancelled(const std::string &original);

    // ---- navigation
    // Moves the active cell (extend: the selection grows from its anchor).
    void MoveActive(int dRow, int dCol, bool extend);
    void GoTo(int row, int col, bool extend);
    // Scrolls so that the cell is in the scrolling pane.
    void ScrollTo(int row, int col);
    // Runs a clipboard or clearing operation of the book, telling the user
    // when the book refuses it. False when refused.
    bool RunOperation(const std::function<void()> &operation);
    // Called after the selection changed (tells the container).
    void SelectionChanged();

    // ---- objects over the cells
    int SelectedObject() const { return selectedObject; }
    void SelectObject(int id);

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum class Drag { NONE, CELLS, ROWS, COLS, COL_SIZE, ROW_SIZE, OBJECT_MOVE, OBJECT_SIZE };
    void Raise(BookEvent &event);
    void RaiseMouse(int id, const QMouseEvent *event);
    void RaiseCellEvent(int id, int row, int col);
    bool PressOnHeadingBorder(const QPoint &pos, bool inColHeads, bool inRowHeads);
    void PressToSelect(int row, int col, bool inColHeads, bool inRowHeads, Qt::KeyboardModifiers modifiers);
    void PaintHeadings(QPainter &painter);
    void PaintSelection(QPainter &painter);
    void UpdateScrollBars();
    void PlaceEditor();
    void FinishEdit();
    bool HandleEditorKey(QKeyEvent *event);
    bool HandleNavigationKey(QKeyEvent *event, bool shift, bool ctrl);
    bool HandleCommandKey(QKeyEvent *event, bool ctrl);
    void SelectTo(int row, int col);
    // Takes the anchor and the moving corner from the book when its
    // selection was changed by a caller since the grid last set it.
    void SyncAnchor();
    void DragTo(const QPoint &pos);
    int EdgeOfData(int row, int col, int dRow, int dCol) const;
    void ApplyCopiedFormat();
    // A press on an object: a check box toggles, a chart is selected and
    // starts moving or sizing. False when no object is under the point.
    bool PressOnObject(const QPointF &pos);
    void DragObject(const QPointF &pos);
    void DropObject();
    // Asks the container before the user changes an object.
    bool AskToChangeObject(int id);
    bool HandleObjectKey(QKeyEvent *event);
    // Hit tests: the line under a point and whether it lies on a line's far edge.
    int RowAt(int y, bool clamp) const;
    int ColAt(int x, bool clamp) const;
    int ColBorderAt(int x) const;
    int RowBorderAt(int y) const;

    CF1Book &book;
    GridLayout layout;
    EventRaiser raise;
    MessageShower showMessage;
    QLineEdit *editor;
    bool editArrowsExit = false;
    std::string editOriginal;
    int editSheet = 0, editRow = 0, editCol = 0;  // the cell being edited
    Drag drag = Drag::NONE;
    int anchorRow = 1, anchorCol = 1;   // the fixed corner of a growing selection
    int endRow = 1, endCol = 1;         // the moving corner
    int sizing = 0;                     // the row or column being resized
    int sizingStart = 0;
    std::optional<CellRange> formatSource;  // the copy-format mode's source
    QTimer autoScroll;                      // scrolls while a drag is held past the edge
    QPoint dragPoint;
    bool updatingScrollBars = false;
    bool showHeadings = true;
    int selectedObject = 0;
    QPointF objectPress;                    // where a move or size began
    QRectF objectStart;                     // the object's rectangle then
    QRectF objectMoving;                    // and where it is being dragged
};
