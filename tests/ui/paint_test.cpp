// Painting: WM_PAINT draws into the window's backing image through PaintDC,
// clipped to what was invalid, after WM_ERASEBKGND when an erase was asked
// for; client device contexts draw on the same image at any time; scrolling
// moves the image and invalidates what it uncovers.
#include "platform/gdi/brush.h"
#include "platform/gdi/pen.h"
#include "platform/ui/paint_dc.h"
#include "platform/ui/plain_widget.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window_state.h"
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

constexpr COLORREF RED = RGB(255, 0, 0), WHITE = RGB(255, 255, 255), BLUE = RGB(0, 0, 255);

class Canvas : public Window {
public:
    int paints = 0;
    int erases = 0;
    RECT lastPaint{};
    COLORREF ink = RED;

    void OnPaint()
    {
        PaintDC dc(this);
        ++paints;
        lastPaint = dc.paint.rcPaint;
        RECT client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, ink);
    }
    BOOL OnEraseBkgnd(DeviceContext *)
    {
        ++erases;
        return static_cast<BOOL>(Default());
    }

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(Canvas, Window)
    MapWm<WM_PAINT>(&Canvas::OnPaint),
    MapWm<WM_ERASEBKGND>(&Canvas::OnEraseBkgnd),
KV_END_MESSAGE_MAP()

COLORREF Pixel(Window &window, int x, int y)
{
    const QImage &image = *window.State().backing;
    const QRgb rgb = image.pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

class PaintTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(canvas.CreateEx(0, nullptr, nullptr, WS_POPUP, RECT{0, 0, 40, 30}, nullptr, 0));
        canvas.UpdateWindow(); // the first paint, of everything
        canvas.paints = canvas.erases = 0;
    }
    Canvas canvas;
};

TEST_F(PaintTest, InvalidAreasArePaintedThroughWmPaint)
{
    EXPECT_EQ(Pixel(canvas, 5, 5), RED);
    RECT part{10, 5, 20, 15};
    canvas.ink = BLUE;
    canvas.InvalidateRect(&part, FALSE);
    RECT pending;
    EXPECT_TRUE(canvas.GetUpdateRect(&pending));
    EXPECT_EQ(pending, part);
    canvas.UpdateWindow();
    EXPECT_EQ(canvas.paints, 1);
    EXPECT_EQ(canvas.erases, 0);
    EXPECT_EQ(canvas.lastPaint, part);
    // The paint is clipped to the invalid part.
    EXPECT_EQ(Pixel(canvas, 12, 8), BLUE);
    EXPECT_EQ(Pixel(canvas, 5, 5), RED);
    EXPECT_EQ(Pixel(canvas, 25, 8), RED);
    // Nothing invalid: nothing painted.
    canvas.UpdateWindow();
    EXPECT_EQ(canvas.paints, 1);
    EXPECT_FALSE(canvas.GetUpdateRect(&pending));
}

TEST_F(PaintTest, EraseComesBeforeThePaintWhenAskedFor)
{
    canvas.Invalidate(TRUE);
    canvas.UpdateWindow();
    EXPECT_EQ(canvas.erases, 1);
    EXPECT_EQ(canvas.paints, 1);
}

TEST_F(PaintTest, ClientDCDrawsOnTheImageAndXorUndoesItself)
{
    {
        ClientDC dc(&canvas);
        Pen pen(PS_SOLID, 0, RGB(0, 0, 0));
        dc.SelectObject(&pen);
        dc.SetROP2(R2_NOT);
        dc.MoveTo(0, 20);
        dc.LineTo(40, 20);
        EXPECT_EQ(Pixel(canvas, 10, 20), RGB(0, 255, 255)); // NOT of red
        // A second context may draw while the first one lives.
        DeviceContext *other = canvas.GetDC();
        other->FillSolidRect(0, 0, 2, 2, BLUE);
        canvas.ReleaseDC(other);
        EXPECT_EQ(Pixel(canvas, 1, 1), BLUE);
        dc.MoveTo(0, 20);
        dc.LineTo(40, 20);
    }
    EXPECT_EQ(Pixel(canvas, 10, 20), RED);
}

// A window that asks for smooth drawing gets it on every context drawn on
// it: slanted lines take shades between ink and paper; XOR stays exact and
// takes itself away.
TEST_F(PaintTest, SmoothDrawingIsTheWindowsOwn)
{
    const COLORREF BLACK = RGB(0, 0, 0), CYAN = RGB(0, 255, 255); // CYAN: NOT of red
    auto count = [&](auto wanted) {
        int n = 0;
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 30; ++y)
                n += wanted(Pixel(canvas, x, y));
        return n;
    };
    auto shaded = [&](COLORREF c) { return c != RED && c != BLACK && c != CYAN; };
    auto slant = [](DeviceContext &dc, int rop) {
        dc.SetROP2(rop);
        dc.MoveTo(0, 0);
        dc.LineTo(39, 25);
    };
    EXPECT_FALSE(canvas.GetSmoothDrawing());
    {
        ClientDC dc(&canvas);
        EXPECT_FALSE(dc.GetSmoothing());
        slant(dc, R2_COPYPEN);
    }
    EXPECT_EQ(count(shaded), 0);
    canvas.SetSmoothDrawing(TRUE);
    canvas.Invalidate(FALSE);
    canvas.UpdateWindow();
    ClientDC dc(&canvas);
    DeviceContext *other = canvas.GetDC();
    EXPECT_TRUE(other->GetSmoothing());
    canvas.ReleaseDC(other);
    slant(dc, R2_NOT);
    EXPECT_EQ(count(shaded), 0);
    EXPECT_EQ(count([&](COLORREF c) { return c == CYAN; }), 39); // a pixel a column, the last left out
    slant(dc, R2_NOT);
    EXPECT_EQ(count([&](COLORREF c) { return c == RED; }), 40 * 30);
    slant(dc, R2_COPYPEN);
    EXPECT_GT(count(shaded), 10);
}

TEST_F(PaintTest, ScrollingMovesPixelsAndInvalidatesTheUncoveredStrip)
{
    {
        ClientDC dc(&canvas);
        dc.SetPixel(5, 5, BLUE);
    }
    canvas.ScrollWindow(7, 0);
    EXPECT_EQ(Pixel(canvas, 12, 5), BLUE);
    RECT uncovered;
    ASSERT_TRUE(canvas.GetUpdateRect(&uncovered));
    EXPECT_EQ(uncovered, (RECT{0, 0, 7, 30}));
}

class BigView : public ScrollView {
public:
    POINT origin{};
    void OnDraw(DeviceContext *dc) override { origin = dc->GetViewportOrg(); }
};

// A 200 x 150 frame filled by a view that scrolls over the total size.
struct ScrolledFrame {
    explicit ScrolledFrame(SIZE total)
    {
        EXPECT_TRUE(frame.CreateEx(0, nullptr, nullptr, WS_POPUP, RECT{0, 0, 200, 150}, nullptr, 0));
        view = new BigView;
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 150}, &frame, 1));
        view->SetScrollSizes(MM_TEXT, total);
    }
    ~ScrolledFrame() { frame.DestroyWindow(); }
    Window frame;
    BigView *view = nullptr;
};

TEST_F(PaintTest, ScrollViewsShiftTheirDrawingByThePosition)
{
    ScrolledFrame scrolled(SIZE{1000, 120});
    BigView *view = scrolled.view;
    EXPECT_GT(view->GetScrollLimit(SB_HORZ), 0); // wider than the window: a horizontal bar
    EXPECT_EQ(view->GetScrollLimit(SB_VERT), 0); // the height fits (the bar's room included)
    view->ScrollToPosition(POINT{300, 50});
    EXPECT_EQ(view->GetScrollPosition(), (POINT{300, 0}));
    view->Invalidate();
    view->UpdateWindow();
    EXPECT_EQ(view->origin, (POINT{-300, 0}));
    view->ScrollToPosition(POINT{5000, 0});
    RECT client;
    view->GetClientRect(&client);
    EXPECT_EQ(view->GetScrollPosition().x, 1000 - client.right);
}

// The bar moves the view and the view moves the bar: dragging the thumb
// scrolls to where it is dragged, and a step of the arrow or the wheel
// leaves the thumb where the view now is. A total size far past 16 bits
// behaves the same: a thumb dropped there stays there.
TEST_F(PaintTest, TheScrollBarAndTheViewFollowEachOther)
{
    for (const int height : {2000, 3'000'000}) {
        ScrolledFrame framed(SIZE{100, height});
        BigView *view = framed.view;
        auto *scrolled = dynamic_cast<ScrolledWidget *>(view->Widget());
        ASSERT_NE(scrolled, nullptr);
        QScrollBar *bar = scrolled->Bar(SB_VERT);
        const int limit = view->GetScrollLimit(SB_VERT);
        EXPECT_EQ(limit + scrolled->Bar(SB_VERT)->pageStep(), height) << height;
        const int first = height * 35 / 100, second = height * 45 / 100;
        bar->setSliderDown(true);
        bar->setSliderPosition(first); // the thumb dragged
        EXPECT_EQ(view->GetScrollPosition().y, first) << height;
        bar->setSliderPosition(second);
        bar->setSliderDown(false);
        EXPECT_EQ(view->GetScrollPosition().y, second) << height;
        EXPECT_EQ(bar->value(), second) << height;
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); // the arrow
        EXPECT_GT(view->GetScrollPosition().y, second) << height;
        EXPECT_EQ(bar->value(), view->GetScrollPosition().y) << height;
        view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
        EXPECT_EQ(bar->value(), view->GetScrollPosition().y) << height;
        view->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        EXPECT_EQ(bar->value(), limit) << height;
        // Dragged to the end and dropped there.
        view->SendMessage(WM_VSCROLL, SB_TOP, 0);
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->maximum());
        bar->setSliderDown(false);
        EXPECT_EQ(view->GetScrollPosition().y, limit) << height;
    }
}

} // namespace
