// Simulation runs: a run counted by hand, a run replayed from its seed,
// the generator's draws for the start box and the next line, groups, the
// termination condition, a stop in the middle, and the bounds of a run.
#include "analysis_fixture.h"
#include "model/box.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace kvtest;

namespace {

// The texts of the boxes one draw at a box chooses next.
auto ChosenNext(AnalysisFixture &f, const char *text)
{
    std::vector<ANALYSIS_NODE *> next;
    f.Node(text)->ChooseNext(next);
    std::vector<BOX *> boxes;
    for (const ANALYSIS_NODE *node : next)
        boxes.push_back(node->box);
    return AnalysisFixture::TextsOf(boxes);
}

std::vector<int32_t> Values(const PATH_RECORD &record)
{
    return record.values;
}

} // namespace

// A chain has no choice: each cycle visits every box once, and the run
// draws only the number that picks its start box.
TEST(SimulationRunTest, AChainIsVisitedOncePerCycle)
{
    AnalysisFixture f("Plan\nA\n  B\n  C");
    ANALYSIS_ENGINE &engine = f.Rebuild();
    g_simulationRng.state = 0;
    RecordingLink link;
    f.model.analysisLink = &link;
    ASSERT_EQ(SimulateRun(f.model, 3, f.settings), RUN_COMPLETED);
    const PATH_RECORD &record = *f.LastPath();
    EXPECT_EQ(f.SavedPaths(), (std::vector<Texts>{{"A", "B", "C"}}));
    EXPECT_EQ(Values(record), (std::vector<int32_t>{3, 3, 3}));
    EXPECT_EQ(record.type, PATH_SIMULATION);
    EXPECT_EQ(record.termination, TERMINATED_ON_STOP);
    EXPECT_EQ(record.cycles, 3);
    EXPECT_EQ(record.GeneratorState(), 0);
    EXPECT_TRUE(record.DrawsInProportion());
    EXPECT_EQ(record.startBoxNumber, f.Box("A")->index);
    EXPECT_EQ(record.probability, 0.0f);
    EXPECT_EQ(g_simulationRng.state, 453816693); // one draw
    EXPECT_EQ(engine.stepCounter, 9);
    EXPECT_EQ(link.lastSteps, 9);
    EXPECT_EQ(link.savedPaths, 1);
    // The counters stay on the boxes until the next run.
    EXPECT_EQ(f.Box("B")->visitCount, 3);
    EXPECT_FALSE(f.model.pathDisplay);
}

// The same seed makes the same run, whatever ran in between; the replay of
// the saved path walks its boxes again and leaves the generator as it was.
TEST(SimulationRunTest, ARunReplayedFromItsSeedGivesTheSamePathAndTotals)
{
    AnalysisFixture f;
    f.LineOf("Check?", "(Yes) Again")->branchPercent = 80;
    f.LineOf("Check?", "(No) Ship")->branchPercent = 20;
    f.Rebuild();
    g_simulationRng.state = 12345;
    ASSERT_EQ(SimulateRun(f.model, 20, f.settings), RUN_COMPLETED);
    const PATH_RECORD &first = *f.LastPath();
    EXPECT_EQ(first.GeneratorState(), 12345);
    ASSERT_EQ(SimulateRun(f.model, 20, f.settings), RUN_COMPLETED); // another run
    const int32_t after = g_simulationRng.state;

    g_simulationRng.state = first.GeneratorState();
    ASSERT_EQ(SimulateRun(f.model, first.cycles, f.settings), RUN_COMPLETED);
    const PATH_RECORD &again = *f.LastPath();
    EXPECT_EQ(again.boxes, first.boxes);
    EXPECT_EQ(again.values, first.values);
    EXPECT_GT(first.values[size_t(f.Box("Work")->index)], 20); // the loop went round

    g_simulationRng.state = after;
    f.model.ResetVisits();
    ASSERT_EQ(PlayPath(f.model, first, f.settings), RUN_COMPLETED);
    EXPECT_EQ(g_simulationRng.state, after);
    for (BOX *box : f.model.Boxes()) {
        SCOPED_TRACE(box->GetText());
        const bool onPath = std::find(first.boxes.begin(), first.boxes.end(), box) != first.boxes.end();
        EXPECT_EQ(bool(box->stateByte & 1), onPath);
        EXPECT_EQ(box->visitCount, 0);
    }
}

// With three start boxes the draw takes trunc(r x 3): each start box has
// its third of the draws.
TEST(SimulationRunTest, TheStartDrawGivesEachCandidateAnEqualShare)
{
    const struct {
        double low, high;
        const char *start;
    } cases[] = {{0.26, 0.33, "A"}, {0.5, 0.6, "B"}, {0.7, 1.0, "C"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.low);
        AnalysisFixture f("Plan\nA\nB\nC");
        f.Rebuild();
        g_simulationRng.state = StateBefore(c.low, c.high);
        ASSERT_EQ(SimulateRun(f.model, 1, f.settings), RUN_COMPLETED);
        EXPECT_EQ(f.SavedPaths(), std::vector<Texts>{{c.start}});
    }
}

// A generator value r takes the first line whose running total of shares
// exceeds trunc(r x sum): shares that do not add up to 100 keep their
// proportions, a 0 % line is never taken, and no line when all are 0. A
// line with a group takes the lines of its group along.
TEST(SimulationRunTest, TheNextLineIsDrawnInProportionToTheShares)
{
    const struct {
        const char *name;
        int again, ship; // percentages
        int group;       // of both lines
        double low, high;
        Texts next;
    } cases[] = {
        {"0 % first, r = 0", 0, 10, 0, 0.0, 0.001, {"(No) Ship"}},
        {"0 % last, r near 1", 10, 0, 0, 0.999, 1.0, {"(Yes) Again"}},
        {"50 and 30, r below 5/8", 50, 30, 0, 0.62, 0.625, {"(Yes) Again"}},
        {"50 and 30, r from 5/8", 50, 30, 0, 0.625, 0.63, {"(No) Ship"}},
        {"both 0", 0, 0, 0, 0.0, 1.0, {}},
        {"a group", 30, 70, 4, 0.9, 1.0, {"(Yes) Again", "(No) Ship"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisFixture f;
        f.Rebuild();
        CONNECTION_LINE *again = f.LineOf("Check?", "(Yes) Again"), *ship = f.LineOf("Check?", "(No) Ship");
        again->branchPercent = uint8_t(c.again);
        ship->branchPercent = uint8_t(c.ship);
        again->branchGroup = ship->branchGroup = uint8_t(c.group);
        g_simulationRng.state = StateBefore(c.low, c.high);
        EXPECT_EQ(ChosenNext(f, "Check?"), c.next);
    }
}

// A Case of 50, 30 and 0 % (a branch deleted): in 10,000 cycles the 0 %
// line is never taken and the others share 5 : 3 (6,250 and 3,750 expected,
// a standard deviation of 48). The earlier draw of 0 to 100 gave the last
// line 20 of 101 and a 0 % line 1 of 101; a path saved with it replays it.
TEST(SimulationRunTest, AnUnbalancedCaseIsSimulatedWithItsShownShares)
{
    AnalysisFixture f("Plan\nGo\n  Trip:\n    (a) Fly\n    (b) Sail\n    (c) Swim");
    f.LineOf("Trip:", "(a) Fly")->branchPercent = 50;
    f.LineOf("Trip:", "(b) Sail")->branchPercent = 30;
    f.LineOf("Trip:", "(c) Swim")->branchPercent = 0;
    f.Rebuild();
    EXPECT_TRUE(f.Node("Trip:")->flags & ANALYSIS_NODE::UNBALANCED);
    g_simulationRng.state = 4242;
    ASSERT_EQ(SimulateRun(f.model, 10000, f.settings), RUN_COMPLETED);
    const int fly = f.Box("(a) Fly")->visitCount, sail = f.Box("(b) Sail")->visitCount;
    EXPECT_EQ(f.Box("(c) Swim")->visitCount, 0);
    EXPECT_EQ(fly + sail, 10000);
    EXPECT_NEAR(fly, 6250, 250);
    PATH_RECORD saved = *f.LastPath();

    // The same run replayed marks only the boxes it visited; as a path of
    // the earlier draw, whose cycles took Swim, it marks Swim too.
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier);
        PATH_RECORD record = saved;
        if (earlier)
            record.seed = record.GeneratorState();
        f.model.ResetVisits();
        f.Box("(c) Swim")->stateByte &= uint8_t(~1);
        ASSERT_EQ(PlayPath(f.model, record, f.settings), RUN_COMPLETED);
        EXPECT_EQ(bool(f.Box("(c) Swim")->stateByte & 1), earlier);
        EXPECT_TRUE(f.Engine().proportionalDraw);
    }
}

// The earlier draw, kept for replaying paths saved with it: a draw t of 0
// to 100 takes the first line whose running total reaches it: t = 0 takes
// the first line even at 0 %, a t above the total the last. A line with a
// group takes the lines of its group along.
TEST(SimulationRunTest, AnEarlierPathsDrawUsesTheRunningTotalAndGroups)
{
    const struct {
        const char *name;
        int again, ship; // percentages
        int group;       // of both lines
        double low, high;
        Texts next;
    } cases[] = {
        {"t = 0", 0, 10, 0, 0.0, 1.0 / 101, {"(Yes) Again"}},
        {"t = 10", 0, 10, 0, 10.0 / 101, 11.0 / 101, {"(No) Ship"}},
        {"t above the total", 0, 10, 0, 50.0 / 101, 51.0 / 101, {"(No) Ship"}},
        {"t = 30 of 30 and 70", 30, 70, 0, 30.0 / 101, 31.0 / 101, {"(Yes) Again"}},
        {"t = 31 of 30 and 70", 30, 70, 0, 31.0 / 101, 32.0 / 101, {"(No) Ship"}},
        {"a group", 30, 70, 4, 0.0, 1.0, {"(Yes) Again", "(No) Ship"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisFixture f;
        f.Rebuild();
        CONNECTION_LINE *again = f.LineOf("Check?", "(Yes) Again"), *ship = f.LineOf("Check?", "(No) Ship");
        again->branchPercent = uint8_t(c.again);
        ship->branchPercent = uint8_t(c.ship);
        again->branchGroup = ship->branchGroup = uint8_t(c.group);
        g_simulationRng.state = StateBefore(c.low, c.high);
        g_simulationRng.SetRange(0, 100);
        f.Engine().proportionalDraw = false;
        EXPECT_EQ(ChosenNext(f, "Check?"), c.next);
    }
}

// The condition is asked after every visit; the run ends when it holds and
// records the cycles it ran. Without a condition a run on "Condition" runs
// its cycles as on "Last Cycle".
TEST(SimulationRunTest, TheTerminationConditionEndsTheRun)
{
    AnalysisFixture f("Plan\nA\n  B\n  C");
    f.Rebuild();
    RecordingLink link;
    f.model.analysisLink = &link;
    f.settings.onStop = 1; // Condition
    ASSERT_EQ(SimulateRun(f.model, 4, f.settings), RUN_COMPLETED);
    EXPECT_EQ(f.LastPath()->termination, TERMINATED_ON_STOP);
    EXPECT_EQ(Values(*f.LastPath()), (std::vector<int32_t>{4, 4, 4}));
    EXPECT_EQ(link.pathCounter, 0); // no condition: the sheet is not counted

    int visits = 0, countedAtEnd = -1;
    link.condition = [&] {
        countedAtEnd = link.pathCounter;
        return ++visits == 8; // B of the third cycle
    };
    ASSERT_EQ(SimulateRun(f.model, 2, f.settings), RUN_COMPLETED); // the cycles are not counted
    const PATH_RECORD &record = *f.LastPath();
    EXPECT_EQ(record.termination, TERMINATED_ON_CONDITION);
    EXPECT_EQ(record.cycles, 3);
    EXPECT_EQ(Values(record), (std::vector<int32_t>{3, 3, 2}));
    EXPECT_EQ(countedAtEnd, 8);     // every visit counted on the Path sheet
    EXPECT_EQ(link.pathCounter, 0); // and cleared after the run
}

// Stop pressed during a run: nothing is saved, the run shows no more, and
// the next run works as ever.
TEST(SimulationRunTest, AStopInTheMiddleSavesNothing)
{
    AnalysisFixture f;
    f.Rebuild();
    RecordingLink link;
    link.stopAtPump = 5;
    f.model.analysisLink = &link;
    f.settings.simulationBetweenStartEnd = 1;
    EXPECT_EQ(SimulateRun(f.model, 100, f.settings), RUN_STOPPED);
    EXPECT_EQ(f.model.paths.GetCount(), 0);
    EXPECT_FALSE(f.model.pathDisplay);
    EXPECT_EQ(f.Engine().useEndBoxes, 0);
    EXPECT_EQ(f.model.pathTrace.GetCount(), 0);
    EXPECT_GT(f.Box("Start")->visitCount, 0); // the counts of the stopped run stay

    STOP_REQUEST = 0;
    link.stopAtPump = -1;
    ASSERT_EQ(SimulateRun(f.model, 100, f.settings), RUN_COMPLETED);
    ASSERT_EQ(f.model.paths.GetCount(), 1);
    EXPECT_EQ(f.LastPath()->values[0], 100); // Start, once per cycle
}

// Too many visits of a box warn once; groups that send every walker round
// the loop twice are bounded, as is a walk that never ends.
TEST(SimulationRunTest, RunsWarnAndEndAtTheirBounds)
{
    AnalysisFixture f;
    f.model.gotoConnections.AddLine(f.Box("(No) Ship"), f.Box("Work"));
    f.Rebuild();
    for (const char *from : {"Check?", "(Yes) Again", "(No) Ship"})
        for (CONNECTION_LINE *line : f.Node(from)->lines)
            line->branchGroup = 1;
    RecordingLink link;
    f.model.analysisLink = &link;
    ANALYSIS_LIMITS limits;
    limits.maxFrontier = 64;
    EXPECT_EQ(SimulateRun(f.model, 1, f.settings, limits), RUN_FRONTIER_LIMIT);
    EXPECT_EQ(link.loopWarnings, 1);
    EXPECT_EQ(f.model.paths.GetCount(), 0);
    EXPECT_NE(RunLimitText(RUN_FRONTIER_LIMIT), nullptr);

    // Again only goes back, and Check? only to Again: the walk never ends.
    AnalysisFixture g;
    g.model.flowConnections.DeleteLine(g.LineOf("(Yes) Again", "Done"));
    g.Rebuild();
    g.LineOf("Check?", "(Yes) Again")->branchPercent = 100;
    g.LineOf("Check?", "(No) Ship")->branchPercent = 0;
    limits = {};
    limits.maxRunSteps = 1000;
    EXPECT_EQ(SimulateRun(g.model, 1, g.settings, limits), RUN_STEP_LIMIT);
    EXPECT_EQ(g.model.paths.GetCount(), 0);
    EXPECT_GT(g.Engine().stepCounter, 1000);
}

// No start box: each cycle finds none, and the run saves an empty path.
TEST(SimulationRunTest, WithoutStartBoxesARunSavesAnEmptyPath)
{
    AnalysisFixture f("Plan");
    f.Rebuild();
    f.settings.onStop = 1;
    ASSERT_EQ(SimulateRun(f.model, 5, f.settings), RUN_COMPLETED);
    ASSERT_EQ(f.model.paths.GetCount(), 1);
    EXPECT_TRUE(f.LastPath()->boxes.empty());
}
