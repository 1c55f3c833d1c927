// The grid: which rows and columns it lays out and draws, in-cell editing
// and its events, keyboard navigation and the clipboard.
#include "grid_fixture.h"
#include "outside/workbook/ui/grid_layout.h"
#include "outside/workbook/sheet.h"
#include "outside/workbook/ui/book_widget.h"
#include "outside/workbook/ui/cell_painter.h"
#include <QApplication>
#include <QKeyEvent>
#include "outside/workbook/workbook_clipboard.h"
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

namespace {

std::vector<int> Indexes(const GridAxis &axis)
{
    std::vector<int> out;
    for (const GridLine &line : axis.lines)
        out.push_back(line.index);
    return out;
}

} // namespace

TEST(GridLayoutTest, LaysOutOnlyWhatFitsFromTheTopRowWithFrozenLinesFirst)
{
    Sheet sheet;
    sheet.topRow = 60000;
    sheet.frozenRows = 2;
    sheet.frozenTopRow = 1;
    sheet.TouchCol(2).size = 1500;           // 100 pixels
    sheet.TouchCol(3).hidden = true;
    GridLayout layout;
    // 17-pixel rows below a 20-pixel heading: two frozen rows and what fits of the rest.
    layout.Build(sheet, 100, 400, 20 + 17 * 10, 30, 20);
    const std::vector<int> rows = Indexes(layout.Rows());
    // The height of 190 leaves 170 pixels below the heading, which is ten rows of 17. Two go to
    // the frozen rows and eight to those from 60000 on. Row 60007 ends exactly on the lower edge
    // and still counts as full.
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 60000, 60001, 60002, 60003, 60004, 60005, 60006, 60007}));
    EXPECT_EQ(layout.Rows().lines[2].pos, 20 + 2 * 17);
    EXPECT_EQ(layout.Rows().lastFull, 60007);
    // From 30, column 1 ends at 94, column 2 at 194, and columns 4, 5 and 6 at 258, 322 and 386.
    // Column 7 would end at 450, past the width of 400, so it is laid out but cut.
    EXPECT_EQ(Indexes(layout.Cols()), (std::vector<int>{1, 2, 4, 5, 6, 7})); // 7 in part
    EXPECT_EQ(layout.Cols().lines[1].size, 100);
    EXPECT_EQ(layout.Cols().lines[2].pos, 30 + 64 + 100); // column 3 takes no room

    // A zoom of 200 % doubles every size.
    layout.Build(sheet, 200, 400, 300, 30, 20);
    EXPECT_EQ(layout.Cols().lines[0].size, 128);
}

TEST(GridLayoutTest, StepsOverLongHiddenRunsAndStopsAtTheRowsInUse)
{
    Sheet sheet;
    sheet.topRow = 5;
    for (int r = 8; r <= 65000; ++r)
        sheet.TouchRow(r).hidden = true;
    // The height of 1000 has room for 57 rows, yet the layout must end at row 65003. Without this
    // limit it would go on to fill the window.
    sheet.rowsInUse = 65003;
    GridLayout layout;
    layout.Build(sheet, 100, 400, 1000, 30, 20);
    EXPECT_EQ(Indexes(layout.Rows()), (std::vector<int>{5, 6, 7, 65001, 65002, 65003}));
    // From a hidden row the search goes down by default and up when the last argument is true, so
    // both ends of the hidden run are checked.
    EXPECT_EQ(GridLayout::VisibleRow(sheet, 8), 65001);
    EXPECT_EQ(GridLayout::VisibleRow(sheet, 65000, true), 7);
}

TEST_F(GridTest, DrawsTheCellsOfTheScrolledToRowsOnly)
{
    CF1Book &book = Book();
    book.Select(65000, 2, 65000, 2);
    // Red sits in the low byte of these colours, the reverse of the usual web order, so 0x0000FF
    // is compared with QColor(255, 0, 0) below.
    book.SetFill(1, 0x0000FF, 0x0000FF);     // red
    book.Select(3, 2, 3, 2);
    book.SetFill(1, 0xFF0000, 0xFF0000);     // blue
    book.SetTopRow(64990);
    Settle();
    int x, y, w, h;
    ASSERT_TRUE(Grid().Layout().CellRect(65000, 2, x, y, w, h));
    EXPECT_FALSE(Grid().Layout().CellRect(3, 2, x, y, w, h));
    // Asked for again because the failed call for row 3 was given the same four variables, and the
    // pixel check needs those of row 65000.
    ASSERT_TRUE(Grid().Layout().CellRect(65000, 2, x, y, w, h));
    const QImage image = Grid().viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(x + w / 2, y + h / 2), QColor(255, 0, 0));
    // The scroll bar counts in sheet rows, not in pixels or in visible rows.
    EXPECT_EQ(Grid().verticalScrollBar()->value(), 64990);
}

TEST_F(GridTest, AScrollStepGoesPastAHiddenRunAtOnce)
{
    Book().SetRowsHidden(10, 60000, true);
    Book().SetTopRow(60001);
    Settle();
    QScrollBar *bar = Grid().verticalScrollBar();
    // The step asks for row 60000, which is hidden. Going up, the next shown row is 9, and the bar
    // itself is set to 9 as well. If it stayed at 60000, a user would need thousands of steps to
    // get past the run.
    bar->setValue(bar->value() - 1);
    EXPECT_EQ(Book().TopRow(), 9);
    EXPECT_EQ(bar->value(), 9);
    // The step down asks for row 10, also hidden, and this time the search goes downward to 60001.
    bar->setValue(bar->value() + 1);
    EXPECT_EQ(Book().TopRow(), 60001);
}

TEST_F(GridTest, TypingEditsTheActiveCellAndEnterStoresItAndMovesDown)
{
    Book().MakeActive(2, 2);
    // The first character opens the editor and the rest go into it, so the text must come out
    // complete with nothing lost or doubled.
    Type("=1/0");
    ASSERT_TRUE(Grid().Editing());
    EXPECT_EQ(Grid().Editor()->text(), "=1/0");
    Key(Qt::Key_Return);
    EXPECT_FALSE(Grid().Editing());
    // A formula that fails shows its error value; the others still calculate.
    EXPECT_EQ(Book().FormattedText(2, 2), "#DIV/0!");
    EXPECT_EQ(Book().ActiveRow(), 3);
    // Enter moved to B3, so this formula takes its value from the failed B2 and must show the same
    // error. Tab then stores it and moves right to column 3.
    Type("=B2");
    Key(Qt::Key_Tab);
    Book().SetFormula(4, 4, "1+2");
    EXPECT_EQ(Book().FormattedText(3, 2), "#DIV/0!");
    EXPECT_EQ(Book().Number(4, 4), 3);
    EXPECT_EQ(Book().ActiveCol(), 3);
    // A formula on itself shows an error too, and the others still follow their cells.
    Book().MakeActive(6, 6);
    Type("=F6+1");
    // F6 now refers to itself. The calculation has to end with an error value and must not loop or
    // block the cells checked next.
    Key(Qt::Key_Return);
    EXPECT_EQ(Book().FormattedText(6, 6), "#VALUE!");
    Book().SetFormula(7, 7, "D4*2");
    // D4 held the formula 1+2 until now. Replacing it with 10 must carry through to G7, which
    // becomes 20.
    Book().SetNumber(4, 4, 10);
    EXPECT_EQ(Book().Number(7, 7), 20);
    // The key is reported before the edit it starts, which gives the owner the chance to take the
    // key. The edit event carries only the first character, as the rest had not been typed yet.
    EXPECT_EQ(EventIds().front(), BOOK_EVENT_KEY_DOWN);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[1].id, BOOK_EVENT_START_EDIT);
    EXPECT_EQ(events[1].text, "=");
}

// Enter is told to the owner, also while a cell is edited; an owner that
// takes it (a dialog pressing its default button) gets the value stored
// and the active cell stays.
TEST_F(GridTest, AnOwnerThatTakesEnterKeepsTheActiveCell)
{
    answer = [](BookEvent &e) {
        // Events carry Windows key codes, so Enter is 0x0D here and not Qt::Key_Return.
        if (e.id == BOOK_EVENT_KEY_DOWN && e.key == 0x0D)
            e.cancel = true;
    };
    Book().MakeActive(1, 1);
    Type("5");
    Key(Qt::Key_Return);
    EXPECT_FALSE(Grid().Editing());
    // Cancelling the key holds back only the move: the edit still ends and the 5 is stored.
    EXPECT_EQ(Book().Number(1, 1), 5);
    EXPECT_EQ(Book().ActiveRow(), 1);
    Key(Qt::Key_Return); // not editing: the same
    EXPECT_EQ(Book().ActiveRow(), 1);
    // With nobody taking the key, Enter moves down again, so it was the cancel that kept the cell
    // in place.
    answer = nullptr;
    Key(Qt::Key_Return);
    EXPECT_EQ(Book().ActiveRow(), 2);
}

TEST_F(GridTest, EscapeCancelsTheEditAndKeepsTheCell)
{
    Book().SetEntry(1, 1, "old");
    Book().MakeActive(1, 1);
    Key(Qt::Key_F2);
    ASSERT_TRUE(Grid().Editing());
    // F2 opens the editor on the cell's contents, unlike typing, which begins with the typed
    // character alone.
    EXPECT_EQ(Grid().Editor()->text(), "old");
    Grid().Editor()->setText("new");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(Book().Text(1, 1), "old");
    // An edit whose cell a caller moved away from is dropped, not stored elsewhere.
    Key(Qt::Key_F2);
    Grid().Editor()->setText("lost");
    // The active cell changes under the open editor. Storing "lost" now would put it either in B2
    // or in a cell the caller has left, so both are checked.
    Book().MakeActive(2, 2);
    Settle();
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(Book().CellType(2, 2), WB_TYPE_EMPTY);
    EXPECT_EQ(Book().Text(1, 1), "old");
    // Searched from the back because the Escape above ended an edit too and this check is about
    // the latest one. A dropped edit is reported as cancelled with the cell's old text, not with
    // the discarded "lost".
    const auto end = std::find_if(events.rbegin(), events.rend(), [](const BookEvent &e) { return e.id == BOOK_EVENT_END_EDIT; });
    ASSERT_NE(end, events.rend());
    EXPECT_TRUE(end->cancel);
    EXPECT_EQ(end->text, "old");
}

TEST_F(GridTest, AFormulaThatDoesNotParseStaysInTheEditorWithAMessage)
{
    Book().SetNumber(1, 1, 5);
    // The control starts with A1 active, so this is typed over the 5 stored there.
    Type("=1+");
    Key(Qt::Key_Return);
    // The message is answered with OK by the fixture, and the editor must stay open after it so
    // that the typed formula can be corrected instead of typed anew.
    EXPECT_TRUE(Grid().Editing());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("formula"), std::string::npos);
    EXPECT_EQ(Book().Number(1, 1), 5);
    Grid().Editor()->setText("=1+2");
    Key(Qt::Key_Return);
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(Book().Number(1, 1), 3);
}

TEST_F(GridTest, TheContainerMayRefuseAnEditOrChangeWhatIsStored)
{
    answer = [](BookEvent &e) {
        // Only column 1 is refused, so the same handler lets the edit in B1 go ahead and then
        // replaces its text when it ends.
        if (e.id == BOOK_EVENT_START_EDIT && e.col == 1)
            e.cancel = true;
        if (e.id == BOOK_EVENT_END_EDIT)
            e.text = "changed";
    };
    Type("x");
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(Book().CellType(1, 1), WB_TYPE_EMPTY);
    Book().MakeActive(1, 2);
    Type("typed");
    Key(Qt::Key_Return);
    EXPECT_EQ(Book().Text(1, 2), "changed");
    // With editing switched off no edit starts at all.
    Book().SetEditSwitch(false);
    Book().MakeActive(5, 5);
    // The handler would allow an edit in column 5, so it is the book's switch alone that stops
    // this one.
    Type("y");
    EXPECT_FALSE(Grid().Editing());
}

TEST_F(GridTest, TheFormulaBarEditsTheActiveCellOnlyWhenTheContainerAllows)
{
    Book().SetShowFormulaBar(true);
    Book().SetText(1, 1, "kept");
    Settle();
    QLineEdit *bar = dynamic_cast<BookWidget *>(control.Widget())->FormulaEdit();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->text(), "kept");
    bool refuse = true;
    // The flag is captured by reference, so changing it later turns the refusal off without a new
    // handler.
    answer = [&](BookEvent &e) {
        if (e.id == BOOK_EVENT_START_EDIT)
            e.cancel = refuse;
    };
    // The fixture's Key sends to the grid or its in-cell editor, so keys for the bar need a sender
    // of their own.
    auto typeInBar = [&](int key, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(bar, &press);
    };
    bar->setFocus();
    typeInBar(Qt::Key_X, "x");
    // A refused edit must also keep the character out of the bar, or the bar would show text the
    // cell does not hold.
    EXPECT_EQ(bar->text(), "kept");
    EXPECT_FALSE(control.Editing());
    refuse = false;
    bar->setFocus();
    // With everything selected the 7 replaces "kept"; added to it, the entry would be stored as
    // text and not as the number 7.
    bar->selectAll();
    typeInBar(Qt::Key_7, "7");
    EXPECT_TRUE(control.Editing());
    typeInBar(Qt::Key_Return, "\r");
    EXPECT_FALSE(control.Editing());
    EXPECT_EQ(Book().Number(1, 1), 7);
    // An edit started "not in cell" goes to the bar; Escape drops it.
    ASSERT_TRUE(control.StartEdit(false, false, false));
    bar->setText("9");
    typeInBar(Qt::Key_Escape, {});
    EXPECT_FALSE(control.Editing());
    EXPECT_EQ(Book().Number(1, 1), 7);
    EXPECT_TRUE(events.back().cancel);
}

TEST_F(GridTest, KeysMoveTheActiveCellAsASpreadsheetDoes)
{
    CF1Book &book = Book();
    // Column B gets a block in rows 3 to 8 and a single value in row 20. Ctrl+Down therefore has
    // three kinds of stop to find: the end of a block, the next filled cell after a gap, and the
    // last row of the sheet.
    for (int r = 3; r <= 8; ++r)
        book.SetNumber(r, 2, r);
    book.SetNumber(20, 2, 1);
    book.SetRowHidden(10, true);
    struct Case {
        int fromRow, fromCol, key;
        Qt::KeyboardModifiers modifiers;
        int row, col;
    } cases[] = {
        {1, 1, Qt::Key_Down, Qt::NoModifier, 2, 1},
        {1, 1, Qt::Key_Up, Qt::NoModifier, 1, 1},          // stays on the sheet
        {1, 1, Qt::Key_Right, Qt::NoModifier, 1, 2},
        {1, 2, Qt::Key_Tab, Qt::NoModifier, 1, 3},
        {1, 3, Qt::Key_Backtab, Qt::ShiftModifier, 1, 2},
        {9, 1, Qt::Key_Down, Qt::NoModifier, 11, 1},       // over the hidden row
        {4, 7, Qt::Key_Home, Qt::NoModifier, 4, 1},
        {40, 7, Qt::Key_Home, Qt::ControlModifier, 1, 1},
        {1, 1, Qt::Key_End, Qt::ControlModifier, 20, 2},
        {3, 2, Qt::Key_Down, Qt::ControlModifier, 8, 2},   // to the end of the block
        {8, 2, Qt::Key_Down, Qt::ControlModifier, 20, 2},  // to the next filled cell
        {20, 2, Qt::Key_Down, Qt::ControlModifier, 65536, 2},
        {5, 5, Qt::Key_Return, Qt::ShiftModifier, 4, 5},
    };
    for (const Case &c : cases) {
        // Every case sets its own starting cell, so the cases do not depend on each other's
        // outcome.
        book.MakeActive(c.fromRow, c.fromCol);
        Key(c.key, c.modifiers);
        EXPECT_EQ(book.ActiveRow(), c.row) << "key " << std::hex << c.key << " from " << std::dec << c.fromRow << "," << c.fromCol;
        EXPECT_EQ(book.ActiveCol(), c.col) << "key " << std::hex << c.key;
    }
    // Moving raised a selection change each time.
    const std::vector<int> ids = EventIds();
    // There are thirteen cases. The count is a lower bound, so further selection changes do not
    // fail the test.
    EXPECT_GE(std::count(ids.begin(), ids.end(), BOOK_EVENT_SEL_CHANGE), 13);
}

TEST_F(GridTest, ShiftExtendsTheSelectionAndPageDownScrolls)
{
    CF1Book &book = Book();
    book.MakeActive(2, 2);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    // Shift moves the far corner of the selection while the active cell stays at B2, the corner it
    // started from.
    EXPECT_EQ(book.SelectionText(), "$B$2:$C$3");
    EXPECT_EQ(book.ActiveRow(), 2);
    Key(Qt::Key_PageDown);
    // Without Shift the block shrinks to the active cell alone, still in column B. At 17 pixels a
    // row the window shows at most 35 rows, so one page goes well past row 20.
    EXPECT_EQ(book.SelectionText(), book.ReferenceText(book.ActiveRow(), 2, true));
    EXPECT_GT(book.ActiveRow(), 20);
    EXPECT_GT(book.TopRow(), 20);
    // The active cell is kept in view.
    int x, y, w, h;
    EXPECT_TRUE(Grid().Layout().CellRect(book.ActiveRow(), 2, x, y, w, h));
    Book().MakeActive(30000, 1);
    Grid().ScrollTo(30000, 1);
    EXPECT_TRUE(Grid().Layout().CellRect(30000, 1, x, y, w, h));
    // A cell cut off at the bottom also has a rectangle, so its lower edge is compared to show
    // that the row is in view as a whole.
    EXPECT_LE(y + h, Grid().viewport()->height());
}

TEST_F(GridTest, ClicksSelectCellsAndShiftClickSelectsTheBlock)
{
    Click(2, 2);
    Click(4, 3, Qt::ShiftModifier);
    EXPECT_EQ(Book().SelectionText(), "$B$2:$C$4");
    Click(6, 1, Qt::ControlModifier);
    // Ctrl adds a second range to the selection, and the text lists the ranges in the order they
    // were made.
    EXPECT_EQ(Book().SelectionText(), "$B$2:$C$4,$A$6");
    const std::vector<int> ids = EventIds();
    EXPECT_EQ(ids.front(), BOOK_EVENT_MOUSE_DOWN);
    EXPECT_NE(std::find(ids.begin(), ids.end(), BOOK_EVENT_CLICK), ids.end());
    EXPECT_EQ(ids.back(), BOOK_EVENT_MOUSE_UP);
}

TEST_F(GridTest, HeadingsSelectWholeLinesAndRightAndDoubleClicksAreTheContainers)
{
    int x, y, w, h;
    // B3 serves as a ruler: its middle gives an x inside column B and a y inside row 3, which are
    // then paired with points in the heading strips.
    ASSERT_TRUE(Grid().Layout().CellRect(3, 2, x, y, w, h));
    ClickAt(QPointF(x + w / 2, 5));                         // column B's heading
    EXPECT_EQ(Book().SelectionText(), "$B:$B");
    ClickAt(QPointF(5, y + h / 2), Qt::LeftButton, Qt::NoModifier); // row 3's heading
    EXPECT_EQ(Book().SelectionText(), "$3:$3");
    ClickAt(QPointF(3, 3));                                 // the corner: everything
    EXPECT_EQ(Book().SelectionText(), "$A:$IV");

    Book().MakeActive(1, 1);
    events.clear();
    Click(3, 2, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(Book().SelectionText(), "$A$1");               // a right click selects nothing itself
    // The event names the cell under the pointer, although the selection stayed on A1. A container
    // can tell from it which cell its menu is for.
    const auto right = std::find_if(events.begin(), events.end(), [](const BookEvent &e) { return e.id == BOOK_EVENT_RIGHT_CLICK; });
    ASSERT_NE(right, events.end());
    EXPECT_EQ(right->row, 3);
    EXPECT_EQ(right->col, 2);
    EXPECT_EQ(events.front().button, BOOK_BUTTON_RIGHT);

    // The container decides what a double click does: here nothing.
    DoubleClick(4, 2);
    EXPECT_EQ(events.back().id, BOOK_EVENT_DBL_CLICK);
    EXPECT_EQ(events.back().row, 4);
    EXPECT_FALSE(Grid().Editing());
    // Without a container it edits the cell.
    control.SetEventSink(nullptr);
    // The text gives the editor something to open with, which shows that a double click edits the
    // contents and does not replace them.
    Book().SetText(4, 2, "text");
    DoubleClick(4, 2);
    ASSERT_TRUE(Grid().Editing());
    EXPECT_EQ(Grid().Editor()->text(), "text");
}

TEST_F(GridTest, CopyFormatModePutsTheSelectionsFormatOnTheCellsClickedNext)
{
    CF1Book &book = Book();
    book.Select(2, 2, 2, 2);
    book.SetFill(1, 0xFF, 0xFF);
    book.SetNumber(5, 5, 1);
    book.SetCopyFormatMode(true);
    Click(5, 5);
    // The mode is used up by one click, so a later click selects as usual.
    EXPECT_FALSE(book.CopyFormatMode());
    EXPECT_EQ(book.FormatOf(5, 5).fillPattern, 1);
    EXPECT_EQ(book.Number(5, 5), 1);
    // A key ends the mode without copying.
    book.SetCopyFormatMode(true);
    // The click left E5 active, so this key moves to E6, the cell that must stay without the fill.
    Key(Qt::Key_Down);
    EXPECT_FALSE(book.CopyFormatMode());
    EXPECT_EQ(book.FormatOf(6, 5).fillPattern, 0);
}

TEST_F(GridTest, FittedWidthsAndHeightsFollowTheDrawnText)
{
    // Registered, the control measures with the grid's fonts: narrow letters
    // fit a narrower column than wide ones of the same count.
    CF1Book &book = Book();
    book.SetText(1, 1, "iiiiiiiiiiiiiiiiiiii");
    book.SetText(1, 2, "WWWWWWWWWWWWWWWWWWWW");
    book.FitColWidths(1, 2);
    // Both texts have twenty letters, so a width guessed from the character count would come out
    // equal. Requiring less than half shows that the letters themselves are measured.
    EXPECT_LT(book.ColWidth(1) * 2, book.ColWidth(2));
    Settle();
    int x, y, w, h;
    ASSERT_TRUE(Grid().Layout().CellRect(1, 2, x, y, w, h));
    const QFont font = CellFont(book.FormatOf(1, 2), 100);
    // Five pixels of the column are set aside, and the remaining width must hold the whole text.
    EXPECT_GE(w - 5, QFontMetrics(font).horizontalAdvance(QString(20, 'W')));
    // A wrapped text in a narrow column takes several lines' height.
    book.SetText(2, 1, "one two three four five six");
    book.Select(2, 1, 2, 1);
    book.SetAlignment(ALIGN_LEFT, true, VALIGN_TOP);
    // At 15 twips a pixel this is 40 pixels, far too narrow for the text on one line, so it has to
    // wrap.
    book.SetColWidth(1, 1, 600);
    book.FitRowHeights(2, 2);
    // Font heights come in pixels and row heights in twips, hence the factor. Three lines are the
    // least expected, not the exact count.
    EXPECT_GE(book.RowHeight(2), 3 * QFontMetrics(font).height() * GridLayout::TWIPS_PER_PIXEL);
}

TEST_F(GridTest, CopyAndPasteCarryTheBlockAndItsTabSeparatedText)
{
    std::string system;
    // A local string takes the place of the desktop's clipboard. The hooks refer to it, so they
    // must be removed before the test returns.
    WorkbookClipboard::SetSystemHooks([&](const std::string &t) { system = t; },
                                      [&] { return std::optional<std::string>(system); });
    CF1Book &book = Book();
    book.SetNumber(1, 1, 1.5);
    book.SetText(1, 2, "two");
    book.SetFormula(2, 1, "A1*2");
    book.Select(1, 1, 2, 2);
    Key(Qt::Key_C, Qt::ControlModifier);
    // Rows end in a newline and cells are parted by tabs. The formula goes out as its value, 1.5 *
    // 2, and the empty B2 leaves an empty field after the tab.
    EXPECT_EQ(system, "1.5\ttwo\n3\t\n");
    book.Select(10, 3, 10, 3);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(book.Number(10, 3), 1.5);
    EXPECT_EQ(book.Text(10, 4), "two");
    // The block moved from A1 to C10, two columns right and nine rows down, and the reference in
    // the formula moved with it from A1 to C10.
    EXPECT_EQ(book.Formula(11, 3), "C10*2");
    // Text put on the clipboard elsewhere comes in as typed entries.
    system = "7\t=A1+1\nx";
    // The text no longer matches what was copied, so the paste must use it and not the block
    // copied earlier.
    book.Select(20, 1, 20, 1);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(book.Number(20, 1), 7);
    // The formula is entered as written, so it still reads A1 from its new place: 1.5 + 1.
    EXPECT_EQ(book.Number(20, 2), 2.5);
    EXPECT_EQ(book.Text(21, 1), "x");
    WorkbookClipboard::SetSystemHooks(nullptr, nullptr);
}

TEST_F(GridTest, APasteThatDoesNotFitIsRefusedWithAMessageAndChangesNothing)
{
    std::string system = "1\n2\n3\n";
    WorkbookClipboard::SetSystemHooks([&](const std::string &t) { system = t; },
                                      [&] { return std::optional<std::string>(system); });
    Book().SetNumber(65535, 1, 9);
    // Three rows from 65535 would end at 65537, one past the last row of the sheet.
    Book().Select(65535, 1, 65535, 1);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(messages.size(), 1u);
    // The first two rows would have fitted, so an unchanged value here and an empty cell below
    // show that nothing was written before the refusal.
    EXPECT_EQ(Book().Number(65535, 1), 9);
    EXPECT_EQ(Book().CellType(65536, 1), WB_TYPE_EMPTY);
    WorkbookClipboard::SetSystemHooks(nullptr, nullptr);
}

TEST_F(GridTest, DeleteClearsTheSelectionAfterTheKeyEvent)
{
    Book().SetNumber(1, 1, 4);
    Book().SetNumber(2, 1, 5);
    Book().Select(1, 1, 2, 1);
    bool clearedBeforeEvent = false;
    answer = [&](BookEvent &e) {
        // 46 is the Windows code of the Delete key. The handler looks at the cell during the
        // event, when its value must still be there for the container to read.
        if (e.id == BOOK_EVENT_KEY_DOWN && e.key == 46)
            clearedBeforeEvent = Book().CellType(1, 1) == WB_TYPE_EMPTY;
    };
    Key(Qt::Key_Delete);
    EXPECT_FALSE(clearedBeforeEvent);
    // Zero means that no used row is left, so both selected cells were cleared.
    EXPECT_EQ(Book().LastUsedRow(), 0);
}

// A grid shown without its headings, tabs and scroll bars starts its first
// cell at the window's corner, and a click there still selects the cell.
TEST_F(GridTest, WithoutItsFrameTheFirstCellFillsTheCorner)
{
    control.ShowFrame(false, false, false);
    Settle();
    // Starting from -1 makes sure that the zeros checked below come from CellRect.
    int x = -1, y = -1, w = 0, h = 0;
    ASSERT_TRUE(Grid().Layout().CellRect(1, 1, x, y, w, h));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(Grid().verticalScrollBar()->isVisible());
    // The active cell is moved away first, as otherwise A1 could already be active and the click
    // would prove nothing.
    Book().MakeActive(3, 3);
    Click(1, 1);
    EXPECT_EQ(Book().ActiveRow(), 1);
    EXPECT_EQ(Book().ActiveCol(), 1);
}
