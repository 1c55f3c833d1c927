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
#include "model/diagram_model.h"
#include "model/path_record.h"
#include "settings/preferences.h"
#include "simulation_rng.h"
#include "stop_request.h"
#include <bit>

namespace {

// Visit counters, visited marks, on-path marks and selection of every box
// back to nothing, in one pass: on a large diagram this pass, not the walk,
// is most of a short run. Most boxes hold none of them, and a box only read
// stays clean in the cache; the boxes are fetched a few ahead. Select(0)
// repaints a box, so it is spared the boxes that are not selected.
void ClearWalkState(DIAGRAM_MODEL &diagram)
{
    constexpr uint16_t ON_PATH_MARK = 0x0200; // the move mark, bit 9 of the state word
    constexpr size_t AHEAD = 16;
    const std::span<BOX *const> boxes = diagram.Boxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (i + AHEAD < boxes.size()) {
            __builtin_prefetch(&boxes[i + AHEAD]->visitCount); // shares a cache line with the marks
            __builtin_prefetch(&boxes[i + AHEAD]->selected);
        }
        BOX *box = boxes[i];
        if (box->visitCount != 0)
            box->visitCount = 0;
        if (box->stateByte & 0x01)
            box->stateByte &= uint8_t(~0x01);
        if (box->attributes.stateWord & ON_PATH_MARK)
            box->attributes.stateWord &= uint16_t(~ON_PATH_MARK);
        if (box->selected)
            box->Select(0);
    }
}

// The saved path of a finished run: every box whose visit counter is not 0
// in box-list order, with its counter. Only the run raised counters since
// they were cleared, so the boxes it marked visited are those.
void SaveRun(DIAGRAM_MODEL &diagram, ANALYSIS_ENGINE &engine)
{
    auto *record = new PATH_RECORD(diagram.pathTrace);
    record->SetFromVisitedBoxes(engine.TakeVisitedBoxes());
    diagram.SaveCurrentPath(record);
}

} // namespace

const std::vector<BOX *> &ANALYSIS_ENGINE::TakeVisitedBoxes()
{
    visitedBoxes.clear();
    for (size_t word = 0; word < visitedNodes.size(); ++word) {
        for (uint64_t bits = visitedNodes[word]; bits; bits &= bits - 1)
            visitedBoxes.push_back(nodes[word * 64 + size_t(std::countr_zero(bits))].box);
        visitedNodes[word] = 0;
    }
    return visitedBoxes;
}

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
    // Each of the n candidates is drawn equally often: trunc(r x n).
    g_simulationRng.SetRange(0, n - 1);
    const int32_t index = g_simulationRng.Draw();
    g_simulationRng.SetRange(0, 100);
    ANALYSIS_NODE *start = candidates[size_t(index)];
    trace.startBoxNumber = start->box ? start->box->index : -1;
    return start;
}

void ANALYSIS_ENGINE::ShowFrontier(const std::vector<ANALYSIS_NODE *> &level)
{
    std::vector<BOX *> boxes;
    for (const ANALYSIS_NODE *node : level)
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
            if (watchCondition) {
                const int state = link->TerminationConditionState();
                if (state < 0)
                    runStatus = RUN_CONDITION_ERROR;
                if (state != 0) {
                    met = state > 0;
                    break;
                }
            }
            if (nextFrontier.size() > limits.maxFrontier)
                runStatus = RUN_FRONTIER_LIMIT;
            else if (stepCounter > limits.maxRunSteps)
                runStatus = RUN_STEP_LIMIT;
            if (runStatus != RUN_COMPLETED)
                break;
        }
        if (animate)
            ShowFrontier(frontier);
        if (met || runStatus != RUN_COMPLETED)
            break;
        if (!Pump(stepCounter))
            break;
        frontier.swap(nextFrontier);
    }
    return met ? 1 : 0;
}

namespace {

// The run's settings into the engine and the trace, every box cleared.
// Answers whether the cycles are counted: with "Condition" and a condition
// to test they run until it holds.
bool BeginRun(DIAGRAM_MODEL &diagram, ANALYSIS_ENGINE &engine, int cycles, const ANALYSIS_SETTINGS &settings,
              const ANALYSIS_LIMITS &limits)
{
    PATH_TRACE &trace = diagram.pathTrace;
    AnalysisLink *link = diagram.analysisLink;
    engine.animate = settings.showSimulationAnimation != 0;
    diagram.pathDisplay = true;
    ClearWalkState(diagram);
    engine.visitedNodes.assign((engine.nodes.size() + 63) / 64, 0);
    trace.Clear();
    if (engine.animate)
        engine.RepaintCanvas();
    trace.type = PATH_SIMULATION;
    trace.cycles = cycles;
    trace.seed = g_simulationRng.state | PATH_RECORD::PROPORTIONAL_DRAW;
    engine.proportionalDraw = true;
    engine.includeSetting = 0;
    engine.conditionSwitch = settings.onStop;
    if (engine.conditionSwitch && !(link && link->HasTerminationCondition()))
        engine.conditionSwitch = 0;
    if (engine.conditionSwitch)
        link->ClearPathCounters();
    engine.useEndBoxes = settings.simulationBetweenStartEnd;
    engine.limits = limits;
    engine.runStatus = RUN_COMPLETED;
    engine.loopWarned = false;
    trace.startBoxNumber = -1;
    engine.stepCounter = 0;
    return engine.conditionSwitch != 1;
}

// Cycle after cycle until the counted cycles are used up, the condition
// holds, the run is stopped or reaches a bound, or no start box is found
// (then no cycle could ever run). Answers the cycles run and whether the
// condition ended them.
int RunCycles(ANALYSIS_ENGINE &engine, int cycles, bool counted, bool &met)
{
    int ran = 0, countedRan = 0;
    met = false;
    while (cycles > 0 && countedRan < cycles) {
        met = engine.SimulateCycle() == 1;
        ++ran;
        countedRan += counted ? 1 : 0;
        if (met || engine.noStartNode || engine.runStatus != RUN_COMPLETED)
            break;
        if (!engine.Pump(engine.stepCounter)) {
            engine.runStatus = RUN_STOPPED;
            break;
        }
    }
    if (!met && engine.runStatus == RUN_COMPLETED && STOP_REQUEST)
        engine.runStatus = RUN_STOPPED; // raised in the last cycle
    return ran;
}

} // namespace

// A stopped or bounded run saves nothing and leaves the Path sheet's
// counters as they stand.
RUN_STATUS SimulateRun(DIAGRAM_MODEL &diagram, int cycles, const ANALYSIS_SETTINGS &settings,
                       const ANALYSIS_LIMITS &limits)
{
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(diagram);
    PATH_TRACE &trace = diagram.pathTrace;
    const bool counted = BeginRun(diagram, engine, cycles, settings, limits);
    bool met = false;
    const int ran = RunCycles(engine, cycles, counted, met);
    const RUN_STATUS status = engine.runStatus;
    const bool animated = engine.animate;
    engine.useEndBoxes = 0;
    engine.animate = false;
    diagram.pathDisplay = false;
    if (status != RUN_COMPLETED)
        return status;
    if (engine.conditionSwitch)
        diagram.analysisLink->ClearPathCounters();
    if (met) {
        trace.termination = TERMINATED_ON_CONDITION;
        trace.cycles = ran;
    }
    SaveRun(diagram, engine);
    trace.Clear();
    // The boxes were deselected when the run began; since then only the
    // animation selects any.
    if (animated)
        diagram.BOX_LIST::DeselectAll();
    return RUN_COMPLETED;
}
