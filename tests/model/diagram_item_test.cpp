/*
 * Checks what diagram items share: rectangles, hit tests, text and colours by kind, and the lists
 * that hold them. Items sit at round coordinates so that each expected edge follows from position
 * and size. Colours also depend on the global g_drawTarget and on the page settings, which an item
 * reaches through its list and the list's diagram. The list tests use BoxList, which owns its
 * boxes, and keep raw pointers only to compare results.
 */
#include "model/diagram_model.h"
#include "model/box.h"
#include "platform/gdi/color_palette.h"
#include "shapes/draw_globals.h"
#include "model/obj_list.h"
#include "model/owned_link_list.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

BOX *VisibleBox(int x, int y)
{
    auto *box = new BOX();
    box->x = x;
    box->y = y;
    box->attributes.SetVisible(true);
    return box;
}

TEST(SizedItem, RectangleAndCentreByKind)
{
    // A box keeps its centre and half its size: the default halves 48 and 24 around (100, 100)
    // give 52 to 148 by 76 to 124.
    BOX box;
    box.x = 100;
    box.y = 100;
    EXPECT_EQ(box.GetRect(), (RECT{52, 76, 148, 124}));
    SetItemRect(&box, RECT{52, 76, 148, 124});
    EXPECT_EQ((std::vector<int>{box.x, box.y, box.width, box.height}), (std::vector<int>{100, 100, 48, 24}));
    // 97 by 49 halves to 48 by 24, and the centre 100.5 becomes 100, so the box stays as it was.
    SetItemRect(&box, RECT{52, 76, 149, 125}); // odd sizes round toward zero
    EXPECT_EQ((std::vector<int>{box.x, box.y, box.width, box.height}), (std::vector<int>{100, 100, 48, 24}));

    // A free object keeps its top left corner and full size instead, so the odd 11 by 11 set below
    // comes back unchanged.
    SIZED_ITEM object(ITEM_FREE_OBJECT, 10, 20, 30, 40);
    EXPECT_EQ(object.GetRect(), (RECT{10, 20, 40, 60}));
    EXPECT_EQ(object.GetCenter(), (POINT{25, 40}));
    SetItemRect(&object, RECT{-5, 0, 6, 11});
    EXPECT_EQ(object.GetRect(), (RECT{-5, 0, 6, 11}));
    object.OffsetBy(5, -1);
    EXPECT_EQ(object.GetCenter(), (POINT{5, 4}));
}

TEST(SizedItem, GripHitTest)
{
    // Grips are 5 wide and lie outside the rectangle: 0 to 3 are the corners clockwise from the
    // top left, 4 to 7 the side middles from the top. 10000 means the body and -1 a miss. Right
    // and bottom edges are exclusive, so x = -48 is already past grip 0, while x = 48 belongs to
    // grip 5 and not to the body.
    BOX box; // rectangle (-48, -24, 48, 24)
    struct Case { POINT pt; int want; } cases[] = {
        {{-51, -27}, 0},  {{-48, -27}, -1}, {{0, 0}, 10000},  {{-48, -24}, 10000}, {{48, 0}, 5},
        {{50, -27}, 1},   {{50, 26}, 2},    {{-53, 28}, 3},   {{-2, -29}, 4},      {{0, 28}, 6},
        {{-50, 2}, 7},    {{54, 0}, -1},    {{0, -30}, -1},   {{30, 26}, -1},
    };
    for (const Case &k : cases)
        EXPECT_EQ(box.HitTestGrip(k.pt), k.want) << k.pt.x << "," << k.pt.y;
}

TEST(SizedItem, HitTestSkipsHiddenBoxesAndTakesTheAttachmentMark)
{
    BOX box; // right 48, top -24
    box.attributes.SetVisible(false);
    EXPECT_FALSE(box.HitTest({0, 0}));
    box.attributes.SetVisible(true);
    EXPECT_TRUE(box.HitTest({0, 0}));
    EXPECT_FALSE(box.HitTest({60, -15}));
    // The mark lies beyond the right edge 48, so the point that missed above now hits; x = 61 and
    // y = -14 are just outside it.
    box.SetAttachments("plan.doc");
    EXPECT_TRUE(box.HitTest({60, -15}));
    EXPECT_FALSE(box.HitTest({61, -24}));
    EXPECT_FALSE(box.HitTest({55, -14}));

    SIZED_ITEM object(ITEM_FREE_OBJECT, 0, 0, 10, 10); // no visible flag to test
    EXPECT_TRUE(object.HitTest({0, 0}));
    EXPECT_FALSE(object.HitTest({10, 5}));
}

TEST(SizedItem, SegmentIntersection)
{
    // The two cases near the bottom left corner differ at x = 100: the line from (90, 125) is at y
    // = 135 there, inside the item, but the one from (80, 130) is at 150, below the bottom edge
    // 140.
    SIZED_ITEM item(ITEM_FREE_OBJECT, 100, 100, 50, 40); // (100, 100, 150, 140)
    struct Case { POINT a, b; bool want; } cases[] = {
        {{120, 50}, {120, 200}, true},   // vertical, through, no end inside
        {{50, 120}, {100, 120}, true},   // horizontal, ends on the left edge
        {{50, 120}, {99, 120}, false},
        {{120, 120}, {500, 500}, true},  // one end inside
        {{80, 90}, {170, 150}, true},    // diagonal across
        {{90, 125}, {110, 145}, true},   // diagonal across the bottom-left corner
        {{80, 130}, {110, 160}, false},  // diagonal passing below that corner
        {{200, 0}, {300, 300}, false},   // extents apart
    };
    for (const Case &k : cases)
        EXPECT_EQ(item.IntersectsSegment(k.a, k.b), k.want)
            << k.a.x << "," << k.a.y << " " << k.b.x << "," << k.b.y;
}

TEST(DiagramItem, HasTextByKind)
{
    struct Case { uint8_t kind; bool want; } cases[] = {
        {ITEM_BOX, true}, {ITEM_CONNECTION, true}, {ITEM_TITLE, true}, {ITEM_ROW_LABEL_LEFT, true},
        {ITEM_COLUMN_LABEL_BOTTOM, true}, {ITEM_LINE_LABEL, false}, {ITEM_GLUE_LINK, false},
        {ITEM_FREE_OBJECT, false}, {ITEM_DEPLOY_TABLE, false},
    };
    for (const Case &k : cases)
        EXPECT_EQ(DIAGRAM_ITEM(k.kind).HasText(), k.want) << int(k.kind);
}

// Sets the global draw target for one scope. The destructor puts back DRAW_SCREEN, not the earlier
// value, so scopes must not be nested; it also runs when a test leaves early, so printing does not
// leak into the next test.
struct DrawTarget {
    explicit DrawTarget(int target) { g_drawTarget = target; }
    ~DrawTarget() { g_drawTarget = DRAW_SCREEN; }
};

TEST(DiagramItem, ColoursFollowPrintingWithoutColour)
{
    DIAGRAM_MODEL diagram;
    OBJ_LIST list(&diagram);
    BOX box;
    list.AddTail(&box);

    EXPECT_EQ(box.FillColor(8), COLOR_PALETTE[8]);
    EXPECT_EQ(box.PenColor(8), COLOR_PALETTE[8]);
    EXPECT_EQ(box.FillColor(200), COLOR_PALETTE[0]); // outside the palette
    EXPECT_EQ(box.TextColor(-1), COLOR_PALETTE[0]);
    {
        DrawTarget print(DRAW_PRINT);
        EXPECT_EQ(box.FillColor(8), COLOR_PALETTE[8]); // colour printing is on
        diagram.pageLayout.settings.scaling.colorPrinting = 0;
        EXPECT_EQ(box.FillColor(8), RGB(255, 255, 255));
        EXPECT_EQ(box.PenColor(8), RGB(0, 0, 0));
        EXPECT_EQ(box.FrameColor(8), RGB(0, 0, 0));
        EXPECT_EQ(box.TextColor(8), RGB(0, 0, 0));
    }
    EXPECT_EQ(box.FillColor(8), COLOR_PALETTE[8]); // the screen keeps colour

    // Without a list there is no diagram to ask: text turns black, while the fill still takes its
    // palette entry.
    BOX loose;
    EXPECT_EQ(loose.TextColor(8), RGB(0, 0, 0));
    EXPECT_EQ(loose.FillColor(8), COLOR_PALETTE[8]);
    list.Remove(&box);
}

TEST(Palette, BasicColoursAndHatches)
{
    EXPECT_EQ(COLOR_PALETTE[COLOR_BLACK], RGB(0, 0, 0));
    EXPECT_EQ(COLOR_PALETTE[COLOR_WHITE], RGB(255, 255, 255));
    EXPECT_EQ(COLOR_PALETTE[0], RGB(0xFF, 0x80, 0x80));
    EXPECT_EQ(COLOR_PALETTE[43], RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(COLOR_PALETTE[FIRST_CUSTOM_COLOR], RGB(255, 255, 255));
    const int hatches[] = {-1, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS, -1, -1};
    for (int pattern = 0; pattern < 9; ++pattern)
        EXPECT_EQ(HatchForPattern(pattern), hatches[pattern]) << pattern;
}

// A list that owns the boxes it is given.
struct BoxList : OBJ_LIST {
    // A deleted box takes itself out of its list, so the list shrinks during this walk.
    ~BoxList() override
    {
        for (DIAGRAM_ITEM *item : Elements<DIAGRAM_ITEM>(*this))
            delete item;
    }
    BOX *Add(int x, int y, int layer = 0)
    {
        BOX *box = VisibleBox(x, y);
        box->layer = static_cast<uint8_t>(layer);
        AddTail(box);
        return box;
    }
};

TEST(ObjList, TopmostHitPrefersHigherLayerThenLaterItem)
{
    BoxList list;
    BOX *first = list.Add(0, 0);
    // With half widths of 48 the first two boxes overlap from -38 to 48, so x = 5 lies in both;
    // the third starts at 452.
    BOX *second = list.Add(10, 0);
    list.Add(500, 0);
    EXPECT_EQ(list.FindTopmostHit({5, 0}), second);
    first->layer = 2;
    EXPECT_EQ(list.FindTopmostHit({5, 0}), first);
    EXPECT_EQ(list.FindTopmostHit({300, 0}), nullptr);
    EXPECT_EQ(list.FindAt({5, 0}), first);
}

TEST(ObjList, SelectionWalksAndDeselectModes)
{
    BoxList list;
    BOX *a = list.Add(0, 0);
    BOX *b = list.Add(200, 0);
    BOX *c = list.Add(400, 0);
    list.SelectAll();
    EXPECT_EQ(list.CountSelected(), 3);

    // Mode 2 deselects everything but the item, mode 1 only the item itself. NextSelected goes on
    // from the last FirstSelected, so these two must be called in that order.
    list.DeselectAllExcept(b, 2);
    EXPECT_EQ(list.CountSelected(), 1);
    EXPECT_EQ(list.FirstSelected(), b);
    EXPECT_EQ(list.NextSelected(), nullptr);

    list.DeselectAllExcept(nullptr, 1); // nothing to deselect
    EXPECT_EQ(list.CountSelected(), 1);
    a->Select(1);
    c->Select(1);
    list.DeselectAllExcept(a, 1);
    EXPECT_EQ(list.FirstSelected(), b);
    EXPECT_EQ(list.NextSelected(), c);
    list.DeselectAllItems();
    EXPECT_EQ(list.FirstSelected(), nullptr);

    c->Select(1);
    EXPECT_EQ(list.HitTestSelectedGrips({0, 0}), -1); // a is not selected
    EXPECT_EQ(list.HitTestSelectedGrips({400, 0}), 10000);
    list.SetRectOfSelected(RECT{0, 0, 20, 10});
    EXPECT_EQ(c->GetRect(), (RECT{0, 0, 20, 10}));

    EXPECT_EQ(list.IndexOf(c), 2);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    BOX stranger;
    EXPECT_EQ(list.IndexOf(&stranger), -1);
}

TEST(ObjList, CollectTouchingFindsEveryOtherOverlappingItem)
{
    BoxList list;
    BOX *probe = list.Add(0, 0);
    // The probe spans -48 to 48. This box ends at -32 and the one at 90 starts at 42, so both
    // overlap it; the one at 300 starts at 252.
    BOX *left = list.Add(-80, 0);
    list.Add(300, 0);
    BOX *right = list.Add(90, 10);
    OWNED_LINK_LIST refs;
    list.CollectTouching(refs, probe);
    std::vector<DIAGRAM_ITEM *> found;
    for (ITEM_REF *ref : Elements<ITEM_REF>(refs))
        found.push_back(ref->item);
    EXPECT_EQ(found, (std::vector<DIAGRAM_ITEM *>{left, right}));
    EXPECT_EQ(list.FindTouching(nullptr), nullptr);
    refs.DeleteAll();
    EXPECT_TRUE(refs.IsEmpty());
}

TEST(DiagramItem, DestroyedItemLeavesItsList)
{
    BoxList list;
    list.Add(0, 0);
    BOX *gone = list.Add(100, 0);
    list.Add(200, 0);
    delete gone;
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.IndexOf(gone), -1);

    // Declared after the list, so the box is destroyed first, while the list it still points to is
    // alive.
    std::unique_ptr<BOX> removed(list.Add(300, 0));
    list.Remove(removed.get());
    EXPECT_EQ(removed->GetList(), &list); // still knows its diagram's list
    EXPECT_EQ(list.GetCount(), 2);
}

} // namespace
