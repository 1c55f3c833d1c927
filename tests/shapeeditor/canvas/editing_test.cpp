// Moving and sizing parts by mouse, joins, drawing order and the parts
// clipboard of the shape editing window.
#include "editor_fixture.h"
#include "shapes/joined_area.h"
#include "shapes/line_area.h"
#include "shapes/rect_area.h"
#include "shapes/text_area.h"
#include <cstdio>

using namespace kvtest;

namespace {
std::string Text(const RECT &r)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d)(%d,%d)", r.left, r.top, r.right, r.bottom);
    return text;
}
} // namespace

class EditingTest : public EditorFixture {
protected:
    // Three rectangles A, B, C side by side, A and B overlapping.
    void ThreeRects()
    {
        Open();
        DrawRect(ID_TOOL_RECTANGLE, {0, 0}, {60, 60});
        DrawRect(ID_TOOL_RECTANGLE, {30, 30}, {90, 90});
        DrawRect(ID_TOOL_RECTANGLE, {180, 0}, {240, 60});
        a = Area(0), b = Area(1), c = Area(2);
    }
    std::string Order()
    {
        std::string order;
        for (AREA_OBJECT *part : LIST_ELEMENTS<AREA_OBJECT>(Areas()))
            order += part == a ? 'A' : part == b ? 'B' : part == c ? 'C' : part->IsJoined() ? 'J' : '?';
        return order;
    }
    RECT RectOf(AREA_OBJECT *part) { return static_cast<RECT_AREA *>(part)->rect; }

    AREA_OBJECT *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(EditingTest, DraggingMovesAndSizesTheCurrentPart)
{
    Open();
    DrawRect(ID_TOOL_RECTANGLE, {60, 60}, {60, 60}); // (60,60)-(70,70), current
    AREA_OBJECT *part = Area(0);
    // The left edge's grip dragged past the right edge: the width 4 grows by 6 on each side.
    Drag({54, 64}, {66, 64});
    EXPECT_EQ(Text(RectOf(part)), "(60,60)(76,70)");
    // Inside: a move by the mouse's way.
    Drag({66, 66}, {126, 96});
    EXPECT_EQ(Text(RectOf(part)), "(120,90)(136,100)");
    // A press that lets go before the drag delay moves nothing.
    Down({126, 96});
    Wait(50);
    Move({186, 96});
    Up({186, 96});
    EXPECT_EQ(Text(RectOf(part)), "(120,90)(136,100)");
}

TEST_F(EditingTest, DraggingAVertexMovesOnlyThatVertex)
{
    Open();
    Command(ID_TOOL_LINE);
    Drag({0, 0}, {120, 60});
    auto *line = static_cast<LINE_AREA *>(Area(0));
    Drag({120, 60}, {120, 120});
    EXPECT_EQ(line->points->points[0].x, 0);
    EXPECT_EQ(line->points->points[1].y, 120);
}

TEST_F(EditingTest, ShiftPicksTwoClosedPartsForAJoinAndBreakUndoesIt)
{
    ThreeRects();
    Click({6, 6});
    Click({84, 84}, MK_SHIFT);
    EXPECT_EQ(canvas->Selection().first, a);
    EXPECT_EQ(canvas->Selection().second, b);
    ASSERT_TRUE(canvas->CanJoin());
    Command(ID_JOIN_OR);
    auto *join = dynamic_cast<JOINED_AREA *>(Area(3));
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->mode, JOIN_OR);
    EXPECT_EQ(a->operandFlag, 1);
    EXPECT_EQ(canvas->Selection().current, join);
    // Operands are not hit: a click on A picks the join.
    Click({6, 6});
    EXPECT_EQ(canvas->Selection().current, join);
    EXPECT_TRUE(canvas->CanBreak());

    Command(ID_BREAK);
    EXPECT_EQ(Order(), "ABC");
    EXPECT_EQ(a->operandFlag, 0);
    EXPECT_EQ(b->operandFlag, 0);
    EXPECT_EQ(canvas->Selection().current, nullptr);
}

TEST_F(EditingTest, AnEmptyJoinIsRefusedAndChangesNothing)
{
    ThreeRects();
    Click({6, 6});
    Click({186, 6}, MK_SHIFT);
    Command(ID_JOIN_AND);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Selected area objects do not overlap.", 0), 0u);
    EXPECT_EQ(Order(), "ABC");
    EXPECT_EQ(a->operandFlag, 0);
    EXPECT_EQ(c->operandFlag, 0);
}

TEST_F(EditingTest, ShiftPickingAnOpenPartStopsCollectingOperands)
{
    ThreeRects();
    Command(ID_TOOL_LINE);
    Drag({0, 150}, {120, 150});
    Click({6, 6});
    Click({60, 150}, MK_SHIFT);
    EXPECT_FALSE(canvas->CanJoin());
    Click({186, 6}, MK_SHIFT); // still stopped
    EXPECT_FALSE(canvas->CanJoin());
    Click({300, 200}); // empty canvas restarts
    Click({6, 6});
    Click({186, 6}, MK_SHIFT);
    EXPECT_TRUE(canvas->CanJoin());
}

TEST_F(EditingTest, StackingCommandsChangeTheDrawingOrder)
{
    ThreeRects();
    struct Step {
        UINT id;
        const char *order;
    } steps[] = {
        {ID_BRING_TO_FRONT, "BCA"},
        {ID_SEND_BACKWARD, "BAC"},
        {ID_SEND_TO_BACK, "ABC"},
        {ID_BRING_FORWARD, "BAC"},
    };
    Click({6, 6});
    for (const Step &step : steps) {
        ASSERT_EQ(canvas->Selection().current, a);
        Command(step.id);
        EXPECT_EQ(Order(), step.order) << step.id;
        Click({300, 200}); // the next release ends the stacking tool
        Click({6, 6});
    }
}

TEST_F(EditingTest, StackingAJoinKeepsItsOperandsBeforeIt)
{
    ThreeRects();
    Click({6, 6});
    Click({84, 84}, MK_SHIFT);
    Command(ID_JOIN_XOR); // A B C J
    Command(ID_SEND_BACKWARD); // the join goes under C
    Click({300, 200});
    EXPECT_EQ(Order(), "ABJC");
    Click({186, 6});
    Command(ID_SEND_BACKWARD); // C goes under the join and its operands
    Click({300, 200});
    EXPECT_EQ(Order(), "CABJ");
    Click({84, 84});
    Command(ID_SEND_TO_BACK);
    EXPECT_EQ(Order(), "ABJC");
}

TEST_F(EditingTest, CopyPasteAndCutOfParts)
{
    ThreeRects();
    Click({6, 6});
    Click({84, 84}, MK_SHIFT);
    Command(ID_JOIN_OR); // A B C J
    Command(ID_EDIT_COPY);
    Command(ID_EDIT_PASTE);
    // The join comes with copies of its operands.
    ASSERT_EQ(Areas().GetArrayCount(), 7);
    auto *pasted = dynamic_cast<JOINED_AREA *>(Area(6));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->operandA, Area(4));
    EXPECT_EQ(pasted->operandB, Area(5));
    EXPECT_NE(pasted->GetRegion(), nullptr);

    // Cut: the join goes with its operands; a paste brings all back.
    Click({6, 6});
    Command(ID_EDIT_CUT);
    EXPECT_EQ(Areas().GetArrayCount(), 4);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Areas().GetArrayCount(), 7);
    EXPECT_TRUE(Area(6)->IsJoined());

    // Delete takes the current part alone.
    Click({186, 6});
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(Areas().GetArrayCount(), 6);
    EXPECT_EQ(canvas->Selection().current, nullptr);
    Command(ID_EDIT_DELETE); // nothing current: nothing happens
    EXPECT_EQ(Areas().GetArrayCount(), 6);
}

TEST_F(EditingTest, CopiedTextAreasArePastedAsTextAreas)
{
    Open();
    Command(ID_TOOL_TEXT_AREA);
    Drag({0, 0}, {60, 0});
    Click({60, 60});
    DoubleClick({0, 60});
    Command(ID_EDIT_COPY);
    Command(ID_EDIT_PASTE);
    EXPECT_TRUE(Areas().IsEmpty());
    TEXT_AREA_LIST &texts = Shape().TextAreas();
    ASSERT_EQ(texts.GetArrayCount(), 2);
    EXPECT_EQ(texts.GetArray()[1]->number, 1);
    EXPECT_EQ(texts.GetArray()[1]->points->Count(), 4);
    // Deleting the first renumbers the other.
    Command(ID_EDIT_DELETE);
    ASSERT_EQ(texts.GetArrayCount(), 1);
    EXPECT_EQ(texts.GetArray()[0]->number, 0);
}

TEST_F(EditingTest, ThePositionPaneFollowsTheMouseInDesignUnits)
{
    Open();
    Hover({60, 30});
    Hover({-5, 13});
    ASSERT_GE(frame->positions.size(), 2u);
    EXPECT_EQ(frame->positions[frame->positions.size() - 2], "10,5");
    EXPECT_EQ(frame->positions.back(), "0,2");
}
