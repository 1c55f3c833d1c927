// A workbook control in an offscreen window of a fixed size, with its events
// recorded and its messages caught, and keys and clicks sent as a user would.
#pragma once
#include "outside/workbook/ui/book_control.h"
#include "outside/workbook/ui/book_grid.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

class GridTest : public testing::Test, public BookEventSink {
protected:
    void SetUp() override;
    void TearDown() override;
    void OnBookEvent(BookControl &control, BookEvent &event) override;

    BookGrid &Grid();
    CF1Book &Book() { return control.Book(); }
    // Sends a key press and release to what has the focus in the grid.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {});
    void Type(const QString &text);
    // Clicks the centre of a cell shown in the grid.
    void Click(int row, int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton);
    void DoubleClick(int row, int col);
    // A press at a point of the grid's window (headings included), and its release.
    void ClickAt(QPointF at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Settle();
    // The ids of the events raised, in order.
    std::vector<int> EventIds() const;

    BookControl control;
    std::vector<BookEvent> events;
    std::vector<std::string> messages;
    // Lets a test answer an event (cancel it, change its text).
    std::function<void(BookEvent &)> answer;
};
