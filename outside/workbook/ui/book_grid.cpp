/*
 * Draws the current sheet as a scrolling grid and turns mouse and key input into selection,
 * editing, sizing and scrolling. The scroll position, the active cell and the selection live in
 * the Sheet; the grid itself keeps the anchor and free end of the selection, the kind of drag
 * under way and the editor. Painting and hit tests share one layout, which Layout() fills for the
 * present scroll position and size, so it has to run before pixels are looked up. A key press goes
 * to the container first and is handled here unless cancelled.
 */
#include "book_grid.h"
#include "cell_painter.h"
#include "object_layer.h"
#include "outside/workbook/cf1book.h"
#include "platform/text_codec.h"
#include "platform/ui/keepable_text.h"
#include "platform/ui/window_state.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

const QColor HEADING_FILL(0xE8, 0xE8, 0xE8);
const QColor HEADING_SELECTED(0xC8, 0xD4, 0xE8);
const QColor HEADING_LINE(0xA0, 0xA0, 0xA0);
const QColor SELECTION_FILL(0x33, 0x66, 0xCC, 0x40);
const QColor FROZEN_LINE(0x40, 0x40, 0x40);
constexpr int SIZE_GRIP = 3; // pixels either side of a heading border that resize

// The virtual-key code of a key, as key events report it.
int VirtualKey(const QKeyEvent *event)
{
    // Letters, digits and function keys are runs in both numberings, so an offset converts them:
    // F2 is one past F1 and gives 0x71. Backtab reports the same code as Tab, and the shift state
    // tells them apart. A key not listed gives 0, and its event is still raised.
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return: case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    default: return 0;
    }
}

int ShiftState(Qt::KeyboardModifiers modifiers)
{
    // The states are bits that add up, so Ctrl and Shift held together give 3.
    return (modifiers & Qt::ShiftModifier ? BOOK_SHIFT : 0) | (modifiers & Qt::ControlModifier ? BOOK_CTRL : 0) |
           (modifiers & Qt::AltModifier ? BOOK_ALT : 0);
}

int ButtonOf(Qt::MouseButton button)
{
    // Any button other than right and middle is reported as the left one.
    return button == Qt::RightButton ? BOOK_BUTTON_RIGHT : button == Qt::MiddleButton ? BOOK_BUTTON_MIDDLE : BOOK_BUTTON_LEFT;
}

} // namespace

// The editor is a child of the viewport, so its position is in the same coordinates as the cell
// rectangles of the layout.
BookGrid::BookGrid(CF1Book &book, QWidget *parent) : QAbstractScrollArea(parent), book(book), editor(new QLineEdit(viewport()))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    viewport()->setPalette(QPalette(Qt::white));
    // Without tracking, moves would arrive only while a button is held, and the pointer could not
    // change over a heading border.
    viewport()->setMouseTracking(true);
    editor->hide();
    editor->setFrame(false);
    // The filter sees the editor's keys before the editor does, which lets Enter, Tab, Escape and
    // the arrows end an edit.
    editor->installEventFilter(this);
    RefuseUnkeepableText(editor);
    // A mouse held still sends no moves, so the timer repeats the drag at its last point. It stops
    // itself once no cell, row or column selection is being dragged, which also covers a drag
    // broken off by an error.
    connect(&autoScroll, &QTimer::timeout, this, [this] {
        if (drag == Drag::CELLS || drag == Drag::ROWS || drag == Drag::COLS)
            DragTo(dragPoint);
        else
            autoScroll.stop();
    });
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    Refresh();
}

// ---------------------------------------------------------------- layout

void BookGrid::SetShowHeadings(bool show)
{
    showHeadings = show;
    viewport()->update();
}

int BookGrid::HeaderHeight() const
{
    // Hidden headings measure 0, so a test such as pos.y() < HeaderHeight() fails for every point
    // inside the viewport and the heading branches of the mouse handlers drop out.
    if (!showHeadings)
        return 0;
    return GridLayout::TwipsToPixels(DEFAULT_ROW_HEIGHT, book.Zoom()) + 2;
}

QFont BookGrid::HeadingFont() const
{
    // The headings grow and shrink with the sheet's zoom, as its cells do.
    QFont heading = font();
    // 180 twips are 9 points; the floor of 6 pixels applies when the sheet is zoomed far out.
    heading.setPixelSize(std::max(6, GridLayout::TwipsToPixels(180, book.Zoom())));
    return heading;
}

int BookGrid::HeaderWidth() const
{
    if (!showHeadings)
        return 0;
    // Measured on a five-digit number rather than on the rows in view, so the cells do not shift
    // sideways when scrolling reaches longer row numbers.
    return QFontMetrics(HeadingFont()).horizontalAdvance(QStringLiteral("65536")) + 10;
}

// Returns the one layout member, so a reference taken earlier shows the new state after the next
// call. The painting helpers and the hit tests read the member directly and rely on a call made
// before them.
const GridLayout &BookGrid::Layout()
{
    layout.Build(book.Model().Current(), book.Zoom(), viewport()->width(), viewport()->height(), HeaderWidth(),
                 HeaderHeight());
    return layout;
}

void BookGrid::Refresh()
{
    // An edit whose cell a caller moved away from (another sheet, another
    // active cell) is dropped rather than stored in the wrong cell.
    if (Editing() && (book.CurrentSheet() != editSheet || book.ActiveRow() != editRow || book.ActiveCol() != editCol))
        CancelEdit();
    const std::vector<SheetObject> &objects = book.Objects();
    // The selected object may have been deleted through the book since the last refresh; an id
    // that is no longer found is forgotten.
    if (std::none_of(objects.begin(), objects.end(), [this](const SheetObject &o) { return static_cast<int>(o.id) == selectedObject; }))
        selectedObject = 0;
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void BookGrid::UpdateScrollBars()
{
    // The bars count lines, not pixels: their value is the first scrolling line.
    const Sheet &sheet = book.Model().Current();
    // Setting a range or a value makes Qt call scrollContentsBy(), which would write the bars'
    // passing values back into the sheet. The flag holds it off until both bars are set.
    updatingScrollBars = true;
    const GridLayout &l = Layout();
    // Frozen lines do not scroll, so the bar starts after them: with frozenTopRow 1 and two frozen
    // rows the minimum is 3. It is capped at the rows in use when the frozen part reaches the
    // sheet's end.
    const int rowMin = sheet.frozenRows > 0 ? std::min(sheet.frozenTopRow + sheet.frozenRows, sheet.rowsInUse) : 1;
    const int colMin = sheet.frozenCols > 0 ? std::min(sheet.frozenLeftCol + sheet.frozenCols, sheet.colsInUse) : 1;
    // A page is the scrolling lines shown less one, since the last may be cut off and one line of
    // overlap keeps the reader's place. With 25 lines laid out and 2 frozen, a page is 22; it does
    // not fall below 1 in a tiny window.
    const int rowPage = std::max(1, static_cast<int>(l.Rows().lines.size()) - l.Rows().frozen - 1);
    const int colPage = std::max(1, static_cast<int>(l.Cols().lines.size()) - l.Cols().frozen - 1);
    verticalScrollBar()->setRange(rowMin, std::max(rowMin, sheet.rowsInUse));
    verticalScrollBar()->setPageStep(rowPage);
    verticalScrollBar()->setValue(GridLayout::ScrollTopRow(sheet));
    horizontalScrollBar()->setRange(colMin, std::max(colMin, sheet.colsInUse));
    horizontalScrollBar()->setPageStep(colPage);
    horizontalScrollBar()->setValue(GridLayout::ScrollLeftCol(sheet));
    updatingScrollBars = false;
}

// Qt calls this when a bar moves. The pixel distances are ignored, because the bars count lines;
// the new first row and column are read from the bars and stored in the sheet.
void BookGrid::scrollContentsBy(int, int)
{
    if (updatingScrollBars)
        return;
    Sheet &sheet = book.Model().Current();
    // A step onto hidden lines goes on past them in the direction it went,
    // so that scrolling back over a long hidden run takes one step.
    const int oldTop = GridLayout::ScrollTopRow(sheet), oldLeft = GridLayout::ScrollLeftCol(sheet);
    int top = std::clamp(verticalScrollBar()->value(), 1, WB_MAX_ROW);
    int left = std::clamp(horizontalScrollBar()->value(), 1, WB_MAX_COL);
    // With rows 10 to 500 hidden and row 9 on top, one step down asks for 10 and lands on 501; one
    // step up from there asks for 500 and lands on 9. A result of 0 means no shown line was found
    // that way, and the bar's own value is kept.
    if (const int shown = GridLayout::VisibleRow(sheet, top, top < oldTop))
        top = shown;
    if (const int shown = GridLayout::VisibleCol(sheet, left, left < oldLeft))
        left = shown;
    sheet.topRow = top;
    sheet.leftCol = left;
    // When hidden lines were skipped the bars still hold the value the user reached, so they are
    // moved to the line really shown.
    if (top != verticalScrollBar()->value() || left != horizontalScrollBar()->value())
        UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void BookGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new size changes how many lines fit, and with them the page steps, as well as the room the
    // editor may widen into.
    UpdateScrollBars();
    PlaceEditor();
}

// Scrolls as little as needed to bring the cell into view whole. A line before the first scrolling
// one becomes the first; one past the last whole line is brought to the far edge; a line in
// between, or in the frozen part, moves nothing.
void BookGrid::ScrollTo(int row, int col)
{
    Sheet &sheet = book.Model().Current();
    const GridLayout &l = Layout();
    const bool frozenRow = sheet.frozenRows > 0 && row >= sheet.frozenTopRow && row < sheet.frozenTopRow + sheet.frozenRows;
    const bool frozenCol = sheet.frozenCols > 0 && col >= sheet.frozenLeftCol && col < sheet.frozenLeftCol + sheet.frozenCols;
    const int top = GridLayout::ScrollTopRow(sheet), left = GridLayout::ScrollLeftCol(sheet);
    if (!frozenRow) {
        if (row < top) {
            sheet.topRow = row;
        } else if (row > l.Rows().lastFull) {
            // The lowest top that still shows the row whole.
            const int room = viewport()->height() - l.Rows().scrollStart;
            int used = 0, best = row;
            // Walks up from the wanted row, adding heights while they fit. With 100 pixels of room
            // and rows of 20, row 30 takes in 30 to 26 and stops at 25, so 26 becomes the top. The
            // wanted row is accepted even when it is taller than the room. VisibleRow() passes
            // over hidden rows, and its 0 at the sheet's start ends the loop.
            for (int r = row; r >= top && r >= 1;) {
                const int h = GridLayout::RowPixels(sheet, r, sheet.zoom);
                if (used + h > room && r != row)
                    break;
                used += h;
                best = r;
                r = GridLayout::VisibleRow(sheet, r - 1, true);
            }
            sheet.topRow = best;
        }
    }
    if (!frozenCol) {
        if (col < left) {
            sheet.leftCol = col;
        } else if (col > l.Cols().lastFull) {
            const int room = viewport()->width() - l.Cols().scrollStart;
            int used = 0, best = col;
            // The same walk to the left: a column wider than the room is still accepted, so it
            // ends up as the first scrolling one.
            for (int c = col; c >= left && c >= 1; --c) {
                const int w = GridLayout::ColPixels(sheet, c, sheet.zoom);
                if (used + w > room && c != col)
                    break;
                used += w;
                best = c;
            }
            sheet.leftCol = best;
        }
    }
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

// ---------------------------------------------------------------- painting

void BookGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // This call also fills the member that PaintSelection() and PaintHeadings() read.
    const GridLayout &l = Layout();
    // CurrentSheet() counts from 1, while the painter takes an index from 0.
    CellPainter cells(book.Model(), book.CurrentSheet() - 1, book.Zoom());
    painter.save();
    // The clip keeps cells, selection frames and objects from spilling over the headings. It is
    // lifted again before the headings are drawn, as they lie outside it.
    painter.setClipRect(QRect(HeaderWidth(), HeaderHeight(), viewport()->width(), viewport()->height()));
    cells.Paint(painter, l.Rows(), l.Cols(), true);
    PaintSelection(painter);
    // Objects are painted after the cells and the selection, so they lie on top. The moving
    // rectangle is passed only while an object is being dragged.
    ObjectLayer(book.Model().Current(), l, book.Zoom())
        .Paint(painter, book, selectedObject, drag == Drag::OBJECT_MOVE || drag == Drag::OBJECT_SIZE ? &objectMoving : nullptr);
    painter.restore();
    PaintHeadings(painter);
    // The frozen panes end at a dark line.
    painter.setPen(FROZEN_LINE);
    if (l.Rows().frozen > 0)
        painter.drawLine(0, l.Rows().scrollStart - 1, viewport()->width(), l.Rows().scrollStart - 1);
    if (l.Cols().frozen > 0)
        painter.drawLine(l.Cols().scrollStart - 1, 0, l.Cols().scrollStart - 1, viewport()->height());
}

void BookGrid::PaintHeadings(QPainter &painter)
{
    if (!showHeadings)
        return;
    const Sheet &sheet = book.Model().Current();
    const int hw = HeaderWidth(), hh = HeaderHeight();
    const CellRange selected = sheet.selection.empty() ? CellRange{0, 0, -1, -1} : sheet.selection.front();
    painter.fillRect(0, 0, viewport()->width(), hh, HEADING_FILL);
    painter.fillRect(0, 0, hw, viewport()->height(), HEADING_FILL);
    painter.setFont(HeadingFont());
    for (const GridLine &c : layout.Cols().lines) {
        const QRect rect(c.pos, 0, c.size, hh);
        if (c.index >= selected.c1 && c.index <= selected.c2)
            painter.fillRect(rect, HEADING_SELECTED);
        painter.setPen(HEADING_LINE);
        painter.drawLine(rect.right(), 0, rect.right(), hh - 1);
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter, AnsiToQString(book.ColHeading(c.index)));
    }
    for (const GridLine &r : layout.Rows().lines) {
        const QRect rect(0, r.pos, hw, r.size);
        if (r.index >= selected.r1 && r.index <= selected.r2)
            painter.fillRect(rect, HEADING_SELECTED);
        painter.setPen(HEADING_LINE);
        painter.drawLine(0, rect.bottom(), hw - 1, rect.bottom());
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter, AnsiToQString(book.RowHeading(r.index)));
    }
    // The long border lines come last, because the fills of selected headings would otherwise
    // cover parts of them.
    painter.setPen(HEADING_LINE);
    painter.drawLine(0, hh - 1, viewport()->width(), hh - 1);
    painter.drawLine(hw - 1, 0, hw - 1, viewport()->height());
}

void BookGrid::PaintSelection(QPainter &painter)
{
    const Sheet &sheet = book.Model().Current();
    const GridAxis &rows = layout.Rows(), &cols = layout.Cols();
    // Finds the pixels a range covers among the lines laid out. If columns 2 to 5 are selected but
    // only 4 and 5 are in view, at 60 and 124 and each 64 wide, the span is 60 to 188. When no
    // line matches, from keeps its huge start value, the test fails and the range is skipped.
    auto spanOf = [](const GridAxis &axis, int lo, int hi, int &from, int &to) {
        from = INT32_MAX;
        to = INT32_MIN;
        for (const GridLine &line : axis.lines)
            if (line.index >= lo && line.index <= hi) {
                from = std::min(from, line.pos);
                to = std::max(to, line.pos + line.size);
            }
        return from < to;
    };
    for (size_t i = 0; i < sheet.selection.size(); ++i) {
        const CellRange &range = sheet.selection[i];
        int x1, x2, y1, y2;
        if (!spanOf(cols, range.c1, range.c2, x1, x2) || !spanOf(rows, range.r1, range.r2, y1, y2))
            continue;
        const QRect rect(x1, y1, x2 - x1, y2 - y1);
        if (range.r1 != range.r2 || range.c1 != range.c2)
            painter.fillRect(rect, SELECTION_FILL);
        // The first range has a solid frame, ranges added to it a thin dotted one.
        if (i == 0)
            painter.setPen(QPen(QColor(0x20, 0x40, 0x90), 2));
        else
            painter.setPen(QPen(QColor(0x20, 0x40, 0x90), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // Drawn one pixel inwards, so the two-pixel pen stays within the selected cells.
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
    // The active cell is framed, never shaded.
    int x, y, w, h;
    if (layout.CellRect(sheet.activeRow, sheet.activeCol, x, y, w, h)) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(QRect(x, y, w, h).adjusted(1, 1, -1, -1));
    }
}

// A refusal of the book never leaves an input handler: the user is told.
bool BookGrid::event(QEvent *event)
{
    // Key events come through here, those of the viewport such as mouse and paint through
    // viewportEvent(). Both catch, because an exception must not travel through Qt's event loop.
    try {
        return QAbstractScrollArea::event(event);
    } catch (const WorkbookError &error) {
        if (showMessage)
            showMessage(error.what());
        return true;
    }
}

bool BookGrid::viewportEvent(QEvent *event)
{
    try {
        return QAbstractScrollArea::viewportEvent(event);
    } catch (const WorkbookError &error) {
        // The handler was left halfway, so the drag is ended; otherwise the next mouse move would
        // carry on with it.
        drag = Drag::NONE;
        if (showMessage)
            showMessage(error.what());
        return true;
    }
}

// ---------------------------------------------------------------- events to the container

void BookGrid::Raise(BookEvent &event)
{
    // With no callback set the event comes back unchanged. Its cancel flag is then still what the
    // caller put in, so keys and edits go on as if the container had agreed.
    if (raise)
        raise(event);
}

void BookGrid::SelectionChanged()
{
    BookEvent event;
    event.id = BOOK_EVENT_SEL_CHANGE;
    Raise(event);
    viewport()->update();
}

// Wraps a change to the book made by the user. A WorkbookError becomes a message and a false
// result; after a success the whole view is brought up to date. Other exceptions pass through.
bool BookGrid::RunOperation(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const WorkbookError &error) {
        if (showMessage)
            showMessage(error.what());
        viewport()->update();
        return false;
    }
    Refresh();
    return true;
}

// ---------------------------------------------------------------- in-cell editing

bool BookGrid::Editing() const { return editor->isVisible(); }

bool BookGrid::AskToEdit(std::string &text)
{
    // With editing switched off in the book the container is not even asked.
    if (!book.EditSwitch())
        return false;
    BookEvent event;
    event.id = BOOK_EVENT_START_EDIT;
    event.row = book.ActiveRow();
    event.col = book.ActiveCol();
    event.text = text;
    Raise(event);
    // The container may have replaced the text, so its version is what the editor will start with.
    text = event.text;
    return !event.cancel;
}

void BookGrid::RaiseEditCancelled(const std::string &original)
{
    BookEvent event;
    event.id = BOOK_EVENT_END_EDIT;
    event.row = book.ActiveRow();
    event.col = book.ActiveCol();
    event.text = original;
    // The flag is already set when the event goes out, which marks the edit as dropped; the
    // container's answer is not read.
    event.cancel = true;
    Raise(event);
}

bool BookGrid::StartEdit(bool clear, bool arrowsExit, const std::string &initial)
{
    // An edit already running goes on as it is, and the arguments of this call are ignored.
    if (Editing())
        return true;
    // Kept so that CancelEdit() can report the entry as it was before the edit.
    editOriginal = book.ActiveCellEntry();
    std::string text = clear ? initial : editOriginal;
    if (!AskToEdit(text))
        return false;
    // Read after the event, as the container's handler may have moved the active cell. The sheet,
    // row and column stored here are what Refresh() compares to notice that a caller has moved
    // away from the edited cell.
    const int row = book.ActiveRow(), col = book.ActiveCol();
    editSheet = book.CurrentSheet();
    editRow = row;
    editCol = col;
    editArrowsExit = arrowsExit;
    // Scrolling comes first so that the cell has a rectangle for the editor to be placed on.
    ScrollTo(row, col);
    CellPainter cells(book.Model(), book.CurrentSheet() - 1, book.Zoom());
    editor->setFont(cells.FontOf(book.FormatOf(row, col)));
    editor->setText(AnsiToQString(text));
    // The editor has to be visible before PlaceEditor(), which does nothing while Editing() is
    // false.
    editor->show();
    PlaceEditor();
    editor->setFocus();
    // The cursor goes to the end, so that what the user types next follows the character that
    // started the edit.
    editor->setCursorPosition(editor->text().size());
    return true;
}

void BookGrid::PlaceEditor()
{
    if (!Editing())
        return;
    int x, y, w, h;
    if (!Layout().CellRect(book.ActiveRow(), book.ActiveCol(), x, y, w, h)) {
        // Hiding the editor instead would end the edit, since Editing() is its visibility.
        editor->move(-10000, -10000); // scrolled away; the edit goes on
        return;
    }
    // The editor is as wide as its text needs, but at least the cell and at most up to the
    // viewport's right edge. For a cell 64 wide at x 100 in a viewport of 500, a text of 200
    // pixels needs 212, which lies between 62 and 398 and is used.
    const int needed = editor->fontMetrics().horizontalAdvance(editor->text()) + 12;
    editor->setGeometry(x + 1, y + 1, std::max(w - 2, std::min(needed, viewport()->width() - x - 2)), h - 2);
}

void BookGrid::FinishEdit()
{
    // Asked before hiding, which takes the focus away. The grid takes the focus only when the
    // editor had it, so a control the user has gone to keeps it.
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    if (hadFocus)
        setFocus();
    viewport()->update();
}

// True means the edit may close, whether the entry was stored or the container cancelled it. False
// keeps the editor open, after a formula that does not parse or an entry the book refused.
bool BookGrid::StoreEntry(const std::string &entry)
{
    // A formula that does not parse stays in the editor with a message; one
    // that parses but fails shows its error value in the cell.
    if (entry.size() > 1 && entry[0] == '=') {
        try {
            // The parse is only a test and its result is dropped. A lone equals sign does not get
            // here, as the check asks for more than one character.
            book.Model().ParseText(entry);
        } catch (const WorkbookError &error) {
            if (showMessage)
                showMessage(std::string("The formula contains an error: ") + error.what());
            return false;
        }
    }
    BookEvent event;
    event.id = BOOK_EVENT_END_EDIT;
    event.row = book.ActiveRow();
    event.col = book.ActiveCol();
    event.text = entry;
    Raise(event);
    // The container refused the entry: the cell keeps what it had, and the editor still closes.
    if (event.cancel)
        return true;
    // Stores the event's text rather than the typed one, so a change the container made takes
    // effect.
    return RunOperation([&] { book.SetEntry(event.row, event.col, event.text); });
}

bool BookGrid::EndEdit()
{
    // With no edit running this succeeds, so a caller can ask for the end of an edit without
    // checking first.
    if (!Editing())
        return true;
    if (!StoreEntry(QStringToAnsi(editor->text()))) {
        // The refused text stays, selected, to be corrected or typed over.
        editor->setFocus();
        editor->selectAll();
        return false;
    }
    FinishEdit();
    return true;
}

void BookGrid::CancelEdit()
{
    if (!Editing())
        return;
    // The editor is hidden before the event goes out, so a handler that refreshes the grid finds
    // no edit and does not cancel it a second time.
    FinishEdit();
    RaiseEditCancelled(editOriginal);
}

// True means the key is used up here; false lets the editor treat it as ordinary typing or cursor
// movement.
bool BookGrid::HandleEditorKey(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    int dRow = 0, dCol = 0;
    switch (event->key()) {
    case Qt::Key_Escape: CancelEdit(); return true;
    case Qt::Key_Return: case Qt::Key_Enter: {
        // The owner hears of Enter here too; one that takes it (a dialog
        // pressing its default button) cancels the move.
        BookEvent down;
        down.id = BOOK_EVENT_KEY_DOWN;
        down.key = VirtualKey(event);
        down.shift = ShiftState(event->modifiers());
        Raise(down);
        if (down.cancel) {
            // The entry is still stored when the container takes Enter; only the move to the next
            // row is left out.
            EndEdit();
            return true;
        }
        dRow = shift ? -1 : 1;
        break;
    }
    case Qt::Key_Tab: dCol = 1; break;
    case Qt::Key_Backtab: dCol = -1; break;
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
        // In an edit started without arrowsExit, as with F2, the arrows move the cursor within the
        // text.
        if (!editArrowsExit)
            return false;
        dRow = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
        dCol = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        break;
    default: return false;
    }
    // The active cell moves only once the entry is accepted; otherwise it would leave the cell
    // whose faulty formula is still open. The key is used up in both cases.
    if (EndEdit())
        MoveActive(dRow, dCol, false);
    return true;
}

bool BookGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor && event->type() == QEvent::KeyPress)
        return HandleEditorKey(static_cast<QKeyEvent *>(event));
    if (watched == editor && event->type() == QEvent::KeyRelease) {
        // A key press is filtered before the editor changes its text, so the width is adjusted on
        // the release, when the new text is there.
        PlaceEditor();
        return false;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool BookGrid::focusNextPrevChild(bool)
{
    return false; // Tab moves between cells, not out of the grid
}

// ---------------------------------------------------------------- selection and movement

void BookGrid::GoTo(int row, int col, bool extend)
{
    Sheet &sheet = book.Model().Current();
    // Movement stays within the rows and columns in use: with 100 rows in use, a request for row
    // 101 lands on 100. The inner maximum keeps the range valid for a sheet with none.
    row = std::clamp(row, 1, std::max(1, sheet.rowsInUse));
    col = std::clamp(col, 1, std::max(1, sheet.colsInUse));
    if (extend) {
        SelectTo(row, col);
    } else {
        book.MakeActive(row, col);
        anchorRow = endRow = row;
        anchorCol = endCol = col;
    }
    // When extending, the free end is the part that has to stay in view, not the active cell.
    ScrollTo(extend ? endRow : row, extend ? endCol : col);
    SelectionChanged();
}

// The container can change the selection through the book, and the grid's anchor and free end then
// no longer fit it. If they differ, the active cell becomes the anchor. Callers run this before
// they extend a selection.
void BookGrid::SyncAnchor()
{
    const Sheet &sheet = book.Model().Current();
    const CellRange mine{std::min(anchorRow, endRow), std::min(anchorCol, endCol), std::max(anchorRow, endRow),
                         std::max(anchorCol, endCol)};
    const bool same = !sheet.selection.empty() && anchorRow == sheet.activeRow && anchorCol == sheet.activeCol &&
                      sheet.selection.back() == mine;
    if (same)
        return;
    anchorRow = endRow = sheet.activeRow;
    anchorCol = endCol = sheet.activeCol;
    if (!sheet.selection.empty() && sheet.selection.back().Contains(sheet.activeRow, sheet.activeCol)) {
        const CellRange &r = sheet.selection.back();
        // The free end is the corner opposite the active cell. For rows 2 to 5 and columns 2 to 4
        // with cell 2,2 active it is 5,4; with 5,4 active it is 2,2.
        endRow = r.r1 == sheet.activeRow ? r.r2 : r.r1;
        endCol = r.c1 == sheet.activeCol ? r.c2 : r.c1;
    }
}

void BookGrid::SelectTo(int row, int col)
{
    Sheet &sheet = book.Model().Current();
    endRow = row;
    endCol = col;
    // The anchor stays put and the free end may lie on either side of it: from anchor 5,4 to 2,6
    // the range is rows 2 to 5, columns 4 to 6.
    CellRange range{std::min(anchorRow, row), std::min(anchorCol, col), std::max(anchorRow, row), std::max(anchorCol, col)};
    // A drag along the headings selects whole rows or columns, whatever cells the anchor and free
    // end are on.
    if (drag == Drag::ROWS)
        range.c1 = 1, range.c2 = WB_MAX_COL;
    if (drag == Drag::COLS)
        range.r1 = 1, range.r2 = WB_MAX_ROW;
    // Only the last range follows the free end; ranges kept by Ctrl stay as they are.
    if (sheet.selection.empty())
        sheet.selection.push_back(range);
    else
        sheet.selection.back() = range;
    sheet.activeRow = std::clamp(anchorRow, 1, WB_MAX_ROW);
    sheet.activeCol = std::clamp(anchorCol, 1, WB_MAX_COL);
}

void BookGrid::MoveActive(int dRow, int dCol, bool extend)
{
    const Sheet &sheet = book.Model().Current();
    // An extending move starts from the free end, a plain one from the active cell, where it also
    // collapses the anchor and free end.
    int row = extend ? endRow : sheet.activeRow, col = extend ? endCol : sheet.activeCol;
    if (!extend) {
        anchorRow = endRow = row;
        anchorCol = endCol = col;
    }
    if (dRow != 0) {
        // Hidden rows are stepped over in the direction of travel: with rows 4 to 6 hidden, down
        // from 3 reaches 7. When there is no shown row that way the result is 0 and the position
        // stays.
        const int next = GridLayout::VisibleRow(sheet, std::clamp(row + dRow, 1, WB_MAX_ROW), dRow < 0);
        row = next ? next : row;
    }
    if (dCol != 0) {
        const int next = GridLayout::VisibleCol(sheet, std::clamp(col + dCol, 1, WB_MAX_COL), dCol < 0);
        col = next ? next : col;
    }
    GoTo(row, col, extend);
}

// The cell a Ctrl+arrow reaches: the edge of the block of filled cells, or
// the next filled cell, or the sheet's end.
int BookGrid::EdgeOfData(int row, int col, int dRow, int dCol) const
{
    const Sheet &sheet = book.Model().Current();
    auto filled = [&](int r, int c) {
        // Find() may return null for a cell that does not exist, and such a cell counts as empty.
        const Cell *cell = sheet.Find(r, c);
        return cell && cell->HasContent();
    };
    const int limit = dRow != 0 ? sheet.rowsInUse : sheet.colsInUse;
    int pos = dRow != 0 ? row : col;
    auto at = [&](int p) { return dRow != 0 ? filled(p, col) : filled(row, p); };
    // One of the two directions is 0, so their sum is the step along the moving axis.
    const int step = dRow + dCol;
    auto inside = [&](int p) { return p >= 1 && p <= limit; };
    if (!inside(pos + step))
        return pos;
    // With rows 2 to 5 and 9 filled and 20 rows in use, going down from 2 stops at 5, the end of
    // the block.
    if (at(pos) && at(pos + step)) {
        while (inside(pos + step) && at(pos + step))
            pos += step;
        return pos;
    }
    // In the same column, from 5 the next row is empty, so the search runs on to 9. From 9 it
    // finds nothing more and ends at 20, the last row in use.
    pos += step;
    while (inside(pos + step) && !at(pos))
        pos += step;
    return pos;
}

void BookGrid::ApplyCopiedFormat()
{
    Sheet &sheet = book.Model().Current();
    if (sheet.selection.empty() || !formatSource)
        return;
    const CellRange source = *formatSource;
    const CellRange target = sheet.selection.front();
    const int rows = source.Rows(), cols = source.Cols();
    // Formats reach to the last used row or over one copy of the source, whichever is further, but
    // not past the target. With a source of 2 rows, a target of whole columns and row 40 the last
    // used, rows 1 to 40 are written instead of every row of the sheet.
    const int r2 = std::min(target.r2, std::max(target.r1 + rows - 1, std::min(target.r2, book.LastUsedRow())));
    const int c2 = std::min(target.c2, std::max(target.c1 + cols - 1, std::min(target.c2, book.LastUsedCol())));
    // The source repeats as a tile over the target: with source rows 1 and 2 and a target starting
    // at row 5, rows 5, 6 and 7 take the formats of 1, 2 and 1.
    for (int r = target.r1; r <= r2; ++r)
        for (int c = target.c1; c <= c2; ++c)
            sheet.Touch(r, c).format = sheet.FormatAt(source.r1 + (r - target.r1) % rows, source.c1 + (c - target.c1) % cols);
    // The formats are written straight into the sheet's cells, so the book is marked as changed
    // here.
    book.SetChanged(true);
}

// ---------------------------------------------------------------- mouse

int BookGrid::RowAt(int y, bool clamp) const
{
    // Looks in the layout as last built. Rows and columns count from 1, so 0 can stand for no line
    // there.
    const GridLine *line = layout.Rows().At(y, clamp);
    return line ? line->index : 0;
}

int BookGrid::ColAt(int x, bool clamp) const
{
    const GridLine *line = layout.Cols().At(x, clamp);
    return line ? line->index : 0;
}

int BookGrid::ColBorderAt(int x) const
{
    // A border belongs to the column on its left: one at 40 and 64 wide has its border at 104 and
    // is caught from 101 to 107.
    for (const GridLine &c : layout.Cols().lines)
        if (std::abs(x - (c.pos + c.size)) <= SIZE_GRIP)
            return c.index;
    return 0;
}

int BookGrid::RowBorderAt(int y) const
{
    for (const GridLine &r : layout.Rows().lines)
        if (std::abs(y - (r.pos + r.size)) <= SIZE_GRIP)
            return r.index;
    return 0;
}

void BookGrid::RaiseMouse(int id, const QMouseEvent *event)
{
    // The position counts from the viewport's corner, headings included.
    const QPoint pos = event->position().toPoint();
    BookEvent mouse;
    mouse.id = id;
    mouse.button = ButtonOf(event->button());
    mouse.shift = ShiftState(event->modifiers());
    mouse.x = pos.x();
    mouse.y = pos.y();
    Raise(mouse);
}

void BookGrid::RaiseCellEvent(int id, int row, int col)
{
    BookEvent click;
    click.id = id;
    click.row = row;
    click.col = col;
    Raise(click);
}

// A left press on the headings: the corner selects all, a border starts
// sizing. True when handled.
bool BookGrid::PressOnHeadingBorder(const QPoint &pos, bool inColHeads, bool inRowHeads)
{
    if (inColHeads && inRowHeads) {
        book.Select(-1, -1, -1, -1);
        SelectionChanged();
        return true;
    }
    // The column is remembered in the condition itself. The fixed left edge stored with it is what
    // the moves measure the new width from.
    if (inColHeads && (sizing = ColBorderAt(pos.x())) != 0) {
        drag = Drag::COL_SIZE;
        sizingStart = layout.Cols().Find(sizing)->pos;
        return true;
    }
    if (inRowHeads && (sizing = RowBorderAt(pos.y())) != 0) {
        drag = Drag::ROW_SIZE;
        sizingStart = layout.Rows().Find(sizing)->pos;
        return true;
    }
    return false;
}

// A left press on a cell or a heading starts a selection of cells, rows or columns.
void BookGrid::PressToSelect(int row, int col, bool inColHeads, bool inRowHeads, Qt::KeyboardModifiers modifiers)
{
    Sheet &sheet = book.Model().Current();
    // Needed for Shift, which extends from the anchor even when the container made the selection.
    SyncAnchor();
    drag = inColHeads ? Drag::COLS : inRowHeads ? Drag::ROWS : Drag::CELLS;
    // A press on a column heading has no row of its own, so the first scrolling row is taken,
    // which puts the active cell in view. Row headings do the same with the first scrolling
    // column.
    const int r = drag == Drag::COLS ? GridLayout::ScrollTopRow(sheet) : row;
    const int c = drag == Drag::ROWS ? GridLayout::ScrollLeftCol(sheet) : col;
    // Shift leaves the anchor alone and stretches the last range. Ctrl adds a range behind the
    // existing ones, and a plain press replaces them all. SelectTo() then gives the last range its
    // final shape.
    if (!(modifiers & Qt::ShiftModifier)) {
        if (modifiers & Qt::ControlModifier)
            sheet.selection.push_back(CellRange{r, c, r, c});
        else
            sheet.selection.assign(1, CellRange{r, c, r, c});
        anchorRow = r;
        anchorCol = c;
    }
    SelectTo(r, c);
    SelectionChanged();
}

void BookGrid::mousePressEvent(QMouseEvent *event)
{
    // A press ends a running edit first. If the entry is refused, the press is dropped and the
    // editor stays open.
    if (Editing() && !EndEdit())
        return;
    setFocus();
    // Storing the edit may have changed the sheet, and the hit tests below read the layout as last
    // built.
    Layout();
    // In copy-format mode the selection before this press is the source.
    const Sheet &sheet = book.Model().Current();
    if (book.CopyFormatMode() && !sheet.selection.empty()) {
        formatSource = sheet.selection.front();
    }
    RaiseMouse(BOOK_EVENT_MOUSE_DOWN, event);
    const QPoint pos = event->position().toPoint();
    const bool inColHeads = pos.y() < HeaderHeight(), inRowHeads = pos.x() < HeaderWidth();
    const int row = RowAt(pos.y(), true), col = ColAt(pos.x(), true);
    if (event->button() == Qt::RightButton) {
        // A right click on the headings reports 0 for the missing part: row 0 on the column
        // headings, column 0 on the row headings. The selection is left alone.
        RaiseCellEvent(BOOK_EVENT_RIGHT_CLICK, inColHeads ? 0 : row, inRowHeads ? 0 : col);
        return;
    }
    // A press that selects all or starts sizing ends here, without a click event.
    if (event->button() != Qt::LeftButton || PressOnHeadingBorder(pos, inColHeads, inRowHeads) || row == 0 || col == 0)
        return;
    // Objects lie over the cells, so they are tried first.
    if (!inColHeads && !inRowHeads && PressOnObject(event->position()))
        return;
    SelectObject(0);
    PressToSelect(row, col, inColHeads, inRowHeads, event->modifiers());
    // Raised on the press, after the selection has changed, so the container's handler finds the
    // clicked cell selected.
    RaiseCellEvent(BOOK_EVENT_CLICK, row, col);
}

void BookGrid::DragTo(const QPoint &pos)
{
    // Held still past the edge, the drag goes on scrolling.
    dragPoint = pos;
    // The headings count as outside, so dragging onto them scrolls back.
    const bool outside = !viewport()->rect().adjusted(HeaderWidth(), HeaderHeight(), 0, 0).contains(pos);
    if (outside && !autoScroll.isActive())
        autoScroll.start(50);
    else if (!outside)
        autoScroll.stop();
    Sheet &sheet = book.Model().Current();
    // Past the window's edge the grid scrolls a line at a time.
    if (pos.y() >= viewport()->height() && drag != Drag::COLS)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
    else if (pos.y() < HeaderHeight() && drag != Drag::COLS && sheet.topRow > 1)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    if (pos.x() >= viewport()->width() && drag != Drag::ROWS)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + 1);
    else if (pos.x() < HeaderWidth() && drag != Drag::ROWS && sheet.leftCol > 1)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - 1);
    // The bars may have scrolled the sheet just now, so the lines are laid out again before the
    // pointer is looked up.
    Layout();
    const int row = drag == Drag::COLS ? endRow : RowAt(pos.y(), true);
    const int col = drag == Drag::ROWS ? endCol : ColAt(pos.x(), true);
    // The selection changes, and the container hears of it, only when the pointer reaches another
    // cell, not on every pixel.
    if (row > 0 && col > 0 && (row != endRow || col != endCol)) {
        SelectTo(row, col);
        SelectionChanged();
    }
}

void BookGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    switch (drag) {
    case Drag::NONE: {
        Layout();
        const bool overColBorder = pos.y() < HeaderHeight() && ColBorderAt(pos.x());
        const bool overRowBorder = pos.x() < HeaderWidth() && RowBorderAt(pos.y());
        // The pointer asked for by the book or by copy-format mode goes before the sizing cursors.
        viewport()->setCursor(book.CopyFormatMode() || book.MousePointer() == 99 ? Qt::PointingHandCursor
                              : book.MousePointer() == 11                        ? Qt::WaitCursor
                              : overColBorder                                    ? Qt::SplitHCursor
                              : overRowBorder                                    ? Qt::SplitVCursor
                                                                                 : Qt::ArrowCursor);
        return;
    }
    case Drag::COL_SIZE:
        // The width is the distance from the column's left edge to the pointer, turned back from
        // the zoomed view into twips. A column starting at 40 with the pointer at 140 becomes 100
        // pixels wide; a pointer left of 40 gives 0.
        book.SetColWidth(sizing, sizing,
                         std::min(GridLayout::PixelsToTwips(std::max(pos.x() - sizingStart, 0), book.Zoom()), 65535));
        Refresh();
        return;
    case Drag::ROW_SIZE:
        book.SetRowHeight(sizing, sizing,
                          std::min(GridLayout::PixelsToTwips(std::max(pos.y() - sizingStart, 0), book.Zoom()), 8192));
        Refresh();
        return;
    case Drag::OBJECT_MOVE:
    case Drag::OBJECT_SIZE: DragObject(event->position()); return;
    default: DragTo(pos); return;
    }
}

void BookGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The object is dropped while drag still holds the kind of the operation.
    if (drag == Drag::OBJECT_MOVE || drag == Drag::OBJECT_SIZE)
        DropObject();
    drag = Drag::NONE;
    autoScroll.stop();
    // The selection made by this press and drag is now the target, and the source was saved at the
    // press. The mode serves one drag and then ends.
    if (book.CopyFormatMode() && event->button() == Qt::LeftButton) {
        ApplyCopiedFormat();
        book.SetCopyFormatMode(false);
        formatSource.reset();
        viewport()->update();
    }
    RaiseMouse(BOOK_EVENT_MOUSE_UP, event);
}

void BookGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this in place of the second press, so a double click raises one click event and not
    // two.
    if (event->button() != Qt::LeftButton)
        return;
    Layout();
    const QPoint pos = event->position().toPoint();
    // A double click on a heading's border fits the column or row to its contents.
    if (pos.y() < HeaderHeight()) {
        if (const int col = ColBorderAt(pos.x())) {
            RunOperation([&] { book.FitColWidths(col, col); });
            return;
        }
    }
    if (pos.x() < HeaderWidth()) {
        if (const int row = RowBorderAt(pos.y())) {
            RunOperation([&] { book.FitRowHeights(row, row); });
            return;
        }
    }
    // Looked up without clamping, so a double click past the last row or column finds 0 and raises
    // nothing.
    const int row = RowAt(pos.y(), false), col = ColAt(pos.x(), false);
    if (row == 0 || col == 0 || pos.y() < HeaderHeight() || pos.x() < HeaderWidth())
        return;
    RaiseCellEvent(BOOK_EVENT_DBL_CLICK, row, col);
}

// ---------------------------------------------------------------- keyboard

bool BookGrid::HandleNavigationKey(QKeyEvent *event, bool shift, bool ctrl)
{
    const Sheet &sheet = book.Model().Current();
    SyncAnchor();
    // With Shift the key moves the free end and the anchor stays; without it the key moves the
    // active cell.
    const int row = shift ? endRow : sheet.activeRow, col = shift ? endCol : sheet.activeCol;
    const int page = std::max(1, static_cast<int>(Layout().Rows().lines.size()) - layout.Rows().frozen - 1);
    const int lastRow = std::max(1, sheet.rowsInUse);
    // This happens even for a key that is not handled below. The selection itself is untouched,
    // and the next SyncAnchor() reads the anchor and free end back from it.
    if (!shift) {
        anchorRow = endRow = row;
        anchorCol = endCol = col;
    }
    const int key = event->key();
    switch (key) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right: {
        const int dRow = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        const int dCol = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        if (ctrl)
            GoTo(dRow ? EdgeOfData(row, col, dRow, 0) : row, dCol ? EdgeOfData(row, col, 0, dCol) : col, shift);
        else
            MoveActive(dRow, dCol, shift);
        return true;
    }
    case Qt::Key_PageDown: case Qt::Key_PageUp: {
        const int dRow = key == Qt::Key_PageDown ? page : -page;
        // The view moves by the same page as the cell, so the cell keeps its place in the window:
        // with a page of 20, top row 1 and cell row 5 become 21 and 25. GoTo() alone would scroll
        // just far enough to show the cell.
        book.Model().Current().topRow = std::clamp(GridLayout::ScrollTopRow(sheet) + dRow, 1, lastRow);
        GoTo(std::clamp(row + dRow, 1, lastRow), col, shift);
        return true;
    }
    case Qt::Key_Home: GoTo(ctrl ? 1 : row, 1, shift); return true;
    case Qt::Key_End:
        if (ctrl)
            GoTo(std::max(book.LastUsedRow(), 1), std::max(book.LastUsedCol(), 1), shift);
        // End without Ctrl is not used here and is passed on.
        return ctrl;
    case Qt::Key_Return: case Qt::Key_Enter: MoveActive(shift ? -1 : 1, 0, false); return true;
    case Qt::Key_Tab: MoveActive(0, 1, false); return true;
    case Qt::Key_Backtab: MoveActive(0, -1, false); return true;
    default: return false;
    }
}

bool BookGrid::HandleCommandKey(QKeyEvent *event, bool ctrl)
{
    if (event->key() == Qt::Key_F2) {
        // Edits the existing entry, with the arrows left to the text cursor.
        StartEdit(false, false);
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        // Delete is used up even when nothing is selected, and then clears nothing.
        if (book.SelectionCount() > 0)
            RunOperation([&] { book.EditClear(WB_CLEAR_CONTENTS); });
        return true;
    }
    if (!ctrl)
        return false;
    switch (event->key()) {
    case Qt::Key_C: RunOperation([&] { book.EditCopy(); }); return true;
    case Qt::Key_X: RunOperation([&] { book.EditCut(); }); return true;
    case Qt::Key_V: RunOperation([&] { book.EditPaste(); }); return true;
    case Qt::Key_A: book.Select(-1, -1, -1, -1); SelectionChanged(); return true;
    default: return false;
    }
}

void BookGrid::keyPressEvent(QKeyEvent *event)
{
    BookEvent down;
    down.id = BOOK_EVENT_KEY_DOWN;
    down.key = VirtualKey(event);
    down.shift = ShiftState(event->modifiers());
    Raise(down);
    if (down.cancel)
        return; // the owner took the key
    // Any key the container leaves to the grid ends copy-format mode, and is then handled as
    // usual.
    if (book.CopyFormatMode()) {
        book.SetCopyFormatMode(false);
        viewport()->unsetCursor();
    }
    // A selected object gets the key before it can move the active cell or clear cells.
    if (HandleObjectKey(event))
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier, ctrl = event->modifiers() & Qt::ControlModifier;
    if (HandleNavigationKey(event, shift, ctrl) || HandleCommandKey(event, ctrl))
        return;
    const QString text = event->text();
    // Typing starts an edit that replaces the entry, with this text as its beginning. The arrows
    // end such an edit, so values can be entered cell after cell.
    if (!ctrl && !text.isEmpty() && text.at(0).isPrint()) {
        if (!AcceptKeepableText(text, WindowAtOrAbove(this)))
            return;
        if (StartEdit(true, true, QStringToAnsi(text)))
            PlaceEditor();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void BookGrid::keyReleaseEvent(QKeyEvent *event)
{
    BookEvent up;
    up.id = BOOK_EVENT_KEY_UP;
    up.key = VirtualKey(event);
    up.shift = ShiftState(event->modifiers());
    // The answer is not read, as a release has no action here that could be cancelled.
    Raise(up);
}
