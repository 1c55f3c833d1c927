// Selecting, moving and sizing on the canvas with scripted mouse messages.
#include "canvas_fixture.h"
#include "model/box_node.h"
#include "model/deploy_fixture.h"
#include "model/lane_label.h"
#include "model/connection_line.h"
#include "model/line_label.h"
#include "model/point_list.h"
#include "platform/win_math.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

using kvtest::CanvasFixture;

namespace {

RECT Rect(const BOX *box)
{
    return box->GetRect();
}

} // namespace

TEST(CanvasSelect, ClickShiftClickAndEmptySpace)
{
    CanvasFixture f;
    BOX *take = f.BoxWith("Take the order");
    BOX *send = f.BoxWith("Send the invoice");
    ASSERT_TRUE(take && send);

    f.Click(CanvasFixture::Centre(take));
    EXPECT_EQ(f.Current(), take);
    EXPECT_TRUE(take->selected);

    f.Click(CanvasFixture::Centre(send), MK_SHIFT);
    EXPECT_TRUE(take->selected);
    EXPECT_TRUE(send->selected);
    EXPECT_EQ(f.Current(), send);

    // A plain click on a box outside the selection leaves only that one
    // selected (one inside keeps the selection, to drag it).
    BOX *first = f.BoxWith("In stock?");
    f.Click(CanvasFixture::Centre(first));
    EXPECT_TRUE(first->selected);
    EXPECT_FALSE(take->selected);
    EXPECT_FALSE(send->selected);

    // Empty space: nothing is current, nothing selected.
    const RECT all = f.doc->model.GetBoundingRect();
    f.Click(POINT{all.right + 40, all.bottom + 40});
    EXPECT_EQ(f.Current(), nullptr);
    EXPECT_FALSE(take->selected);
}

TEST(CanvasSelect, RubberBandTakesBoxesWhollyInside)
{
    CanvasFixture f;
    BOX *ship = f.BoxWith("Ship it");
    BOX *reorder = f.BoxWith("Reorder");
    BOX *take = f.BoxWith("Take the order");
    ASSERT_TRUE(ship && reorder && take);
    RECT band{};
    const RECT a = Rect(ship), b = Rect(reorder);
    UnionRect(&band, &a, &b);
    InflateRect(&band, 4, 4);
    // A band drawn from below right to above left is normalised.
    f.Drag(POINT{band.right, band.bottom}, POINT{band.left, band.top});
    EXPECT_TRUE(ship->selected);
    EXPECT_TRUE(reorder->selected);
    EXPECT_FALSE(take->selected);
    ASSERT_NE(f.Current(), nullptr);
    EXPECT_EQ(f.Current()->kind, ITEM_BOX);
}

TEST(CanvasSelect, TinyBandIsWidenedBeforeSelecting)
{
    CanvasFixture f;
    // A 4 x 4 band around a box smaller than 16 x 16 would miss it unwidened.
    BOX *take = f.BoxWith("Take the order");
    ASSERT_TRUE(take);
    take->width = 3;
    take->height = 3;
    f.Drag(POINT{take->x - 2, take->y - 2}, POINT{take->x + 2, take->y + 2});
    EXPECT_TRUE(take->selected);
}

TEST(CanvasMove, DragMovesBoxAndTheMoveSurvivesARebuild)
{
    CanvasFixture f;
    BOX *send = f.BoxWith("Send the invoice");
    ASSERT_TRUE(send);
    f.Click(CanvasFixture::Centre(send));
    const POINT before = CanvasFixture::Centre(send);
    f.Drag(before, POINT{before.x + 120, before.y + 40});
    const POINT after = CanvasFixture::Centre(send);
    EXPECT_NEAR(after.x - before.x, 120, 2);
    EXPECT_NEAR(after.y - before.y, 40, 2);
    EXPECT_TRUE(send->ownOffset.cx || send->ownOffset.cy || send->branchOffset.cx || send->branchOffset.cy);
    EXPECT_TRUE(f.doc->IsModified());

    f.doc->model.Rebuild(0);
    EXPECT_EQ(CanvasFixture::Centre(send).x, after.x);
    EXPECT_EQ(CanvasFixture::Centre(send).y, after.y);

    // One undo step takes the move back.
    f.doc->OnEditUndo();
    EXPECT_NEAR(CanvasFixture::Centre(send).x, before.x, 2);
}

// The branch texts whose boxes were dragged: a Yes box dragged against its
// decision leaves its line no room beside it, and its text goes where no
// box hides it, top to bottom and left to right; clicking the text (which
// draws its line anew) keeps it there.
TEST(CanvasMove, BranchTextsStayInSightWhenABoxIsDraggedAgainstItsDecision)
{
    for (int orientation : {0, 3}) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        CanvasFixture f("Order\n  Receive order\n  Credit OK?\n    (Yes) Check stock\n    (No) Reject order!\n"
                        "  Pick items\n  Ship order\n");
        f.doc->model.settings.orientation = orientation;
        f.doc->model.Rebuild(0);
        f.view->UpdateWindow();
        BOX *head = f.BoxWith("Credit OK?");
        BOX *yes = f.BoxWith("Check stock");
        ASSERT_TRUE(head && yes);
        // Beside the decision, on the side the Yes line leaves it, 8 units off.
        const int dx = yes->x - head->x, dy = yes->y - head->y;
        POINT to{head->x + 10, head->y + 10};
        if (std::abs(dx) >= std::abs(dy))
            to.x = head->x + (dx < 0 ? -1 : 1) * (head->width + yes->width + 8);
        else
            to.y = head->y + (dy < 0 ? -1 : 1) * (head->height + yes->height + 8);
        f.Drag(CanvasFixture::Centre(yes), to);
        f.view->UpdateWindow();
        auto textsInSight = [&f](const char *when) {
            for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(f.doc->model.flowConnections)) {
                const LINE_LABEL *label = line->GetLabel();
                if (!label || !label->GetText() || !label->IsMeasured())
                    continue;
                const RECT text = label->GetRect();
                RECT common;
                for (BOX *box : f.doc->model.Boxes()) {
                    const RECT r = box->GetRect();
                    EXPECT_FALSE(box->attributes.IsVisible() && IntersectRect(&common, &text, &r))
                        << "\"" << label->GetText() << "\" under " << box->GetText() << " " << when;
                }
            }
        };
        textsInSight("after the drag");
        CONNECTION_LINE *yesLine = f.doc->model.flowConnections.Find(head, yes);
        ASSERT_TRUE(yesLine && yesLine->GetLabel());
        const RECT text = yesLine->GetLabel()->GetRect();
        f.Click(POINT{(text.left + text.right) / 2, (text.top + text.bottom) / 2});
        f.view->UpdateWindow();
        textsInSight("after a click on the text");
    }
}

TEST(CanvasMove, BranchMovesAlongUnlessCtrlIsHeld)
{
    struct CASE {
        UINT keys;
        bool childFollows;
    };
    for (const CASE c : {CASE{0, true}, CASE{MK_CONTROL, false}}) {
        CanvasFixture f;
        BOX *head = f.BoxWith("In stock?");
        BOX *child = f.BoxWith("Ship it");
        ASSERT_TRUE(head && child);
        f.Click(CanvasFixture::Centre(head));
        const POINT headFrom = CanvasFixture::Centre(head), childFrom = CanvasFixture::Centre(child);
        f.Drag(headFrom, POINT{headFrom.x + 200, headFrom.y}, c.keys);
        EXPECT_NEAR(head->x - headFrom.x, 200, 2) << c.keys;
        if (c.childFollows) {
            EXPECT_NEAR(child->x - childFrom.x, 200, 2);
        } else {
            EXPECT_NEAR(child->x, childFrom.x, 2);
        }
    }
}

TEST(CanvasMove, PressAndReleaseWithinTheDelayMovesNothing)
{
    CanvasFixture f;
    BOX *send = f.BoxWith("Send the invoice");
    f.Click(CanvasFixture::Centre(send));
    const POINT before = CanvasFixture::Centre(send);
    f.Down(before);
    f.Wait(50);
    f.Move(POINT{before.x + 80, before.y});
    f.Up(POINT{before.x + 80, before.y});
    EXPECT_EQ(CanvasFixture::Centre(send).x, before.x);
    EXPECT_EQ(f.view->feedbackDC, nullptr);
}

TEST(CanvasMove, ShiftLocksTheAxisOfTheFirstMove)
{
    CanvasFixture f;
    BOX *send = f.BoxWith("Send the invoice");
    f.Click(CanvasFixture::Centre(send));
    const POINT from = CanvasFixture::Centre(send);
    // Shift held once the drag starts, the first move horizontal: the drag
    // stays horizontal.
    f.Down(from);
    f.Wait(150);
    f.Move(POINT{from.x + 30, from.y}, MK_SHIFT);
    f.Move(POINT{from.x + 90, from.y + 70}, MK_SHIFT);
    f.Up(POINT{from.x + 90, from.y + 70}, MK_SHIFT);
    EXPECT_NEAR(send->x - from.x, 90, 2);
    EXPECT_EQ(send->y, from.y);
}

TEST(CanvasSize, CornerGripSizesSymmetricallyUpToSixInches)
{
    CanvasFixture f;
    BOX *send = f.BoxWith("Send the invoice");
    f.Click(CanvasFixture::Centre(send));
    const RECT r = Rect(send);
    const POINT centre = CanvasFixture::Centre(send);
    // Grip 2, bottom right, 20 units out: each side grows by 20.
    f.Drag(POINT{r.right, r.bottom}, POINT{r.right + 20, r.bottom + 10});
    EXPECT_NEAR(send->width, (r.right - r.left) / 2 + 20, 1);
    EXPECT_NEAR(send->height, (r.bottom - r.top) / 2 + 10, 1);
    EXPECT_NEAR(send->x, centre.x, 1);

    // Far beyond: stops at 576 (6 inches at 96 dpi) across.
    const RECT r2 = Rect(send);
    f.Drag(POINT{r2.right, r2.bottom}, POINT{r2.right + 600, r2.bottom + 600});
    EXPECT_LE(send->width * 2, 576 + 1);
    EXPECT_GE(send->width * 2, 576 - 2);
}

TEST(CanvasLine, DraggedBendBecomesAManualRouteAndSnaps)
{
    CanvasFixture f;
    CONNECTION_LINE *line = nullptr;
    for (CONNECTION_LINE *l : Elements<CONNECTION_LINE>(f.doc->model.flowConnections))
        if (l->attrs.LineType() == LINE_RIGHT_ANGLED && l->points.size() >= 3)
            line = l;
    ASSERT_NE(line, nullptr) << "the sample has a line with a bend";
    // Select the line by its body, then drag its second point.
    const POINT a = line->points[0], b = line->points[1];
    f.doc->currentObject.Set(0, line);
    const POINT bend = line->points[1];
    ASSERT_GE(f.doc->currentObject.HitGrip(bend), 0);
    const int index = f.doc->currentObject.HitGrip(bend);
    // Moved to 1 unit off the previous point's x: it aligns exactly.
    const POINT to{a.x + (b.x == a.x ? 1 : 0) + (b.x == a.x ? 0 : 25), bend.y + 30};
    f.Drag(bend, to);
    EXPECT_TRUE(line->attrs.IsManualRoute());
    const POINT moved = line->points[size_t(index)];
    EXPECT_EQ(moved.y, to.y);
    if (b.x == a.x) {
        EXPECT_EQ(moved.x, a.x);
    }
    // The route stays through the next rebuild.
    f.doc->model.Rebuild(0);
    EXPECT_TRUE(line->attrs.IsManualRoute());
    EXPECT_EQ(line->points[size_t(index)].y, to.y);
}

TEST(CanvasKeys, EscapeEmptiesTheSelectionAndArrowsNudge)
{
    CanvasFixture f;
    BOX *take = f.BoxWith("Take the order");
    f.Click(CanvasFixture::Centre(take));
    ASSERT_EQ(f.Current(), take);
    // The arrows move the selection by a pixel (at zoom 100 a unit), ten
    // with Ctrl; the move is kept as the box's offset.
    const POINT from = CanvasFixture::Centre(take);
    f.Key(VK_RIGHT);
    EXPECT_EQ(take->x, from.x + 1);
    f.Key(VK_DOWN, true);
    EXPECT_EQ(take->y, from.y + 10);
    f.doc->model.Rebuild(0);
    EXPECT_EQ(take->y, from.y + 10);

    f.Key(VK_ESCAPE);
    EXPECT_EQ(f.Current(), nullptr);
    EXPECT_FALSE(take->selected);
}

TEST(CanvasTable, TableMovesByItsCornerAndLabelsEditInPlace)
{
    CanvasFixture f;
    const RECT all = f.doc->model.GetBoundingRect();
    DEPLOY_TABLE *table = kvtest::AddTable(f.doc->model, RECT{all.right + 40, 40, all.right + 340, 340});
    f.view->RepaintAll();
    const RECT corner = table->corners[0];
    const POINT grab{(corner.left + corner.right) / 2, (corner.top + corner.bottom) / 2};
    f.Click(grab);
    ASSERT_NE(f.Current(), nullptr);
    ASSERT_EQ(f.Current()->kind, ITEM_DEPLOY_TABLE);
    const POINT from{table->x, table->y};
    f.Drag(grab, POINT{grab.x + 50, grab.y + 30});
    EXPECT_NEAR(table->x - from.x, 50, 2);
    EXPECT_NEAR(table->y - from.y, 30, 2);

    LANE_LABEL *label = static_cast<LANE_LABEL *>(table->leftLabels.GetHead());
    ASSERT_NE(label, nullptr);
    const RECT r = label->GetRect();
    f.DoubleClick(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ASSERT_TRUE(f.view->boxEdit.IsActive());
    f.Type("Sales");
    f.Key(VK_RETURN);
    EXPECT_STREQ(label->GetText(), "Sales");
}

TEST(CanvasTable, RowBorderDragGrowsTheRow)
{
    CanvasFixture f;
    const RECT all = f.doc->model.GetBoundingRect();
    DEPLOY_TABLE *table = kvtest::AddTable(f.doc->model, RECT{all.right + 40, 40, all.right + 340, 340});
    f.view->RepaintAll();
    LANE_LABEL *first = static_cast<LANE_LABEL *>(table->leftLabels.GetHead());
    const RECT r = first->GetRect();
    const int height = r.bottom - r.top;
    const int tableHeight = table->height;
    // The table current, its row border is dragged.
    const RECT corner = table->corners[0];
    f.Click(POINT{(corner.left + corner.right) / 2, (corner.top + corner.bottom) / 2});
    ASSERT_EQ(f.Current(), table);
    const POINT border{(r.left + r.right) / 2, r.bottom - 1};
    f.Drag(border, POINT{border.x, border.y + 30});
    const RECT after = first->GetRect();
    EXPECT_NEAR(after.bottom - after.top, height + 30, 2);
    EXPECT_NEAR(table->height, tableHeight + 30, 2);
}

// A label is no box to carry off: dragging it by its middle leaves it, and
// the table, where they were.
TEST(CanvasTable, ALabelDraggedByItsBodyStaysInItsLane)
{
    CanvasFixture f;
    const RECT all = f.doc->model.GetBoundingRect();
    DEPLOY_TABLE *table = kvtest::AddTable(f.doc->model, RECT{all.right + 40, 40, all.right + 340, 340});
    f.view->RepaintAll();
    for (LANE_LABEL *label : {static_cast<LANE_LABEL *>(table->leftLabels.GetHead()),
                              static_cast<LANE_LABEL *>(table->topLabels.GetHead())}) {
        ASSERT_NE(label, nullptr);
        const RECT before = label->GetRect();
        const RECT tableBefore = table->GetRect();
        const POINT middle{(before.left + before.right) / 2, (before.top + before.bottom) / 2};
        f.Click(middle);
        ASSERT_EQ(f.Current(), label);
        f.Drag(middle, POINT{middle.x + 40, middle.y + 60});
        EXPECT_EQ(label->GetRect(), before) << int(label->kind);
        EXPECT_EQ(table->GetRect(), tableBefore) << int(label->kind);
    }
}
