// Times the full rebuild of a diagram from its outline (the box tree, the
// goto connections, the flow connections, the layout and the routing) on
// generated outlines of 1,000 to 50,000 boxes, and reports the peak memory
// of the process as a counter. The outlines mix flow steps, nested If and
// Case constructs, loops and gotos in many separate flows.
//
// Run: bench/kv_layout_bench [--benchmark_filter=...]
#include "model/diagram_model.h"
#include "model/connection_line.h"
#include "model/connection_list.h"
#include "layout/layout_engine.h"
#include "model/outline_item.h"
#include "model/outline_list.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// A small deterministic generator, so that every run lays out the same
// outline.
class RANDOM {
public:
    explicit RANDOM(uint64_t seed) : state(seed) {}
    int Below(int n)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return int((state >> 33) % uint64_t(n));
    }

private:
    uint64_t state;
};

struct OUTLINE_LINE {
    int level;
    std::string text;
};

// The lines of an outline of about `target` boxes: flows of some 60 to 200
// boxes each; in a flow, steps alternate with If and Case constructs nested
// up to three deep, loops (a Loop head whose branch jumps back to a label
// before it) and gotos that jump a few steps ahead.
class OUTLINE_GENERATOR {
public:
    explicit OUTLINE_GENERATOR(int target) : target(target), random(uint64_t(target) * 7919 + 17) {}

    std::vector<OUTLINE_LINE> Make()
    {
        for (int flow = 0; boxes < target; ++flow) {
            Box(0, Text("Flow", flow, " "));
            Steps(1, 60 + random.Below(140), 0);
        }
        return std::move(lines);
    }

private:
    void Box(int level, const std::string &text)
    {
        lines.push_back({level, text});
        ++boxes;
    }
    void Line(int level, const std::string &text) { lines.push_back({level, text}); }
    int NewLabel() { return 1000 + labels++; }
    void GotoLine(int level, int label) { Line(level, Text(">L", label)); }
    void LabelLine(int level, int label) { Line(level, Text("-L", label)); }
    std::string Name(const char *kind) { return Text(kind, boxes, " "); }
    // Built by appending: GCC 12 warns falsely on some sums of strings.
    static std::string Text(const char *head, int number, const char *between = "", const char *tail = "")
    {
        std::string text(head);
        text.append(between).append(std::to_string(number)).append(tail);
        return text;
    }

    // A run of about `budget` boxes at one level.
    void Steps(int level, int budget, int depth)
    {
        const int end = boxes + budget;
        while (boxes < end && boxes < target) {
            const int pick = random.Below(depth < 3 ? 10 : 6);
            if (pick < 4)
                Box(level, Name("Step"));
            else if (pick == 4)
                Goto(level);
            else if (pick == 5)
                Loop(level);
            else if (pick < 9)
                If(level, depth);
            else
                Case(level, depth);
        }
    }

    // A step, a jump over the next steps to a label, the steps, the label.
    void Goto(int level)
    {
        const int label = NewLabel();
        Box(level, Name("Jump"));
        GotoLine(level, label);
        for (int i = 1 + random.Below(3); i > 0; --i)
            Box(level, Name("Skipped"));
        LabelLine(level, label);
        Box(level, Name("Landing"));
    }

    // A label, a step, a Loop head whose branch works and jumps back.
    void Loop(int level)
    {
        const int label = NewLabel();
        LabelLine(level, label);
        Box(level, Name("Prepare"));
        Box(level, Text("More", boxes, " ", ";"));
        Box(level + 1, Text("(Yes) Work", boxes, " "));
        GotoLine(level + 1, label);
        Box(level, Name("Done"));
    }

    void If(int level, int depth)
    {
        Box(level, Text("Check", boxes, " ", "?"));
        Box(level + 1, Text("(Yes) Accept", boxes, " "));
        Steps(level + 1, random.Below(4), depth + 1);
        if (random.Below(4) != 0) {
            Box(level + 1, Text("(No) Reject", boxes, " "));
            Steps(level + 1, random.Below(4), depth + 1);
        }
        Box(level, Name("Merge"));
    }

    void Case(int level, int depth)
    {
        Box(level, Text("Pick", boxes, " ", ":"));
        for (int choice = 2 + random.Below(3); choice > 0; --choice) {
            Box(level + 1, Text("(", choice, "", ") Choice"));
            Steps(level + 1, random.Below(3), depth + 1);
        }
        Box(level, Name("Join"));
    }

    int target;
    int boxes = 0;
    int labels = 0;
    RANDOM random;
    std::vector<OUTLINE_LINE> lines;
};

// A diagram whose outline holds the generated lines, each box line
// committed as the line editor commits it (so that it makes its box).
std::unique_ptr<DIAGRAM_MODEL> MakeDiagram(int boxes)
{
    auto model = std::make_unique<DIAGRAM_MODEL>();
    auto *title = new OUTLINE_ITEM;
    title->lineType = OUTLINE_TITLE;
    title->SetText("Generated");
    model->outline.AddTail(title);
    for (const OUTLINE_LINE &generated : OUTLINE_GENERATOR(boxes).Make()) {
        auto *line = new OUTLINE_ITEM;
        line->level = generated.level;
        model->outline.AddTail(line);
        // Goto and label lines are taken as a file holds them; the goto
        // connections are made by the rebuild.
        const char mark = generated.text[0];
        if (mark == '>' || mark == '-') {
            line->lineType = mark == '>' ? OUTLINE_GOTO : OUTLINE_LABEL;
            line->SetText(generated.text.c_str());
        } else {
            line->SetTextFromEdit(generated.text.c_str());
        }
    }
    return model;
}

// What the outline view and the canvas do after the outline changed.
void RebuildFromOutline(DIAGRAM_MODEL &model)
{
    model.outline.SyncGotoLines();
    model.outline.BuildBoxArray();
    model.outline.BuildTree();
    model.Rebuild(0);
}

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

long PeakMemoryKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void FullRebuild(benchmark::State &state)
{
    const std::unique_ptr<DIAGRAM_MODEL> model = MakeDiagram(int(state.range(0)));
    RebuildFromOutline(*model); // the first layout makes the lines
    for (auto _ : state)
        RebuildFromOutline(*model);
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
        model->outline.BuildBoxArray();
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

BENCHMARK(FullRebuild)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(IfChain)->Arg(12001)->Arg(24001)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildSteps)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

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
