// Playing a saved path on the canvas: an analysis or manual path box by
// box, a simulation path by walking its run again from the generator state
// it started from. Neither raises visit counters or saves anything.
#include "analysis_engine.h"
#include "model/box.h"
#include "model/diagram_model.h"
#include "model/path_record.h"
#include "platform/ui/system_metrics.h"
#include "settings/preferences.h"
#include "simulation_rng.h"
#include "stop_request.h"

namespace {

// The generator's state for the length of a replay.
class RNG_STATE_SCOPE {
public:
    explicit RNG_STATE_SCOPE(int32_t seed) : saved(g_simulationRng.state) { g_simulationRng.state = seed; }
    ~RNG_STATE_SCOPE() { g_simulationRng.state = saved; }
    RNG_STATE_SCOPE(const RNG_STATE_SCOPE &) = delete;
    RNG_STATE_SCOPE &operator=(const RNG_STATE_SCOPE &) = delete;

private:
    int32_t saved;
};

int64_t TotalVisits(const PATH_RECORD &record)
{
    int64_t total = 0;
    for (int32_t value : record.values)
        total += value;
    return total;
}

} // namespace

RUN_STATUS PlayPath(DIAGRAM_MODEL &diagram, const PATH_RECORD &record, const ANALYSIS_SETTINGS &settings)
{
    if (record.type == PATH_SIMULATION)
        return ReplayPath(diagram, record, settings);
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(diagram);
    BOX *previous = nullptr;
    int32_t played = 0; // "Steps Processed": the box about to be shown counts
    for (BOX *box : record.boxes) {
        if (box)
            ++played;
        if (!engine.Pump(played)) {
            MessageBeep(0);
            return RUN_STOPPED;
        }
        if (box) {
            box->stateByte |= 0x01;
            if (previous)
                diagram.ShowWalkStep(previous, box);
        }
        previous = box;
    }
    return RUN_COMPLETED;
}

namespace {

// The run's frontiers again: the draw that chose the start box is taken
// and dropped, then every level draws as the run did. The replay counts
// frontier entries, skipped ones too, and ends once it has counted more
// than the run's visits; it marks boxes visited and counts nothing.
class PATH_REPLAY {
public:
    PATH_REPLAY(ANALYSIS_ENGINE &owner, const PATH_RECORD &record, bool animation)
        : engine(owner), total(TotalVisits(record)), animate(animation)
    {
    }

    RUN_STATUS Run(ANALYSIS_NODE *start, int32_t cycles)
    {
        for (int32_t cycle = 0; cycle < cycles && processed <= total && status == RUN_COMPLETED; ++cycle)
            Cycle(start);
        return status;
    }

private:
    void Cycle(ANALYSIS_NODE *start)
    {
        frontier.assign(1, start);
        while (!frontier.empty()) {
            Level(start);
            if (animate)
                engine.ShowFrontier(frontier);
            if (next.size() > ANALYSIS_LIMITS().maxFrontier) {
                status = RUN_FRONTIER_LIMIT; // a level no run could have held
                return;
            }
            if (processed > total)
                return;
            if (!engine.Pump(visited)) {
                status = RUN_STOPPED;
                return;
            }
            frontier.swap(next);
        }
    }

    void Level(const ANALYSIS_NODE *start)
    {
        next.clear();
        int counter = 0;
        for (ANALYSIS_NODE *node : frontier) {
            if (++processed > total)
                return;
            if (node == start && counter > 0)
                continue;
            if (node->box) {
                node->box->stateByte |= 0x01;
                ++visited;
            }
            node->ChooseNext(next);
            ++counter;
            if (next.size() > ANALYSIS_LIMITS().maxFrontier)
                return;
        }
    }

    ANALYSIS_ENGINE &engine;
    const int64_t total;
    const bool animate;
    int64_t processed = 0;
    int32_t visited = 0; // boxes marked so far, shown as "Steps Processed"
    RUN_STATUS status = RUN_COMPLETED;
    std::vector<ANALYSIS_NODE *> frontier, next;
};

} // namespace

RUN_STATUS ReplayPath(DIAGRAM_MODEL &diagram, const PATH_RECORD &record, const ANALYSIS_SETTINGS &settings)
{
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(diagram);
    const RNG_STATE_SCOPE rngState(record.GeneratorState());
    ANALYSIS_NODE *start = engine.GetNode(record.startBoxNumber);
    if (!start)
        return RUN_COMPLETED;
    g_simulationRng.Next();
    g_simulationRng.SetRange(0, 100);
    engine.useEndBoxes = settings.simulationBetweenStartEnd;
    engine.proportionalDraw = record.DrawsInProportion();
    const RUN_STATUS status = PATH_REPLAY(engine, record, settings.showSimulationAnimation != 0).Run(start, record.cycles);
    engine.useEndBoxes = 0;
    engine.proportionalDraw = true;
    return status;
}
