// The diagram model's operations over all its lists: drags in diagram
// coordinates, hit tests across layers, gluing tests, emptying, extents and
// the page-break avoidance.
#include "model/diagram_model.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/deploy_fixture.h"
#include "model/diagram_title.h"
#include "model/free_object.h"
#include "model/glue_link.h"
#include "model/lane_label.h"
#include <gtest/gtest.h>

namespace {

// The model takes over the new box, so tests keep the pointer only to look at it. x and y are the
// centre, with default halves of 48 and 24.
BOX *AddBox(DIAGRAM_MODEL &model, int x, int y)
{
    auto *box = new BOX("step");
    box->x = x;
    box->y = y;
    model.AddBox(box);
    return box;
}

// Here x and y are the top left corner, and the size is the full 30 by 20.
FREE_OBJECT *AddObject(DIAGRAM_MODEL &model, int x, int y)
{
    auto *object = new FREE_OBJECT(POINT{x, y}, SIZE{30, 20});
    model.freeObjects.AddTail(object);
    return object;
}

} // namespace

TEST(DiagramModel, DragsTurnWithTheOrientation)
{
    // The drag is (15 - 5, 8 - 5) = (10, 3). Orientation 1 swaps the axes and negates the new y, 2
    // negates y, and 3 only swaps. A value outside 0 to 3, such as 7, returns the first point (15,
    // 8) with nothing subtracted.
    const struct {
        int orientation;
        POINT expected;
    } cases[] = {{0, {10, 3}}, {1, {3, -10}}, {2, {10, -3}}, {3, {3, 10}}, {7, {15, 8}}};
    for (const auto &c : cases) {
        DIAGRAM_MODEL model;
        model.settings.orientation = c.orientation;
        const POINT d = model.OrientOffset(15, 8, 5, 5);
        EXPECT_EQ(d.x, c.expected.x) << c.orientation;
        EXPECT_EQ(d.y, c.expected.y) << c.orientation;
    }
    DIAGRAM_MODEL model;
    model.settings.orientation = 1;
    const POINT d = model.OrientOffset(10, 0, 0, 0);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, -10);
}

TEST(DiagramModel, HitTestsTakeTheHighestLayerAndTheLaterListOnATie)
{
    DIAGRAM_MODEL model;
    BOX *box = AddBox(model, 100, 100);
    BOX *other = AddBox(model, 400, 100);
    CONNECTION_LINE *line = model.flowConnections.AddLine(box, other);
    // The route is set by hand so that it runs through both boxes: (100, 100) lies on box and
    // line, (250, 100) on the line alone.
    line->points = {{60, 100}, {440, 100}};
    EXPECT_EQ(model.HitTest({100, 100}), box); // boxes come after flow lines
    line->layer = 2;
    EXPECT_EQ(model.HitTest({100, 100}), line);
    EXPECT_EQ(model.HitTest({250, 100}), line);
    EXPECT_EQ(model.HitTest({250, 300}), nullptr);

    // A lane label wins unless the item hit lies on a higher layer than its table.
    DEPLOY_TABLE *table = kvtest::AddTable(model, {0, 500, 300, 800});
    const RECT label = static_cast<LANE_LABEL *>(table->leftLabels.Head())->GetRect();
    const POINT inLabel{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    DIAGRAM_ITEM *hit = model.HitTest(inLabel);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->kind, ITEM_ROW_LABEL_LEFT);
    // The object covers the middle of the label. It loses to the label until it is raised to layer
    // 3, above the table.
    FREE_OBJECT *object = AddObject(model, inLabel.x - 5, inLabel.y - 5);
    EXPECT_EQ(model.HitTest(inLabel), hit);
    object->layer = 3;
    EXPECT_EQ(model.HitTest(inLabel), object);
}

TEST(DiagramModel, GluingNeedsOneSelectedObjectAndABox)
{
    DIAGRAM_MODEL model;
    FREE_OBJECT *first = AddObject(model, 0, 0);
    FREE_OBJECT *second = AddObject(model, 100, 0);
    first->selected = 1;
    EXPECT_EQ(model.CanGlue(), 0); // no box yet
    BOX *box = AddBox(model, 300, 300);
    EXPECT_EQ(model.CanGlue(), 1);
    EXPECT_EQ(model.CanUnglue(), 0);
    second->selected = 1;
    EXPECT_EQ(model.CanGlue(), 0);
    second->selected = 0;
    // The selection is again the one that allowed gluing, so the new link alone turns CanGlue to 0
    // and CanUnglue to 1.
    auto *link = new GLUE_LINK;
    link->SetBox(box);
    link->SetObject(first);
    model.glueLinks.AddTail(link);
    EXPECT_EQ(model.CanGlue(), 0);
    EXPECT_EQ(model.CanUnglue(), 1);
}

TEST(DiagramModel, EmptyingKeepsFontsOutlineAndSettings)
{
    DIAGRAM_MODEL model;
    BOX *a = AddBox(model, 100, 100);
    BOX *b = AddBox(model, 100, 300);
    model.flowConnections.AddLine(a, b);
    model.gotoConnections.AddLine(b, a);
    model.titles.AddTail(new DIAGRAM_TITLE("Title"));
    AddObject(model, 0, 0);
    kvtest::AddTable(model, {0, 500, 300, 800});
    model.fonts.AddDefaultFonts();
    model.outline.AddTail(new OUTLINE_ITEM);
    model.settings.zoom = 90;

    model.Empty();
    EXPECT_EQ(model.GetCount(), 0);
    EXPECT_EQ(model.treeRoot.firstChild, nullptr);
    EXPECT_EQ(model.titles.GetCount(), 0);
    // Counts are never negative, so a sum of 0 means that both lists are empty.
    EXPECT_EQ(model.flowConnections.GetCount() + model.gotoConnections.GetCount(), 0);
    EXPECT_EQ(model.freeObjects.GetCount() + model.deployTables.GetCount(), 0);
    EXPECT_EQ(model.fonts.GetCount(), 2);
    EXPECT_EQ(model.outline.GetCount(), 1);
    EXPECT_EQ(model.settings.zoom, 90);
}

TEST(DiagramModel, ExtentsAndEmptyAreasCoverEveryList)
{
    DIAGRAM_MODEL model;
    // Starting at -1 shows that an empty diagram writes the zeros itself. The bounding rectangle
    // of an empty diagram is inverted instead, with left 32000 beyond right 0.
    int width = -1, height = -1;
    model.GetExtent(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(model.GetBoundingRect(), (RECT{32000, 32000, 0, 0}));

    // A hidden box counts for nothing; it would otherwise push the extent to 1048.
    BOX *hidden = AddBox(model, 1000, 1000);
    hidden->attributes.SetVisible(false);
    AddBox(model, 100, 100); // 52 to 148 by 76 to 124
    AddObject(model, 200, 20);
    auto *tool = new CONNECTION_LINE;
    tool->kind = ITEM_TOOL_LINE;
    tool->points = {{10, 300}, {60, 350}};
    model.drawingLines.AddTail(tool);
    model.GetExtent(width, height);
    EXPECT_EQ(width, 230);
    EXPECT_EQ(height, 350);
    EXPECT_EQ(model.GetBoundingRect(), (RECT{10, 20, 230, 350}));
    EXPECT_EQ(model.IsAreaEmpty({0, 0, 50, 50}), 1);
    EXPECT_EQ(model.IsAreaEmpty({90, 90, 110, 110}), 0);
    // Neither end of the tool line lies in this area, but the line passes through (35, 325) on its
    // way.
    EXPECT_EQ(model.IsAreaEmpty({20, 320, 40, 340}), 0);
}

TEST(DiagramModel, PageBreaksAreAvoidedOnlyWhenAskedAndWhenBoxesFit)
{
    DIAGRAM_MODEL model;
    // The box spans 732 to 828, so the line at 777 cuts it. Bit 11 (0x0800) and a gap are set
    // first because AvoidPageBreaks must clear both even when it is switched off.
    BOX *box = AddBox(model, 780, 100); // across the line x = 800 - 23
    model.SetBit11All(true);
    model.pageBreaks.AddGap(100, 0, 10, 0);
    model.AvoidPageBreaks(); // switched off
    EXPECT_EQ(model.pageBreaks.horizontalGaps.GetCount() + model.pageBreaks.verticalGaps.GetCount(), 0);
    EXPECT_FALSE(box->attributes.stateWord & 0x0800);
    EXPECT_EQ(box->x, 780);

    model.settings.avoidPageBreaks = 1;
    box->width = 400; // twice its width and the margins exceed the page
    model.AvoidPageBreaks();
    EXPECT_EQ(box->x, 780);

    box->width = 48;
    model.AvoidPageBreaks();
    // To clear the line the box moves right by at least 45, from 732 to 777 or beyond; its y does
    // not change.
    EXPECT_GE(box->GetRect().left, 800 - 23);
    EXPECT_EQ(box->y, 100);
}
