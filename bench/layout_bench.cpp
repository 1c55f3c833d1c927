// Times the full rebuild of a diagram from its outline (the box tree, the
// goto connections, the flow connections, the layout and the routing) on
// generated outlines of 1,000 to 50,000 boxes, and reports the peak memory
// of the process as a counter. The outlines mix flow steps, nested If and
// Case constructs, loops and gotos in many separate flows.
//
// Run: bench/kv_layout_bench [--benchmark_filter=...]
//      valgrind --tool=callgrind --collect-atstart=no bench/kv_layout_bench
//        --benchmark_filter=FullRebuild/50000 --benchmark_min_time=0.000001
//        counts the instructions of the timed rebuilds alone.
// The digest counter is rounded in the table; --benchmark_format=json shows
// it whole.
#include "model/diagram_model.h"
#include "model/connection_line.h"
#include "model/connection_list.h"
#include "counted.h"
#include "generated_outline.h"
#include "layout/layout_engine.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kvbench;

// A digest of every box position and line point, to see that a change of
// the code kept the results.
double Digest(DIAGRAM_MODEL &model)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int64_t v) { h = (h ^ uint64_t(v)) * 1099511628211ull; };
    for (const BOX *box : model.Boxes()) {
        mix(box->x);
        mix(box->y);
    }
    for (CONNECTION_LIST *list : {&model.flowConnections, &model.gotoConnections})
        for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*list))
            for (const POINT &p : line->points) {
                mix(p.x);
                mix(p.y);
            }
    return double(h % 1000003ull);
}

void FullRebuild(benchmark::State &state)
{
    const std::unique_ptr<DIAGRAM_MODEL> model = MakeDiagram(int(state.range(0)));
    RebuildFromOutline(*model); // the first layout makes the lines
    for (auto _ : state) {
        const COUNTED counted;
        RebuildFromOutline(*model);
    }
    state.counters["boxes"] = double(model->GetCount());
    state.counters["flow_lines"] = double(model->flowConnections.GetCount());
    state.counters["goto_lines"] = double(model->gotoConnections.GetCount());
    state.counters["peak_rss_MB"] = double(PeakMemoryKilobytes()) / 1024.0;
    state.counters["digest"] = Digest(*model);
}

// One flow of If constructs back to back, each with a Yes and a No branch:
// every If is the continuation of the one before, so that a step that walks
// the rest of the flow at each continuation shows as growth faster than the
// outline.
std::unique_ptr<DIAGRAM_MODEL> MakeIfChain(int boxes)
{
    auto model = std::make_unique<DIAGRAM_MODEL>();
    auto *title = new OUTLINE_ITEM;
    title->lineType = OUTLINE_TITLE;
    title->SetText("Chain");
    model->outline.AddTail(title);
    auto add = [&model](int level, const std::string &text) {
        auto *line = new OUTLINE_ITEM;
        line->level = level;
        model->outline.AddTail(line);
        line->SetTextFromEdit(text.c_str());
    };
    add(0, "Start");
    for (int n = 1; n + 3 <= boxes; n += 3) {
        const std::string number = std::to_string(n);
        add(1, "Check " + number + "?");
        add(2, "(Yes) Accept the request and write it to the journal " + number);
        add(2, "(No) Reject " + number);
    }
    return model;
}

void IfChain(benchmark::State &state)
{
    const std::unique_ptr<DIAGRAM_MODEL> model = MakeIfChain(int(state.range(0)));
    RebuildFromOutline(*model);
    for (auto _ : state)
        RebuildFromOutline(*model);
    state.counters["boxes"] = double(model->GetCount());
    state.counters["digest"] = Digest(*model);
}

// The steps of the rebuild apart, to see which one bounds the growth.
void RebuildSteps(benchmark::State &state)
{
    const std::unique_ptr<DIAGRAM_MODEL> model = MakeDiagram(int(state.range(0)));
    RebuildFromOutline(*model);
    using CLOCK = std::chrono::steady_clock;
    double tree = 0, prepare = 0, run = 0;
    auto since = [](CLOCK::time_point start) { return std::chrono::duration<double>(CLOCK::now() - start).count(); };
    for (auto _ : state) {
        auto start = CLOCK::now();
        model->outline.SyncGotoLines();
        model->outline.BuildTree();
        tree += since(start);
        LAYOUT_ENGINE engine(model.get(), 0);
        start = CLOCK::now();
        engine.Prepare();
        prepare += since(start);
        start = CLOCK::now();
        engine.Run();
        run += since(start);
    }
    const double n = double(state.iterations());
    state.counters["tree_ms"] = tree / n * 1000;
    state.counters["levels_and_lines_ms"] = prepare / n * 1000;
    state.counters["placement_and_routing_ms"] = run / n * 1000;
}

// The diagram's extent, as the document takes it after every rebuild.
void DiagramExtent(benchmark::State &state)
{
    const std::unique_ptr<DIAGRAM_MODEL> model = MakeDiagram(int(state.range(0)));
    RebuildFromOutline(*model);
    int width = 0, height = 0;
    for (auto _ : state) {
        model->GetExtent(width, height);
        benchmark::DoNotOptimize(width + height);
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
}

BENCHMARK(FullRebuild)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(IfChain)->Arg(12001)->Arg(24001)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildSteps)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(DiagramExtent)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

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
