// Building the nodes: which lines a box offers and in which order, how the
// percentages are balanced, and the engine's start and end boxes.
#include "analysis_fixture.h"
#include "model/box.h"
#include <gtest/gtest.h>
#include <memory>

using namespace kvtest;

namespace {

struct BALANCE_CASE {
    const char *name;
    std::vector<int> percentages;
    uint8_t flags; // hidden flow line and shown goto line bits
    std::vector<int> balanced;
    bool unbalanced;
};

constexpr uint8_t BOTH_BITS = ANALYSIS_NODE::HIDDEN_FLOW_LINE | ANALYSIS_NODE::SHOWN_GOTO_LINE;

const BALANCE_CASE BALANCE_CASES[] = {
    {"three untouched lines", {100, 100, 100}, 0, {33, 33, 33}, false},
    {"adding up to 100", {50, 30, 20}, 0, {50, 30, 20}, false},
    {"99 of three is balanced", {33, 33, 33}, 0, {33, 33, 33}, false},
    {"one set, one not", {50, 30, 100}, 0, {50, 30, 100}, true},
    {"one set, with a hidden flow and a shown goto", {50, 30, 100}, BOTH_BITS, {50, 30, 20}, false},
    {"only a hidden flow line", {50, 30, 100}, ANALYSIS_NODE::HIDDEN_FLOW_LINE, {50, 30, 100}, true},
    {"equal but too many", {60, 60}, 0, {50, 50}, false},
    {"equal but too few", {0, 0}, 0, {50, 50}, false},
    {"one line below 100", {40}, 0, {100}, false},
    {"the rest is negative", {70, 60, 100}, BOTH_BITS, {70, 60, 0}, false},
    {"under 100, not equal", {10, 20}, 0, {10, 20}, true},
};

} // namespace

TEST(AnalysisNodeTest, BalanceSharesOutThePercentagesByTheTable)
{
    for (const BALANCE_CASE &c : BALANCE_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<CONNECTION_LINE>> owned;
        ANALYSIS_NODE node(nullptr, nullptr);
        for (int p : c.percentages) {
            owned.push_back(std::make_unique<CONNECTION_LINE>());
            owned.back()->branchPercent = uint8_t(p);
            node.lines.push_back(owned.back().get());
        }
        node.flags = c.flags;
        node.Balance();
        std::vector<int> result;
        for (const CONNECTION_LINE *line : node.lines)
            result.push_back(line->branchPercent);
        EXPECT_EQ(result, c.balanced);
        EXPECT_EQ(bool(node.flags & ANALYSIS_NODE::UNBALANCED), c.unbalanced);
    }
}

// The lines leave the list in the order the file gave them; the node puts
// the line to the k-th tree child at place k, other boxes after them, and
// the goto lines last. A second line to the same child does not hang it.
TEST(AnalysisNodeTest, LinesFollowTheBoxTreeThenTheGotoLines)
{
    AnalysisFixture f("Plan\nTop\n  A\n  B\n  C\nOther");
    // Make Top a Tree head, so that A, B and C are its children side by side.
    BOX_NODE *top = f.Box("Top")->treeNode;
    for (const char *name : {"A", "B", "C"}) {
        BOX_NODE *child = f.Box(name)->treeNode;
        child->Unlink();
        top->AppendChild(child);
    }
    f.model.flowConnections.DeleteAll();
    f.model.gotoConnections.DeleteAll();
    auto add = [&](CONNECTION_LIST &list, const char *to) { list.AddLine(f.Box("Top"), f.Box(to)); };
    add(f.model.gotoConnections, "Other");
    add(f.model.flowConnections, "C");
    add(f.model.flowConnections, "Other");
    add(f.model.flowConnections, "A");
    add(f.model.flowConnections, "B");
    add(f.model.flowConnections, "A");
    CONNECTION_LINE *hidden = f.model.flowConnections.AddLine(f.Box("Top"), f.Box("B"));
    hidden->attrs.SetVisible(false);
    f.model.flowConnections.AddLine(f.Box("Other"), f.Box("A"));

    f.Rebuild();
    const ANALYSIS_NODE *node = f.Node("Top");
    std::vector<BOX *> targets;
    for (const CONNECTION_LINE *line : node->lines)
        targets.push_back(line->GetToBox());
    EXPECT_EQ(AnalysisFixture::TextsOf(targets), (Texts{"A", "B", "C", "Other", "A", "Other"}));
    EXPECT_EQ(node->flowLineCount, 5u);
    EXPECT_TRUE(node->IsGotoLine(5));
    EXPECT_EQ(node->flags & BOTH_BITS, BOTH_BITS);
    EXPECT_EQ(f.Node("A")->incoming, 3); // two from Top, one from Other
    EXPECT_EQ(f.Node("B")->incoming, 2); // the hidden one counts
    EXPECT_EQ(node->targets[3], f.Node("Other"));
}

TEST(AnalysisNodeTest, TheEngineKnowsItsStartsEndsAndLines)
{
    AnalysisFixture f;
    f.Box("(No) Ship")->attributes.SetVisible(false); // its node gets no lines
    ANALYSIS_ENGINE &engine = f.Rebuild();
    ASSERT_EQ(engine.nodes.size(), size_t(f.model.GetCount()));
    ASSERT_EQ(engine.startNodes.size(), 1u);
    EXPECT_EQ(engine.startNodes[0], f.Node("Start"));
    EXPECT_EQ(engine.GetNode(2)->box, f.model.Boxes()[2]);
    EXPECT_EQ(engine.GetNode(-1), nullptr);
    EXPECT_EQ(engine.FindNodeByBoxNumber(3), engine.GetNode(3));
    EXPECT_EQ(engine.gotoLineCount, 1);
    EXPECT_TRUE(engine.IsLineBetween(f.Box("Check?"), f.Box("(Yes) Again")));
    EXPECT_FALSE(engine.IsLineBetween(f.Box("Check?"), f.Box("Done")));
    EXPECT_TRUE(engine.IsLineBetween(f.Box("Done"), f.Box("Start"))); // no flow line leaves Done at all
    EXPECT_FALSE(engine.IsLineBetween(f.Box("(No) Ship"), f.Box("Done"))); // only a hidden one would
    EXPECT_FALSE(engine.IsLineBetween(nullptr, f.Box("Done")));
    // Untouched lines of a decision are shared out evenly; Again's goto back
    // is its only line.
    EXPECT_EQ(f.LineOf("Check?", "(Yes) Again")->branchPercent, 50);
    EXPECT_EQ(f.LineOf("(Yes) Again", "Done"), nullptr);
    EXPECT_EQ(f.LineOf("(Yes) Again", "Work")->branchPercent, 100);
    EXPECT_FALSE(engine.AnyUnbalanced());
}

// The user's start and end boxes are kept as numbers outside analysis mode
// and follow the deletion of boxes before them.
TEST(AnalysisNodeTest, StartAndEndBoxesSurviveDiagramModeAsNumbers)
{
    AnalysisFixture f;
    ANALYSIS_ENGINE &engine = f.Rebuild();
    const int32_t work = f.Box("Work")->index, done = f.Box("Done")->index;
    engine.AddUserStart(work);
    engine.AddUserEnd(done);
    engine.AddUserEnd(9999); // no such box: nothing
    ASSERT_EQ(engine.userEndNodes.size(), 1u);
    engine.SaveStartEndBoxes();
    engine.ClearStartEndBoxes();
    engine.DeleteNodes();
    EXPECT_EQ(engine.savedStartNumbers, std::vector<uint32_t>{uint32_t(work)});

    f.model.DeleteBox(f.Box("Start")); // number 0, before both
    EXPECT_EQ(engine.savedStartNumbers, std::vector<uint32_t>{uint32_t(work - 1)});
    EXPECT_EQ(engine.savedEndNumbers, std::vector<uint32_t>{uint32_t(done - 1)});
    f.model.DeleteBox(f.Box("Work"));
    EXPECT_TRUE(engine.savedStartNumbers.empty());

    f.Build();
    f.Layout();
    f.Rebuild();
    ASSERT_EQ(engine.userEndNodes.size(), 1u);
    EXPECT_EQ(engine.userEndNodes[0], f.Node("Done"));
    EXPECT_TRUE(engine.savedEndNumbers.empty());
}
