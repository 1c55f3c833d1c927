// Painting boxes: shapes in the right rectangle with the box's pen and
// brush, shadows and stacked copies, the fitted text, what only the screen
// shows, paper without colour, and boxes whose shape is not loaded.
#include "archive_bytes.h"
#include "line_fixture.h"
#include "model/box_text_fitter.h"
#include "platform/gdi/color_palette.h"
#include "platform/gdi/recording_dc.h"
#include "shapes/rect_area.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

using kvtest::LibraryScope;
using Ints = std::vector<int>;

// Shape 0 a 96 by 48 rectangle, shape 1 a square, shape 2 a rectangle with
// a text area inset by 4; with a mark shape, rectangles up to 59.
void AddRectShape(SHAPE_LIBRARY &library, RECT design, int square = 0, bool textArea = false)
{
    auto *shape = new SHAPE;
    shape->square = square;
    shape->Areas().AddTail(new RECTANGLE_AREA(design));
    if (textArea) {
        const std::vector<POINT> inset{{4, 4}, {92, 4}, {92, 44}, {4, 44}};
        shape->TextAreas().AddTail(new TEXT_AREA(AREA_POINTS(inset, POINTS_POLYGON)));
    }
    shape->number = library.shapes.GetCount();
    library.shapes.AddTail(shape);
}

struct DrawTarget {
    explicit DrawTarget(int target) { g_drawTarget = target; }
    ~DrawTarget() { g_drawTarget = DRAW_SCREEN; }
};

class BoxPaint : public testing::Test {
protected:
    void SetUp() override
    {
        AddRectShape(library, {0, 0, 96, 48});
        AddRectShape(library, {0, 0, 48, 48}, 1);
        AddRectShape(library, {0, 0, 96, 48}, 0, true);
        model.fonts.AddDefaultFonts();
    }
    void AddMarkShape()
    {
        while (library.shapes.GetCount() < 60)
            AddRectShape(library, {0, 0, 96, 48});
    }
    // A 96 by 48 box centred at (200, 100): rectangle (152, 76, 248, 124).
    BOX *AddBox(int shape = 0)
    {
        auto *box = new BOX("Box");
        box->attributes.shape = uint16_t(shape);
        box->x = 200;
        box->y = 100;
        model.AddBox(box);
        return box;
    }
    static Ints Rect(const RecordingDC &dc, size_t i) { return dc.CallsNamed("Rectangle").at(i).args; }

    SHAPE_LIBRARY library;
    LibraryScope scope{&library};
    DIAGRAM_MODEL model;
    RecordingDC dc;
};

TEST_F(BoxPaint, ShapeWithTheBoxsPenAndBrushInItsRectangle)
{
    BOX *box = AddBox();
    box->attributes.lineWord = 0xC402; // solid pen of width 2
    box->attributes.lineColor = 5;
    box->attributes.fillColor = 10;
    const LOGPEN penBefore = dc.CurrentLogPen();
    const LOGBRUSH brushBefore = dc.CurrentLogBrush();
    box->Draw(dc);
    ASSERT_EQ(dc.CallsNamed("Rectangle").size(), 1u);
    EXPECT_EQ(Rect(dc, 0), (Ints{152, 76, 248, 124}));
    const auto pens = dc.CallsNamed("SelectPen");
    EXPECT_EQ(pens.at(0).args, (Ints{PS_SOLID, 2, int(PaletteColor(5))}));
    EXPECT_EQ(dc.CallsNamed("SelectBrush").at(0).args, (Ints{BS_SOLID, int(PaletteColor(10)), 0}));
    // The context gets its own pen and brush back.
    EXPECT_EQ(dc.CurrentLogPen().lopnWidth.x, penBefore.lopnWidth.x);
    EXPECT_EQ(dc.CurrentLogPen().lopnColor, penBefore.lopnColor);
    EXPECT_EQ(dc.CurrentLogBrush().lbColor, brushBefore.lbColor);
}

TEST_F(BoxPaint, FillPatternsSolidThenTheSixHatches)
{
    BOX *box = AddBox();
    const int hatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    for (int p = 0; p <= 6; ++p) {
        ITEM_ATTRIBUTES::SetField(box->attributes.flagWord, 11, 5, p);
        dc.Clear();
        box->Draw(dc);
        const Ints brush = dc.CallsNamed("SelectBrush").at(0).args;
        EXPECT_EQ(brush[0], p == 0 ? int(BS_SOLID) : int(BS_HATCHED)) << p;
        if (p > 0) {
            EXPECT_EQ(brush[2], hatches[p - 1]) << p;
        }
    }
}

TEST_F(BoxPaint, SquareShapeDrawsInTheMiddleSquare)
{
    BOX *box = AddBox(1);
    EXPECT_EQ(box->GetRect(), (RECT{176, 76, 224, 124}));
    box->Draw(dc);
    EXPECT_EQ(Rect(dc, 0), (Ints{176, 76, 224, 124}));

    BOX *other = AddBox();
    other->SetShape(1);
    EXPECT_EQ(other->width, 24);
    EXPECT_EQ(other->attributes.shape, 1);
    other->width = 40;
    other->SetShape(0);
    EXPECT_EQ(other->width, 40) << "a shape that is not square leaves the size";
}

// Shape 0 stands in for a number the library does not have, but only for
// the shape itself: no squaring and no shadow come with it.
TEST_F(BoxPaint, NumberPastTheListDrawsShapeZeroPlain)
{
    BOX *box = AddBox(12);
    box->attributes.lineWord |= 0x0400; // solid shadow
    box->DrawMarkFrame(dc);
    EXPECT_TRUE(dc.CallsNamed("Rectangle").empty());
    box->Draw(dc);
    EXPECT_EQ(Rect(dc, 0), (Ints{152, 76, 248, 124}));
    EXPECT_EQ(box->GetRect(), (RECT{152, 76, 248, 124}));
}

TEST_F(BoxPaint, ShadowLiesByDirectionAndDepth)
{
    // Line word bits: 7-9 depth n, 10 solid, 11 stacked, 12 left, 13 up,
    // 14 right, 15 down; d = 3 (n + 1).
    struct Case {
        uint16_t word;
        std::vector<Ints> rects;
    } cases[] = {
        {0xC401 | 0x0400, {{155, 79, 251, 127}}},                          // right and down, n 0
        {0x1001 | 0x0400 | (1 << 7), {{146, 76, 242, 124}}},               // left alone moves left by 6
        {0x5001 | 0x0400, {{149, 76, 251, 124}}},                          // left and right widen
        {0x5001 | 0x8000 | 0x0400, {{149, 79, 251, 127}}},                 // widen across, move down
        {0xC001 | 0x0800, {{155, 79, 251, 127}, {152, 76, 248, 124}}},     // stacked: copies at 3 and 0
    };
    BOX *box = AddBox();
    for (const Case &c : cases) {
        box->attributes.lineWord = c.word;
        dc.Clear();
        box->DrawMarkFrame(dc);
        const auto drawn = dc.CallsNamed("Rectangle");
        ASSERT_EQ(drawn.size(), c.rects.size()) << std::hex << c.word;
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(drawn[i].args, c.rects[i]) << std::hex << c.word << " copy " << i;
    }
}

TEST_F(BoxPaint, ShadowColoursAndOuterRect)
{
    BOX *box = AddBox();
    box->attributes.shadowColor = 20;
    box->attributes.fillColor = 9;
    box->attributes.lineWord = 0xC001 | 0x0800 | (2 << 7); // stacked, n 2, no shadow
    box->DrawMarkFrame(dc);
    EXPECT_EQ(dc.CallsNamed("Rectangle").size(), 4u);
    EXPECT_EQ(dc.CallsNamed("SelectBrush").at(0).args[1], int(PaletteColor(9)));
    EXPECT_EQ(box->GetOuterRect(), (RECT{152 - 8, 76 - 8, 248 + 8, 124 + 8}));

    box->attributes.lineWord |= 0x0400; // solid too: shadow colour for both
    dc.Clear();
    box->DrawMarkFrame(dc);
    const auto brushes = dc.CallsNamed("SelectBrush"); // each followed by the old one
    EXPECT_EQ(brushes.at(0).args[1], int(PaletteColor(20)));
    EXPECT_EQ(brushes.at(2).args[1], int(PaletteColor(20)));
}

TEST_F(BoxPaint, TextLinesClippedToTheirSpan)
{
    BOX *box = AddBox();
    box->attributes.textColor = 3;
    box->textLines = {{"Ship it", 10, 5, 8, 70}, {"now", 30, 20, 8, 70}};
    box->Draw(dc);
    const auto texts = dc.CallsNamed("ExtTextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].args, (Ints{162, 81, int(ETO_CLIPPED), 162, 81, 232, 124}));
    EXPECT_EQ(texts[0].text, "Ship it");
    EXPECT_EQ(texts[1].args[0], 182);
    EXPECT_EQ(dc.CallsNamed("SetTextColor").at(0).args[0], int(PaletteColor(3)));
    EXPECT_EQ(dc.CallsNamed("SetBkMode").at(0).args[0], TRANSPARENT);
}

// The fitter and the painting share the square a square shape is laid into.
TEST_F(BoxPaint, FittedTextLandsInTheTextArea)
{
    AddRectShape(library, {0, 0, 48, 48}, 1, false);
    BOX *box = AddBox(3);
    const std::vector<POINT> inset{{4, 4}, {44, 4}, {44, 44}, {4, 44}};
    auto *area = new TEXT_AREA(AREA_POINTS(inset, POINTS_POLYGON));
    library.shapes.GetAt(3)->TextAreas().AddTail(area);
    box->SetOwnText("Go");
    DeviceContext measuring;
    BOX_TEXT_FITTER(measuring, *box).Fit();
    box->Draw(dc);
    const auto texts = dc.CallsNamed("ExtTextOut");
    ASSERT_EQ(texts.size(), 1u);
    const Ints &a = texts[0].args; // x, y, options, clip rectangle
    EXPECT_GE(a[0], 176 + 4); // centred in the square's area, left of the centre
    EXPECT_LE(a[0], 200);
    EXPECT_GE(a[1], 76 + 4);
    EXPECT_LE(a[1], 100);
}

TEST_F(BoxPaint, HiddenMarkerIsNotPainted)
{
    BOX *box = AddBox(2);
    box->SetOwnText("Ready?");
    model.markerDisplay.hideQuestionMarks = 1;
    DeviceContext measuring;
    BOX_TEXT_FITTER(measuring, *box).Fit();
    box->Draw(dc);
    ASSERT_EQ(dc.CallsNamed("ExtTextOut").size(), 1u);
    EXPECT_EQ(dc.CallsNamed("ExtTextOut")[0].text, "Ready");
}

TEST_F(BoxPaint, MarksAndGripsOnlyOnTheScreen)
{
    AddMarkShape();
    BOX *box = AddBox();
    box->SetAttachments("notes.txt");
    box->selected = 1;
    box->Draw(dc);
    const auto rects = dc.CallsNamed("Rectangle");
    ASSERT_GE(rects.size(), 2u);
    EXPECT_EQ(rects[1].args, (Ints{248, 76, 261, 86})); // the mark, right of the top right corner
    EXPECT_EQ(dc.CallsNamed("SelectPen").at(2).args, (Ints{PS_SOLID, 1, int(RGB(255, 0, 0))}));
    EXPECT_EQ(dc.CallsNamed("DrawFocusRect").size(), 1u);
    EXPECT_TRUE(box->HitTestAttachmentMark({250, 80}));

    DrawTarget printing(DRAW_PRINT);
    dc.Clear();
    box->Draw(dc);
    EXPECT_EQ(dc.CallsNamed("Rectangle").size(), 1u);
    EXPECT_TRUE(dc.CallsNamed("DrawFocusRect").empty());
}

TEST_F(BoxPaint, AnalysisHighlights)
{
    BOX *box = AddBox();
    model.currentStepColor = RGB(1, 2, 3);
    model.visitedColor = RGB(4, 5, 6);
    auto fill = [&] {
        dc.Clear();
        box->Draw(dc);
        return COLORREF(dc.CallsNamed("SelectBrush").at(0).args[1]);
    };
    box->stateByte = 1;
    EXPECT_EQ(fill(), RGB(4, 5, 6));
    box->selected = 1;
    EXPECT_EQ(fill(), RGB(1, 2, 3));
    box->stateByte = 0;
    EXPECT_EQ(fill(), PaletteColor(box->attributes.fillColor));
    model.analysisMode = true;
    EXPECT_EQ(fill(), RGB(1, 2, 3));
    EXPECT_TRUE(dc.CallsNamed("DrawFocusRect").empty()) << "no grips in analysis mode";
    // An export draws the diagram, not the walk: a box on it, shown as
    // the current step too, keeps its own fill.
    box->stateByte = 1;
    const DrawTarget metafile(DRAW_METAFILE);
    EXPECT_EQ(fill(), PaletteColor(box->attributes.fillColor));
}

// Paper without colour: black pens and texts, white fills, whatever the
// look or the highlights say.
TEST_F(BoxPaint, PrintingWithoutColour)
{
    BOX *box = AddBox();
    box->attributes = ITEM_ATTRIBUTES{};
    box->attributes.lineColor = 5;
    box->attributes.fillColor = 10;
    box->attributes.textColor = 3;
    box->attributes.shadowColor = 20;
    box->attributes.lineWord |= 0x0C00; // solid shadow and stacked copies
    ITEM_ATTRIBUTES::SetField(box->attributes.flagWord, 11, 5, 4); // backward diagonals
    box->stateByte = 1;
    box->textLines = {{"Go", 10, 5, 8, 70}};
    model.pageLayout.settings.scaling.colorPrinting = 0;
    DrawTarget printing(DRAW_PRINT);
    box->DrawMarkFrame(dc);
    box->Draw(dc);
    const int black = int(RGB(0, 0, 0)), white = int(RGB(255, 255, 255));
    for (const auto &pen : dc.CallsNamed("SelectPen"))
        EXPECT_EQ(pen.args[2], black);
    const auto brushes = dc.CallsNamed("SelectBrush");
    EXPECT_EQ(brushes.at(0).args[1], black) << "solid shadow";
    EXPECT_EQ(brushes.at(2).args[1], black) << "copies under a solid shadow";
    EXPECT_EQ(brushes.at(4).args, (Ints{BS_HATCHED, white, HS_BDIAGONAL})) << "the box";
    EXPECT_EQ(dc.CallsNamed("SetTextColor").at(0).args[0], black);
}

TEST_F(BoxPaint, NothingForHiddenOrUnseenBoxes)
{
    BOX *box = AddBox();
    box->attributes.lineWord |= 0x0400;
    model.paintRect = {0, 0, 100, 100}; // the box lies right of it
    box->Draw(dc);
    box->DrawMarkFrame(dc);
    EXPECT_TRUE(dc.Calls().empty());
    {
        DrawTarget metafile(DRAW_METAFILE); // takes the whole diagram
        box->Draw(dc);
        EXPECT_FALSE(dc.CallsNamed("Rectangle").empty());
    }
    model.paintRect = {};
    box->attributes.SetVisible(false);
    dc.Clear();
    box->Draw(dc);
    box->DrawMarkFrame(dc);
    EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(BoxPaint, PictureBoxDrawsItsFrameAlone)
{
    BOX *box = AddBox(2);
    box->pictureId = 4;
    box->textLines = {{"Go", 10, 5, 8, 70}};
    box->Draw(dc);
    EXPECT_EQ(dc.CallsNamed("Rectangle").size(), 1u);
    EXPECT_TRUE(dc.CallsNamed("SelectPen").empty());
    EXPECT_TRUE(dc.CallsNamed("ExtTextOut").empty());
}

// Below zoom 100 on the screen the frame width grows until it covers 2, 3
// or 4 device pixels; the mapping's origin (the scroll position) does not
// count.
TEST_F(BoxPaint, FrameWidthAtSmallZooms)
{
    BOX *box = AddBox();
    kvtest::FakeCanvas canvas;
    model.canvas = &canvas;
    struct Case { int target, zoom, width; } cases[] = {
        {DRAW_SCREEN, 100, 1}, {DRAW_SCREEN, 50, 3}, {DRAW_SCREEN, 30, 9},
        {DRAW_SCREEN, 25, 14}, {DRAW_PRINT, 25, 1},
    };
    for (const Case &c : cases) {
        DrawTarget target(c.target);
        canvas.zoom = c.zoom;
        DeviceContext zoomed;
        zoomed.SetMapMode(MM_ANISOTROPIC);
        zoomed.SetWindowExt(100, 100);
        zoomed.SetViewportExt(c.zoom, c.zoom);
        zoomed.SetViewportOrg(-4000, -3000);
        EXPECT_EQ(box->GetFrameWidth(zoomed), c.width) << c.target << " at " << c.zoom;
    }
    model.canvas = nullptr;
}

// A moved box repaints where its shadow and attachment mark were.
TEST_F(BoxPaint, InvalidationCoversShadowAndMark)
{
    BOX *box = AddBox();
    kvtest::FakeCanvas canvas;
    model.canvas = &canvas;
    box->attributes.lineWord |= 0x0400 | (2 << 7);
    box->SetAttachments("a.txt");
    box->Invalidate();
    model.canvas = nullptr;
    ASSERT_EQ(canvas.invalidated.size(), 1u);
    // The shadow's outer rectangle (by 3 n + 2), the mark 13 to the right,
    // and 6 around.
    EXPECT_EQ(canvas.invalidated[0], (RECT{152 - 14, 76 - 14, 248 + 13 + 6, 124 + 14}));
}

// Without shape001.shp the box list is empty: boxes draw nothing, and a
// diagram opened then keeps its boxes' shape numbers when saved.
TEST_F(BoxPaint, MissingBoxShapesKeepShapeNumbers)
{
    SHAPE_LIBRARY empty;
    LibraryScope none(&empty);
    BOX *box = AddBox(1);
    box->attributes.lineWord |= 0x0C00;
    box->Draw(dc);
    box->DrawMarkFrame(dc);
    EXPECT_TRUE(dc.CallsNamed("Rectangle").empty());
    EXPECT_EQ(box->GetRect(), (RECT{152, 76, 248, 124}));

    box->attributes.shape = 12;
    const kvtest::Bytes saved = kvtest::Stored([&](Archive &ar) { model.Write(ar); });
    DIAGRAM_MODEL opened;
    kvtest::Loaded(saved, [&](Archive &ar) { opened.Read(ar); });
    ASSERT_EQ(opened.Boxes().size(), 1u);
    EXPECT_EQ(opened.Boxes()[0]->attributes.shape, 12);
    opened.Boxes()[0]->Draw(dc);
    EXPECT_EQ(kvtest::Stored([&](Archive &ar) { opened.Write(ar); }), saved);
}

} // namespace
