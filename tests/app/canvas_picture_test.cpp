// The canvas's picture: a screen paint shows exactly what drawing the whole
// diagram on the window's mapping shows, after edits, zooms and scrolls
// that leave parts of the picture to copy and parts to draw again; a paint
// with no change of the diagram copies the picture.
#include "canvas_fixture.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/connection_list.h"
#include "model/line_label.h"
#include "model/outline_item.h"
#include "platform/gdi/qt_device.h"
#include "platform/ui/window_state.h"
#include "platform/win_math.h"
#include <QImage>
#include <functional>
#include <string>

namespace {

// A flowchart taller and wider than the window at 100 %.
std::string LargeOutline()
{
    std::string text = "Large\n";
    for (int i = 0; i < 14; ++i) {
        text += "  Step " + std::to_string(i) + "\n";
        text += "  Check " + std::to_string(i) + "?\n";
        text += "    (Yes) Accept the request and file it " + std::to_string(i) + "\n";
        text += "    (No) Reject " + std::to_string(i) + "\n";
    }
    return text;
}

class CanvasPictureTest : public CanvasTest {
protected:
    void OpenLarge()
    {
        OpenSample();
        kvtest::TypeDiagram(*document, LargeOutline());
        document->UpdateExtent();
        canvas->ApplyZoom(100);
        Paint();
    }

    void Paint() { canvas->UpdateWindow(); }
    QImage Shown() const { return canvas->State().backing->copy(); }

    // What a paint of the whole window from no picture at all shows.
    QImage FreshPaint()
    {
        canvas->DiscardPicture();
        canvas->Invalidate(TRUE);
        Paint();
        return Shown();
    }

    // The canvas after the step and its paint shows what a fresh paint
    // shows.
    void ExpectAsFreshPaint(const std::string &step)
    {
        Paint();
        const QImage shown = Shown();
        EXPECT_TRUE(shown == FreshPaint()) << step;
    }

    // The whole diagram drawn by the layer passes of every item, on a
    // bitmap of the client's size through the window's own mapping and
    // smoothing, on the background the window erases to.
    QImage FullDrawing()
    {
        RECT client{};
        canvas->GetClientRect(&client);
        DeviceContext memory;
        memory.CreateCompatibleDC(nullptr);
        memory.SetSmoothing(canvas->GetSmoothDrawing());
        Bitmap bitmap;
        bitmap.CreateCompatibleBitmap(&memory, client.right, client.bottom);
        memory.SelectObject(&bitmap);
        canvas->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&memory));
        canvas->OnPrepareDC(&memory);
        canvas->DrawDiagram(memory);
        return BitmapImage(bitmap)->copy();
    }

    void ScrollBy(int dx, int dy)
    {
        const POINT at = canvas->GetDeviceScrollPosition();
        canvas->ScrollToPosition(POINT{at.x + dx, at.y + dy});
    }

public:
    BOX *Box(const std::string &text)
    {
        for (BOX *box : Model().Boxes())
            if (box->GetText() && text == box->GetText())
                return box;
        return nullptr;
    }
};

struct EditCase {
    const char *name;
    std::function<void(CanvasPictureTest &, DIAGRAM_MODEL &, VANTO_DOC &)> edit;
};

// Each edit says where the diagram changed as the program's edits do; the
// next paint shows it and nothing of what was there before.
TEST_F(CanvasPictureTest, EditsShowInTheNextPaintWithNothingStale)
{
    const EditCase cases[] = {
        {"a box moved",
         [](CanvasPictureTest &t, DIAGRAM_MODEL &, VANTO_DOC &) {
             BOX *box = t.Box("Step 1");
             box->Invalidate();
             box->x += 70;
             box->y += 25;
             box->Invalidate();
         }},
        {"a box's text changed",
         [](CanvasPictureTest &t, DIAGRAM_MODEL &, VANTO_DOC &) {
             BOX *box = t.Box("Check 0?");
             box->SetText("Is the order complete?");
             box->Invalidate();
         }},
        {"an outline line typed and the diagram rebuilt",
         [](CanvasPictureTest &, DIAGRAM_MODEL &model, VANTO_DOC &) {
             static_cast<OUTLINE_ITEM *>(model.outline.GoTo(1))->SetTextFromEdit("Take the order by phone");
             model.outline.BuildTree();
             model.Rebuild(0);
         }},
        {"a fill colour changed and the views updated",
         [](CanvasPictureTest &t, DIAGRAM_MODEL &, VANTO_DOC &document) {
             t.Box("Step 0")->attributes.fillColor = 9;
             document.UpdateAllViews(nullptr);
         }},
    };
    OpenLarge();
    for (const EditCase &c : cases) {
        const QImage before = Shown();
        c.edit(*this, Model(), *document);
        ExpectAsFreshPaint(c.name);
        EXPECT_FALSE(Shown() == before) << c.name << ": the change is not in view";
    }
}

// An invalidation of the window alone is no change of the diagram: the
// paint copies the picture, until the diagram says where it changed.
TEST_F(CanvasPictureTest, APaintWithoutAChangeCopiesThePicture)
{
    OpenLarge();
    const QImage before = Shown();
    BOX *box = Box("Step 0");
    box->x += 90;
    canvas->Invalidate(TRUE);
    Paint();
    EXPECT_TRUE(Shown() == before);
    box->Invalidate();
    box->x -= 90;
    box->Invalidate();
    box->x += 90;
    box->Invalidate();
    ExpectAsFreshPaint("the move made known");
    EXPECT_FALSE(Shown() == before);
}

// Zooms and scrolls that leave strips to draw at other scroll positions and
// parts to copy from the picture (each step scrolls twice, the second time
// partly back into what the picture kept beside the window), and a box moved
// while it was out of the window but in the picture, then scrolled back
// into view.
TEST_F(CanvasPictureTest, ZoomsAndScrollsPaintAsAFreshPaintDoes)
{
    OpenLarge();
    for (int zoom : {100, 200, 75, 1}) {
        const std::string at = " at zoom " + std::to_string(zoom);
        canvas->ApplyZoom(zoom);
        canvas->ScrollToPosition(POINT{0, 0});
        ExpectAsFreshPaint("zoomed" + at);
        const RECT steps[] = {{0, 90, 0, -40}, {0, 140, 0, 60}, {60, 0, -25, 0}, {-30, -60, 10, 100}, {45, 333, 0, -290}};
        for (const RECT &step : steps) {
            ScrollBy(step.left, step.top);
            Paint();
            ScrollBy(step.right, step.bottom);
            ExpectAsFreshPaint("scrolled by " + std::to_string(step.left) + ", " + std::to_string(step.top) +
                               " and " + std::to_string(step.right) + ", " + std::to_string(step.bottom) + at);
        }
    }
    canvas->ApplyZoom(100);
    canvas->ScrollToPosition(POINT{0, 0});
    Paint();
    RECT client{};
    canvas->GetClientRect(&client);
    ScrollBy(0, client.bottom / 4 + 40);
    Paint();
    BOX *box = Box("Step 0");
    box->Invalidate();
    box->x += 50;
    box->Invalidate();
    ScrollBy(0, -(client.bottom / 4 + 40));
    ExpectAsFreshPaint("a box moved out of view, then scrolled back");
}

// The paint draws the items near what it draws, in one walk: inside the
// window (away from its edges, where the layer passes leave out the labels
// and arrowheads of lines that run just outside) it shows what the layer
// passes of every item draw.
TEST_F(CanvasPictureTest, APaintShowsWhatTheLayerPassesDraw)
{
    OpenLarge();
    RECT client{};
    canvas->GetClientRect(&client);
    const QRect inside = QRect(0, 0, client.right, client.bottom).adjusted(80, 80, -80, -80);
    for (int zoom : {100, 200, 75, 50}) {
        canvas->ApplyZoom(zoom);
        canvas->ScrollToPosition(POINT{40, 120});
        const QImage shown = FreshPaint();
        EXPECT_TRUE(shown.copy(inside) == FullDrawing().copy(inside)) << zoom;
    }
}

// At a zoom where boxes are a pixel or two high, each shows as a rectangle
// of its outline colour where it stands.
TEST_F(CanvasPictureTest, BoxesOfAPixelOrTwoAreFilledRectangles)
{
    OpenLarge();
    canvas->ApplyZoom(2);
    canvas->ScrollToPosition(POINT{0, 0});
    const QImage shown = FreshPaint();
    DeviceContext mapping;
    canvas->OnPrepareDC(&mapping);
    canvas->PrepareCanvasDC(mapping);
    int seen = 0;
    for (BOX *box : Model().Boxes()) {
        RECT r = box->GetRect();
        mapping.LPtoDP(&r);
        ASSERT_LE(std::min(r.right - r.left, r.bottom - r.top), 2) << box->GetText();
        r.right = std::max(r.right, r.left + 1);
        r.bottom = std::max(r.bottom, r.top + 1);
        const COLORREF outline = box->PenColor(box->attributes.lineColor);
        const QRgb wanted = qRgb(GetRValue(outline), GetGValue(outline), GetBValue(outline));
        bool found = false;
        for (int y = r.top; y < r.bottom && y < shown.height(); ++y)
            for (int x = r.left; x < r.right && x < shown.width(); ++x)
                found = found || shown.pixel(x, y) == wanted;
        EXPECT_TRUE(found) << box->GetText();
        ++seen;
    }
    EXPECT_GT(seen, 40);
}

// A page grid far wider than 16 bits of units at a small zoom: scrolled to
// its right end, the visible rectangle a paint records is the client's own;
// with the diagram moved far past 32000 and the window on it, the paint
// shows the diagram, as the layer passes draw it.
TEST_F(CanvasPictureTest, FarPast32000APaintDrawsWhatTheLayerPassesDraw)
{
    OpenLarge();
    Model().pageBreaks.pagesAcross = 400;
    canvas->ApplyZoom(5);
    canvas->ScrollToPosition(POINT{30000, 0});
    Paint();
    const RECT visible = Model().paintRect;
    EXPECT_FALSE(IsRectEmpty(&visible));
    EXPECT_GT(visible.left, 32000);
    RECT client{};
    canvas->GetClientRect(&client);
    EXPECT_NEAR(visible.right - visible.left, client.right * 20, 40);

    for (BOX *box : Model().Boxes())
        box->x += 300000;
    for (CONNECTION_LIST *list : {&Model().flowConnections, &Model().gotoConnections})
        for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*list))
            line->OffsetBy(300000, 0);
    document->UpdateExtent();
    for (int zoom : {10, 100}) {
        canvas->ApplyZoom(zoom);
        const BOX *first = Model().Boxes().front();
        canvas->ScrollToPosition(POINT{ZOOM_MAPPER::ToDeviceAt(first->x, zoom) - client.right / 2, 0});
        const QImage shown = FreshPaint();
        EXPECT_TRUE(shown == FullDrawing()) << zoom;
        int inked = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                inked += qGray(shown.pixel(x, y)) < 100;
        EXPECT_GT(inked, 100) << zoom;
    }
}

// With the page breaks shown and running through boxes, the break lines lie
// under the boxes: no pixel of a box's inside has the breaks' colour, on a
// fresh paint and on one that copies part of the picture after a scroll.
TEST_F(CanvasPictureTest, PageBreaksLieUnderTheBoxes)
{
    OpenSample();
    DIAGRAM_MODEL &model = Model();
    model.pageLayout.showPageBreaks = 1;
    const BOX *across = Box("Take the order"), *down = Box("(Yes) Ship it");
    ASSERT_TRUE(across && down);
    // A vertical break through the first box, a horizontal one through the
    // branch boxes.
    model.pageBreaks.pageWidth = across->x;
    model.pageBreaks.pageHeight = down->y;
    model.pageBreaks.pagesAcross = 3;
    model.pageBreaks.pagesDown = 3;
    model.pageBreaks.pageCount = 9;
    const QRgb breakColour = qRgb(128, 128, 128);
    for (int zoom : {50, 100, 150}) {
        canvas->ApplyZoom(zoom);
        canvas->ScrollToPosition(POINT{0, 0});
        for (bool scrolled : {false, true}) {
            QImage shown = FreshPaint();
            if (scrolled) {
                ScrollBy(0, 7);
                Paint();
                shown = Shown();
            }
            DeviceContext mapping;
            canvas->OnPrepareDC(&mapping);
            canvas->PrepareCanvasDC(mapping);
            int inside = 0;
            for (BOX *box : model.Boxes()) {
                if (box->attributes.constructType == BOX_IF)
                    continue; // a diamond's corners are the page's
                RECT r = box->GetRect();
                mapping.LPtoDP(&r);
                for (int y = std::max<int>(r.top + 3, 0); y < r.bottom - 3 && y < shown.height(); ++y)
                    for (int x = std::max<int>(r.left + 3, 0); x < r.right - 3 && x < shown.width(); ++x, ++inside)
                        EXPECT_NE(shown.pixel(x, y), breakColour)
                            << box->GetText() << " at " << x << "," << y << ", zoom " << zoom << ", scrolled " << scrolled;
            }
            EXPECT_GT(inside, 0);
        }
    }
}

// A saved chart opened: each branch text stands where the layout put it,
// clear of the boxes, though the file's lines start at the boxes' centres.
TEST_F(CanvasPictureTest, BranchTextsOfAnOpenedChartAreInSight)
{
    OpenSample();
    canvas->ApplyZoom(100);
    FreshPaint();
    int texts = 0;
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(Model().flowConnections)) {
        const LINE_LABEL *label = line->GetLabel();
        if (!label || !label->GetText() || !label->IsMeasured())
            continue;
        ++texts;
        const RECT text = label->GetRect();
        RECT common;
        for (BOX *box : Model().Boxes()) {
            const RECT r = box->GetRect();
            EXPECT_FALSE(IntersectRect(&common, &text, &r)) << label->GetText() << " under " << box->GetText();
        }
    }
    EXPECT_EQ(texts, 2);
}

} // namespace
