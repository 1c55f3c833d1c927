// The Probabilities & Groups rows: equalizing, balancing while typing,
// writing back into the lines, and the walk among boxes with a choice.
#include "analysis_fixture.h"
#include "analysis/probability_rows.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Two boxes offer a choice here: Pick? with three lines and Ask? with two. Three lines cannot
// share 100 in whole percentages, which the equalizing test needs, and two such boxes give the
// navigation test somewhere to go.
const char *const THREE_WAY = R"(Plan
Start
  Pick?
    (a) One
    (b) Two
    (c) Three
  Ask?
    (y) Yes
    (n) No
  Done)";

std::vector<double> Percentages(const PROBABILITY_ROWS &rows)
{
    std::vector<double> values;
    for (const PROBABILITY_ROWS::Row &row : rows.rows)
        values.push_back(row.percentage);
    return values;
}

// Each row starts at 100 with group 0 and not yet edited, so several rows add up to more than 100
// until a balanced edit shares out the rest.
PROBABILITY_ROWS Untouched(size_t n)
{
    PROBABILITY_ROWS rows;
    rows.rows.assign(n, {100, 0, false});
    return rows;
}

} // namespace

TEST(ProbabilityRowsTest, TypingWithBalanceSharesTheRestAmongTheUntypedRows)
{
    struct Step {
        size_t row;
        double value;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"one typed", {{0, 50}}, {50, 25, 25}},
        {"two typed", {{0, 50}, {1, 30}}, {50, 30, 20}},
        {"all typed: the others share what the last leaves", {{0, 50}, {1, 30}, {2, 10}}, {45, 45, 10}},
        // The typed rows would exceed 100: the new value stands and the
        // others share the rest, so the rows still add up to 100.
        {"typed rows over 100", {{0, 80}, {1, 70}}, {15, 70, 15}},
    };
    // Every case needs fresh rows, because the edited marks left by earlier steps decide who
    // shares the rest. In the third case 50 gives 50, 25, 25, then 30 gives 50, 30, 20; the final
    // 10 finds no untyped row, so the other two split 90 into 45 each. The results are whole
    // numbers, so comparing doubles exactly works.
    for (const Case &c : cases) {
        PROBABILITY_ROWS rows = Untouched(3);
        for (const Step &step : c.steps)
            ASSERT_TRUE(rows.SetPercentage(step.row, step.value, true)) << c.name;
        EXPECT_EQ(Percentages(rows), c.expected) << c.name;
    }
}

TEST(ProbabilityRowsTest, BadOrUnchangedValuesChangeNothing)
{
    PROBABILITY_ROWS rows = Untouched(2);
    EXPECT_FALSE(rows.SetPercentage(0, 100.5, true));
    EXPECT_FALSE(rows.SetPercentage(0, -1, true));
    // 100 is in range but is already the row's value, so it counts as no edit; the next call fails
    // because row 2 is past the end.
    EXPECT_FALSE(rows.SetPercentage(0, 100, true));
    EXPECT_FALSE(rows.SetPercentage(2, 10, true));
    EXPECT_FALSE(rows.SetGroup(0, 256));
    EXPECT_FALSE(rows.SetGroup(0, -1));
    // A refused value must not mark its row as typed, or later balancing would leave that row out
    // of the sharing.
    EXPECT_FALSE(rows.rows[0].edited);
    EXPECT_EQ(Percentages(rows), (std::vector<double>{100, 100}));
    EXPECT_TRUE(rows.SetPercentage(0, 40, false));
    EXPECT_EQ(Percentages(rows), (std::vector<double>{40, 100}));
}

TEST(ProbabilityRowsTest, EqualizedThreeLinesApplyAs33AndCountAsBalanced)
{
    AnalysisFixture fixture(THREE_WAY);
    fixture.Rebuild();
    ANALYSIS_NODE &node = *fixture.Node("Pick?");
    PROBABILITY_ROWS rows;
    ASSERT_EQ(rows.Fill(node), 3u);
    rows.SetPercentage(0, 90, false);
    rows.SetGroup(1, 7);
    rows.Equalize();
    EXPECT_NEAR(rows.rows[0].percentage, 33.333, 0.001);
    ASSERT_TRUE(rows.Apply(node));
    // The lines hold whole percentages, so 33.333 is stored as 33 and the three add up to 99; the
    // node must still not be flagged unbalanced.
    for (const CONNECTION_LINE *line : node.lines)
        EXPECT_EQ(line->branchPercent, 33);
    EXPECT_EQ(node.lines[1]->branchGroup, 7);
    EXPECT_FALSE(node.flags & ANALYSIS_NODE::UNBALANCED);

    // Now the rows add up to about 116.7, far beyond what rounding explains.
    rows.SetPercentage(2, 50, false);
    ASSERT_TRUE(rows.Apply(node));
    EXPECT_TRUE(node.flags & ANALYSIS_NODE::UNBALANCED);

    rows.rows.pop_back(); // the box lost a line since the rows were filled
    // The 1 differs from the stored 33, so a partial write before the refusal would show in the
    // first line.
    rows.rows[0].percentage = 1;
    EXPECT_FALSE(rows.Apply(node));
    EXPECT_EQ(node.lines[0]->branchPercent, 33);
}

TEST(ProbabilityRowsTest, NavigationVisitsOnlyBoxesWithAChoice)
{
    AnalysisFixture fixture(THREE_WAY);
    ANALYSIS_ENGINE &engine = fixture.Rebuild();
    const auto number = [&](const char *text) { return int32_t(fixture.Node(text) - engine.nodes.data()); };
    const int32_t pick = number("Pick?"), ask = number("Ask?");
    ASSERT_LT(pick, ask);
    EXPECT_EQ(PROBABILITY_ROWS::NextChoiceNode(engine, pick), ask);
    EXPECT_EQ(PROBABILITY_ROWS::NextChoiceNode(engine, ask), -1);
    EXPECT_EQ(PROBABILITY_ROWS::PrevChoiceNode(engine, ask), pick);
    EXPECT_EQ(PROBABILITY_ROWS::PrevChoiceNode(engine, pick), -1);

    // Both flags are set by hand so that the search does not depend on the diagram's initial
    // percentages.
    engine.nodes[size_t(pick)].flags &= uint8_t(~ANALYSIS_NODE::UNBALANCED);
    engine.nodes[size_t(ask)].flags &= uint8_t(~ANALYSIS_NODE::UNBALANCED);
    EXPECT_EQ(PROBABILITY_ROWS::NextUnbalancedNode(engine, ask), -1);
    engine.nodes[size_t(pick)].flags |= ANALYSIS_NODE::UNBALANCED;
    EXPECT_EQ(PROBABILITY_ROWS::NextUnbalancedNode(engine, ask), pick) << "wraps to the first box";
    EXPECT_EQ(PROBABILITY_ROWS::NextUnbalancedNode(engine, pick), -1) << "the current box is no candidate";
}
