// Playing a saved path on the canvas: an analysis or manual path box by
// box, a simulation path by walking its run again from the generator state
// it started from. Neither raises visit counters or saves anything.
#include "analysis_engine.h"
#include "model/box.h"
#include "model/diagram_model.h"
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
    for (BOX *box : record.boxes) {
        if (!engine.Pump(0)) {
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

// The run's frontiers again: the draw that chose the start box is taken
// and dropped, then every level draws as the run did. The replay counts
// frontier entries, skipped ones too, and ends once it has counted more
// than the run's visits; it marks boxes visited and counts nothing.
RUN_STATUS ReplayPath(DIAGRAM_MODEL &diagram, const PATH_RECORD &record, const ANALYSIS_SETTINGS &settings)
{
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(diagram);
    const RNG_STATE_SCOPE rngState(record.seed);
    ANALYSIS_NODE *start = engine.GetNode(record.startBoxNumber);
    if (!start)
        return RUN_COMPLETED;
    g_simulationRng.Next();
    g_simulationRng.SetRange(0, 100);
    engine.useEndBoxes = settings.simulationBetweenStartEnd;
    const bool animate = settings.showSimulationAnimation != 0;
    const int64_t total = TotalVisits(record);
    int64_t processed = 0;
    bool stopped = false;
    std::vector<ANALYSIS_NODE *> frontier, next;
    for (int32_t cycle = 0; cycle < record.cycles && processed <= total && !stopped; ++cycle) {
        frontier.assign(1, start);
        while (!frontier.empty()) {
            next.clear();
            int counter = 0;
            for (ANALYSIS_NODE *node : frontier) {
                if (++processed > total)
                    break;
                if (node == start && counter > 0)
                    continue;
                if (node->box)
                    node->box->stateByte |= 0x01;
                node->ChooseNext(next);
                ++counter;
            }
            if (animate) {
                std::vector<BOX *> boxes;
                for (const ANALYSIS_NODE *node : frontier)
                    if (node->box)
                        boxes.push_back(node->box);
                diagram.ShowWalkBoxes(boxes);
            }
            if (processed > total)
                break;
            if (!engine.Pump(0)) {
                stopped = true;
                break;
            }
            frontier.swap(next);
        }
    }
    engine.useEndBoxes = 0;
    return stopped ? RUN_STOPPED : RUN_COMPLETED;
}
