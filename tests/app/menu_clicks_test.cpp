// A click in the menus stays in the menus: the press that closes a menu
// outside it, or chooses an item over a toolbar, never presses the button
// under it. The clicks arrive as the windowing system delivers them, popup
// grabs and all.
#include "canvas_fixture.h"
#include "system_click.h"
#include "app/decorated_frame.h"
#include "views/canvas_tracker.h"
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWindow>

namespace {

class MenuClicksTest : public CanvasTest {
protected:
    DECORATED_FRAME *Frame() { return dynamic_cast<DECORATED_FRAME *>(app->GetMainWnd()); }
    QMainWindow *Main() { return qobject_cast<QMainWindow *>(Frame()->Widget()); }

    // The frame's popup of that title, opened at a screen point as the menu bar opens it.
    QMenu *OpenMenu(const QString &title, QPoint at)
    {
        for (QAction *action : Main()->menuBar()->actions())
            if (action->menu() && action->text() == title) {
                action->menu()->popup(at);
                PumpWaitingMessages();
                return action->menu();
            }
        return nullptr;
    }

    // The Drawing bar's button of a command, in screen coordinates.
    QRect ToolButton(UINT command)
    {
        auto *bar = qobject_cast<QToolBar *>(Frame()->drawingBar.Widget());
        for (QAction *action : bar ? bar->actions() : QList<QAction *>())
            if (action->data().isValid() && action->data().toUInt() == command)
                if (QWidget *button = bar->widgetForAction(action))
                    return QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        return QRect();
    }

    // A press and, a moment later, the release at a screen point, delivered
    // to the top-level window under it as the windowing system does.
    void Click(QWidget *under, QPoint global)
    {
        QWindow *window = under->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        kvtest::SystemClick(window, global, time);
    }

    int time = 1000;
};

TEST_F(MenuClicksTest, APressThatClosesAMenuPressesNothingUnderIt)
{
    OpenSample();
    const QRect polyline = ToolButton(TOOL_POLYLINE);
    ASSERT_FALSE(polyline.isEmpty());
    QMenu *view = OpenMenu("&View", polyline.bottomRight() + QPoint(300, 300));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(QApplication::activePopupWidget(), view);
    ASSERT_FALSE(view->geometry().contains(polyline.center()));

    Click(Main(), polyline.center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr); // the press closed the menu
    EXPECT_NE(canvas->tracker.toolCommand, TOOL_POLYLINE);
    EXPECT_EQ(canvas->tracker.mode, 0);
}

TEST_F(MenuClicksTest, ChoosingAnItemOverAToolbarRunsOnlyTheItem)
{
    OpenSample();
    const QRect polyline = ToolButton(TOOL_POLYLINE);
    ASSERT_FALSE(polyline.isEmpty());
    const bool grid = Model().pageLayout.showGrid;
    QMenu *view = nullptr;
    QAction *gridItem = nullptr;
    // The menu placed so that its Grid item lies over the Polyline button.
    for (QPoint at = polyline.center() - QPoint(10, 10); !gridItem; at -= QPoint(0, 1)) {
        if (view)
            view->close();
        view = OpenMenu("&View", at);
        ASSERT_NE(view, nullptr);
        for (QAction *action : view->actions())
            if (action->text() == "&Grid")
                gridItem = action;
        ASSERT_NE(gridItem, nullptr);
        const QRect item(view->mapToGlobal(view->actionGeometry(gridItem).topLeft()),
                         view->actionGeometry(gridItem).size());
        if (!item.contains(polyline.center()))
            gridItem = nullptr;
        ASSERT_GT(at.y(), polyline.top() - 200);
    }
    Click(view, polyline.center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_NE(Model().pageLayout.showGrid, grid);
    EXPECT_NE(canvas->tracker.toolCommand, TOOL_POLYLINE);
    EXPECT_EQ(canvas->tracker.mode, 0);
}

} // namespace
