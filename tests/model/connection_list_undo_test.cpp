/*
 * Checks that an undo step brings a list of lines back after changes to look, text, route and
 * membership. SetAction takes records of the selected lines, so a line has to be selected before
 * it and changed after it; Restore then applies the records by list position. Positions are the
 * delicate part, since deleting or inserting a line shifts those behind it.
 */
#include "model/connection_list.h"
#include "model/undo_step.h"
#include "line_fixture.h"
#include <gtest/gtest.h>

namespace {

// Three drawing-tool lines on layers 1 to 3.
struct ToolLines {
    ToolLines()
    {
        for (int i = 0; i < 3; ++i) {
            auto *line = new CONNECTION_LINE();
            line->kind = ITEM_TOOL_LINE;
            line->layer = static_cast<uint8_t>(i + 1);
            line->points = {{i * 10, 0}, {i * 10, 50}};
            List().AddTail(line);
            lines.push_back(line);
        }
    }
    CONNECTION_LIST &List() { return d.model.drawingLines; }
    std::vector<uint8_t> Layers()
    {
        std::vector<uint8_t> layers;
        for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(List()))
            layers.push_back(line->layer);
        return layers;
    }
    kvtest::LineDiagram d{{}};
    std::vector<CONNECTION_LINE *> lines;
};

TEST(ConnectionListUndo, LookTextAndRouteComeBack)
{
    ToolLines t;
    CONNECTION_LINE *line = t.lines[1];
    line->selected = 1;
    line->SetText("old");
    UNDO_STEP look(&t.List()), text(&t.List()), route(&t.List());
    look.SetAction(UNDO_LOOK);
    text.SetAction(UNDO_TEXT_CHANGED);
    route.SetAction(UNDO_POSITIONS);
    const LINE_ATTRS before = line->attrs;
    line->attrs.lineColor = 3;
    line->SetText("new");
    line->points = {{1, 1}};
    line->control[2] = {7, 7};
    line->attrs.SetManualRoute(true);

    look.Restore();
    text.Restore();
    route.Restore();
    EXPECT_EQ(line->attrs.lineColor, before.lineColor);
    EXPECT_STREQ(line->GetText(), "old");
    EXPECT_EQ(line->points, (std::vector<POINT>{{10, 0}, {10, 50}}));
    EXPECT_EQ(line->control[2], (POINT{-1, -1}));
    EXPECT_FALSE(line->attrs.IsManualRoute());
}

TEST(ConnectionListUndo, RecordsPastTheListAreSkipped)
{
    ToolLines t;
    UNDO_STEP step(&t.List());
    // Setting the field directly takes no records from the list, so the step holds only the two
    // added here. Valid positions are 0 to 2; 3 and -1 lie just outside.
    step.action = UNDO_LOOK;
    LINE_ATTRS other;
    other.lineColor = 9;
    step.records.AddTail(new UNDO_LINE_ATTRIBUTES(3, other)); // position == count
    step.records.AddTail(new UNDO_LINE_ATTRIBUTES(-1, other));
    step.Restore();
    for (CONNECTION_LINE *line : t.lines)
        EXPECT_EQ(line->attrs.lineColor, 40);
}

// Deleted lines come back where they stood, with their layers.
TEST(ConnectionListUndo, DeletedLinesReturnToTheirPlaces)
{
    ToolLines t;
    t.lines[0]->selected = 1;
    t.lines[2]->selected = 1;
    UNDO_STEP step(&t.List());
    step.SetAction(UNDO_DELETED);
    // Deleting a line also takes it out of the list, and the deleted entries in lines dangle from
    // here on.
    delete t.lines[0];
    delete t.lines[2];
    ASSERT_EQ(t.Layers(), (std::vector<uint8_t>{2}));
    step.Restore();
    EXPECT_EQ(t.Layers(), (std::vector<uint8_t>{1, 2, 3}));

    // Into an empty list, at its end.
    t.List().DeleteAll();
    // Position 0 equals the empty list's count and is filled; position 2 then lies past the single
    // line and is skipped, hence one line and not two.
    step.Restore();
    EXPECT_EQ(t.List().GetCount(), 1);
}

// Undoing the creation of several drawing-tool lines removes each of them,
// however the removal of the first shifts the positions behind it.
TEST(ConnectionListUndo, CreatedLinesAreAllRemoved)
{
    ToolLines t;
    t.lines[1]->selected = 1;
    t.lines[2]->selected = 1;
    UNDO_STEP step(&t.List());
    step.SetAction(UNDO_CREATED);
    step.Restore();
    EXPECT_EQ(t.Layers(), (std::vector<uint8_t>{1}));
}

} // namespace
