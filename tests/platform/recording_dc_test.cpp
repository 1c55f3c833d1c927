// The recording context: what drawing code called, with which arguments.
#include "pixel_probe.h"
#include "platform/gdi/qt_device.h"
#include "platform/gdi/recording_dc.h"
#include "platform/gdi/stock_objects.h"
#include <gtest/gtest.h>

TEST(RecordingDC, NotesCallsWithTheirArguments)
{
    RecordingDC dc;
    Pen pen(PS_DASH, 2, RGB(1, 2, 3));
    Pen *previous = dc.SelectObject(&pen);
    // A fresh context starts with the stock black pen, and SelectObject hands back the pen it
    // replaces.
    EXPECT_EQ(previous, GetStockObject(BLACK_PEN));
    dc.MoveTo(1, 2);
    dc.LineTo(3, 4);
    const POINT points[] = {{0, 0}, {5, 0}, {5, 5}};
    dc.Polygon(points, 3);
    dc.TextOut(7, 8, "Step");
    // The pen is declared after the context and so is destroyed first; the old one goes back in
    // before that. This also makes the sixth noted call.
    dc.SelectObject(previous);

    const std::vector<RecordingDC::Call> &calls = dc.Calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].op, "SelectPen");
    // A pen is noted by its style, width and colour, not by its address, so the record can be
    // compared between runs. Points are likewise flattened, as x then y for each.
    EXPECT_EQ(calls[0].args, (std::vector<int>{PS_DASH, 2, static_cast<int>(RGB(1, 2, 3))}));
    EXPECT_EQ(calls[2].args, (std::vector<int>{3, 4}));
    EXPECT_EQ(calls[3].op, "Polygon");
    EXPECT_EQ(calls[3].args, (std::vector<int>{0, 0, 5, 0, 5, 5}));
    EXPECT_EQ(calls[4].op, "TextOut");
    EXPECT_EQ(calls[4].text, "Step");
    EXPECT_EQ(calls[5].args[0], PS_SOLID);
    // The state answers as in any context.
    EXPECT_EQ(dc.GetCurrentPosition(), (POINT{3, 4}));
    EXPECT_EQ(dc.CurrentLogPen().lopnStyle, static_cast<UINT>(PS_SOLID));
}

// Calls a call makes on the context itself are part of it, not new calls;
// the results are those of a real context.
TEST(RecordingDC, InnerCallsAreNotNotedTwice)
{
    RecordingDC dc;
    RECT rect{0, 0, 1000, 0};
    // DT_CALCRECT only measures: it returns the height and moves the bottom edge, here from 0 to
    // that height.
    const int height = dc.DrawText("a\nb", -1, &rect, DT_CALCRECT);
    EXPECT_GT(height, 0);
    EXPECT_EQ(rect.bottom, height);
    dc.DrawText("a\nb", -1, &rect, 0);
    const RECT fill{0, 0, 4, 4};
    dc.FillSolidRect(&fill, RGB(9, 9, 9));
    // Two calls of DrawText and one of FillSolidRect, though the text has two lines that are drawn
    // separately.
    ASSERT_EQ(dc.Calls().size(), 3u);
    EXPECT_EQ(dc.CallsNamed("DrawText").size(), 2u);
    EXPECT_EQ(dc.Calls()[2].op, "FillSolidRect");
    // FillSolidRect leaves its colour behind as the background colour.
    EXPECT_EQ(dc.GetBkColor(), RGB(9, 9, 9));
    dc.Clear();
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(RecordingDC, CanDrawOnAnotherContextsSurface)
{
    QImage image = Canvas(30, 20);
    SurfaceDC surface(&image);
    RecordingDC dc(surface);
    dc.Rectangle(2, 3, 12, 13);
    // The right and bottom edges are exclusive, so the corners 2,3 and 12,13 ink columns 2 to 11
    // and rows 3 to 12.
    EXPECT_EQ(InkBounds(image), QRect(2, 3, 10, 10));
    EXPECT_EQ(dc.CallsNamed("Rectangle").size(), 1u);
}
