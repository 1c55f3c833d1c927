/*
 * Checks glue links, which tie a free object or a drawing tool line to a box so that it keeps its
 * distance when the box moves. The fixture's helpers fill a diagram with items; Glue joins two of
 * them, and Layout moves a box and has FollowBoxes carry the glued items along. An offset is the
 * box's position less that of the item, so an item is placed at box minus offset. Other tests
 * cover moves by hand, undo, deletion, positions at the ends of int32 and the stored section.
 */
#include "archive_bytes.h"
#include "model/diagram_model.h"
#include "model/connection_line.h"
#include "model/free_object.h"
#include "model/undo_step.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// The helpers that add items take the diagram as an argument, since one test builds a second
// diagram to destroy. Layout works on the fixture's own model.
class GlueTest : public ::testing::Test {
protected:
    BOX *AddBox(DIAGRAM_MODEL &diagram, int x, int y)
    {
        BOX *box = new BOX("step");
        box->x = x;
        box->y = y;
        diagram.AddBox(box);
        return box;
    }
    FREE_OBJECT *AddObject(DIAGRAM_MODEL &diagram, int x, int y)
    {
        auto *object = new FREE_OBJECT(POINT{x, y}, SIZE{30, 20});
        diagram.freeObjects.AddTail(object);
        return object;
    }
    // Right-angled lines are given their course in points. For curved and slanted lines the tests
    // pass no points and fill in control afterwards.
    CONNECTION_LINE *AddLine(DIAGRAM_MODEL &diagram, std::vector<POINT> points, int type)
    {
        auto *line = new CONNECTION_LINE;
        line->kind = ITEM_TOOL_LINE;
        line->points = std::move(points);
        line->attrs.SetLineType(type);
        diagram.drawingLines.AddTail(line);
        return line;
    }
    // As the glue tool does it.
    GLUE_LINK *Glue(DIAGRAM_MODEL &diagram, BOX *box, DIAGRAM_ITEM *object)
    {
        auto *link = new GLUE_LINK;
        link->SetBox(box);
        link->SetObject(object);
        // The offset is worked out from where the two ends stand now, so both must be set before
        // this call.
        link->UpdateOffset();
        diagram.glueLinks.AddTail(link);
        return link;
    }
    // What the layout does after placing the boxes.
    void Layout(BOX *box, int dx, int dy)
    {
        // Writing the coordinates directly moves the box alone; glued items stay behind until
        // FollowBoxes runs.
        box->x += dx;
        box->y += dy;
        model.glueLinks.FollowBoxes();
    }
    static POINT TopLeft(const FREE_OBJECT *object) { return {object->x, object->y}; }

    DIAGRAM_MODEL model;
};

TEST_F(GlueTest, ObjectsFollowTheirBoxAndKeepAPlaceMovedByHand)
{
    BOX *box = AddBox(model, 100, 100);
    FREE_OBJECT *object = AddObject(model, 150, 40);
    FREE_OBJECT *loose = AddObject(model, 0, 0);
    GLUE_LINK *link = Glue(model, box, object);
    // The box at (100, 100) less the object at (150, 40) gives (-50, 60). With the box at 130 the
    // object then goes to 130 + 50 = 180.
    EXPECT_EQ(link->GetOffset(), (POINT{-50, 60}));

    Layout(box, 30, 0);
    EXPECT_EQ(TopLeft(object), (POINT{180, 40}));
    EXPECT_EQ(TopLeft(loose), (POINT{0, 0}));

    object->Select(1);
    model.freeObjects.MoveSelection(5, 5, 0, nullptr);
    // The object now stands at (185, 45) and the box at (130, 100), so the offset is taken anew as
    // (-55, 55). Without that the next layout would pull the object back to its old place.
    EXPECT_EQ(link->GetOffset(), (POINT{-55, 55}));
    Layout(box, 10, 0);
    EXPECT_EQ(TopLeft(object), (POINT{195, 45})); // 5 right of and below where it followed to

    // Undoing the move puts back the object and the place it keeps.
    auto step = std::make_unique<UNDO_STEP>(&model.freeObjects);
    step->SetAction(UNDO_POSITIONS);
    model.freeObjects.MoveSelection(-20, 0, 0, nullptr);
    step->Restore();
    // A layout that moves nothing still places the object by its offset. Had the undo put back the
    // object but not the offset of -55, the object would jump to 175 here.
    Layout(box, 0, 0);
    EXPECT_EQ(TopLeft(object), (POINT{195, 45}));
}

TEST_F(GlueTest, MovingBoxesByHandTakesTheirObjects)
{
    BOX *box = AddBox(model, 100, 100);
    FREE_OBJECT *object = AddObject(model, 150, 40);
    Glue(model, box, object);
    box->Select(1);
    // Only the box is selected and FollowBoxes is not called by the test: moving the selection
    // must itself take the object along, from (150, 40) to (170, 30).
    model.MoveSelection(20, -10, 0, nullptr);
    EXPECT_EQ(TopLeft(object), (POINT{170, 30}));
}

TEST_F(GlueTest, DeletingABoxOrAnObjectDeletesOnlyTheLink)
{
    BOX *box = AddBox(model, 100, 100);
    BOX *other = AddBox(model, 300, 100);
    FREE_OBJECT *object = AddObject(model, 150, 40);
    FREE_OBJECT *second = AddObject(model, 350, 40);
    Glue(model, box, object);
    Glue(model, other, second);

    model.DeleteBox(box);
    ASSERT_EQ(model.glueLinks.GetCount(), 1);
    EXPECT_EQ(model.freeObjects.GetCount(), 2);
    // The end that survives must no longer count the link. The layout that follows shows that the
    // object has stopped moving with boxes.
    EXPECT_EQ(object->glueRefs.value, 0);
    Layout(other, 5, 0);
    EXPECT_EQ(TopLeft(object), (POINT{150, 40}));

    // The object is deleted directly and not through the model, and its link must still go with it
    // while the box stays.
    delete second;
    EXPECT_TRUE(model.glueLinks.IsEmpty());
    EXPECT_EQ(other->glueRefs.value, 0);
    EXPECT_EQ(model.GetCount(), 1);

    // A diagram that goes with its links still standing.
    auto doomed = std::make_unique<DIAGRAM_MODEL>();
    Glue(*doomed, AddBox(*doomed, 0, 0), AddObject(*doomed, 5, 5));
    // Nothing is compared here: the test passes if the diagram can be destroyed while a link still
    // names its box and its object.
    doomed.reset();
}

TEST_F(GlueTest, DrawingToolLinesFollowByTheirFirstPoint)
{
    BOX *box = AddBox(model, 100, 100);
    CONNECTION_LINE *polyline = AddLine(model, {{10, 10}, {50, 10}, {50, 40}}, LINE_RIGHT_ANGLED);
    CONNECTION_LINE *curve = AddLine(model, {}, LINE_CURVED);
    const POINT controls[4] = {{20, 20}, {30, 0}, {40, 40}, {60, 20}};
    std::copy(controls, controls + 4, curve->control);
    CONNECTION_LINE *slanted = AddLine(model, {}, LINE_SLANTED);
    slanted->control[0] = {1, 2};
    slanted->control[3] = {8, 9};
    for (CONNECTION_LINE *line : {polyline, curve, slanted})
        Glue(model, box, line);
    // A curve is measured from its first control point: (100, 100) less (20, 20) gives (80, 80).
    EXPECT_EQ(model.glueLinks.FindByObject(curve)->GetOffset(), (POINT{80, 80}));

    Layout(box, 7, -3);
    // The first point moves by (7, -3), from (10, 10) to (17, 7), and the others by the same
    // amount, so the line keeps its form.
    EXPECT_EQ(polyline->points, (std::vector<POINT>{{17, 7}, {57, 7}, {57, 37}}));
    EXPECT_EQ(polyline->attrs.LineType(), LINE_RIGHT_ANGLED);
    EXPECT_EQ(curve->control[0], (POINT{27, 17}));
    EXPECT_EQ(curve->control[3], (POINT{67, 17}));
    EXPECT_EQ(slanted->control[3], (POINT{8, 9})); // no points: stays
}

// Offsets a file holds may lie anywhere: the object goes as far as int32
// reaches and no further.
TEST_F(GlueTest, FarOffsetsStopAtTheCoordinateLimit)
{
    BOX *box = AddBox(model, 100, 100);
    FREE_OBJECT *object = AddObject(model, 0, 0);
    CONNECTION_LINE *curve = AddLine(model, {}, LINE_CURVED);
    curve->control[0] = {INT32_MAX - 5, 0};
    curve->control[3] = {INT32_MIN, 0};
    CONNECTION_LINE *polyline = AddLine(model, {{INT32_MIN, INT32_MAX}, {0, 0}}, LINE_RIGHT_ANGLED);
    // Glue works out a fitting offset first, and SetOffset then replaces it with the extreme one.
    for (DIAGRAM_ITEM *item : std::initializer_list<DIAGRAM_ITEM *>{object, curve, polyline})
        Glue(model, box, item)->SetOffset(INT32_MIN + 50, INT32_MAX);
    model.glueLinks.FollowBoxes();
    // In x the place would be 100 - (INT32_MIN + 50) = 2,147,483,698, which is past INT32_MAX and
    // stops there. In y 100 - INT32_MAX still fits.
    const POINT target{INT32_MAX, 100 - INT32_MAX};
    EXPECT_EQ(TopLeft(object), target);
    EXPECT_EQ(curve->control[0], target);
    // The first control point could move only 5 to the right before reaching the limit, so the
    // last one moves by 5 as well.
    EXPECT_EQ(curve->control[3], (POINT{INT32_MIN + 5, target.y}));
    // From INT32_MIN to INT32_MAX is a shift of 4,294,967,295, more than int32 holds. The second
    // point, starting at 0, therefore stops at the limits too.
    EXPECT_EQ(polyline->points, (std::vector<POINT>{target, {INT32_MAX, INT32_MIN}}));

    // Reducing an offset that is already near the limits, and taking a new one between opposite
    // corners of the range, must stop at the limits and not wrap around.
    model.glueLinks.FindByObject(object)->ReduceOffset(INT32_MAX, INT32_MIN);
    EXPECT_EQ(model.glueLinks.FindByObject(object)->GetOffset(), (POINT{INT32_MIN, INT32_MAX}));
    GLUE_LINK *link = Glue(model, AddBox(model, INT32_MAX, INT32_MIN), AddObject(model, INT32_MIN, INT32_MAX));
    EXPECT_EQ(link->GetOffset(), (POINT{INT32_MAX, INT32_MIN}));
}

Bytes Sections(DIAGRAM_MODEL &diagram)
{
    // Links are stored with the numbers of their box and object, so the numbers are brought up to
    // date before writing.
    diagram.Renumber();
    return Stored([&](Archive &ar) {
        diagram.Write(ar);
        WriteConnectionList(ar, diagram.drawingLines);
        WriteFreeObjects(ar, diagram.freeObjects);
        WriteGlueLinks(ar, diagram.glueLinks);
    });
}

TEST_F(GlueTest, SectionRoundTripAndAFollowAfterLoading)
{
    AddBox(model, 100, 100);
    BOX *second = AddBox(model, 300, 100);
    AddObject(model, 0, 0);
    FREE_OBJECT *object = AddObject(model, 350, 40);
    CONNECTION_LINE *line = AddLine(model, {{10, 10}, {20, 20}}, LINE_RIGHT_ANGLED);
    Glue(model, second, object);
    Glue(model, second, line);
    model.Renumber();
    const Bytes glue = Stored([&](Archive &ar) { WriteGlueLinks(ar, model.glueLinks); });
    const Bytes expected = Stored([](Archive &ar) {
        ar << int32_t(2);
        ar << uint8_t(1) << int32_t(1) << uint8_t(4) << int32_t(1) << int32_t(-50) << int32_t(60);
        ar << uint8_t(1) << int32_t(1) << uint8_t(5) << int32_t(0) << int32_t(290) << int32_t(90);
    });
    EXPECT_EQ(glue, expected);

    const Bytes all = Sections(model);
    DIAGRAM_MODEL copy;
    Loaded(all, [&](Archive &ar) {
        copy.Read(ar);
        ReadConnectionList(ar, copy.drawingLines, ITEM_TOOL_LINE);
        ReadFreeObjects(ar, copy.freeObjects);
        // The links come last, because the boxes, lines and objects they name by number must have
        // been read by then.
        ReadGlueLinks(ar, copy.glueLinks);
    });
    EXPECT_EQ(Sections(copy), all);
    BOX *copiedBox = copy.Boxes()[1];
    copiedBox->x += 40;
    copy.glueLinks.FollowBoxes();
    // The copied box stands at 340, so its object goes to 340 + 50 = 390. This shows that the link
    // was tied to the items of the copy.
    EXPECT_EQ(TopLeft(copy.freeObjects.Objects()[1]), (POINT{390, 40}));
}

TEST_F(GlueTest, RecordsNamingNothingAreDroppedAndDamageAddsNone)
{
    AddBox(model, 100, 100);
    AddObject(model, 0, 0);
    // With one box, one object and no line in the model, only the first record names two existing
    // items. The others have a kind that cannot be glued, a number of 1 or -1, or a line that is
    // not there. They are passed over without an exception.
    struct Record {
        uint8_t objectKind;
        int32_t box, object;
    } records[] = {{4, 0, 0}, {7, 0, 0}, {4, 1, 0}, {4, -1, 0}, {4, 0, -1}, {4, 0, 1}, {5, 0, 0}};
    const Bytes bytes = Stored([&](Archive &ar) {
        ar << int32_t(std::size(records));
        for (const Record &r : records)
            ar << uint8_t(1) << r.box << r.objectKind << r.object << int32_t(3) << int32_t(4);
    });
    EXPECT_EQ(Loaded(bytes, [&](Archive &ar) { ReadGlueLinks(ar, model.glueLinks); }), 0u);
    ASSERT_EQ(model.glueLinks.GetCount(), 1);
    EXPECT_EQ(model.glueLinks.Head()->kind, ITEM_GLUE_LINK);

    model.glueLinks.DeleteAll();
    // One section lacks its last byte, the other claims 2,147,483,647 records and holds none. The
    // first record of the cut section is good, yet it is not kept either.
    for (const Bytes &damaged : {Bytes(bytes.begin(), bytes.end() - 1), Bytes{0xFF, 0xFF, 0xFF, 0x7F}}) {
        EXPECT_THROW(Loaded(damaged, [&](Archive &ar) { ReadGlueLinks(ar, model.glueLinks); }), ArchiveException);
        EXPECT_TRUE(model.glueLinks.IsEmpty());
    }
}

} // namespace
