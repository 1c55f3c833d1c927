// The analysis of every path: the paths of a small diagram and their
// probabilities worked out by hand, the settings that choose which paths
// are saved, a stop in the middle, the bound on saved paths, and a flow
// cycle that would otherwise never end.
#include "analysis_fixture.h"
#include "model/box.h"
#include "model/path_texts.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const Texts YES_BACK = {"Start", "Work", "Check?", "(Yes) Again", "Work"};
const Texts NO_DONE = {"Start", "Work", "Check?", "(No) Ship", "Done"};

} // namespace

// Check? sends 30 % to Again and 70 % to Ship; Again's one line, its goto
// back to Work, takes all. Values add the shares along the path: 1 at
// Start, 2 at Work, 3 at Check?, 3.3 at Again, 4.3 back at Work, 3.7 at
// Ship, 4.7 at Done; the probability is the value over the five steps.
TEST(AnalysisProcessTest, PathsAndProbabilitiesOfASmallDiagram)
{
    AnalysisFixture f;
    f.LineOf("Check?", "(Yes) Again")->branchPercent = 30;
    f.LineOf("Check?", "(No) Ship")->branchPercent = 70;
    f.Rebuild();
    RecordingLink link;
    f.model.analysisLink = &link;
    ASSERT_EQ(AnalyzeProcess(f.model, f.settings), RUN_COMPLETED);

    EXPECT_EQ(f.SavedPaths(), (std::vector<Texts>{YES_BACK, NO_DONE}));
    const struct {
        int32_t id;
        int32_t termination;
        float probability;
    } expected[] = {{1, TERMINATED_RECURSIVE, 4.3f / 5}, {2, TERMINATED_ON_STOP, 4.7f / 5}};
    size_t i = 0;
    for (const PATH_RECORD *record : f.model.paths.Records()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record->id, expected[i].id);
        EXPECT_EQ(record->type, PATH_ANALYSIS);
        EXPECT_EQ(record->termination, expected[i].termination);
        EXPECT_FLOAT_EQ(record->probability, expected[i].probability);
        EXPECT_FALSE(record->HasValues());
        ++i;
    }
    EXPECT_EQ(f.model.paths.nextId, 3);
    EXPECT_EQ(link.savedPaths, 2);
    EXPECT_EQ(link.lastSteps, f.LastPath()->BoxCount()) << "the finished run shows its last path's steps";
    EXPECT_TRUE(f.WalkStateIsClear());

    // The most likely walk takes 70 % at Check? and names the second path.
    EXPECT_EQ(FindCurrentPath(f.model), 2);
    EXPECT_TRUE(f.WalkStateIsClear());
    EXPECT_EQ(f.model.paths.FindMostProbable()->id, 2);
}

TEST(AnalysisProcessTest, AZeroLineGivesItsBranchProbabilityZero)
{
    AnalysisFixture f;
    f.LineOf("Check?", "(Yes) Again")->branchPercent = 0;
    f.LineOf("Check?", "(No) Ship")->branchPercent = 100;
    f.Rebuild();
    ASSERT_EQ(AnalyzeProcess(f.model, f.settings), RUN_COMPLETED);
    std::vector<float> probabilities;
    for (const PATH_RECORD *record : f.model.paths.Records())
        probabilities.push_back(record->probability);
    EXPECT_EQ(probabilities, (std::vector<float>{0.0f, 1.0f}));
}

// "Include Paths" picks terminating or recursive paths; with end boxes in
// use only paths ending on one are saved, whatever that setting says, and
// a path stops at an end box even where lines go on.
TEST(AnalysisProcessTest, SettingsAndEndBoxesChooseThePathsSaved)
{
    const struct {
        const char *name;
        int include;
        const char *endBox; // null: no end boxes
        std::vector<Texts> paths;
    } cases[] = {
        {"all", 0, nullptr, {YES_BACK, NO_DONE}},
        {"terminating only", 1, nullptr, {NO_DONE}},
        {"recursive only", 2, nullptr, {YES_BACK}},
        {"ending on Done", 2, "Done", {NO_DONE}},
        {"ending on Check?", 0, "Check?", {{"Start", "Work", "Check?"}}},
        {"ending on Work", 0, "Work", {{"Start", "Work"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisFixture f;
        ANALYSIS_ENGINE &engine = f.Rebuild();
        f.settings.findPath = c.include;
        if (c.endBox) {
            engine.AddUserEnd(f.Box(c.endBox)->index);
            f.settings.analysisBetweenStartEnd = 1;
        }
        ASSERT_EQ(AnalyzeProcess(f.model, f.settings), RUN_COMPLETED);
        EXPECT_EQ(f.SavedPaths(), c.paths);
        EXPECT_TRUE(f.WalkStateIsClear());
    }
}

// Stop pressed while the analysis runs: the paths saved so far stay whole,
// the diagram holds no trace of the walk, and the next analysis goes on
// numbering the paths.
TEST(AnalysisProcessTest, AStopInTheMiddleKeepsTheSavedPathsAndClearsTheWalk)
{
    AnalysisFixture f;
    f.Rebuild();
    RecordingLink link;
    link.stopAtPump = 6; // pumps: Start, Work, Check?, Again, Work over the goto line, then Ship
    f.model.analysisLink = &link;
    EXPECT_EQ(AnalyzeProcess(f.model, f.settings), RUN_STOPPED);
    EXPECT_EQ(f.SavedPaths(), std::vector<Texts>{YES_BACK});
    EXPECT_TRUE(f.WalkStateIsClear());

    STOP_REQUEST = 0;
    link.stopAtPump = -1;
    ASSERT_EQ(AnalyzeProcess(f.model, f.settings), RUN_COMPLETED);
    EXPECT_EQ(f.model.paths.GetCount(), 3);
    EXPECT_EQ(f.LastPath()->id, 3);
}

TEST(AnalysisProcessTest, TheAnalysisEndsAtItsBoundAndSaysSo)
{
    AnalysisFixture f;
    f.Rebuild();
    ANALYSIS_LIMITS limits;
    limits.maxSavedPaths = 1;
    EXPECT_EQ(AnalyzeProcess(f.model, f.settings, limits), RUN_PATH_LIMIT);
    EXPECT_EQ(f.SavedPaths(), (std::vector<Texts>{YES_BACK}));
    EXPECT_TRUE(f.WalkStateIsClear());
    EXPECT_NE(RunLimitText(RUN_PATH_LIMIT), nullptr);

    f.model.paths.Clear();
    limits = {};
    limits.maxSavedPathBoxes = 9; // the second path of five would pass it
    EXPECT_EQ(AnalyzeProcess(f.model, f.settings, limits), RUN_PATH_LIMIT);
    EXPECT_EQ(f.model.paths.GetCount(), 1);

    f.model.paths.Clear();
    limits = {};
    limits.maxAnalysisSteps = 4;
    EXPECT_EQ(AnalyzeProcess(f.model, f.settings, limits), RUN_STEP_LIMIT);
    EXPECT_EQ(f.model.paths.GetCount(), 0);
}

// Flow lines drawn back to the top (as a file may hold them) make a cycle
// without a goto line; the analysis and the most likely walk still end,
// each box standing on a path at most once more than there are goto lines.
TEST(AnalysisProcessTest, AFlowCycleEndsAsRecursive)
{
    AnalysisFixture f("Plan\nA\n  B\n  C");
    f.model.flowConnections.AddLine(f.Box("C"), f.Box("A"));
    f.Rebuild();
    ASSERT_EQ(AnalyzeProcess(f.model, f.settings), RUN_COMPLETED);
    EXPECT_EQ(f.SavedPaths(), (std::vector<Texts>{{"A", "B", "C", "A"}}));
    EXPECT_EQ(f.LastPath()->termination, TERMINATED_RECURSIVE);
    EXPECT_EQ(FindCurrentPath(f.model), 1);
}

TEST(AnalysisProcessTest, PathTextsNameTheTypeTheEndAndTheCycles)
{
    EXPECT_EQ(FormatPathLabel(PATH_SIMULATION, 3), "Simulation Path 3");
    EXPECT_EQ(FormatPathLabel(7, 1), "Path Type Unknown 1");
    EXPECT_EQ(TerminationText(TERMINATED_RECURSIVE), "Recursive");
    EXPECT_EQ(TerminationText(-1), "Termination Type Unknown");
    PATH_RECORD record;
    record.type = PATH_SIMULATION;
    record.termination = TERMINATED_ON_CONDITION;
    record.cycles = 12;
    const std::string text = FormatPathDescription(record);
    ASSERT_EQ(text.size(), 24u + 2 + 23 + 2 + 9); // ctime's date, the end, the cycles
    EXPECT_EQ(text.substr(24), ", Terminated on Condition, 12 Cycles");
}
