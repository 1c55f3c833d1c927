#include "deploy_fixture.h"
#include "model/document_link.h"
#include "model/undo_record.h"
#include "tree_fixture.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const char *const TREE = R"(
A
  B
    C
  D
E
)";

POINT At(const BOX *box)
{
    return {box->x, box->y};
}

TEST(BoxMove, ManualOffsetModes)
{
    TreeFixture t(TREE);
    struct Step {
        int mode, dx, dy;
    };
    struct Case {
        const char *box;
        std::vector<Step> steps;
        SIZE own, branch;
        int mode;
    } cases[] = {
        {"C", {{1, 5, 7}}, {0, 0}, {5, 7}, 1},     // a leaf: the branch offset
        {"B", {{1, 5, 7}}, {5, 7}, {0, 0}, 1},     // with children: its own offset
        {"C", {{3, 5, 0}, {3, 5, 0}}, {0, 0}, {5, 0}, 3},
        {"C", {{2, 5, 0}, {2, 5, 0}}, {0, 0}, {10, 0}, 2},
        {"B", {{1, 5, 7}, {2, 1, 1}, {0, 9, 9}}, {0, 0}, {0, 0}, 0},
    };
    for (const Case &c : cases) {
        BOX *box = t.Box(c.box);
        box->SetManualOffset(0, 0, 0);
        for (const Step &s : c.steps)
            box->SetManualOffset(s.dx, s.dy, s.mode);
        EXPECT_EQ(box->ownOffset, c.own) << c.box << " mode " << c.mode;
        EXPECT_EQ(box->branchOffset, c.branch) << c.box << " mode " << c.mode;
        EXPECT_EQ(box->attributes.GetPlacementMode(), c.mode);
    }

    BOX copy(*t.Box("C"));
    copy.ownOffset = {4, 4};
    copy.attributes.SetPlacementMode(1);
    copy.MoveOwnOffsetToBranch();
    EXPECT_EQ(copy.branchOffset, (SIZE{4, 4}));
    EXPECT_EQ(copy.ownOffset, (SIZE{}));
}

TEST(BoxMove, SubtreeMovesAndReappliedOffsets)
{
    TreeFixture t(TREE);
    t.Box("B")->MoveWithSubtree(10, 20, 2);
    EXPECT_EQ(At(t.Box("B")), (POINT{10, 20}));
    EXPECT_EQ(At(t.Box("C")), (POINT{10, 20}));
    EXPECT_EQ(At(t.Box("D")), (POINT{0, 0}));
    EXPECT_EQ(t.Box("B")->branchOffset, (SIZE{10, 20}));
    EXPECT_EQ(t.Box("C")->branchOffset, (SIZE{}));
    for (const BOX *box : t.model.Boxes())
        EXPECT_FALSE(box->attributes.HasSubtreeMark()) << box->GetText();

    // The orientations that turn the diagram exchange the offset's parts.
    t.model.settings.orientation = 1;
    t.Box("B")->MoveWithSubtree(1, 2, 2);
    EXPECT_EQ(At(t.Box("C")), (POINT{12, 21}));
    t.model.settings.orientation = 0;

    // After a layout put the boxes back, the recorded offsets move them
    // again: the branch offset with the subtree, the own offset alone.
    for (BOX *box : t.model.Boxes())
        box->x = box->y = 0;
    t.Box("A")->SetManualOffset(0, 0, 0);
    t.Box("A")->ownOffset = {3, 0};
    ApplyManualOffset(t.Box("A")); // placement mode 0: nothing
    EXPECT_EQ(At(t.Box("A")), (POINT{0, 0}));
    t.Box("A")->attributes.SetPlacementMode(1);
    ApplyManualOffset(t.Box("A"));
    ApplyManualOffset(t.Box("B"));
    EXPECT_EQ(At(t.Box("A")), (POINT{3, 0}));
    EXPECT_EQ(At(t.Box("B")), (POINT{11, 22}));
    EXPECT_EQ(At(t.Box("C")), (POINT{11, 22}));
    EXPECT_EQ(At(t.Box("D")), (POINT{0, 0}));
}

TEST(BoxMove, SelectionMovesEachSubtreeOnce)
{
    TreeFixture t(TREE);
    for (const char *name : {"A", "C", "E"})
        t.Box(name)->Select(1);
    t.model.MoveSelection(5, 6, 2, nullptr);
    for (const char *name : {"A", "B", "C", "D", "E"})
        EXPECT_EQ(At(t.Box(name)), (POINT{5, 6})) << name;
    EXPECT_EQ(t.Box("A")->branchOffset, (SIZE{5, 6}));
    EXPECT_EQ(t.Box("C")->branchOffset, (SIZE{})); // moved with A, not by itself
    for (const BOX *box : t.model.Boxes()) {
        EXPECT_FALSE(box->attributes.HasSubtreeMark());
        EXPECT_FALSE(box->attributes.HasMoveMark());
    }

    // Other modes move the selected boxes alone.
    t.model.MoveSelection(1, 0, 1, nullptr);
    EXPECT_EQ(At(t.Box("A")), (POINT{6, 6}));
    EXPECT_EQ(At(t.Box("B")), (POINT{5, 6}));
    EXPECT_EQ(t.Box("A")->ownOffset, (SIZE{1, 0}));
    EXPECT_EQ(t.Box("C")->branchOffset, (SIZE{1, 0}));
}

// The undo codes a document is asked to record.
class UndoCodes : public DocumentLink {
public:
    void SetModified() override {}
    void UpdateExtent() override {}
    void RecordUndoStep(OBJ_LIST *, int code) override { codes.push_back(code); }
    int32_t IsCenteringOn() const override { return 0; }
    std::string GetDocumentTitle() const override { return {}; }
    void ItemDeleted(const DIAGRAM_ITEM *) override {}
    void MakeCurrent(int, DIAGRAM_ITEM *) override {}
    void RefreshCommandFlags() override {}
    std::vector<int> codes;
};

// Moving boxes records their positions, unless a deployment table's lanes
// hold some of them: then only a snapshot takes the move back, of the
// lanes when every moved box is in one, of the canvas when some are not.
TEST(BoxMove, AMoveIntoLanesRecordsASnapshot)
{
    struct Case {
        const char *name;
        bool table;
        std::vector<const char *> inLanes;
        int code;
    } cases[] = {
        {"no table", false, {"A"}, UNDO_POSITIONS},
        {"none in a lane", true, {}, UNDO_POSITIONS},
        {"all in lanes", true, {"A", "E"}, UNDO_DEPLOY_SNAPSHOT},
        {"some in lanes", true, {"A"}, UNDO_CANVAS_SNAPSHOT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture t(TREE);
        UndoCodes document;
        t.model.document = &document;
        if (c.table)
            AddTable(t.model, {0, 0, 310, 300});
        for (const char *name : c.inLanes)
            t.Box(name)->laneRow = t.Box(name)->laneColumn = 1;
        t.Box("A")->Select(1);
        t.Box("E")->Select(1);
        t.model.MoveSelection(1, 0, 1, nullptr);
        EXPECT_EQ(document.codes, std::vector<int>{c.code});
        t.model.document = nullptr;
    }
}

TEST(BoxMove, DragOffsetsOfMarkedBoxes)
{
    TreeFixture t(TREE);
    // B and its child C were dragged; D, under the unmoved A, stayed; E is
    // a top-level box that moved.
    for (const char *name : {"B", "C", "E"})
        t.Box(name)->attributes.SetMoveMark(true);
    t.Box("D")->attributes.SetMoveMark(false);
    t.model.treeRoot.RecordDragOffset(7, 0);
    EXPECT_EQ(t.Box("B")->branchOffset, (SIZE{7, 0}));
    EXPECT_EQ(t.Box("B")->attributes.GetPlacementMode(), 2);
    EXPECT_EQ(t.Box("C")->branchOffset, (SIZE{}));
    EXPECT_EQ(t.Box("D")->branchOffset, (SIZE{}));
    EXPECT_EQ(t.Box("E")->branchOffset, (SIZE{7, 0}));
    EXPECT_EQ(At(t.Box("E")), (POINT{7, 0}));

    // A moved parent leaves its unmarked child where it was.
    t.Box("A")->attributes.SetMoveMark(true);
    t.model.treeRoot.RecordDragOffset(0, 4);
    EXPECT_EQ(t.Box("D")->branchOffset, (SIZE{0, -4}));
    EXPECT_EQ(t.Box("B")->branchOffset, (SIZE{7, 0})); // marked under a marked parent
}

TEST(BoxMove, LaneCellsAndForgottenPositions)
{
    TreeFixture t(TREE);
    t.Box("A")->laneRow = 2;
    t.Box("A")->laneColumn = 1;
    t.Box("C")->laneRow = -2;
    t.Box("A")->SetManualOffset(4, 0, 1);
    t.Box("A")->SetManualOffset(0, 6, 2);
    t.Box("B")->x = 50;
    t.Box("B")->SetManualOffset(9, 9, 2);
    t.Node("A")->InheritLaneCells();
    EXPECT_EQ(t.Box("B")->laneRow, 2);
    EXPECT_EQ(t.Box("D")->laneColumn, 1);
    EXPECT_EQ(t.Box("C")->laneRow, -1); // "to be placed" ends as outside

    t.Node("A")->ForgetPositions();
    EXPECT_EQ(t.Box("A")->branchOffset, (SIZE{4, 6}));
    EXPECT_EQ(t.Box("A")->ownOffset, (SIZE{}));
    EXPECT_EQ(t.Box("A")->attributes.GetPlacementMode(), 3);
    EXPECT_EQ(t.Box("B")->branchOffset, (SIZE{}));
    EXPECT_EQ(t.Box("B")->x, 0);
    EXPECT_EQ(t.Box("B")->laneRow, -1);
}

} // namespace
