// The path model: the trace's steps and marks, the saved paths' sync with
// the diagram, deleted boxes, and the list's edits and searches.
#include "analysis_fixture.h"
#include "model/box.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

PATH_RECORD *SavePath(AnalysisFixture &f, int32_t type, const Texts &boxes)
{
    PATH_TRACE &trace = f.model.pathTrace;
    trace.Clear();
    trace.type = type;
    for (const std::string &text : boxes)
        trace.AddStep(f.Box(text));
    PATH_RECORD *record = f.model.SaveCurrentPath();
    trace.Clear();
    f.model.ResetVisits();
    f.model.SetMoveMarkAll(false);
    return record;
}

// Where the Path sheet would count: the walk's undo asks it.
class CountingSheet : public RecordingLink {
public:
    int LowerPathCounter(BOX &) override { return --count; }
    void OnWalkEmptied() override { emptied = true; }
    int count = 1;
    bool emptied = false;
};

// Where the worksheet would scroll to.
class RowShowingSheet : public RecordingLink {
public:
    void ShowSheetRow(int row) override { rows.push_back(row); }
    std::vector<int> rows;
};

} // namespace

// In analysis mode a box that is selected, or becomes the walk's step,
// has the worksheet show its row; deselecting it, or any selection in
// diagram mode, shows nothing.
TEST(PathModelTest, ASelectedBoxShowsItsSheetRowInAnalysisMode)
{
    AnalysisFixture f;
    RowShowingSheet sheet;
    f.model.analysisLink = &sheet;
    BOX *work = f.Box("Work");
    work->sheetRow = 7;
    f.Box("Done")->sheetRow = 9;

    work->Select(1);
    work->Select(0);
    EXPECT_TRUE(sheet.rows.empty());

    f.model.analysisMode = true;
    work->Select(1);
    work->Select(0);
    f.Box("Done")->MakeCurrentWalkStep();
    EXPECT_EQ(sheet.rows, (std::vector<int>{7, 9}));
    EXPECT_EQ(sheet.pathCounter, 1);
}

// Steps raise a box's visits and mark it; taking them back lowers the
// visits and clears the marks at 0, back to and with the step given.
TEST(PathModelTest, TheTraceCountsAndMarksItsBoxes)
{
    AnalysisFixture f;
    PATH_TRACE &trace = f.model.pathTrace;
    BOX *work = f.Box("Work");
    PATH_STEP *first = trace.AddStep(f.Box("Start"));
    PATH_STEP *second = trace.AddStep(work);
    trace.AddStep(f.Box("Check?"));
    trace.AddStep(work);
    EXPECT_EQ(trace.AddStep(nullptr), nullptr);
    EXPECT_EQ(work->visitCount, 2);
    EXPECT_TRUE(work->attributes.HasMoveMark());
    EXPECT_EQ(trace.modified, 1);

    trace.RemoveStepsBackTo(second);
    EXPECT_EQ(AnalysisFixture::TextsOf(trace.Boxes()), Texts{"Start"});
    EXPECT_EQ(work->visitCount, 0);
    EXPECT_FALSE(work->attributes.HasMoveMark() || (work->stateByte & 1));
    EXPECT_EQ(trace.LastStep(), first);

    trace.SetProbability(0.5f);
    EXPECT_FLOAT_EQ(trace.probability, 0.5f);
    trace.SetProbability(0.005f);
    EXPECT_EQ(trace.probability, 0.0f);

    // The walk's undo: the sheet's counter falls, and at 0 the visited mark goes.
    CountingSheet sheet;
    f.model.analysisLink = &sheet;
    trace.AddStep(work);
    trace.RemoveLastStep();
    EXPECT_FALSE(work->stateByte & 1);
    EXPECT_FALSE(sheet.emptied);
    trace.RemoveLastStep();
    EXPECT_TRUE(sheet.emptied);
    EXPECT_EQ(trace.GetCount(), 0);
    trace.RemoveLastStep(); // nothing left: nothing happens
}

// A manual or simulation path is out of sync only through a missing or
// hidden box; an analysis path also through consecutive boxes no usable
// line joins. A deleted box, the last one too, puts its paths out of sync.
TEST(PathModelTest, SavedPathsCheckTheirSyncWithTheDiagram)
{
    const struct {
        const char *name;
        int32_t type;
        Texts boxes;
        const char *hidden;  // a box made invisible, or null
        const char *deleted; // a box deleted, or null
        bool inSync;
    } cases[] = {
        {"analysis path along its lines", PATH_ANALYSIS, {"Start", "Work", "Check?"}, nullptr, nullptr, true},
        {"analysis path skipping a box", PATH_ANALYSIS, {"Start", "Check?"}, nullptr, nullptr, false},
        {"manual path skipping a box", PATH_MANUAL, {"Start", "Check?"}, nullptr, nullptr, true},
        {"simulation path in list order", PATH_SIMULATION, {"Start", "Check?", "Done"}, nullptr, nullptr, true},
        {"manual path through a hidden box", PATH_MANUAL, {"Start", "Work"}, "Work", nullptr, false},
        {"last box deleted", PATH_MANUAL, {"Start", "Work", "Done"}, nullptr, "Done", false},
        {"a single box", PATH_ANALYSIS, {"Done"}, nullptr, nullptr, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisFixture f;
        PATH_RECORD *record = SavePath(f, c.type, c.boxes);
        if (c.hidden)
            f.Box(c.hidden)->attributes.SetVisible(false);
        if (c.deleted) {
            f.model.DeleteBox(f.Box(c.deleted));
            EXPECT_EQ(record->boxes.back(), nullptr);
        }
        f.Rebuild();
        EXPECT_EQ(record->IsInSync(), c.inSync);
    }
}

TEST(PathModelTest, TheListEditsCopiesAndFindsPaths)
{
    AnalysisFixture f;
    f.Rebuild();
    PATH_LIST &paths = f.model.paths;
    PATH_RECORD *a = SavePath(f, PATH_ANALYSIS, {"Start", "Work", "Check?", "(No) Ship", "Done"});
    a->probability = 0.5f;
    a->cycles = 9;
    PATH_RECORD *b = SavePath(f, PATH_ANALYSIS, {"Start", "Work", "Check?", "(Yes) Again", "Done"});
    b->probability = 0.5f;
    SavePath(f, PATH_MANUAL, {"Start", "Work"});
    EXPECT_EQ(paths.FindMostProbable(), a);
    EXPECT_EQ(paths.FindNextEqualProbability(a), b);
    EXPECT_EQ(paths.FindNextEqualProbability(b), nullptr);
    EXPECT_TRUE(paths.HasPathOfType(PATH_MANUAL));
    EXPECT_FALSE(paths.HasPathOfType(PATH_SIMULATION));

    // A copy takes the boxes, not the id or the cycles.
    PATH_RECORD *copy = paths.DuplicatePath(a->id);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id, 4);
    EXPECT_EQ(copy->boxes, a->boxes);
    EXPECT_EQ(copy->cycles, 1);
    EXPECT_EQ(paths.DuplicatePath(99), nullptr);

    // Editing: the trace loads the current path and gives it back.
    ASSERT_EQ(paths.FindById(b->id), b);
    paths.BeginEdit();
    EXPECT_EQ(paths.editedId, b->id);
    EXPECT_EQ(AnalysisFixture::TextsOf(f.model.pathTrace.Boxes()), AnalysisFixture::TextsOf(b->boxes));
    EXPECT_EQ(paths.FindMatching(f.model.pathTrace), b);
    f.model.pathTrace.RemoveStepsBackTo(f.model.pathTrace.LastStep());
    paths.SaveEdit();
    EXPECT_EQ(b->boxes.size(), 4u);
    EXPECT_EQ(paths.editedId, -1);
    EXPECT_EQ(paths.FindMatching(f.model.pathTrace), b);
    f.model.pathTrace.Clear();

    // Pruning keeps the marked paths; the ids go on from the highest ever.
    paths.SetKeepMarks(false);
    a->flags |= PATH_RECORD::KEEP_MARK;
    paths.DeleteUnmarked();
    EXPECT_EQ(paths.GetCount(), 1);
    EXPECT_EQ(SavePath(f, PATH_MANUAL, {"Start"})->id, 5);
}

namespace {

// The progress window's "Steps Processed", as the run tells it.
class StepsShown : public RecordingLink {
public:
    void ShowStepsProcessed(int steps) override
    {
        if (shown.empty() || shown.back() != steps)
            shown.push_back(steps);
    }
    std::vector<int> shown;
};

} // namespace

// Playing a saved path counts its steps in the progress window as its
// boxes are shown one by one: the box being shown counts already.
TEST(PathModelTest, PlayingAPathCountsItsStepsAsTheyAreShown)
{
    AnalysisFixture f;
    f.Rebuild();
    const PATH_RECORD *record = SavePath(f, PATH_ANALYSIS, {"Start", "Work", "Check?", "(No) Ship", "Done"});
    StepsShown link;
    f.model.analysisLink = &link;
    ASSERT_EQ(PlayPath(f.model, *record, f.settings), RUN_COMPLETED);
    EXPECT_EQ(link.shown, (std::vector<int>{1, 2, 3, 4, 5}));
    f.model.analysisLink = nullptr;
}
