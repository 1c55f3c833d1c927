// Times simulation runs of generated diagrams of 1,000 and 10,000 boxes
// (the outlines of the layout benchmark: flows with If and Case decisions,
// loops and gotos, laid out), whose decisions and loops get random
// percentages and some Case choices a common group. 100,000 runs of 10
// cycles each (and of 100, the most the settings allow, on the larger
// diagram) go one after another as the Simulate command makes them; each
// run's saved path is read (its visits add up to the run's steps) and then
// deleted, so that the runs are counted, not kept.
//
// Counters: walk steps (box visits) per second of CPU time, steps per run,
// the peak resident memory, and how much the resident memory grew from
// the first tenth of the runs to the end. Every run begins with a pass
// over all boxes (their visits, marks and selection cleared), so short
// runs on a large diagram spend much of their time there. A second
// benchmark runs the analysis of every path on the same diagrams until it
// ends or reaches its bound.
//
// Run: bench/kv_analysis_bench [--benchmark_filter=...]
#include "analysis/analysis_engine.h"
#include "analysis/analysis_run.h"
#include "analysis/simulation_rng.h"
#include "generated_outline.h"
#include "layout/layout_engine.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "settings/preferences.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <fstream>
#include <unistd.h>

namespace {

using namespace kvbench;

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Random shares of 100 for the shown lines that leave each box with more
// than one, so that decisions and loop exits branch unevenly; one Case head
// in eight sends two of its choices on together as a group.
void SetProbabilities(DIAGRAM_MODEL &model)
{
    RANDOM random(4242);
    for (BOX *box : model.Boxes()) {
        std::vector<CONNECTION_LINE *> lines;
        for (CONNECTION_LIST *list : {&model.flowConnections, &model.gotoConnections})
            for (CONNECTION_LINE *line : list->LinesStartingAt(box))
                if (line->attrs.IsVisible())
                    lines.push_back(line);
        if (lines.size() < 2)
            continue;
        int left = 100;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            const int share = 1 + random.Below(std::max(1, left - int(lines.size() - i) + 1));
            lines[i]->branchPercent = uint8_t(share);
            left -= share;
        }
        lines.back()->branchPercent = uint8_t(std::max(left, 0));
        if (lines.size() >= 3 && random.Below(8) == 0)
            lines[0]->branchGroup = lines[1]->branchGroup = 1;
    }
}

std::unique_ptr<DIAGRAM_MODEL> MakeAnalysedDiagram(int boxes)
{
    std::unique_ptr<DIAGRAM_MODEL> model = MakeDiagram(boxes);
    RebuildFromOutline(*model);
    SetProbabilities(*model);
    ANALYSIS_ENGINE::Of(*model).Rebuild();
    return model;
}

void SimulationRuns(benchmark::State &state)
{
    const std::unique_ptr<DIAGRAM_MODEL> model = MakeAnalysedDiagram(int(state.range(0)));
    const int runs = int(state.range(1));
    const int cycles = int(state.range(2));
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(*model);
    ANALYSIS_SETTINGS settings;
    g_simulationRng.state = 0;
    int64_t steps = 0;
    double residentAtTenth = 0;
    bool sound = true;
    for (auto _ : state) {
        for (int run = 0; run < runs; ++run) {
            sound &= SimulateRun(*model, cycles, settings) == RUN_COMPLETED;
            auto *record = static_cast<PATH_RECORD *>(model->paths.GetTail());
            int64_t visits = 0;
            for (int32_t value : record->values)
                visits += value;
            sound &= visits == engine.stepCounter;
            steps += engine.stepCounter;
            model->paths.DeleteById(record->id);
            if (run == runs / 10)
                residentAtTenth = ResidentMegabytes();
        }
    }
    if (!sound)
        state.SkipWithError("a run did not complete or its path did not add up");
    state.counters["boxes"] = double(model->GetCount());
    state.counters["walk_steps_per_s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    state.counters["steps_per_run"] = double(steps) / double(runs * state.iterations());
    state.counters["peak_rss_MB"] = double(PeakMemoryKilobytes()) / 1024.0;
    state.counters["rss_growth_MB"] = ResidentMegabytes() - residentAtTenth;
}

void AnalysisPaths(benchmark::State &state)
{
    const std::unique_ptr<DIAGRAM_MODEL> model = MakeAnalysedDiagram(int(state.range(0)));
    ANALYSIS_SETTINGS settings;
    RUN_STATUS status = RUN_COMPLETED;
    int64_t paths = 0;
    for (auto _ : state) {
        model->paths.Clear();
        status = AnalyzeProcess(*model, settings);
        paths += model->paths.GetCount();
    }
    state.counters["paths"] = double(paths) / double(state.iterations());
    state.counters["status"] = double(status);
    state.counters["peak_rss_MB"] = double(PeakMemoryKilobytes()) / 1024.0;
}

BENCHMARK(SimulationRuns)
    ->Args({1000, 100000, 10})
    ->Args({10000, 100000, 10})
    ->Args({10000, 100000, 100})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(AnalysisPaths)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    // Line labels are measured with the toolkit's fonts; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallLayoutEngine();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
