#include "model/undo_step.h"
#include "tree_fixture.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Records a step for the selected boxes of a small diagram, then undoes it
// after the edit.
struct UndoFixture : TreeFixture {
    UndoFixture() : TreeFixture("Head if\n  Yes branch\nStep\nOther\n")
    {
        Box("Step")->Select(1);
        Box("Other")->Select(1);
    }
    UNDO_STEP &Record(int action)
    {
        steps.AddTail(new UNDO_STEP(&model));
        auto *step = static_cast<UNDO_STEP *>(steps.GetTail());
        step->SetAction(action);
        return *step;
    }
    UNDO_LIST steps;
};

TEST(UndoStep, TextLookAndSizeOfTheSelectedBoxes)
{
    UndoFixture u;
    UNDO_STEP &text = u.Record(UNDO_TEXT_CHANGED);
    EXPECT_EQ(text.records.GetCount(), 2);
    u.Box("Step")->SetText("Changed");
    u.Box("Other")->SetText(nullptr);
    EXPECT_FALSE(text.Restore()) << "an ordinary box asks for no layout";
    EXPECT_STREQ(u.Box("Step")->GetText(), "Step");
    EXPECT_STREQ(u.Box("Other")->GetText(), "Other");

    UNDO_STEP &look = u.Record(UNDO_LOOK);
    ASSERT_EQ(look.records.GetCount(), 2);
    EXPECT_EQ(static_cast<UNDO_RECORD *>(look.records.GetHead())->itemIndex, 2); // list positions
    EXPECT_EQ(static_cast<UNDO_RECORD *>(look.records.GetTail())->itemIndex, 3);
    u.Box("Step")->attributes.fillColor = 9;
    u.Box("Other")->attributes.fillColor = 9;
    EXPECT_TRUE(look.Restore());
    EXPECT_EQ(u.Box("Step")->attributes.fillColor, 1);
    EXPECT_EQ(u.Box("Other")->attributes, ITEM_ATTRIBUTES{});

    // A look that also made a flow step an If head changed the tree.
    UNDO_STEP &type = u.Record(UNDO_LOOK);
    u.Box("Step")->attributes.constructType = BOX_IF;
    EXPECT_FALSE(type.Restore());
    EXPECT_TRUE(u.model.outline.needsRebuild);
    EXPECT_EQ(u.Box("Step")->attributes.constructType, BOX_FLOW_STEP);

    UNDO_STEP &size = u.Record(UNDO_SIZES);
    u.model.SetSelectionSize({80, 40}, 0);
    u.Box("Other")->laneRow = 4;
    EXPECT_TRUE(size.Restore());
    EXPECT_EQ(u.Box("Step")->width, 48);
    EXPECT_FALSE(u.Box("Step")->attributes.IsFixedSize());
    EXPECT_EQ(u.Box("Other")->laneRow, -1); // lanes are placed again after every undo
}

// The text fitted to the diamond a look gave the box must not outlive the
// undo that gives the rectangle back.
TEST(UndoStep, UndoneLookFitsTheTextAgain)
{
    UndoFixture u;
    BOX *step = u.Box("Step");
    UNDO_STEP &look = u.Record(UNDO_LOOK);
    step->attributes.shape = 1;
    step->attributes.SetTextFits(true);
    step->textLines.assign(1, BOX_TEXT_LINE{});
    EXPECT_TRUE(look.Restore());
    EXPECT_EQ(step->attributes.shape, 0);
    EXPECT_TRUE(step->textLines.empty());
    EXPECT_FALSE(step->attributes.TextFits());

    u.Box("Other")->textLines.assign(1, BOX_TEXT_LINE{}); // its look did not change
    EXPECT_TRUE(u.Record(UNDO_LOOK).Restore());
    EXPECT_EQ(u.Box("Other")->textLines.size(), 1u);
}

TEST(UndoStep, PositionsWithAndWithoutManualOffsets)
{
    UndoFixture u;
    BOX *step = u.Box("Step");
    BOX *other = u.Box("Other");
    step->x = 10;
    step->SetManualOffset(5, 6, 3);
    other->x = 20;
    other->attributes.SetTextFits(true); // in the saved byte, but no placement mode
    UNDO_STEP &position = u.Record(UNDO_POSITIONS);

    step->MoveWithBranch(100, 0, 2);
    other->MoveWithBranch(30, 40, 2);
    ASSERT_EQ(other->branchOffset, (SIZE{30, 40}));
    EXPECT_TRUE(position.Restore());
    EXPECT_EQ(step->x, 10);
    EXPECT_EQ(step->branchOffset, (SIZE{5, 6}));
    EXPECT_NE(step->attributes.GetPlacementMode(), 0);
    EXPECT_EQ(other->x, 20);
    EXPECT_EQ(other->branchOffset, (SIZE{})); // placement 0: the offsets are reset
    EXPECT_EQ(other->attributes.GetPlacementMode(), 0);
}

TEST(UndoStep, ClusterLayoutsOfEveryHead)
{
    UndoFixture u;
    u.Node("Head")->SetClusterStyle(12);
    UNDO_STEP &clusters = u.Record(UNDO_CLUSTERS);
    EXPECT_EQ(clusters.records.GetCount(), 1); // only construct heads, selected or not
    u.Node("Head")->SetClusterStyle(15);
    EXPECT_TRUE(clusters.Restore());
    EXPECT_EQ(u.Box("Head")->attributes.GetClusterKind(), 12);
}

TEST(UndoStep, RecordsThatNameNoBoxAndStepsWithoutRecords)
{
    UndoFixture u;
    UNDO_STEP &text = u.Record(UNDO_TEXT_CHANGED);
    u.model.DeleteBox(u.Box("Other"));
    u.Box("Step")->SetText("Changed");
    text.Restore(); // the record of position 3 names nothing now
    EXPECT_STREQ(u.Box("Step")->GetText(), "Step");

    EXPECT_EQ(u.Record(UNDO_FULL).records.GetCount(), 0);
    UNDO_STEP orphan(nullptr);
    orphan.SetAction(UNDO_LOOK);
    EXPECT_FALSE(orphan.Restore());
    u.steps.DeleteAll();
    EXPECT_TRUE(u.steps.IsEmpty());
}

// Counts its live instances, to show who frees a held copy.
struct CountedItem : DIAGRAM_ITEM {
    CountedItem() { ++alive; }
    ~CountedItem() override { --alive; }
    static inline int alive = 0;
};

TEST(UndoStep, DeletedItemAndExpandStateRecords)
{
    UndoFixture u;
    OBJ_LIST list;
    auto *item = new CountedItem;
    list.AddTail(item);
    {
        UNDO_STEP step(&list);
        step.records.AddTail(new UNDO_ITEM_COPY(0, item));
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(item->GetList(), nullptr); // the copy can reach no list
        EXPECT_EQ(static_cast<UNDO_ITEM_COPY *>(step.records.GetHead())->GetItem(), item);
        EXPECT_EQ(CountedItem::alive, 1);
    }
    EXPECT_EQ(CountedItem::alive, 0);

    u.Node("Head")->SetExpandState(1);
    UNDO_EXPAND expanded(0, u.Node("Head"));
    UNDO_EXPAND collapsed(1, u.Node("Step"));
    EXPECT_EQ(expanded.expandState, 1);
    EXPECT_EQ(collapsed.expandState, 0);
}

} // namespace
