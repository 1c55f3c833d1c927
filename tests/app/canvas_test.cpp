// The canvas: its zoom mapping and the extents it gives the device context
// and the scroll bars, a box found under its own centre at every zoom, going
// to a page, what a file shows when it opens and what a zoom keeps in view,
// and a paint that puts the boxes and lines where the model has them.
#include "canvas_fixture.h"
#include "app/decorated_frame.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "platform/ui/plain_widget.h"
#include "platform/ui/window_state.h"
#include "platform/win_math.h"
#include <QImage>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ZoomMapper, ConversionsRoundHalfUpAfterTheZoom)
{
    struct Case {
        int value, zoom, device;
    };
    const Case toDevice[] = {
        {800, 50, 400}, {1, 50, 1},  {3, 50, 2},     {-3, 50, -1}, {-17, 10, -1},
        {800, 150, 1200}, {1, 150, 2}, {1000, 200, 2000}, {7, 33, 2}, {0, 75, 0},
    };
    for (const Case &c : toDevice)
        EXPECT_EQ(ZOOM_MAPPER::ToDeviceAt(c.value, c.zoom), c.device) << c.value << " at " << c.zoom;
    const Case toCanvas[] = {
        {800, 150, 533}, {1000, 150, 667}, {1, 200, 1}, {-1, 150, 0}, {400, 50, 800}, {3, 200, 2},
    };
    for (const Case &c : toCanvas)
        EXPECT_EQ(ZOOM_MAPPER::ToCanvasAt(c.value, c.zoom), c.device) << c.value << " at " << c.zoom;
}

// The screen mapping is the zoom's ratio exactly; the scroll size covers
// the page grid, and the diagram's extent where it reaches past the grid
// (whose pages are bounded), however far past 16 bits.
TEST_F(CanvasTest, ExtentsAndScrollSizesFollowTheZoomAndCoverTheDiagram)
{
    OpenSample();
    struct Case {
        int zoom, columns, rows;
        SIZE extent, window, viewport, scroll;
    };
    const Case cases[] = {
        {50, 1, 1, {0, 0}, {2, 2}, {1, 1}, {401, 501}},
        {150, 1, 1, {0, 0}, {2, 2}, {3, 3}, {1201, 1501}},
        {100, 2, 3, {1500, 2900}, {1, 1}, {1, 1}, {1601, 3001}},
        {200, 4, 4, {0, 0}, {1, 1}, {2, 2}, {6401, 8001}},
        {5, 50, 50, {0, 0}, {20, 20}, {1, 1}, {2001, 2501}},
        {200, 50, 50, {0, 0}, {1, 1}, {2, 2}, {80001, 100001}},
        {33, 1, 1, {0, 0}, {100, 100}, {33, 33}, {265, 331}},
        // A grid cut to one row of pages under a diagram sixteen pages tall.
        {50, 500, 1, {408720, 12487}, {2, 2}, {1, 1}, {204361, 6245}},
        {200, 500, 1, {408720, 12487}, {1, 1}, {2, 2}, {817441, 24975}},
    };
    PAGE_BREAKS &pages = Model().pageBreaks;
    pages.pageWidth = 800;
    pages.pageHeight = 1000;
    for (const Case &c : cases) {
        pages.pagesAcross = c.columns;
        pages.pagesDown = c.rows;
        pages.extent = c.extent;
        canvas->zoomMapper.zoom = c.zoom;
        EXPECT_EQ(canvas->zoomMapper.GetWindowExtent(), c.window) << c.zoom;
        EXPECT_EQ(canvas->zoomMapper.GetViewportExtent(), c.viewport) << c.zoom;
        EXPECT_EQ(canvas->zoomMapper.GetScrollSize(), c.scroll) << c.zoom;
    }
}

TEST_F(CanvasTest, ABoxCentreHitsThatBoxAtEveryZoom)
{
    OpenSample();
    ASSERT_GE(Model().GetCount(), 5);
    RECT client;
    for (int zoom : {10, 25, 50, 75, 100, 125, 150, 175, 200, 1}) {
        canvas->GetClientRect(&client);
        const int set = canvas->ApplyZoom(zoom);
        if (zoom == 1) {
            // Fit in window: the larger of the two scales that show the whole page grid.
            const PAGE_BREAKS &pages = Model().pageBreaks;
            const int a = client.bottom * 100 / (pages.pageHeight * pages.pagesDown);
            const int b = client.right * 100 / (pages.pageWidth * pages.pagesAcross);
            EXPECT_EQ(set, std::clamp(std::min(a, b), 1, 200));
        } else {
            EXPECT_EQ(set, zoom);
        }
        canvas->GetClientRect(&client);
        for (BOX *box : Model().Boxes()) {
            const ZOOM_MAPPER &mapper = canvas->zoomMapper;
            canvas->zoomMapper.ScrollTo(mapper.ToDevice(box->x) - client.right / 2,
                                        mapper.ToDevice(box->y) - client.bottom / 2);
            const POINT scroll = canvas->GetDeviceScrollPosition();
            POINT pt{mapper.ToDevice(box->x) - scroll.x, mapper.ToDevice(box->y) - scroll.y};
            ASSERT_TRUE(PtInRect(&client, pt)) << box->GetText() << " at " << zoom;
            canvas->ClientToScreen(&pt);
            const LRESULT hit = canvas->SendMessage(WMU_HIT_TEST, 0, reinterpret_cast<LPARAM>(&pt));
            EXPECT_EQ(reinterpret_cast<DIAGRAM_ITEM *>(hit), box) << box->GetText() << " at " << zoom;
        }
    }
}

TEST_F(CanvasTest, GoToPagePutsThePageAtTheTopLeft)
{
    OpenSample();
    PAGE_BREAKS &pages = Model().pageBreaks;
    pages.pagesAcross = 4;
    pages.pagesDown = 3;
    canvas->ApplyZoom(100);
    const int w = pages.pageWidth, h = pages.pageHeight;
    struct Case {
        int page, x, y;
    };
    for (const Case &c : {Case{5, 0, h}, Case{2, w, 0}, Case{6, w, h}, Case{4, 3 * w, 0}}) {
        canvas->ScrollToPosition(POINT{0, 0});
        canvas->GoToPage(c.page);
        const POINT at = canvas->GetDeviceScrollPosition();
        // A page near the grid's end stops where the scroll bar does.
        EXPECT_EQ(at.x, std::min(c.x, canvas->GetScrollLimit(SB_HORZ))) << c.page;
        EXPECT_EQ(at.y, std::min(c.y, canvas->GetScrollLimit(SB_VERT))) << c.page;
    }
    // Every page in the window: nothing moves.
    pages.pagesAcross = 2;
    pages.pagesDown = 1;
    canvas->ApplyZoom(25);
    canvas->GoToPage(2);
    EXPECT_EQ(canvas->GetDeviceScrollPosition(), (POINT{0, 0}));
}

// The canvas rectangle the window shows.
RECT VisibleCanvas(DIAGRAM_VIEW &view)
{
    RECT client;
    view.GetClientRect(&client);
    const POINT scroll = view.GetDeviceScrollPosition();
    OffsetRect(&client, scroll.x, scroll.y);
    view.zoomMapper.RectToCanvas(client);
    return client;
}

// A file saved at another zoom than the canvas had opens at the top left of
// its diagram, whatever that zoom.
TEST_F(CanvasTest, AFileOpensAtTheTopLeftOfItsDiagram)
{
    for (int zoom : {200, 150, 25}) {
        VANTO_DOC sample;
        ASSERT_TRUE(sample.OnOpenDocument(samplePath.c_str()));
        sample.model.settings.zoom = uint16_t(zoom);
        const std::string path = config.File("zoomed" + std::to_string(zoom) + ".kvm");
        ASSERT_TRUE(sample.OnSaveDocument(path.c_str()));
        if (!app)
            StartLarge();
        auto *opened = dynamic_cast<VANTO_DOC *>(app->OpenDocumentFile(path.c_str()));
        ASSERT_NE(opened, nullptr);
        PumpWaitingMessages();
        auto *view = dynamic_cast<DIAGRAM_VIEW *>(opened->FindView(VIEW_KIND_CANVAS));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->zoomMapper.zoom, zoom);
        EXPECT_EQ(view->GetDeviceScrollPosition(), (POINT{0, 0})) << zoom;
        const RECT shown = VisibleCanvas(*view);
        const RECT chart = opened->model.GetBoundingRect();
        EXPECT_LE(shown.top, chart.top) << zoom;
        EXPECT_LE(shown.left, chart.left) << zoom;
        opened->OnCloseDocument();
    }
}

// A file read into a window already shown (the window shows itself before
// the file is read) has the zoom box show the file's zoom.
TEST_F(CanvasTest, TheZoomBoxShowsTheZoomOfAFileReadIntoAShownWindow)
{
    OpenSample();
    for (int zoom : {30, 150}) {
        VANTO_DOC sample;
        ASSERT_TRUE(sample.OnOpenDocument(samplePath.c_str()));
        sample.model.settings.zoom = uint16_t(zoom);
        const std::string path = config.File("shown" + std::to_string(zoom) + ".kvm");
        ASSERT_TRUE(sample.OnSaveDocument(path.c_str()));
        ASSERT_TRUE(document->OnOpenDocument(path.c_str()));
        PumpWaitingMessages();
        ASSERT_EQ(canvas->zoomMapper.zoom, zoom);
        std::string shown;
        dynamic_cast<DECORATED_FRAME *>(app->GetMainWnd())->mainToolbar.zoomBox.GetWindowText(shown);
        EXPECT_EQ(shown, std::to_string(zoom) + "%");
    }
}

// Zooming keeps the chart in view: from a window larger than the chart (its
// centre on empty grid) the chart's middle stays in view; with the window
// inside the chart, the point at the window's centre stays there.
TEST_F(CanvasTest, AZoomKeepsTheChartInView)
{
    OpenSample();
    canvas->ApplyZoom(50);
    canvas->ScrollToPosition(POINT{0, 0});
    const RECT chart = Model().GetBoundingRect();
    const POINT middle{(chart.left + chart.right) / 2, (chart.top + chart.bottom) / 2};
    for (int zoom : {200, 150}) {
        canvas->ApplyZoom(50);
        canvas->ScrollToPosition(POINT{0, 0});
        ASSERT_FALSE(PtInRect(&chart, canvas->zoomMapper.GetCenterOnCanvas())); // the centre is on empty grid
        document->SetZoom(zoom);
        const RECT shown = VisibleCanvas(*canvas);
        EXPECT_TRUE(PtInRect(&shown, middle)) << zoom;
    }

    // A tall chart, the window between its top and bottom: the height at
    // the window's centre stays there.
    std::string tall = "Tall\n";
    for (int i = 0; i < 40; ++i)
        tall += "  Step " + std::to_string(i) + "\n";
    kvtest::TypeDiagram(*document, tall);
    const RECT high = Model().GetBoundingRect();
    canvas->ApplyZoom(100);
    canvas->zoomMapper.ScrollTo(0, canvas->zoomMapper.ToDevice((high.top + high.bottom) / 2));
    RECT shown = VisibleCanvas(*canvas);
    ASSERT_GT(shown.top, high.top);
    ASSERT_LT(shown.bottom, high.bottom);
    const POINT before = canvas->zoomMapper.GetCenterOnCanvas();
    for (int zoom : {150, 75}) {
        document->SetZoom(zoom);
        const POINT after = canvas->zoomMapper.GetCenterOnCanvas();
        EXPECT_LE(std::abs(after.y - before.y), 2) << zoom;
    }
}

// Fit in Window, then 100 % in the zoom box, with nothing current: what
// shows is a box of the chart, not the empty middle between a long flow
// and a short one far apart.
TEST_F(CanvasTest, FitThenFullSizeShowsABoxNotTheEmptyMiddle)
{
    OpenSample();
    PAGE_BREAKS &pages = Model().pageBreaks;
    pages.pagesAcross = 100;
    pages.pagesDown = 1;
    pages.pageWidth = 624;
    pages.pageHeight = 826;
    pages.extent = {62400, 9000};
    int i = 0;
    for (BOX *box : Model().Boxes()) {
        const bool longFlow = i % 2 == 0;
        box->x = longFlow ? 300 : 62000;
        box->y = 100 + (longFlow ? 1800 : 150) * (i / 2);
        ++i;
    }
    document->currentObject.Set(0, nullptr);
    app->GetMainWnd()->SendMessage(WMU_SET_ZOOM, 1); // Fit in Window
    ASSERT_LT(canvas->zoomMapper.zoom, 5);
    app->GetMainWnd()->SendMessage(WMU_SET_ZOOM, 100);
    ASSERT_EQ(canvas->zoomMapper.zoom, 100);
    const RECT shown = VisibleCanvas(*canvas);
    const auto boxes = Model().Boxes();
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const BOX *box) { return PtInRect(&shown, POINT{box->x, box->y}); }))
        << shown.left << "," << shown.top << " " << shown.right << "," << shown.bottom;
}

// A zoom brings the current box, or the box of the current outline line,
// to the window's centre wherever the window was.
TEST_F(CanvasTest, AZoomBringsTheCurrentBoxToTheCentre)
{
    OpenSample();
    std::string tall = "Tall\n";
    for (int i = 0; i < 40; ++i)
        tall += "  Step " + std::to_string(i) + "\n";
    kvtest::TypeDiagram(*document, tall);
    BOX *deep = nullptr;
    for (BOX *box : Model().Boxes())
        if (box->GetText() && std::string(box->GetText()) == "Step 30")
            deep = box;
    ASSERT_NE(deep, nullptr);
    for (DIAGRAM_ITEM *current : {static_cast<DIAGRAM_ITEM *>(deep), static_cast<DIAGRAM_ITEM *>(deep->outlineLine)}) {
        canvas->ApplyZoom(100);
        canvas->ScrollToPosition(POINT{0, 0});
        document->currentObject.Set(0, current);
        for (int zoom : {150, 75}) {
            document->SetZoom(zoom);
            EXPECT_LE(std::abs(canvas->zoomMapper.GetCenterOnCanvas().y - deep->y), 2) << zoom;
        }
    }
}

// However far the current box lies, a zoom brings it to the window's
// centre.
TEST_F(CanvasTest, AZoomCentresTheCurrentBoxHoweverFarItLies)
{
    OpenSample();
    Model().pageBreaks.pagesAcross = 600;
    Model().pageBreaks.pagesDown = 1;
    Model().pageBreaks.extent = {490000, 80000};
    BOX *far = Model().Boxes().back();
    far->x = 470000;
    far->y = 70000;
    document->currentObject.Set(0, far);
    for (int zoom : {100, 200, 25}) {
        canvas->ApplyZoom(10);
        document->SetZoom(zoom);
        RECT shown = VisibleCanvas(*canvas);
        InflateRect(&shown, -(shown.right - shown.left) / 4, -(shown.bottom - shown.top) / 4);
        EXPECT_TRUE(PtInRect(&shown, POINT{far->x, far->y})) << zoom;
    }
}

COLORREF Pixel(const QImage &image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

bool Dark(COLORREF color)
{
    return GetRValue(color) + GetGValue(color) + GetBValue(color) < 300;
}

// The share of the rectangle's pixels that are neither the page fill nor
// the grid's light grey.
double InkShare(const QImage &image, const RECT &r, COLORREF paper)
{
    int inked = 0, all = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x, ++all) {
            const COLORREF c = Pixel(image, x, y);
            inked += c != paper && c != RGB(192, 192, 192);
        }
    return all ? double(inked) / all : 0.0;
}

// Points every 4 pixels along the line's route, outside the boxes, and how
// many of them have a dark pixel next to them.
std::pair<int, int> LineSamples(const QImage &image, const ZOOM_MAPPER &mapper, DIAGRAM_MODEL &model,
                                const CONNECTION_LINE &line)
{
    std::vector<RECT> boxes;
    for (BOX *box : model.Boxes()) {
        RECT r = box->GetRect();
        mapper.RectToDevice(r);
        InflateRect(&r, 3, 3);
        boxes.push_back(r);
    }
    int sampled = 0, dark = 0;
    POINT a{}, b{};
    for (int i = 0; i + 1 < line.GetPointCount() && line.GetPointAt(i, a) && line.GetPointAt(i + 1, b); ++i) {
        mapper.PointToDevice(a);
        mapper.PointToDevice(b);
        const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 4;
        for (int k = 1; k < steps; ++k) {
            const POINT p{a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps};
            const bool inBox = std::any_of(boxes.begin(), boxes.end(), [&](const RECT &r) { return PtInRect(&r, p); });
            if (inBox || p.x < 1 || p.y < 1 || p.x + 1 >= image.width() || p.y + 1 >= image.height())
                continue;
            ++sampled;
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || Dark(Pixel(image, p.x + dx, p.y + dy));
            dark += near;
        }
    }
    return {sampled, dark};
}

// The screenshot test: the window's image after a paint shows each box as a
// filled shape and each flow line as dark pixels along its route, on a page
// that is otherwise blank.
TEST_F(CanvasTest, PaintShowsBoxesAndLinesWhereTheModelHasThem)
{
    OpenSample();
    for (int zoom : {50, 100}) {
        canvas->ApplyZoom(zoom);
        canvas->ScrollToPosition(POINT{0, 0});
        canvas->Invalidate(TRUE);
        canvas->UpdateWindow();
        const QImage &image = *canvas->State().backing;
        const ZOOM_MAPPER &mapper = canvas->zoomMapper;
        const COLORREF paper = RGB(255, 255, 255);
        int boxesSeen = 0;
        for (BOX *box : Model().Boxes()) {
            RECT r = box->GetRect();
            mapper.RectToDevice(r);
            InflateRect(&r, -3, -3);
            if (r.right > image.width() || r.bottom > image.height())
                continue;
            EXPECT_GT(InkShare(image, r, paper), 0.3) << box->GetText() << " at " << zoom;
            ++boxesSeen;
        }
        EXPECT_GE(boxesSeen, 3) << zoom;
        int linesSeen = 0;
        for (auto *item = Model().flowConnections.Head(); item; item = static_cast<DIAGRAM_ITEM *>(item->GetNext())) {
            const auto [sampled, dark] = LineSamples(image, mapper, Model(), *static_cast<CONNECTION_LINE *>(item));
            if (sampled == 0)
                continue;
            EXPECT_GE(dark * 10, sampled * 9) << "a line at zoom " << zoom;
            ++linesSeen;
        }
        EXPECT_GE(linesSeen, 2) << zoom;
        // Below the diagram the page is blank but for the grid.
        RECT below{mapper.ToDevice(20), mapper.ToDevice(400), mapper.ToDevice(250), mapper.ToDevice(500)};
        EXPECT_LT(InkShare(image, below, paper), 0.05) << zoom;
    }
}

// The thumb dragged as the mouse drags it, and dropped.
void DragThumbTo(QScrollBar *bar, int position)
{
    bar->setSliderDown(true);
    bar->setSliderPosition(position);
    bar->setSliderDown(false);
}

// A diagram like a 50,000-box file: far wider and taller than 16 bits of
// device pixels at most zooms, under a page grid cut to one row. Maximised
// or in a small window, at every zoom, the bars reach the whole diagram: the
// thumbs dragged to their ends show its last box, and the arrows, the
// pages, the wheel and the keys move through it.
TEST_F(CanvasTest, EveryPartOfAHugeDiagramCanBeScrolledTo)
{
    OpenSample();
    PAGE_BREAKS &pages = Model().pageBreaks;
    pages.pagesAcross = 655;
    pages.pagesDown = 1;
    pages.pageWidth = 624;
    pages.pageHeight = 826;
    pages.extent = {408720, 12487};
    BOX *last = Model().Boxes().back();
    last->x = 408660;
    last->y = 12457;
    auto *scrolled = dynamic_cast<ScrolledWidget *>(canvas->Widget());
    ASSERT_NE(scrolled, nullptr);
    for (const bool maximised : {true, false}) {
        if (maximised) {
            window->MDIMaximize();
        } else {
            window->MDIRestore();
            window->MoveWindow(0, 0, 400, 290);
        }
        for (int zoom : {50, 100, 200, 10}) {
            const std::string at = (maximised ? "maximised at " : "small at ") + std::to_string(zoom);
            canvas->ApplyZoom(zoom);
            RECT client{};
            canvas->GetClientRect(&client);
            const ZOOM_MAPPER &mapper = canvas->zoomMapper;
            ASSERT_GT(client.bottom, 0) << at;
            EXPECT_EQ(canvas->GetScrollLimit(SB_VERT) + client.bottom, mapper.ToDevice(12487) + 1) << at;
            EXPECT_EQ(canvas->GetScrollLimit(SB_HORZ) + client.right, mapper.ToDevice(408720) + 1) << at;

            DragThumbTo(scrolled->Bar(SB_VERT), scrolled->Bar(SB_VERT)->maximum());
            DragThumbTo(scrolled->Bar(SB_HORZ), scrolled->Bar(SB_HORZ)->maximum());
            EXPECT_EQ(canvas->GetDeviceScrollPosition(),
                      (POINT{canvas->GetScrollLimit(SB_HORZ), canvas->GetScrollLimit(SB_VERT)})) << at;
            const RECT shown = VisibleCanvas(*canvas);
            EXPECT_TRUE(PtInRect(&shown, POINT{last->x, last->y})) << at;
            canvas->DiscardPicture();
            canvas->Invalidate(TRUE);
            canvas->UpdateWindow();
            RECT box = last->GetRect();
            mapper.RectToDevice(box);
            const POINT scroll = canvas->GetDeviceScrollPosition();
            OffsetRect(&box, -scroll.x, -scroll.y);
            IntersectRect(&box, &box, &client);
            EXPECT_GT(InkShare(*canvas->State().backing, box, RGB(255, 255, 255)), 0.2) << at;

            // Back through the diagram a step at a time.
            auto y = [&] { return canvas->GetDeviceScrollPosition().y; };
            const int end = y();
            canvas->SendMessage(WM_VSCROLL, SB_LINEUP, 0);
            EXPECT_EQ(y(), std::max(0, end - 48)) << at;
            canvas->SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
            const int page = std::max(1, client.bottom * 9 / 10);
            EXPECT_EQ(y(), std::max(0, end - 48 - page)) << at;
            canvas->SendMessage(WM_VSCROLL, SB_TOP, 0);
            EXPECT_EQ(y(), 0) << at;
            canvas->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
            EXPECT_EQ(y(), std::min(page, end)) << at;
            canvas->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
            EXPECT_EQ(y(), std::min(page + 3 * 48, end)) << at;
            canvas->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
            EXPECT_EQ(y(), std::max(0, std::min(page + 3 * 48, end) - page)) << at;
            EXPECT_EQ(scrolled->Bar(SB_VERT)->value(), y()) << at;
        }
    }
}

} // namespace
