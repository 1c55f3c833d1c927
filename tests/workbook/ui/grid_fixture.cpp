/*
 * Drives a live workbook control the way a user would and records what it reports. SetUp creates
 * and shows the control, routes its events and message boxes into the fixture's vectors, and then
 * empties the event list so that a test sees only what it caused. Key, Type and the click helpers
 * send Qt events straight to the grid or its open editor, and OnBookEvent lets a test's answer
 * change an event before it is stored. SetUp must have succeeded before the helpers are used,
 * since they reach the grid through the created control.
 */
#include "grid_fixture.h"
#include "outside/workbook/ui/book_widget.h"
#include "outside/workbook/workbook_clipboard.h"
#include "platform/ui/message_box.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

void GridTest::SetUp()
{
    BookControl::Register();
    const RECT rect{0, 0, 800, 600};
    ASSERT_TRUE(control.Create(BOOK_CONTROL_CLASS, "Workbook", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, nullptr, 0));
    control.SetEventSink(this);
    // A real message box would wait for a user and hang the test, so each one is answered with OK
    // at once and its text is kept.
    SetMessageBoxScript([this](const MessageBoxRequest &request) {
        messages.push_back(request.text);
        return IDOK;
    });
    control.Widget()->resize(800, 600);
    control.Widget()->show();
    Settle();
    Grid().setFocus();
    events.clear();
}

void GridTest::TearDown()
{
    SetMessageBoxScript(nullptr);
    // The clipboard is shared by all books in the process, so a block left there would reach the
    // next test.
    WorkbookClipboard::Clear();
    control.DestroyWindow();
}

void GridTest::OnBookEvent(BookControl &, BookEvent &event)
{
    // The answer runs first, so the recorded copy includes any cancel or changed text it set.
    if (answer)
        answer(event);
    events.push_back(event);
}

BookGrid &GridTest::Grid() { return *dynamic_cast<BookWidget *>(control.Widget())->Grid(); }

void GridTest::Settle()
{
    QApplication::processEvents();
    control.Refresh();
}

void GridTest::Key(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QWidget *target = Grid().Editing() ? static_cast<QWidget *>(Grid().Editor()) : &Grid();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    // The target is worked out again because the press may have opened or closed the editor.
    QApplication::sendEvent(Grid().Editing() ? static_cast<QWidget *>(Grid().Editor()) : &Grid(), &release);
}

void GridTest::Type(const QString &text)
{
    for (QChar ch : text)
        Key(ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : Qt::Key_unknown, Qt::NoModifier, QString(ch));
}

void GridTest::ClickAt(QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, Grid().viewport()->mapToGlobal(at), button, button, modifiers);
    QApplication::sendEvent(Grid().viewport(), &press);
    // The last argument but one lists the buttons still held: the one button at the press, none
    // once it is released.
    QMouseEvent release(QEvent::MouseButtonRelease, at, Grid().viewport()->mapToGlobal(at), button, Qt::NoButton,
                        modifiers);
    QApplication::sendEvent(Grid().viewport(), &release);
}

void GridTest::Click(int row, int col, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    int x, y, w, h;
    // A cell scrolled out of view has no rectangle. The assertion then leaves only this helper,
    // and the calling test carries on with the failure recorded.
    ASSERT_TRUE(Grid().Layout().CellRect(row, col, x, y, w, h)) << row << "," << col;
    ClickAt(QPointF(x + w / 2, y + h / 2), button, modifiers);
}

void GridTest::DoubleClick(int row, int col)
{
    // A user's double click begins with an ordinary press and release, so the cell gets those
    // first.
    Click(row, col);
    int x, y, w, h;
    ASSERT_TRUE(Grid().Layout().CellRect(row, col, x, y, w, h));
    const QPointF at(x + w / 2, y + h / 2);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, Grid().viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(Grid().viewport(), &dbl);
}

std::vector<int> GridTest::EventIds() const
{
    std::vector<int> ids;
    for (const BookEvent &e : events)
        ids.push_back(e.id);
    return ids;
}
