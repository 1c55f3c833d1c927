// A diagram typed as an indented outline, laid out, with its analysis
// engine built as entering analysis mode builds it. Lines are found by the
// texts of their boxes; paths are compared as lists of box texts.
//
//   Plan
//   Start
//     -L0000
//     Work
//     Check?
//       (Yes) Again
//       (again) >L0000
//       (No) Ship
//     Done
#pragma once
#include "analysis/analysis_engine.h"
#include "analysis/analysis_run.h"
#include "analysis/simulation_rng.h"
#include "analysis/stop_request.h"
#include "layout/layout_fixture.h"
#include "model/analysis_link.h"
#include "model/connection_line.h"
#include "settings/preferences.h"
#include <functional>
#include <string>
#include <vector>

namespace kvtest {

using Texts = std::vector<std::string>;

// The fixture's loop diagram: a decision whose Yes branch goes back to Work.
inline const char *const LOOP_DIAGRAM = R"(Plan
Start
  -L0000
  Work
  Check?
    (Yes) Again
    (again) >L0000
    (No) Ship
  Done)";

class AnalysisFixture : public LayoutFixture {
public:
    explicit AnalysisFixture(const std::string &text = LOOP_DIAGRAM) : LayoutFixture(text)
    {
        Layout();
        STOP_REQUEST = 0;
    }
    ~AnalysisFixture() { STOP_REQUEST = 0; }

    ANALYSIS_ENGINE &Engine() { return ANALYSIS_ENGINE::Of(model); }
    ANALYSIS_ENGINE &Rebuild()
    {
        Engine().Rebuild();
        return Engine();
    }
    // The shown flow or goto line from one box to the other.
    CONNECTION_LINE *LineOf(const std::string &from, const std::string &to)
    {
        for (CONNECTION_LIST *list : {&model.flowConnections, &model.gotoConnections})
            if (CONNECTION_LINE *line = list->Find(Box(from), Box(to)))
                return line;
        return nullptr;
    }
    ANALYSIS_NODE *Node(const std::string &box) { return Engine().NodeOf(Box(box)); }

    static Texts TextsOf(const std::vector<BOX *> &boxes)
    {
        Texts texts;
        for (const BOX *box : boxes)
            texts.push_back(box ? box->GetText() : "(none)");
        return texts;
    }
    std::vector<Texts> SavedPaths() const
    {
        std::vector<Texts> all;
        for (const PATH_RECORD *record : model.paths.Records())
            all.push_back(TextsOf(record->boxes));
        return all;
    }
    PATH_RECORD *LastPath() const { return static_cast<PATH_RECORD *>(model.paths.GetTail()); }
    // No box holds a visit or a mark, no step is left, no run is showing.
    bool WalkStateIsClear()
    {
        for (const BOX *box : model.Boxes())
            if (box->visitCount || (box->stateByte & 1) || box->attributes.HasMoveMark())
                return false;
        return model.pathTrace.GetCount() == 0 && !model.pathDisplay && Engine().useEndBoxes == 0;
    }

    ANALYSIS_SETTINGS settings;
};

// A document stand-in that counts what a run tells it and can press Stop
// at a given call of the message pump.
class RecordingLink : public AnalysisLink {
public:
    void PumpMessages() override
    {
        if (++pumps == stopAtPump)
            STOP_REQUEST = 1;
    }
    void ShowStepsProcessed(int steps) override { lastSteps = steps; }
    void CountSavedPath() override { ++savedPaths; }
    void WarnInfiniteLoop() override { ++loopWarnings; }
    bool HasTerminationCondition() override { return bool(condition); }
    bool TerminationConditionHolds() override { return condition && condition(); }
    void RaisePathCounter(BOX &) override { ++pathCounter; }
    void ClearPathCounters() override { pathCounter = 0; }

    int pumps = 0;
    int stopAtPump = -1;
    int lastSteps = 0;
    int savedPaths = 0;
    int loopWarnings = 0;
    int pathCounter = 0;
    std::function<bool()> condition;
};

// The generator state from which the next value falls in [low, high),
// found along the sequence from 0.
inline int32_t StateBefore(double low, double high)
{
    SIMULATION_RNG rng;
    for (int i = 0; i < 1000000; ++i) {
        const int32_t state = rng.state;
        const double value = rng.Next();
        if (value >= low && value < high)
            return state;
    }
    return -1;
}

} // namespace kvtest
