// Times what a user of a large diagram waits for besides the layout, on
// generated diagrams of 1,000 to 50,000 boxes (the outlines of
// kv_layout_bench, laid out once):
//
//   Snapshot{Full,Canvas}/n     appending one undo snapshot to the undo file
//                               (Enter, line joins and moves take a full one)
//   Undo{Full,Canvas}/n         taking back one such step (its snapshot read
//                               back, the diagram restored; no views)
//   Paint/n/zoom                a paint of the whole canvas window when the
//                               diagram did not change (zoom 1: fit in window)
//   PaintEdited/n/zoom          a paint after one box in view moved
//   PaintRebuilt/n/zoom         a paint after the whole diagram was invalidated
//                               by a rebuild that moved nothing
//   PaintZoomed/n/zoom          a zoom from 100 % (or fit) to the zoom and back,
//                               each with its paint
//   PaintScrolled/n/zoom        a scroll by a third of the window, with its paint
//   UndoInWindow/n              Undo of a full step in Dorvin's document window:
//                               the restore, the outline pane and the canvas
//                               brought up to date and painted
//
// The paints are of Dorvin's own document windows, started offscreen on the
// generated diagrams saved as files; the canvas pane is about 1280 x 960. The
// times are of the paint into the window's image (WM_PAINT), which the screen
// shows next. Settings go to a folder of the run's own.
//
// Run: bench/kv_document_bench [--benchmark_filter=...]
//      valgrind --tool=callgrind --collect-atstart=no bench/kv_document_bench
//        --benchmark_filter=<one benchmark> --benchmark_min_time=0.000001
//        counts the instructions of the timed work of one iteration.
//      bench/kv_document_bench --save=<path.kvm> --boxes=<n>
//        saves a generated diagram of n boxes as a document file and ends.
#include "counted.h"
#include "offscreen_screen.h"
#include "generated_outline.h"
#include "app/diagram_app.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "platform/ui/dialog.h"
#include "views/diagram_view.h"
#include "layout/layout_engine.h"
#include "platform/folders.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/view.h"
#include "platform/win_math.h"
#include <QTemporaryDir>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

using kvbench::COUNTED;

std::unique_ptr<VANTO_DOC> MakeDocument(int boxes)
{
    auto document = std::make_unique<VANTO_DOC>();
    document->autoDelete = FALSE;
    document->OnNewDocument();
    kvbench::FillGeneratedDiagram(document->model, boxes);
    kvbench::RebuildFromOutline(document->model);
    return document;
}

// One laid-out document per size, made once (the 50,000 takes a second).
VANTO_DOC &DocumentOf(int boxes)
{
    static std::map<int, std::unique_ptr<VANTO_DOC>> documents;
    std::unique_ptr<VANTO_DOC> &document = documents[boxes];
    if (!document)
        document = MakeDocument(boxes);
    return *document;
}

// Every few iterations the history and its file start again, out of the
// timing, so that the file does not fill the disk.
void KeepUndoFileSmall(benchmark::State &state, VANTO_DOC &document)
{
    if (document.undoSteps.GetCount() < 8)
        return;
    state.PauseTiming();
    document.ResetUndoHistory();
    state.ResumeTiming();
}

void Snapshot(benchmark::State &state, bool full)
{
    VANTO_DOC &document = DocumentOf(int(state.range(0)));
    document.ResetUndoHistory();
    for (auto _ : state) {
        KeepUndoFileSmall(state, document);
        const COUNTED counted;
        if (full)
            document.SaveUndoFull();
        else
            document.SaveUndoCanvas();
    }
    if (document.undoSteps.IsEmpty())
        state.SkipWithError("no snapshot was recorded");
    document.ResetUndoHistory();
    full ? document.SaveUndoFull() : document.SaveUndoCanvas();
    state.counters["snapshot_MB"] = double(std::filesystem::file_size(document.undoFilePath)) / 1e6;
    document.ResetUndoHistory();
}

void Undo(benchmark::State &state, bool full)
{
    VANTO_DOC &document = DocumentOf(int(state.range(0)));
    document.ResetUndoHistory();
    for (auto _ : state) {
        state.PauseTiming();
        if (document.undoSteps.GetCount() >= 8 || document.undoSteps.IsEmpty()) {
            document.ResetUndoHistory();
            for (int i = 0; i < 8; ++i)
                full ? document.SaveUndoFull() : document.SaveUndoCanvas();
        }
        state.ResumeTiming();
        const COUNTED counted;
        document.OnEditUndo();
    }
    if (document.undoDisabled)
        state.SkipWithError("undo was turned off");
    document.ResetUndoHistory();
}

void SnapshotFull(benchmark::State &state) { Snapshot(state, true); }
void SnapshotCanvas(benchmark::State &state) { Snapshot(state, false); }
void UndoFull(benchmark::State &state) { Undo(state, true); }
void UndoCanvas(benchmark::State &state) { Undo(state, false); }

// The folder of the run's generated files and settings.
QTemporaryDir &RunFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// --save=<path> --boxes=<n>: a generated diagram as a document file.
bool SaveGenerated(const std::string &path, int boxes)
{
    std::unique_ptr<VANTO_DOC> document = MakeDocument(boxes);
    return document->OnSaveDocument(path.c_str());
}

// A generated diagram opened in Dorvin, as "dorvin file.kvm" opens it: its
// document window with the canvas and the outline pane.
class CANVAS_RIG {
public:
    explicit CANVAS_RIG(int boxes)
    {
        const std::string path = RunFolder().filePath(QString("generated%1.kvm").arg(boxes)).toStdString();
        if (!SaveGenerated(path, boxes))
            return;
        App *app = GetApp();
        document = app ? dynamic_cast<VANTO_DOC *>(app->OpenDocumentFile(path.c_str())) : nullptr;
        view = document ? dynamic_cast<DIAGRAM_VIEW *>(document->FindView(VIEW_KIND_CANVAS)) : nullptr;
    }

    // The rig's window becomes the active one, maximised in the frame.
    void Activate()
    {
        if (auto *window = dynamic_cast<MdiChild *>(document->docWindow)) {
            window->MDIActivate();
            window->MDIMaximize();
        }
        PumpWaitingMessages();
        Paint();
    }

    // The zoom, and the box nearest the middle of the chart in the middle
    // of the window.
    void Show(int zoom)
    {
        document->SetZoom(zoom);
        const RECT chart = document->model.GetBoundingRect();
        const POINT middle{(chart.left + chart.right) / 2, (chart.top + chart.bottom) / 2};
        view->ScrollToPosition(POINT{0, 0});
        DeviceContext mapping;
        PrepareMapping(mapping);
        POINT target{NearestBox(middle)->x, NearestBox(middle)->y};
        mapping.LPtoDP(&target);
        RECT client{};
        view->GetClientRect(&client);
        view->zoomMapper.ScrollTo(target.x - client.right / 2, target.y - client.bottom / 2);
        Paint();
    }

    void Paint() { view->UpdateWindow(); }

    // The box nearest the middle of what the window shows.
    BOX *BoxInView()
    {
        DeviceContext mapping;
        PrepareMapping(mapping);
        RECT shown{};
        view->GetClientRect(&shown);
        mapping.DPtoLP(&shown);
        return NearestBox({(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2});
    }

    BOX *NearestBox(POINT to)
    {
        BOX *nearest = document->model.Boxes()[0];
        int64_t best = INT64_MAX;
        for (BOX *box : document->model.Boxes()) {
            const int64_t dx = box->x - to.x, dy = box->y - to.y;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                nearest = box;
            }
        }
        return nearest;
    }

    // A context with the screen mapping a paint uses at the scroll position.
    void PrepareMapping(DeviceContext &mapping)
    {
        view->OnPrepareDC(&mapping);
        view->PrepareCanvasDC(mapping);
    }

    VANTO_DOC *document = nullptr;
    DIAGRAM_VIEW *view = nullptr;
};

CANVAS_RIG &RigOf(int boxes)
{
    static std::map<int, std::unique_ptr<CANVAS_RIG>> rigs;
    std::unique_ptr<CANVAS_RIG> &rig = rigs[boxes];
    if (!rig)
        rig = std::make_unique<CANVAS_RIG>(boxes);
    return *rig;
}

// The rig of the size, or null (and the benchmark skipped) when Dorvin did
// not open its file.
CANVAS_RIG *ReadyRig(benchmark::State &state, bool zoomed = true)
{
    CANVAS_RIG &rig = RigOf(int(state.range(0)));
    if (!rig.view) {
        state.SkipWithError("the generated file did not open");
        return nullptr;
    }
    rig.Activate();
    if (zoomed)
        rig.Show(int(state.range(1)));
    RECT client{};
    rig.view->GetClientRect(&client);
    state.counters["canvas_w"] = client.right;
    state.counters["canvas_h"] = client.bottom;
    return &rig;
}

void Paint(benchmark::State &state)
{
    CANVAS_RIG *rig = ReadyRig(state);
    if (!rig)
        return;
    for (auto _ : state) {
        const COUNTED counted;
        rig->view->Invalidate(TRUE);
        rig->Paint();
    }
}

void PaintEdited(benchmark::State &state)
{
    CANVAS_RIG *rig = ReadyRig(state);
    if (!rig)
        return;
    BOX *box = rig->BoxInView();
    int step = 8;
    for (auto _ : state) {
        const COUNTED counted;
        box->Invalidate();
        box->x += step;
        step = -step;
        box->Invalidate();
        rig->Paint();
    }
}

void PaintRebuilt(benchmark::State &state)
{
    CANVAS_RIG *rig = ReadyRig(state);
    if (!rig)
        return;
    for (auto _ : state) {
        const COUNTED counted;
        rig->document->UpdateAllViews(nullptr);
        rig->Paint();
    }
}

void PaintZoomed(benchmark::State &state)
{
    CANVAS_RIG *rig = ReadyRig(state);
    if (!rig)
        return;
    const int zoom = int(state.range(1));
    const int other = zoom == 100 ? 1 : 100;
    rig->Show(other);
    for (auto _ : state) {
        const COUNTED counted;
        rig->document->SetZoom(zoom);
        rig->Paint();
        rig->document->SetZoom(other);
        rig->Paint();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void PaintScrolled(benchmark::State &state)
{
    CANVAS_RIG *rig = ReadyRig(state);
    if (!rig)
        return;
    int direction = 1;
    for (auto _ : state) {
        const COUNTED counted;
        RECT client{};
        rig->view->GetClientRect(&client);
        const POINT at = rig->view->GetDeviceScrollPosition();
        const int by = client.bottom / 3 * direction;
        rig->view->ScrollToPosition(POINT{at.x, at.y + by});
        if (rig->view->GetDeviceScrollPosition().y == at.y) {
            direction = -direction;
            rig->view->ScrollToPosition(POINT{at.x, at.y - by});
        }
        rig->Paint();
    }
}

// The Undo command as the menu sends it, with the messages it posts and the
// canvas painted; the snapshot is taken beforehand, out of the timing.
void UndoInWindow(benchmark::State &state)
{
    CANVAS_RIG *rig = ReadyRig(state, false);
    if (!rig)
        return;
    rig->Show(1);
    Window *frame = GetApp()->GetMainWnd();
    for (auto _ : state) {
        state.PauseTiming();
        rig->document->SaveUndoFull();
        if (rig->document->undoSteps.GetCount() > 1)
            rig->document->ResetUndoHistory(), rig->document->SaveUndoFull();
        state.ResumeTiming();
        const COUNTED counted;
        frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
        PumpWaitingMessages();
        rig->Paint();
    }
    if (rig->document->undoDisabled)
        state.SkipWithError("undo was turned off");
}

void SizesAndZooms(benchmark::internal::Benchmark *b)
{
    for (int boxes : {1000, 10000, 50000})
        for (int zoom : {1, 10, 50, 100, 200})
            b->Args({boxes, zoom});
}

BENCHMARK(SnapshotFull)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(SnapshotCanvas)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoFull)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoCanvas)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(Paint)->Apply(SizesAndZooms)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintEdited)->Apply(SizesAndZooms)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintRebuilt)->Apply(SizesAndZooms)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintZoomed)->Apply(SizesAndZooms)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintScrolled)->Apply(SizesAndZooms)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoInWindow)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    kvbench::UseLargeOffscreenScreen(QDir(RunFolder().path()));
    QApplication toolkit(argc, argv);
    const char *save = nullptr;
    int boxes = 50000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--save=", 7) == 0)
            save = argv[i] + 7;
        else if (std::strncmp(argv[i], "--boxes=", 8) == 0)
            boxes = std::atoi(argv[i] + 8);
    }
    // Dorvin's program folder is the build's; its settings are the run's own.
    qputenv("KV_PROGRAM_DIR", KV_BENCH_PROGRAM_DIR);
    qputenv("KV_CONFIG_DIR", RunFolder().path().toLocal8Bit());
    SetMessageBoxScript([](const MessageBoxRequest &request) { return DefaultMessageBoxAnswer(request.type); });
    // The Welcome screen at the first New is closed at once.
    SetModalDialogScript([](Dialog &dialog) { dialog.SendMessage(WM_COMMAND, IDCANCEL); });
    DIAGRAM_APP app;
    if (!app.InitInstance()) {
        std::fprintf(stderr, "Dorvin did not start\n");
        return 1;
    }
    app.GetMainWnd()->MoveWindow(0, 0, 1700, 1200);
    PumpWaitingMessages();
    InstallLayoutEngine();
    if (save) {
        const bool saved = SaveGenerated(save, boxes);
        std::printf(saved ? "%s: %d boxes\n" : "could not save %s (%d boxes)\n", save, boxes);
        return saved ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
