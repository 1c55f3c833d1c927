// The drawing tools, glue, break points, the stacking order and the
// feedback of drags, with scripted mouse messages.
#include "canvas_fixture.h"
#include "document/analysis_commands.h"
#include "document/wmu_messages.h"
#include "model/connection_line.h"
#include "model/free_object.h"
#include "model/glue_link.h"
#include "platform/ui/cursors.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_state.h"
#include "platform/win_math.h"
#include <QImage>
#include <gtest/gtest.h>

using kvtest::CanvasFixture;

namespace {

// A free area right of the diagram.
POINT Free(CanvasFixture &f, int dx = 0, int dy = 0)
{
    const RECT all = f.doc->model.GetBoundingRect();
    return {all.right + 60 + dx, all.top + 20 + dy};
}

QImage Backing(CanvasFixture &f)
{
    const auto &image = f.view->State().backing;
    return image ? image->copy() : QImage();
}

// A repaint of the whole window from the canvas's picture shows what a
// paint that draws everything anew shows: no change was left out of it.
bool ShowsWhatAFreshPaintShows(CanvasFixture &f)
{
    f.view->InvalidateRect(nullptr, FALSE);
    f.view->UpdateWindow();
    const QImage shown = Backing(f);
    f.view->DiscardPicture();
    f.view->InvalidateRect(nullptr, FALSE);
    f.view->UpdateWindow();
    return Backing(f) == shown;
}

} // namespace

struct TOOL_CASE {
    int tool;
    uint8_t kind;    // of the object made
    int shape;       // line type, or free object shape
    size_t points;   // of a line
};

void PrintTo(const TOOL_CASE &c, std::ostream *os)
{
    *os << "tool " << c.tool;
}

class CanvasToolTest : public testing::TestWithParam<TOOL_CASE> {};

TEST_P(CanvasToolTest, EveryToolMakesItsObject)
{
    const TOOL_CASE c = GetParam();
    CanvasFixture f;
    const int lines = f.doc->model.drawingLines.GetCount();
    const int objects = f.doc->model.freeObjects.GetCount();
    f.Command(UINT(c.tool));
    const POINT a = Free(f), b = Free(f, 90, 60), d = Free(f, 0, 80);
    if (c.tool == TOOL_POLYLINE || c.tool == TOOL_POLYGON) {
        // Each release adds a point; the double-click ends the figure.
        f.Drag(a, b);
        f.Down(d);
        f.Up(d);
        f.Wait(50);
        f.DoubleClick(d);
    } else {
        f.Drag(a, b);
    }
    DIAGRAM_ITEM *made = f.Current();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, c.kind);
    EXPECT_EQ(f.view->tracker.mode, 0);
    EXPECT_EQ(f.view->feedbackDC, nullptr);
    if (c.kind == ITEM_TOOL_LINE) {
        auto *line = static_cast<CONNECTION_LINE *>(made);
        EXPECT_EQ(f.doc->model.drawingLines.GetCount(), lines + 1);
        EXPECT_EQ(line->attrs.LineType(), c.shape);
        if (c.shape == LINE_CURVED) {
            EXPECT_EQ(line->control[0].x, a.x);
            EXPECT_EQ(line->control[3].x, b.x);
        } else {
            EXPECT_EQ(line->points.size(), c.points);
        }
    } else {
        auto *object = static_cast<FREE_OBJECT *>(made);
        EXPECT_EQ(f.doc->model.freeObjects.GetCount(), objects + 1);
        EXPECT_EQ(object->attributes.shape, c.shape);
        EXPECT_EQ(object->x, a.x);
        EXPECT_EQ(object->width, b.x - a.x);
    }
    // The window shows it as a fresh paint does.
    EXPECT_TRUE(ShowsWhatAFreshPaintShows(f));
    // One undo step takes it away again.
    f.doc->OnEditUndo();
    EXPECT_EQ(f.doc->model.drawingLines.GetCount(), lines);
    EXPECT_EQ(f.doc->model.freeObjects.GetCount(), objects);
    EXPECT_TRUE(ShowsWhatAFreshPaintShows(f));
}

INSTANTIATE_TEST_SUITE_P(Tools, CanvasToolTest,
                         testing::Values(TOOL_CASE{TOOL_LINE, ITEM_TOOL_LINE, LINE_RIGHT_ANGLED, 2},
                                         TOOL_CASE{TOOL_POLYLINE, ITEM_TOOL_LINE, LINE_RIGHT_ANGLED, 3},
                                         TOOL_CASE{TOOL_POLYGON, ITEM_TOOL_LINE, LINE_POLYGON, 3},
                                         TOOL_CASE{TOOL_ARC, ITEM_TOOL_LINE, LINE_CURVED, 4},
                                         TOOL_CASE{TOOL_RECTANGLE, ITEM_FREE_OBJECT, 0, 0},
                                         TOOL_CASE{TOOL_ROUND_RECT, ITEM_FREE_OBJECT, 1, 0},
                                         TOOL_CASE{TOOL_ELLIPSE, ITEM_FREE_OBJECT, 2, 0}));

TEST(CanvasTools, ToolCommandsReachTheCanvasThroughTheDocument)
{
    // With another view active the command comes to the document first.
    CanvasFixture f;
    EXPECT_TRUE(f.doc->OnCmdMsg(TOOL_ELLIPSE, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(f.view->tracker.mode, 2);
    EXPECT_EQ(f.view->tracker.toolCommand, TOOL_ELLIPSE);
    EXPECT_EQ(f.doc->model.commandFlags.Get(32), 1);
    EXPECT_FALSE(f.doc->OnCmdMsg(57600, CN_COMMAND, nullptr, nullptr));
}

TEST(CanvasTools, DeleteTakesTheSelectionAwayAsOneUndoStep)
{
    CanvasFixture f;
    f.Command(TOOL_ELLIPSE);
    f.Drag(Free(f), Free(f, 40, 30));
    ASSERT_EQ(f.doc->model.freeObjects.GetCount(), 1);
    f.Command(32808);
    EXPECT_EQ(f.doc->model.freeObjects.GetCount(), 0);
    EXPECT_EQ(f.Current(), nullptr);
    f.doc->OnEditUndo();
    EXPECT_EQ(f.doc->model.freeObjects.GetCount(), 1);

    // A box goes with its outline line and the diagram is laid out again.
    BOX *reorder = f.BoxWith("Reorder");
    const int boxes = int(f.doc->model.Boxes().size());
    f.Click(CanvasFixture::Centre(reorder));
    f.Command(32808);
    EXPECT_EQ(int(f.doc->model.Boxes().size()), boxes - 1);
    EXPECT_EQ(f.BoxWith("Reorder"), nullptr);
    f.doc->OnEditUndo();
    EXPECT_NE(f.BoxWith("Reorder"), nullptr);
}

TEST(CanvasTools, ObjectsGrowOnEverySideByAGripAndUndoShrinksThemBack)
{
    CanvasFixture f;
    f.Command(TOOL_RECTANGLE);
    f.Drag(Free(f), Free(f, 60, 40));
    auto *object = static_cast<FREE_OBJECT *>(f.Current());
    const RECT before = object->GetRect();
    // Grip 0, top left, out by 10: the object grows on every side.
    f.Drag(POINT{before.left - 3, before.top - 3}, POINT{before.left - 13, before.top - 13});
    const RECT after = object->GetRect();
    EXPECT_EQ(after.left, before.left - 10);
    EXPECT_EQ(after.right, before.right + 10);
    EXPECT_EQ(after.bottom, before.bottom + 10);

    // Undo puts back the corner as well as the size.
    f.doc->OnEditUndo();
    const RECT undone = object->GetRect();
    EXPECT_EQ(undone.left, before.left);
    EXPECT_EQ(undone.top, before.top);
    EXPECT_EQ(undone.right, before.right);
    EXPECT_EQ(undone.bottom, before.bottom);
}

TEST(CanvasTools, DrawnLineMovesWholeByItsBodyAndAPointByItself)
{
    CanvasFixture f;
    f.Command(TOOL_LINE);
    const POINT a = Free(f), b = Free(f, 100, 0);
    f.Drag(a, b);
    auto *line = static_cast<CONNECTION_LINE *>(f.Current());
    ASSERT_EQ(line->points.size(), 2u);
    // The body: both points move.
    f.Drag(POINT{a.x + 50, a.y}, POINT{a.x + 70, a.y + 40});
    EXPECT_EQ(line->points[0].x, a.x + 20);
    EXPECT_EQ(line->points[0].y, a.y + 40);
    EXPECT_EQ(line->points[1].x, b.x + 20);
    // The end point alone, dropped 2 units off its neighbour's y: it aligns.
    const POINT end = line->points[1];
    f.Drag(end, POINT{end.x + 30, end.y + 2});
    EXPECT_EQ(line->points[1].x, end.x + 30);
    EXPECT_EQ(line->points[1].y, line->points[0].y);
    EXPECT_EQ(line->points[0].x, a.x + 20);
}

TEST(CanvasTools, ClickWithoutDragMakesNoLine)
{
    CanvasFixture f;
    const int lines = f.doc->model.drawingLines.GetCount();
    f.Command(TOOL_LINE);
    f.Click(Free(f));
    EXPECT_EQ(f.doc->model.drawingLines.GetCount(), lines);
}

TEST(CanvasTools, ArcControlPointsUseSinglePrecisionWeights)
{
    POINT c1{}, c2{};
    // Horizontal: d = 10, no slope, so m = 2 and n = d / 4 = 2; 0.7 x 10 +
    // 0.3 x 0 truncates to 6, not 7.
    ArcControlPoints(POINT{10, 0}, POINT{0, 0}, 2.0, c1, c2);
    EXPECT_EQ(c1.x, 2 + 6);
    EXPECT_EQ(c1.y, 2);
    EXPECT_EQ(c2.x, 3 - 2);
    EXPECT_EQ(c2.y, -2);
    EXPECT_EQ(ToolCommandFlag(TOOL_POLYLINE), 29);
    EXPECT_EQ(ToolCommandFlag(TOOL_ARC), 28);
    EXPECT_EQ(ToolCommandFlag(TOOL_GLUE), -1);
}

TEST(CanvasTools, GluedObjectFollowsItsBoxAfterAMove)
{
    CanvasFixture f;
    BOX *send = f.BoxWith("Send the invoice");
    f.Command(TOOL_RECTANGLE);
    f.Drag(Free(f), Free(f, 40, 30));
    auto *object = static_cast<FREE_OBJECT *>(f.Current());
    ASSERT_EQ(object->kind, ITEM_FREE_OBJECT);
    f.Command(TOOL_GLUE);
    ASSERT_EQ(f.view->tracker.mode, 2);
    f.Click(CanvasFixture::Centre(send));
    GLUE_LINK *link = f.doc->model.glueLinks.FindByObject(object);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetBox(), send);
    const POINT offset{send->x - object->x, send->y - object->y};

    f.Click(CanvasFixture::Centre(send));
    f.Drag(CanvasFixture::Centre(send), POINT{send->x + 100, send->y + 50});
    EXPECT_EQ(send->x - object->x, offset.x);
    EXPECT_EQ(send->y - object->y, offset.y);
}

// Deleting a glued object takes its link away; undoing the deletion glues
// the object to its box again, with the same offset.
TEST(CanvasTools, UndoOfDeletingAGluedObjectGluesItAgain)
{
    for (int tool : {TOOL_RECTANGLE, TOOL_LINE}) {
        SCOPED_TRACE(tool);
        CanvasFixture f;
        BOX *send = f.BoxWith("Send the invoice");
        f.Command(UINT(tool));
        f.Drag(Free(f), Free(f, 40, 30));
        DIAGRAM_ITEM *object = f.Current();
        ASSERT_NE(object, nullptr);
        f.Command(TOOL_GLUE);
        f.Click(CanvasFixture::Centre(send));
        const GLUE_LINK *link = f.doc->model.glueLinks.FindByObject(object);
        ASSERT_NE(link, nullptr);
        const POINT offset = link->GetOffset();

        f.Command(32808);
        EXPECT_TRUE(f.doc->model.glueLinks.IsEmpty());
        f.doc->OnEditUndo();
        OBJ_LIST &list = tool == TOOL_LINE ? static_cast<OBJ_LIST &>(f.doc->model.drawingLines)
                                           : static_cast<OBJ_LIST &>(f.doc->model.freeObjects);
        DIAGRAM_ITEM *restored = nullptr;
        for (DIAGRAM_ITEM *item : Elements<DIAGRAM_ITEM>(list))
            restored = item;
        ASSERT_NE(restored, nullptr);
        link = f.doc->model.glueLinks.FindByObject(restored);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetBox(), send);
        EXPECT_EQ(link->GetOffset().x, offset.x);
        EXPECT_EQ(link->GetOffset().y, offset.y);
    }
}

// An undo that puts the boxes back where they stood (a snapshot of the
// diagram or of the canvas) takes the objects glued to them back too.
TEST(CanvasTools, UndoOfASnapshotPutsGluedObjectsBackWithTheirBoxes)
{
    for (bool canvas : {false, true}) {
        SCOPED_TRACE(canvas ? "canvas snapshot" : "full snapshot");
        CanvasFixture f;
        BOX *send = f.BoxWith("Send the invoice");
        f.Command(TOOL_RECTANGLE);
        f.Drag(Free(f), Free(f, 40, 30));
        auto *object = static_cast<FREE_OBJECT *>(f.Current());
        f.Command(TOOL_GLUE);
        f.Click(CanvasFixture::Centre(send));
        ASSERT_NE(f.doc->model.glueLinks.FindByObject(object), nullptr);
        const POINT before{object->x, object->y};

        if (canvas)
            f.doc->SaveUndoCanvas();
        else
            f.doc->SaveUndoFull();
        send->OffsetBy(0, 100);
        f.doc->model.glueLinks.FollowBoxes();
        ASSERT_EQ(object->y, before.y + 100);
        f.doc->OnEditUndo();
        EXPECT_EQ(object->x, before.x);
        EXPECT_EQ(object->y, before.y);
    }
}

TEST(CanvasTools, BreakPointsAreAddedOnTheSegmentAndInnerOnesRemoved)
{
    CanvasFixture f;
    f.Command(TOOL_LINE);
    const POINT a = Free(f), b = Free(f, 0, 120);
    f.Drag(a, b);
    auto *line = static_cast<CONNECTION_LINE *>(f.Current());
    ASSERT_EQ(line->points.size(), 2u);
    // On a vertical segment the new point keeps x exactly.
    f.Command(TOOL_ADD_BREAK);
    f.Click(POINT{a.x + 1, a.y + 60});
    ASSERT_EQ(line->points.size(), 3u);
    EXPECT_EQ(line->points[1].x, a.x);
    EXPECT_EQ(line->points[1].y, a.y + 60);
    EXPECT_TRUE(line->attrs.IsManualRoute());
    // The first point is never removed; the inner one is.
    f.Command(TOOL_REMOVE_BREAK);
    f.Click(a);
    EXPECT_EQ(line->points.size(), 3u);
    f.Command(TOOL_REMOVE_BREAK);
    f.Click(line->points[1]);
    EXPECT_EQ(line->points.size(), 2u);
    // Dragged off the line, the tool ends and leaves no drag behind.
    f.Command(TOOL_ADD_BREAK);
    f.Drag(Free(f, 200, 200), Free(f, 260, 240));
    EXPECT_EQ(f.view->tracker.mode, 0);
    EXPECT_EQ(f.view->feedbackDC, nullptr);
    EXPECT_EQ(line->points.size(), 2u);
}

TEST(CanvasTools, SpaceToolInsertsSpaceAtTheBand)
{
    CanvasFixture f;
    BOX *send = f.BoxWith("Send the invoice");
    BOX *take = f.BoxWith("Take the order");
    const int sendY = send->y, takeY = take->y;
    f.Command(TOOL_INSERT_VERTICAL);
    const int between = (take->GetRect().bottom + send->GetRect().top) / 2;
    f.Drag(POINT{10, between}, POINT{10, between + 100});
    EXPECT_EQ(take->y, takeY);
    EXPECT_GT(send->y, sendY);
}

struct LAYER_CASE {
    int own, other, command;
    int ownAfter, otherAfter;
};

void PrintTo(const LAYER_CASE &c, std::ostream *os)
{
    *os << "layers " << c.own << ", " << c.other << ", command " << c.command;
}

class CanvasLayerTest : public testing::TestWithParam<LAYER_CASE> {};

// Two rectangles, one current, on given layers; the command changes them.
TEST_P(CanvasLayerTest, StackingCommandsMoveLayers)
{
    const LAYER_CASE c = GetParam();
    CanvasFixture f;
    f.Command(TOOL_RECTANGLE);
    f.Drag(Free(f), Free(f, 40, 30));
    DIAGRAM_ITEM *other = f.Current();
    f.Command(TOOL_RECTANGLE);
    f.Drag(Free(f, 0, 100), Free(f, 40, 130));
    DIAGRAM_ITEM *own = f.Current();
    ASSERT_NE(own, other);
    // The diagram's boxes and lines stay on layer 0.
    own->layer = uint8_t(c.own);
    other->layer = uint8_t(c.other);
    f.Command(UINT(c.command));
    EXPECT_EQ(own->layer, c.ownAfter);
    EXPECT_EQ(other->layer, c.otherAfter);
}

INSTANTIATE_TEST_SUITE_P(Layers, CanvasLayerTest,
                         testing::Values(LAYER_CASE{5, 0, TOOL_ALL_FRONT, 6, 0},
                                         LAYER_CASE{9, 0, TOOL_ALL_FRONT, 10, 0},
                                         // 10 taken: that item moves down into the free layer below.
                                         LAYER_CASE{9, 10, TOOL_ALL_FRONT, 10, 9},
                                         // Layer 0 taken (the boxes): everything there moves up one.
                                         LAYER_CASE{5, 0, TOOL_ALL_BACK, 0, 1},
                                         LAYER_CASE{3, 5, TOOL_FORWARD, 6, 5}));

TEST(CanvasFeedback, BandAndDragLeaveNoTrails)
{
    CanvasFixture f;
    BOX *send = f.BoxWith("Send the invoice");
    const QImage before = Backing(f);
    ASSERT_FALSE(before.isNull());
    // A rubber band over empty space, then Esc during a box drag: the
    // picture is as it was.
    const POINT a = Free(f), b = Free(f, 120, 200);
    f.Down(a);
    f.Wait(150);
    f.Move(b);
    f.Move(POINT{b.x - 50, b.y - 70});
    EXPECT_NE(Backing(f), before);
    f.Up(POINT{b.x - 50, b.y - 70});
    f.view->UpdateWindow();
    EXPECT_EQ(Backing(f), before);

    f.Click(CanvasFixture::Centre(send));
    f.view->UpdateWindow();
    const QImage selected = Backing(f);
    f.Down(CanvasFixture::Centre(send));
    f.Wait(150);
    f.Move(POINT{send->x + 30, send->y + 30});
    // A paint in the middle of the drag keeps the feedback whole.
    f.view->InvalidateRect(nullptr, FALSE);
    f.view->UpdateWindow();
    f.Move(POINT{send->x + 60, send->y + 40});
    f.Key(VK_ESCAPE);
    f.view->UpdateWindow();
    EXPECT_EQ(f.view->feedbackDC, nullptr);
    EXPECT_EQ(Backing(f), selected);
    // The release after it moves nothing and keeps the selection.
    f.Up(POINT{send->x + 60, send->y + 40});
    f.view->UpdateWindow();
    EXPECT_EQ(f.Current(), send);
    EXPECT_EQ(Backing(f), selected);
}

TEST(CanvasFeedback, LongDragScrollsTheWindowWithoutTrails)
{
    CanvasFixture f;
    RECT client{};
    f.view->GetClientRect(&client);
    const POINT start{client.right - 60, client.bottom - 60};
    ASSERT_EQ(f.view->GetDeviceScrollPosition().y, 0);
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, start);
    f.Wait(150);
    // Past the window's bottom edge: each move scrolls on, by at most a step.
    for (int i = 1; i <= 5; ++i)
        f.view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start.x, client.bottom + 30));
    PumpWaitingMessages();
    const int scrolled = f.view->GetDeviceScrollPosition().y;
    EXPECT_GT(scrolled, 0);
    // With the band taken away, the window shows what a fresh paint of the
    // same place shows: the scrolls left nothing of it behind.
    ASSERT_NE(f.view->feedbackDC, nullptr);
    ASSERT_TRUE(f.view->tracker.feedbackShown);
    f.view->tracker.DrawFeedback(*f.view->feedbackDC);
    const QImage after = Backing(f);
    f.view->DiscardPicture();
    f.view->InvalidateRect(nullptr, FALSE);
    f.view->UpdateWindow();
    EXPECT_EQ(Backing(f), after);
    f.Key(VK_ESCAPE);
    EXPECT_EQ(f.view->feedbackDC, nullptr);
}

TEST(CanvasCursor, ToolGripBodyAndEmptySpace)
{
    CanvasFixture f;
    const auto grip = [](UINT tracker, UINT system) {
        HCURSOR own = LoadCursor(GetResourceHandle(), tracker);
        return own ? own : LoadCursor(nullptr, system);
    };
    BOX *send = f.BoxWith("Send the invoice");
    const RECT r = send->GetRect();
    // Nothing current, no tool: the default handling decides.
    EXPECT_EQ(f.view->CanvasCursor(POINT{r.left, r.top}), nullptr);
    f.Click(CanvasFixture::Centre(send));
    EXPECT_EQ(f.view->CanvasCursor(CanvasFixture::Centre(send)), grip(AFX_IDC_MOVE4WAY, IDC_SIZEALL));
    EXPECT_EQ(f.view->CanvasCursor(POINT{r.right + 1, r.bottom + 1}), grip(AFX_IDC_TRACKNWSE, IDC_SIZENWSE));
    EXPECT_EQ(f.view->CanvasCursor(POINT{r.right + 1, (r.top + r.bottom) / 2}), grip(AFX_IDC_TRACKWE, IDC_SIZEWE));
    // A tool's own cursor everywhere; the text tool's stands in as the I-beam.
    f.Command(TOOL_TEXT);
    HCURSOR text = LoadCursor(GetResourceHandle(), 115);
    EXPECT_EQ(f.view->CanvasCursor(Free(f)), text ? text : LoadCursor(nullptr, IDC_IBEAM));
}

// During a path walk a click on a box takes the walk there and selects
// nothing; out of a walk the click selects as ever.
TEST(CanvasWalk, AClickOnABoxIsTheWalksNextStep)
{
    CanvasFixture f;
    f.doc->analysisMode = 1;
    f.doc->model.analysisMode = true;
    BOX *send = f.BoxWith("Send the invoice");
    f.Click(CanvasFixture::Centre(send));
    EXPECT_EQ(f.Current(), send);
    EXPECT_EQ(f.doc->model.pathTrace.GetCount(), 0);

    f.doc->model.DeselectAll();
    f.doc->currentObject.Set(0, nullptr);
    f.doc->walkState = WALK_NEW_PATH;
    f.Click(CanvasFixture::Centre(send));
    EXPECT_EQ(f.doc->model.pathTrace.LastBox(), send);
    EXPECT_EQ(f.Current(), nullptr);
    EXPECT_FALSE(send->selected);
    f.doc->walkState = WALK_NONE;
}

// Asked for a goto connection to a box, the canvas joins the current box to
// it, gives the outline its goto and label lines, keeps the first box
// current, and one undo takes the connection back; a target or a current
// object that is not a box makes nothing.
TEST(CanvasGoto, AGotoConnectionRunsFromTheCurrentBox)
{
    CanvasFixture f;
    DIAGRAM_MODEL &model = f.doc->model;
    BOX *take = f.BoxWith("Take the order"), *send = f.BoxWith("Send the invoice");
    const auto addGoto = [&](DIAGRAM_ITEM *to) {
        return f.view->SendMessage(WMU_ADD_GOTO_LINE, 0, reinterpret_cast<LPARAM>(to));
    };
    f.doc->currentObject.Set(0, nullptr);
    EXPECT_EQ(addGoto(send), 0);
    f.doc->currentObject.Set(0, take);
    EXPECT_EQ(addGoto(take->outlineLine), 0);
    EXPECT_EQ(model.gotoConnections.GetCount(), 0);

    ASSERT_EQ(addGoto(send), 1);
    ASSERT_EQ(model.gotoConnections.GetCount(), 1);
    CONNECTION_LINE *line = model.gotoConnections.GoTo(0);
    EXPECT_EQ(line->GetFromBox(), take);
    EXPECT_EQ(line->GetToBox(), send);
    EXPECT_EQ(line->attrs.LineType(), LINE_RIGHT_ANGLED);
    EXPECT_EQ(f.Current(), take);
    ASSERT_NE(model.outline.FindGotoLine(line), nullptr);
    EXPECT_EQ(model.outline.FindGotoLine(line)->PrevLine(), take->outlineLine);

    // The undo takes the goto line away; the outline view's rebuild (none
    // here) then drops the connection.
    f.doc->OnEditUndo();
    EXPECT_EQ(model.outline.FindGotoLine(line), nullptr);
    model.outline.SyncGotoLines();
    EXPECT_EQ(model.gotoConnections.GetCount(), 0);
}

// A rectangle drawn with the tool shows its border all round while it is
// selected: the dotted selection frame does not wipe it out.
TEST(CanvasTools, ADrawnRectangleHasABorder)
{
    CanvasFixture f;
    f.Command(TOOL_RECTANGLE);
    f.Drag(Free(f), Free(f, 60, 40));
    auto *object = static_cast<FREE_OBJECT *>(f.Current());
    ASSERT_NE(object, nullptr);
    const RECT r = object->GetRect();
    f.view->DiscardPicture();
    f.view->InvalidateRect(nullptr, FALSE);
    f.view->UpdateWindow();
    const QImage image = Backing(f);
    const POINT topLeft = f.Client({r.left, r.top}), bottomRight = f.Client({r.right, r.bottom});
    const POINT middle{(topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2};
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    EXPECT_FALSE(dark(middle.x, middle.y));
    // Every pixel along each edge, between the corner grips, is dark.
    int gaps = 0;
    for (int x = topLeft.x + 6; x < bottomRight.x - 6; ++x)
        gaps += !dark(x, topLeft.y) + !dark(x, bottomRight.y - 1);
    for (int y = topLeft.y + 6; y < bottomRight.y - 6; ++y)
        gaps += !dark(topLeft.x, y) + !dark(bottomRight.x - 1, y);
    EXPECT_EQ(gaps, 0);
}
