// Simulation runs: a random walk spreads from a start box cycle after cycle,
// each node choosing its next line by the percentages, until the cycles are
// used up or the worksheet's termination condition holds. The run counts
// the visits of every box and is saved as one simulation path.
//
// The walk reuses its frontier arrays and the list of boxes it visited from
// run to run, so that a long series of runs holds no more memory than its
// largest run.
#include "analysis_engine.h"
#include "model/analysis_link.h"
#include "model/box.h"
#include "model/canvas_link.h"
#include "model/diagram_model.h"
#include "settings/preferences.h"
#include "simulation_rng.h"
#include "stop_request.h"
#include <algorithm>

namespace {

void RepaintNow(DIAGRAM_MODEL &diagram)
{
    if (!diagram.canvas)
        return;
    diagram.canvas->InvalidateRect(nullptr, TRUE);
    diagram.canvas->UpdateWindow();
}

// Visit counters, visited marks and on-path marks of every box back to
// nothing, in one pass: on a large diagram this pass, not the walk, is
// most of a short run. Most boxes hold none, and a box only read stays
// clean in the cache; the boxes are fetched a few ahead.
void ClearWalkState(DIAGRAM_MODEL &diagram)
{
    constexpr uint16_t ON_PATH_MARK = 0x0200; // the move mark, bit 9 of the state word
    constexpr size_t AHEAD = 16;
    const std::span<BOX *const> boxes = diagram.Boxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (i + AHEAD < boxes.size())
            __builtin_prefetch(&boxes[i + AHEAD]->visitCount); // the three share a cache line
        BOX *box = boxes[i];
        if (box->visitCount != 0)
            box->visitCount = 0;
        if (box->stateByte & 0x01)
            box->stateByte &= uint8_t(~0x01);
        if (box->attributes.stateWord & ON_PATH_MARK)
            box->attributes.stateWord &= uint16_t(~ON_PATH_MARK);
    }
}

// The boxes deselected at the end of a run. Only the animation selects
// boxes during a run; without it nothing was selected, and walking every
// box is spared.
void DeselectBoxes(DIAGRAM_MODEL &diagram, bool animated)
{
    if (animated)
        diagram.BOX_LIST::DeselectAll();
}

// The saved path of a finished run: every box whose visit counter is not 0
// in box-list order, with its counter. Only the run raised counters since
// they were cleared, so its own list of visited boxes, in box-number
// order, is that list.
void SaveRun(DIAGRAM_MODEL &diagram, ANALYSIS_ENGINE &engine)
{
    std::vector<BOX *> &visited = engine.visitedBoxes;
    std::sort(visited.begin(), visited.end(), [](const BOX *a, const BOX *b) { return a->index < b->index; });
    auto *record = new PATH_RECORD(diagram.pathTrace);
    record->SetFromVisitedBoxes(visited);
    diagram.SaveCurrentPath(record);
}

} // namespace

ANALYSIS_NODE *ANALYSIS_ENGINE::DrawStartNode()
{
    PATH_TRACE &trace = diagram->pathTrace;
    if (trace.startBoxNumber != -1)
        return GetNode(trace.startBoxNumber);
    const bool fromUserStarts = useEndBoxes && !userStartNodes.empty();
    const std::vector<ANALYSIS_NODE *> &candidates = fromUserStarts ? userStartNodes : startNodes;
    if (candidates.empty())
        return nullptr;
    const int32_t n = int32_t(candidates.size());
    g_simulationRng.SetRange(0, n);
    const int32_t index = std::min(g_simulationRng.Draw(), n - 1);
    g_simulationRng.SetRange(0, 100);
    ANALYSIS_NODE *start = candidates[size_t(index)];
    trace.startBoxNumber = start->box ? start->box->index : -1;
    return start;
}

void ANALYSIS_ENGINE::ShowFrontier()
{
    std::vector<BOX *> boxes;
    for (const ANALYSIS_NODE *node : frontier)
        if (node->box)
            boxes.push_back(node->box);
    diagram->ShowWalkBoxes(boxes);
}

int ANALYSIS_ENGINE::SimulateCycle()
{
    noStartNode = false;
    ANALYSIS_NODE *start = DrawStartNode();
    if (!start) {
        noStartNode = true;
        return 0;
    }
    AnalysisLink *link = diagram->analysisLink;
    const bool watchCondition = conditionSwitch && link;
    frontier.assign(1, start);
    int visits = 0;
    bool met = false;
    while (!frontier.empty()) {
        nextFrontier.clear();
        for (ANALYSIS_NODE *node : frontier) {
            if (node == start && visits > 0)
                continue;
            node->Visit(nextFrontier);
            ++visits;
            if (watchCondition && link->TerminationConditionHolds()) {
                met = true;
                break;
            }
        }
        if (animate)
            ShowFrontier();
        if (met)
            break;
        if (nextFrontier.size() > limits.maxFrontier) {
            runStatus = RUN_FRONTIER_LIMIT;
            break;
        }
        if (stepCounter > limits.maxRunSteps) {
            runStatus = RUN_STEP_LIMIT;
            break;
        }
        if (!Pump(stepCounter))
            break;
        frontier.swap(nextFrontier);
    }
    return met ? 1 : 0;
}

RUN_STATUS SimulateRun(DIAGRAM_MODEL &diagram, int cycles, const ANALYSIS_SETTINGS &settings,
                       const ANALYSIS_LIMITS &limits)
{
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(diagram);
    PATH_TRACE &trace = diagram.pathTrace;
    AnalysisLink *link = diagram.analysisLink;
    engine.animate = settings.showSimulationAnimation != 0;
    diagram.pathDisplay = true;
    ClearWalkState(diagram);
    engine.visitedBoxes.clear();
    trace.Clear();
    if (engine.animate)
        RepaintNow(diagram);
    trace.type = PATH_SIMULATION;
    trace.cycles = cycles;
    trace.seed = g_simulationRng.state;
    engine.includeSetting = 0;
    engine.conditionSwitch = settings.onStop;
    if (engine.conditionSwitch && !(link && link->HasTerminationCondition()))
        engine.conditionSwitch = 0;
    if (engine.conditionSwitch)
        link->ClearPathCounters();
    const bool counted = engine.conditionSwitch != 1;
    engine.useEndBoxes = settings.simulationBetweenStartEnd;
    engine.limits = limits;
    engine.runStatus = RUN_COMPLETED;
    engine.loopWarned = false;
    trace.startBoxNumber = -1;
    engine.stepCounter = 0;

    int ran = 0, countedRan = 0;
    bool met = false;
    while (cycles > 0 && countedRan < cycles) {
        met = engine.SimulateCycle() == 1;
        ++ran;
        countedRan += counted ? 1 : 0;
        if (met) {
            trace.termination = TERMINATED_ON_CONDITION;
            break;
        }
        // A diagram without a start box runs no cycle at all.
        if (engine.noStartNode || engine.runStatus != RUN_COMPLETED)
            break;
        if (!engine.Pump(engine.stepCounter)) {
            engine.runStatus = RUN_STOPPED;
            break;
        }
    }
    const RUN_STATUS status = STOP_REQUEST && engine.runStatus == RUN_COMPLETED && !met ? RUN_STOPPED : engine.runStatus;
    engine.useEndBoxes = 0;
    diagram.pathDisplay = false;
    if (status != RUN_COMPLETED) {
        DeselectBoxes(diagram, engine.animate);
        engine.animate = false;
        return status;
    }
    if (engine.conditionSwitch)
        link->ClearPathCounters();
    if (met)
        trace.cycles = ran;
    SaveRun(diagram, engine);
    trace.Clear();
    DeselectBoxes(diagram, engine.animate);
    engine.animate = false;
    return RUN_COMPLETED;
}
