// The grid's objects as a user meets them: a chart is selected by a click,
// moved and sized by dragging and deleted with Delete, each after the
// container is told; a check box toggles and reports its click.
#include "grid_fixture.h"
#include "outside/workbook/ui/object_layer.h"
#include <QApplication>
#include <QMouseEvent>
#include <algorithm>

namespace {

class ObjectGridTest : public GridTest {
protected:
    QRectF RectOf(int id)
    {
        return ObjectLayer(Book().Model().Current(), Grid().Layout(), Book().Zoom()).Rect(Book().Object(id));
    }
    void Drag(QPointF from, QPointF to)
    {
        QWidget *viewport = Grid().viewport();
        QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }
    int Count(int id) const
    {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [id](const BookEvent &e) { return e.id == id; }));
    }
};

TEST_F(ObjectGridTest, AChartIsSelectedMovedSizedAndDeletedByTheUser)
{
    const int id = Book().AddObject(OBJECT_CHART, 1, 1, 3, 6);
    Settle();
    // The chart lies over B2:C6.
    int x, y, w, h;
    ASSERT_TRUE(Grid().Layout().CellRect(2, 2, x, y, w, h));
    QRectF rect = RectOf(id);
    EXPECT_EQ(rect.topLeft(), QPointF(x, y));

    ClickAt(rect.center());
    EXPECT_EQ(control.SelectedObject(), id);
    EXPECT_EQ(Count(BOOK_EVENT_CLICK), 0) << "a click on the chart is not a cell click";

    // Moved two columns right and one row down, it keeps its size in cells.
    int x2, y2;
    ASSERT_TRUE(Grid().Layout().CellRect(3, 4, x2, y2, w, h));
    Drag(rect.center(), rect.center() + QPointF(x2 - x, y2 - y));
    EXPECT_EQ(Count(BOOK_EVENT_OBJECT_CHANGE), 1);
    const SheetObject moved = Book().Object(id);
    EXPECT_NEAR(moved.x1, 3, 0.01);
    EXPECT_NEAR(moved.y1, 2, 0.01);
    EXPECT_NEAR(moved.x2 - moved.x1, 2, 1e-9);
    EXPECT_NEAR(moved.y2 - moved.y1, 5, 1e-9);

    // The lower right handle sizes it.
    rect = RectOf(id);
    Drag(rect.bottomRight(), rect.bottomRight() + QPointF(w, 2 * h));
    EXPECT_NEAR(Book().Object(id).x2, moved.x2 + 1, 0.01);
    EXPECT_NEAR(Book().Object(id).y2, moved.y2 + 2, 0.01);
    EXPECT_EQ(Book().Object(id).x1, moved.x1);

    // A container refusing the change keeps the chart where it was.
    answer = [](BookEvent &e) { e.cancel = e.id == BOOK_EVENT_OBJECT_CHANGE; };
    rect = RectOf(id);
    Drag(rect.center(), rect.center() + QPointF(3 * w, 0));
    EXPECT_EQ(Book().Object(id).x1, moved.x1);
    answer = nullptr;

    // Delete takes the selected chart after the key's event, not the cells.
    Book().SetNumber(1, 1, 7);
    Book().Select(1, 1, 1, 1);
    events.clear();
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Book().Objects().empty());
    EXPECT_EQ(Book().Number(1, 1), 7);
    EXPECT_EQ(events.front().id, BOOK_EVENT_KEY_DOWN);
    EXPECT_EQ(control.SelectedObject(), 0);
}

// Below the rows in use the grid shows no rows, yet a chart is moved or
// sized there by the default row height.
TEST_F(ObjectGridTest, AChartIsSizedPastTheRowsInUse)
{
    Book().SetRowsInUse(6);
    const int id = Book().AddObject(OBJECT_CHART, 1, 1, 3, 5);
    Settle();
    int x, y, w, h;
    ASSERT_TRUE(Grid().Layout().CellRect(2, 2, x, y, w, h));
    const QRectF rect = RectOf(id);
    Drag(rect.bottomRight(), rect.bottomRight() + QPointF(0, 3 * h));
    EXPECT_NEAR(Book().Object(id).y2, 8, 0.01);
    EXPECT_TRUE(messages.empty());
    Drag(RectOf(id).center(), RectOf(id).center() + QPointF(0, 4 * h));
    EXPECT_NEAR(Book().Object(id).y1, 5, 0.01);
    EXPECT_NEAR(Book().Object(id).y2, 12, 0.01);
}

TEST_F(ObjectGridTest, AClickOnCellsLetsGoOfTheChartAndEscapeToo)
{
    const int id = Book().AddObject(OBJECT_CHART, 1, 1, 3, 6);
    Settle();
    ClickAt(RectOf(id).center());
    ASSERT_EQ(control.SelectedObject(), id);
    Click(10, 6);
    EXPECT_EQ(control.SelectedObject(), 0);
    EXPECT_EQ(Book().SelectionText(), "$F$10");
    ClickAt(RectOf(id).center());
    Key(Qt::Key_Escape);
    EXPECT_EQ(control.SelectedObject(), 0);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Book().Objects().size(), 1u);
}

TEST_F(ObjectGridTest, ACheckBoxTogglesAndReportsItsClickWithItsIdAndName)
{
    const int id = Book().AddObject(OBJECT_CHECK_BOX, 3.38, 1.1, 3.67, 1.9);
    Book().SetObjectName(id, "Object1");
    Settle();
    ClickAt(RectOf(id).center());
    EXPECT_EQ(Book().Object(id).value, 1);
    const auto click = std::find_if(events.begin(), events.end(), [](const BookEvent &e) { return e.id == BOOK_EVENT_OBJECT_CLICK; });
    ASSERT_NE(click, events.end());
    EXPECT_EQ(click->objectId, id);
    EXPECT_EQ(click->text, "Object1");
    ClickAt(RectOf(id).center());
    EXPECT_EQ(Book().Object(id).value, 0);
    EXPECT_EQ(control.SelectedObject(), 0);
}

} // namespace
