// The canvas on the screen draws shapes, lines and arrowheads smooth, where
// a drawing for export stays exact; drag feedback and selection grips come
// and go without a trace.
#include "canvas_fixture.h"
#include "model/connection_line.h"
#include "model/program_shapes.h"
#include "platform/gdi/qt_device.h"
#include "platform/pixel_probe.h"
#include "platform/ui/window_state.h"
#include <QImage>
#include <gtest/gtest.h>
#include <set>

using kvtest::CanvasFixture;

namespace {

class CanvasSmoothing : public testing::Test {
protected:
    CanvasSmoothing() : shapes(LoadProgramShapes(KV_PALETTE_DIR)) { Repaint(); }
    ~CanvasSmoothing() override { FreeProgramShapes(); }

    QImage Shown() const { return f.view->State().backing->copy(); }

    // Paints the whole window anew, from no picture.
    QImage Repaint()
    {
        f.view->DiscardPicture();
        f.view->InvalidateRect(nullptr, FALSE);
        f.view->UpdateWindow();
        return Shown();
    }

    // What the window shows is what a fresh paint shows.
    bool AsFreshPaint()
    {
        const QImage shown = Shown();
        return shown == Repaint();
    }

    // The diagram drawn as exports draw it: a plain memory context with the
    // window's mapping.
    QImage ExactDrawing()
    {
        RECT client{};
        f.view->GetClientRect(&client);
        DeviceContext memory;
        memory.CreateCompatibleDC(nullptr);
        Bitmap bitmap;
        bitmap.CreateCompatibleBitmap(&memory, client.right, client.bottom);
        memory.SelectObject(&bitmap);
        f.view->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&memory));
        f.view->OnPrepareDC(&memory);
        f.view->DrawDiagram(memory);
        return BitmapImage(bitmap)->copy();
    }

    static std::set<QRgb> Colours(const QImage &image, const QRect &area)
    {
        std::set<QRgb> colours;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                colours.insert(image.pixel(x, y));
        return colours;
    }

    SHAPE_LIBRARY *shapes;
    CanvasFixture f;
};

} // namespace

// Along the decision's slanted edge the screen shows shades between its
// outline, its fill and the paper; the exported drawing shows those alone.
TEST_F(CanvasSmoothing, TheDecisionsEdgeIsSmoothOnTheScreenOnly)
{
    EXPECT_TRUE(f.view->GetSmoothDrawing());
    const BOX *decision = f.BoxWith("In stock?");
    ASSERT_TRUE(decision);
    const POINT edge = f.Client({decision->x - decision->width / 2, decision->y - decision->height / 2});
    const QRect around(edge.x - 4, edge.y - 4, 9, 9);
    const std::set<QRgb> exact = Colours(ExactDrawing(), around);
    const std::set<QRgb> shown = Colours(Shown(), around);
    EXPECT_LE(exact.size(), 4u); // paper, grid, fill, outline
    int shades = 0;
    for (QRgb colour : shown)
        shades += !exact.count(colour);
    EXPECT_GE(shades, 3);
}

// The arrowhead at the end of a flow line running down is solid on the
// screen.
TEST_F(CanvasSmoothing, ArrowheadsAreSolidOnTheScreen)
{
    int checked = 0;
    const QImage shown = Shown();
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(f.doc->model.flowConnections)) {
        const size_t n = line->points.size();
        if (n < 2 || line->attrs.EndArrow() == 0)
            continue;
        const POINT from = line->points[n - 2], tip = line->points[n - 1];
        if (from.x != tip.x || tip.y <= from.y)
            continue;
        // The half of the head at its tip, above the box's outline and
        // below the line's bend.
        const POINT at = f.Client(tip);
        const QImage head = shown.copy(at.x - 5, at.y - 9, 11, 9);
        EXPECT_TRUE(DarkRunsUnbroken(head)) << "line into " << at.x << "," << at.y;
        EXPECT_GT(InkCount(head), 20);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// A box dragged while selected: its feedback shows during the drag, and
// afterwards, and after the selection is given up, the window shows what a
// fresh paint shows: neither feedback nor grips leave a smear.
TEST_F(CanvasSmoothing, DragFeedbackAndGripsLeaveNoTrace)
{
    BOX *box = f.BoxWith("Send the invoice");
    ASSERT_TRUE(box);
    const POINT start = CanvasFixture::Centre(box);
    f.Click(start);
    EXPECT_TRUE(AsFreshPaint());
    const QImage selected = Shown();
    f.Down(start);
    f.Wait(150);
    f.Move({start.x + 60, start.y + 30});
    f.Move({start.x + 120, start.y + 40});
    EXPECT_FALSE(Shown() == selected); // the feedback shows
    f.Up({start.x + 120, start.y + 40});
    f.Wait(500);
    EXPECT_NEAR(CanvasFixture::Centre(box).x, start.x + 120, 2);
    EXPECT_TRUE(AsFreshPaint());
    const RECT all = f.doc->model.GetBoundingRect();
    f.Click({all.right + 80, all.top + 20});
    EXPECT_TRUE(AsFreshPaint());
}
