// Every draw tool driven by the mouse messages the canvas gets.
#include "editor_fixture.h"
#include "shapes/line_area.h"
#include "shapes/picture_area.h"
#include "shapes/rect_area.h"
#include "shapes/text_area.h"
#include "platform/gdi/device_context.h"
#include "platform/metafile/enh_metafile.h"
#include "platform/metafile/enh_metafile_dc.h"
#include "platform/ui/clipboard.h"
#include <QClipboard>
#include <cstdio>
#include <QGuiApplication>
#include <QImage>

using namespace kvtest;

namespace {
// The cast is unchecked, so pass only parts known to be line areas; a null part or one without a
// point list gives an empty vector.
std::vector<POINT> Points(AREA_OBJECT *object)
{
    auto *line = static_cast<LINE_AREA *>(object);
    return line && line->points ? line->points->points : std::vector<POINT>{};
}

std::string Text(const std::vector<POINT> &points)
{
    std::string text;
    for (const POINT &p : points) {
        // Two 32-bit values take at most 11 characters each, and with the punctuation and the
        // terminator that is 26 bytes, so nothing is cut off.
        char one[32];
        std::snprintf(one, sizeof one, "(%d,%d)", p.x, p.y);
        text += one;
    }
    return text;
}

std::string Text(const RECT &r)
{
    // Goes through the overload for points, so {0, 0, 150, 10} reads "(0,0)(150,10)".
    return Text(std::vector<POINT>{{r.left, r.top}, {r.right, r.bottom}});
}
} // namespace

using DrawToolsTest = EditorFixture;

struct RectCase {
    UINT tool;
    POINT from, to;
    BYTE kind;
    const char *rect;
};

TEST_F(DrawToolsTest, RectangleToolsMakeNormalisedPartsOfAtLeastTenUnits)
{
    // In the first case 12 to 18 is only 6 wide, so the right edge goes to 22, while the height of
    // 18 stays. The second is dragged up and to the left, and its corners come back in order.
    const RectCase cases[] = {
        {ID_TOOL_RECTANGLE, {12, 12}, {18, 30}, AREA_RECTANGLE, "(12,12)(22,30)"},
        {ID_TOOL_ROUND_RECT, {120, 96}, {60, 36}, AREA_ROUND_RECT, "(60,36)(120,96)"},
        {ID_TOOL_ELLIPSE, {0, 0}, {150, 6}, AREA_ELLIPSE, "(0,0)(150,10)"},
        // Without a drag a click makes the smallest rectangle.
        {ID_TOOL_RECTANGLE, {60, 60}, {60, 60}, AREA_RECTANGLE, "(60,60)(70,70)"},
    };
    // The cases share one canvas and each part goes to the end of the list, so n is the index of
    // the newest.
    Open();
    int n = 0;
    for (const RectCase &c : cases) {
        Command(c.tool);
        // Equal points need Click, since Drag would wait out the drag delay and send moves.
        if (c.from.x == c.to.x && c.from.y == c.to.y)
            Click(c.from);
        else
            Drag(c.from, c.to);
        auto *part = Area<RECT_AREA>(n++);
        ASSERT_NE(part, nullptr) << c.rect;
        EXPECT_EQ(part->kind, c.kind) << c.rect;
        EXPECT_EQ(Text(part->rect), c.rect);
        // The new part is the current one, and the tool is used up.
        EXPECT_EQ(canvas->Selection().current, part);
        EXPECT_FALSE(canvas->Tracker().InToolMode());
    }
    EXPECT_TRUE(editor->IsModified());
}

TEST_F(DrawToolsTest, MousePositionsSnapToTheGridFromTheCanvasOrigin)
{
    Open();
    // With its bottom edge at 90 the rectangle misses (48, 96), where the press below would land
    // if the canvas did not take off its origin of 48.
    DrawRect(ID_TOOL_RECTANGLE, {0, 48}, {60, 90});
    Click({0, 0}); // nothing there: no current part
    ASSERT_EQ(canvas->Selection().current, nullptr);
    // Client point (53, 101) is the shape point (5, 53), snapped to (0, 48).
    canvas->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(53, 101));
    canvas->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(53, 101));
    EXPECT_EQ(canvas->Selection().current, Area(0));
}

struct PointCase {
    UINT tool;
    POINT from, to;
    const char *points;
};

TEST_F(DrawToolsTest, LineAndArcToolsMakeTheirPointLists)
{
    // An arc's first and last points are the ends of the drag. The two between are Bezier control
    // points on opposite sides of the straight line joining the ends, 30 and -30 in the first arc.
    const PointCase cases[] = {
        {ID_TOOL_LINE, {0, 0}, {60, 30}, "(0,0)(60,30)"},
        {ID_TOOL_ARC, {0, 0}, {120, 0}, "(0,0)(66,30)(48,-30)(120,0)"},
        {ID_TOOL_ARC, {0, 0}, {0, 120}, "(0,0)(30,36)(-30,78)(0,120)"},
        {ID_TOOL_ARC, {0, 0}, {120, 60}, "(0,0)(48,-12)(66,72)(120,60)"},
    };
    Open();
    int n = 0;
    for (const PointCase &c : cases) {
        Command(c.tool);
        Drag(c.from, c.to);
        AREA_OBJECT *part = Area(n++);
        ASSERT_NE(part, nullptr) << c.points;
        EXPECT_EQ(part->kind, AREA_LINE);
        EXPECT_EQ(Text(Points(part)), c.points);
        // Both tools make an AREA_LINE, so only the mode tells an arc from a straight line.
        EXPECT_EQ(static_cast<LINE_AREA *>(part)->Mode(), c.tool == ID_TOOL_ARC ? POINTS_BEZIER : 5);
    }
}

TEST_F(DrawToolsTest, PolylineTakesItsVerticesFromReleasesAndEndsOnADoubleClick)
{
    Open();
    Command(ID_TOOL_POLYLINE);
    Down({0, 0});
    Wait(150);
    // The last move stops at 18, yet the vertex is at 30: it comes from the release, not from the
    // moves.
    Move({18, 0});
    Up({30, 0}); // a vertex; not finished
    EXPECT_TRUE(canvas->Tracker().InToolMode());
    EXPECT_TRUE(canvas->IsTracking());
    Click({36, 0});       // within 9 of (30, 0): left out
    // This sends a whole click before the double click, both at the same point, and (90, 0) must
    // still be listed once.
    DoubleClick({90, 0}); // the last vertex
    ASSERT_NE(Area(0), nullptr);
    EXPECT_EQ(Text(Points(Area(0))), "(0,0)(30,0)(90,0)");
    EXPECT_FALSE(canvas->IsTracking());
    EXPECT_FALSE(canvas->Tracker().InToolMode());
}

TEST_F(DrawToolsTest, PointToolsWithoutADragMakeNothing)
{
    // The three tools share one canvas, so a part left behind by one of them fails the check after
    // the loop.
    Open();
    for (UINT tool : {ID_TOOL_POLYLINE, ID_TOOL_POLYGON, ID_TOOL_LINE}) {
        Command(tool);
        Click({0, 0});
        Click({60, 0});
        DoubleClick({60, 60});
        EXPECT_FALSE(canvas->Tracker().InToolMode()) << tool;
    }
    EXPECT_TRUE(Areas().IsEmpty());
}

TEST_F(DrawToolsTest, PolygonAndTextAreaAreClosedFiguresInTheirLists)
{
    Open();
    // Cleared first, so that the 1 checked at the end can only come from choosing the tool.
    Shape().textAreasOnTop = 0;
    for (UINT tool : {ID_TOOL_POLYGON, ID_TOOL_TEXT_AREA}) {
        Command(tool);
        // The drag gives the first two vertices, the click the third and the double click the
        // fourth. The figure is closed by its mode, without repeating the first point.
        Drag({0, 0}, {60, 0});
        Click({60, 60});
        DoubleClick({0, 60});
    }
    ASSERT_NE(Area(0), nullptr);
    EXPECT_EQ(Area(0)->kind, AREA_POLYGON);
    EXPECT_EQ(Text(Points(Area(0))), "(0,0)(60,0)(60,60)(0,60)");
    EXPECT_EQ(static_cast<LINE_AREA *>(Area(0))->Mode(), POINTS_POLYGON);
    // The text area was drawn too but is not counted here, as it goes to the shape's separate
    // list.
    EXPECT_EQ(Areas().GetArrayCount(), 1);

    TEXT_AREA_LIST &texts = Shape().TextAreas();
    ASSERT_EQ(texts.GetArrayCount(), 1);
    TEXT_AREA *text = texts.GetArray()[0];
    EXPECT_EQ(Text(Points(text)), "(0,0)(60,0)(60,60)(0,60)");
    EXPECT_EQ(text->number, 0);
    EXPECT_FALSE(text->leftEdge.empty()); // the fitter's edges are ready
    EXPECT_EQ(canvas->Selection().current, text);
    // Choosing the Text Area tool shows the text areas over the parts.
    EXPECT_EQ(Shape().textAreasOnTop, 1);
}

TEST_F(DrawToolsTest, PictureAreaTakesTheClipboardsMetafile)
{
    EnhMetaFileDC recorder;
    recorder.Rectangle(0, 0, 40, 20);
    HENHMETAFILE picture = recorder.Close();
    // Without a buffer the call only returns the size needed; the second call fills the bytes.
    std::vector<BYTE> bits(GetEnhMetaFileBits(picture, 0, nullptr));
    GetEnhMetaFileBits(picture, static_cast<UINT>(bits.size()), bits.data());
    DeleteEnhMetaFile(picture);
    ASSERT_TRUE(OpenClipboard());
    EmptyClipboard();
    ASSERT_TRUE(SetClipboardData(CF_ENHMETAFILE, bits.data(), bits.size()));
    CloseClipboard();

    Open();
    DrawRect(ID_TOOL_PICTURE, {0, 0}, {120, 60});
    auto *part = Area<PICTURE_AREA>(0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->kind, AREA_PICTURE);
    EXPECT_EQ(Text(part->rect), "(0,0)(120,60)");
    // The bytes must match exactly, so the picture is kept as it came and not recorded anew.
    EXPECT_EQ(part->Bits(), std::vector<uint8_t>(bits.begin(), bits.end()));
}

TEST_F(DrawToolsTest, PictureAreaTurnsAClipboardBitmapIntoAMetafile)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(image);
    Open();
    DrawRect(ID_TOOL_PICTURE, {0, 0}, {120, 60});
    auto *part = Area<PICTURE_AREA>(0);
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(part->HasPicture());
    // The part keeps only bytes, so a metafile is rebuilt from them to read its header.
    HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(part->Bits().size()), part->Bits().data());
    ASSERT_NE(metafile, nullptr);
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(metafile, sizeof header, &header);
    DeleteEnhMetaFile(metafile);
    // The bounds include their last pixel, so 30 pixels run from 0 to 29 and the width needs the
    // added 1.
    EXPECT_EQ(header.rclBounds.right - header.rclBounds.left + 1, 30);
    EXPECT_EQ(header.rclBounds.bottom - header.rclBounds.top + 1, 20);
}

TEST_F(DrawToolsTest, RenumberClicksNumberTheTextAreasInReverseOrder)
{
    Open();
    // The areas are 60 wide and 90 apart, so they do not overlap and each click can hit only one.
    const POINT corners[3] = {{0, 0}, {90, 0}, {180, 0}}; // A, B, C
    for (POINT c : corners) {
        Command(ID_TOOL_TEXT_AREA);
        Drag(c, {c.x + 60, c.y});
        Click({c.x + 60, c.y + 60});
        DoubleClick({c.x, c.y + 60});
    }
    TEXT_AREA_LIST &texts = Shape().TextAreas();
    ASSERT_EQ(texts.GetArrayCount(), 3);
    TEXT_AREA *a = texts.GetArray()[0], *b = texts.GetArray()[1], *c = texts.GetArray()[2];
    Command(ID_RENUMBER);
    // C is clicked first and ends with 2, A last and ends with 0. The checks use the pointers
    // taken above, so they do not depend on the list's order afterwards.
    for (TEXT_AREA *area : {c, b, a}) {
        const POINT inside{area->points->points[0].x + 30, 30};
        Click(inside);
        EXPECT_TRUE(canvas->Tracker().InToolMode()); // the tool stays
    }
    EXPECT_EQ(a->number, 0);
    EXPECT_EQ(b->number, 1);
    EXPECT_EQ(c->number, 2);
    Click({300, 200}); // off the text areas: the tool ends
    EXPECT_FALSE(canvas->Tracker().InToolMode());
}

TEST_F(DrawToolsTest, SelectCursorEndsATool)
{
    Open();
    Command(ID_TOOL_ELLIPSE);
    // Without this the ellipse tool would still be active and the drag would draw a part.
    Command(ID_SELECT_CURSOR);
    Drag({0, 0}, {60, 60});
    EXPECT_TRUE(Areas().IsEmpty());
}

TEST(ShapeTrackerTest, VerticesCloserThanNineAreLeftOut)
{
    SHAPE_TRACKER tracker;
    EXPECT_TRUE(tracker.AddVertex(POINT{0, 0}));
    EXPECT_FALSE(tracker.AddVertex(POINT{4, 4}));
    // The distance is the sum of both offsets: 4 + 4 = 8 is too close, 6 + 3 = 9 is enough. A
    // refused vertex leaves the anchor alone; measured from (4, 4) this one would be only 3 away.
    EXPECT_TRUE(tracker.AddVertex(POINT{6, 3}));
    EXPECT_EQ(tracker.anchor.x, 6);
    EXPECT_EQ(tracker.points.GetCount(), 2);
}
