// The analysis of every path of a diagram and the most-likely walk.
//
// The enumeration keeps its own stack rather than recursing, so that a
// long path cannot exhaust the program's stack. A path ends as recursive
// where it reaches over a goto line a box already on it. The flow lines of
// a diagram follow its box tree and form no cycle, so every cycle holds a
// goto line and each box stands on a path at most once more than there are
// goto lines; a box reached more often than that (only a file whose flow
// lines do form a cycle gets there) ends the path as recursive too.
#include "analysis_engine.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/diagram_model.h"
#include "settings/preferences.h"
#include "stop_request.h"

namespace {

// A node whose lines are being followed: the step it added, the next line
// to follow and the value of the path up to it.
struct ANALYSIS_FRAME {
    ANALYSIS_NODE *node;
    PATH_STEP *step;
    size_t nextLine;
    float value;
};

// The value of the path one line further: a sum, not a product, of the
// percentages as hundredths, in single precision; a line of 0 percent, or
// a value that fell to 0, gives 0 for the rest of the branch.
float ChildValue(float value, uint8_t percent)
{
    if (value < 0.001f || percent == 0)
        return 0.0f;
    const float share = float(percent) * 0.01f;
    return value + share;
}

class PATH_ENUMERATOR {
public:
    explicit PATH_ENUMERATOR(ANALYSIS_ENGINE &owner)
        : engine(owner), diagram(*owner.diagram), trace(owner.diagram->pathTrace)
    {
    }

    RUN_STATUS Run(ANALYSIS_NODE *start)
    {
        stack.clear();
        RUN_STATUS status = Enter(start, false, 1.0f);
        while (status == RUN_COMPLETED && !stack.empty()) {
            ANALYSIS_FRAME &top = stack.back();
            if (top.nextLine == top.node->lines.size()) {
                PATH_STEP *done = top.step;
                stack.pop_back();
                if (!stack.empty())
                    status = StepBack(done);
                continue;
            }
            const size_t i = top.nextLine++;
            ANALYSIS_NODE *target = top.node->targets[i];
            if (!target)
                continue; // a line to a box without a node leads nowhere
            const bool viaGoto = top.node->IsGotoLine(i);
            const float value = ChildValue(top.value, top.node->lines[i]->branchPercent);
            const size_t depth = stack.size();
            status = Enter(target, viaGoto, value);
            if (status == RUN_COMPLETED && stack.size() == depth && leafStep)
                status = StepBack(leafStep);
        }
        return status;
    }

private:
    // Adds the node's step. A path that ends here is saved and the step is
    // left in leafStep for the caller to take back; a node with lines to
    // follow goes on the stack.
    RUN_STATUS Enter(ANALYSIS_NODE *node, bool viaGoto, float value)
    {
        leafStep = nullptr;
        if (!engine.Pump(trace.GetCount()))
            return RUN_STOPPED;
        BOX *box = node->box;
        if (!box)
            return RUN_COMPLETED;
        if (++steps > engine.limits.maxAnalysisSteps)
            return RUN_STEP_LIMIT;
        const bool onPath = box->attributes.HasMoveMark();
        const bool recursive = onPath && (viaGoto || box->visitCount > engine.gotoLineCount);
        BOX *previous = trace.LastBox();
        PATH_STEP *step = trace.AddStep(box);
        if (engine.animate)
            diagram.ShowWalkStep(previous, box);
        if (recursive) {
            leafStep = step;
            return node->IncludePath(1) ? Save(TERMINATED_RECURSIVE, value) : RUN_COMPLETED;
        }
        if (!node->lines.empty() && !node->IsEndNode()) {
            stack.push_back({node, step, 0, value});
            return RUN_COMPLETED;
        }
        leafStep = step;
        return node->IncludePath(0) ? Save(TERMINATED_ON_STOP, value) : RUN_COMPLETED;
    }

    RUN_STATUS StepBack(PATH_STEP *step)
    {
        trace.RemoveStepsBackTo(step);
        return STOP_REQUEST ? RUN_STOPPED : RUN_COMPLETED;
    }

    RUN_STATUS Save(int32_t termination, float value)
    {
        const int steps = trace.GetCount();
        if (diagram.paths.GetCount() >= engine.limits.maxSavedPaths ||
            savedBoxes + steps > engine.limits.maxSavedPathBoxes)
            return RUN_PATH_LIMIT;
        trace.termination = termination;
        trace.SetProbability(value);
        diagram.SaveCurrentPath();
        engine.lastPathSteps = steps;
        savedBoxes += steps;
        return RUN_COMPLETED;
    }

    ANALYSIS_ENGINE &engine;
    DIAGRAM_MODEL &diagram;
    PATH_TRACE &trace;
    std::vector<ANALYSIS_FRAME> stack;
    PATH_STEP *leafStep = nullptr;
    int64_t steps = 0;
    int64_t savedBoxes = 0;
};

// Visit counters, visited marks and on-path marks back to nothing.
void ResetWalkMarks(DIAGRAM_MODEL &diagram)
{
    diagram.SetMoveMarkAll(false);
    diagram.ResetVisits();
}

} // namespace

RUN_STATUS ANALYSIS_NODE::Analyze()
{
    return PATH_ENUMERATOR(*engine).Run(this);
}

RUN_STATUS AnalyzeProcess(DIAGRAM_MODEL &diagram, const ANALYSIS_SETTINGS &settings, const ANALYSIS_LIMITS &limits)
{
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(diagram);
    PATH_TRACE &trace = diagram.pathTrace;
    diagram.pathDisplay = true;
    trace.Clear();
    diagram.ResetVisits();
    trace.type = PATH_ANALYSIS;
    diagram.SetMoveMarkAll(false);
    engine.RepaintCanvas();
    engine.useEndBoxes = settings.analysisBetweenStartEnd;
    engine.includeSetting = settings.findPath;
    engine.animate = settings.showAnalysisAnimation != 0;
    engine.limits = limits;
    engine.lastPathSteps = 0;
    trace.animate = engine.animate;
    const bool fromUserStarts = engine.useEndBoxes && !engine.userStartNodes.empty();
    const std::vector<ANALYSIS_NODE *> candidates = fromUserStarts ? engine.userStartNodes : engine.startNodes;
    RUN_STATUS status = RUN_COMPLETED;
    for (ANALYSIS_NODE *node : candidates) {
        status = node->Analyze();
        ResetWalkMarks(diagram);
        trace.Clear();
        diagram.BOX_LIST::DeselectAll();
        if (status == RUN_COMPLETED && !engine.Pump(engine.lastPathSteps))
            status = RUN_STOPPED;
        if (status != RUN_COMPLETED)
            break;
    }
    diagram.pathDisplay = false;
    engine.useEndBoxes = 0;
    trace.animate = false;
    if (engine.animate)
        engine.RepaintCanvas();
    engine.animate = false;
    return status;
}

// Any box reached again ends the walk: a goto line back onto the path, or
// (in a file whose flow lines form a cycle) a box on it as often as there
// are goto lines.
void ANALYSIS_NODE::FollowMostLikely()
{
    PATH_TRACE &trace = engine->diagram->pathTrace;
    bool viaGoto = false;
    for (ANALYSIS_NODE *node = this; node && node->box;) {
        BOX *box = node->box;
        const bool onPath = box->attributes.HasMoveMark();
        trace.AddStep(box);
        if (onPath && (viaGoto || box->visitCount > engine->gotoLineCount + 1))
            return;
        if (node->lines.empty())
            return;
        size_t best = 0;
        for (size_t i = 1; i < node->lines.size(); ++i)
            if (node->lines[i]->branchPercent > node->lines[best]->branchPercent)
                best = i;
        viaGoto = node->IsGotoLine(best);
        node = node->targets[best];
    }
}

int32_t FindCurrentPath(DIAGRAM_MODEL &diagram)
{
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(diagram);
    if (engine.startNodes.empty())
        return -1;
    diagram.pathDisplay = false;
    diagram.pathTrace.Clear();
    ResetWalkMarks(diagram);
    engine.startNodes.front()->FollowMostLikely();
    const PATH_RECORD *found = diagram.paths.FindMatching(diagram.pathTrace);
    diagram.pathTrace.Clear();
    ResetWalkMarks(diagram);
    return found ? found->id : -1;
}
