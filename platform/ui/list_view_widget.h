// The toolkit widget behind a list view (report mode): it holds the items,
// turns the user's clicks, drags and keys into the list view's
// notifications, keeps LVIS_SELECTED and LVIS_FOCUSED in step with what the
// user selects, has owner-drawn rows drawn by the owner and runs in-place
// label editing. Client coordinates are the item area's (below the column
// header). Layer only (Qt).
#pragma once
#include "list_model.h"
#include "owner_draw_item.h"
#include <QTimer>
#include <QTreeView>
#include <memory>

class Control;
class LabelEdit;

class ListViewWidget : public QTreeView {
public:
    ListViewWidget(QWidget *parent, DWORD style);
    ~ListViewWidget() override;

    ListModel *Model() const { return model; }
    // The list view's styles (LVS_) and extended styles (LVS_EX_) took effect.
    void ApplyStyle(DWORD style);
    void SetExtendedStyle(DWORD style);
    DWORD ExtendedStyle() const { return extendedStyle; }
    HIMAGELIST SetImageList(int which, HIMAGELIST list); // the previous one
    HIMAGELIST ImageListOfKind(int which) const;

    // --- Geometry in client coordinates
    QRect ItemRect(int row, int code) const; // LVIR_ code; empty for no such row
    QRect SubItemRect(int row, int column, int code) const;
    int HitTest(LVHITTESTINFO *info) const; // the item or -1
    int RowHeight() const;
    int TopRow() const;
    int RowsPerPage() const;
    int ContentWidth(int column) const { return sizeHintForColumn(column); } // LVSCW_AUTOSIZE

    // --- States: changes by the program notify as the user's do.
    void SetState(int row, UINT state, UINT mask);
    // Changes of selection and focus inside a batch notify once per item at its end.
    class Batch {
    public:
        explicit Batch(ListViewWidget *view) : view(view) { ++view->batching; }
        ~Batch() { view->EndBatch(); }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        ListViewWidget *view;
    };
    // Structural changes (inserting, deleting, sorting) notify nothing of
    // the selection they move.
    class Quiet {
    public:
        explicit Quiet(ListViewWidget *view) : view(view) { ++view->quiet; }
        ~Quiet() { view->EndQuiet(); }
        Quiet(const Quiet &) = delete;
        Quiet &operator=(const Quiet &) = delete;

    private:
        ListViewWidget *view;
    };

    // --- Label editing
    HWND EditLabel(int row); // null when refused or there is no such item
    void EndEdit(bool accepted);
    HWND EditControl() const;

    // --- Owner drawing (LVS_OWNERDRAWFIXED): the row height the owner measured.
    int OwnerRowHeight();
    bool OwnerDrawn() const;

    // WM_NOTIFY to the list view's parent through the control.
    LRESULT Notify(UINT code, NMHDR *header) const;
    Control *ControlWindow() const;

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    struct StateChange {
        int row;
        UINT old, now;
    };
    void ConnectSignals();
    void Changed(int row);
    // Brings an item's LVIS_SELECTED and LVIS_FOCUSED to what the view shows.
    bool Refresh(int row, StateChange *change);
    void NotifyChange(const StateChange &change);
    void EndBatch();
    void EndQuiet();
    void NotifyClick(UINT code, const QMouseEvent *event);
    void NotifyScroll(UINT message, int position);

    ListModel *model;
    DWORD extendedStyle = 0;
    HIMAGELIST images[3] = {};
    int ownerHeight = 0; // 0: not measured yet
    mutable OwnerDrawCanvas canvas;

    int batching = 0;
    int quiet = 0;
    std::vector<int> pending; // rows whose state changed inside a batch
    int focusRow = -1; // the row that last took LVIS_FOCUSED

    // A press on an item: a drag starts when the mouse moves far enough with the button held.
    int pressRow = -1;
    QPoint pressPoint;
    Qt::MouseButton pressButton = Qt::NoButton;
    bool dragStarted = false;
    bool clickEdits = false; // the press was on the label of the selected, focused item
    QTimer editTimer;

    std::unique_ptr<LabelEdit> editor;
    std::unique_ptr<LabelEdit> retired; // a finished editor, kept until the next one
    int editRow = -1;
    bool userScroll[2] = {false, false};
};
