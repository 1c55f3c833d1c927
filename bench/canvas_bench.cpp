// Times dragging on the canvas of a large diagram, in Dorvin's own document
// window started offscreen, with the mouse messages the windowing layer
// sends (no real pointer):
//
//   DragMove/n/zoom     one mouse move of a box being dragged: the drag's
//                       outline taken away and drawn again on the window's
//                       image, and the image shown (the aim is under 16 ms)
//   BandMove/n/zoom     one mouse move of a rubber band over the diagram
//   DragDrop/n/zoom     a whole drag of a box: press, the moves, the release
//                       that moves the box (its offset recorded, the diagram
//                       laid out again) and the paint that follows
//
// The diagrams are the generated ones of kv_layout_bench (n boxes), saved as
// files and opened as "dorvin file.kvm" opens them; the canvas pane is about
// 1280 x 960. Settings go to a folder of the run's own.
//
// Run: bench/kv_canvas_bench [--benchmark_filter=...]
#include "generated_outline.h"
#include "offscreen_screen.h"
#include "app/diagram_app.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "views/diagram_view.h"
#include "layout/layout_engine.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/system_metrics.h"
#include "platform/win_math.h"
#include <QApplication>
#include <QWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

QTemporaryDir &RunFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// The drag delay is the clock's: the rig moves it on by hand.
DWORD g_now = 1000;

class DRAG_RIG {
public:
    explicit DRAG_RIG(int boxes)
    {
        const std::string path = RunFolder().filePath(QString("drag%1.kvm").arg(boxes)).toStdString();
        {
            VANTO_DOC made;
            made.autoDelete = FALSE;
            made.OnNewDocument();
            kvbench::FillGeneratedDiagram(made.model, boxes);
            kvbench::RebuildFromOutline(made.model);
            if (!made.OnSaveDocument(path.c_str()))
                return;
        }
        App *app = GetApp();
        document = app ? dynamic_cast<VANTO_DOC *>(app->OpenDocumentFile(path.c_str())) : nullptr;
        view = document ? dynamic_cast<DIAGRAM_VIEW *>(document->FindView(VIEW_KIND_CANVAS)) : nullptr;
    }

    // The window active and maximised, at the zoom, a box near the middle of
    // the window in view.
    void Show(int zoom)
    {
        if (auto *window = dynamic_cast<MdiChild *>(document->docWindow)) {
            window->MDIActivate();
            window->MDIMaximize();
        }
        PumpWaitingMessages();
        document->SetZoom(zoom);
        view->ScrollToPosition(POINT{0, 0});
        const RECT chart = document->model.GetBoundingRect();
        POINT middle{(chart.left + chart.right) / 2, (chart.top + chart.bottom) / 2};
        view->zoomMapper.PointToDevice(middle);
        RECT client{};
        view->GetClientRect(&client);
        view->zoomMapper.ScrollTo(middle.x - client.right / 2, middle.y - client.bottom / 2);
        view->UpdateWindow();
    }

    // The visible box nearest the middle of the window, in client coordinates.
    POINT BoxInView(BOX **found = nullptr)
    {
        RECT client{};
        view->GetClientRect(&client);
        const POINT scroll = view->GetDeviceScrollPosition();
        POINT middle{scroll.x + client.right / 2, scroll.y + client.bottom / 2};
        view->zoomMapper.PointToCanvas(middle);
        BOX *nearest = nullptr;
        int64_t best = INT64_MAX;
        for (BOX *box : document->model.Boxes()) {
            if (!box->attributes.IsVisible())
                continue;
            const int64_t dx = box->x - middle.x, dy = box->y - middle.y;
            if (dx * dx + dy * dy < best)
                best = dx * dx + dy * dy, nearest = box;
        }
        if (found)
            *found = nearest;
        POINT at{nearest ? nearest->x : middle.x, nearest ? nearest->y : middle.y};
        view->zoomMapper.PointToDevice(at);
        return {at.x - scroll.x, at.y - scroll.y};
    }

    void Send(UINT message, UINT flags, POINT p)
    {
        view->SendMessage(message, flags, MAKELPARAM(p.x, p.y));
    }

    // Press, wait past the drag delay, and the first move that starts the drag.
    void StartDrag(POINT from)
    {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, from);
        Send(WM_LBUTTONUP, 0, from);
        g_now += 500;
        Send(WM_LBUTTONDOWN, MK_LBUTTON, from);
        g_now += 150;
        Send(WM_MOUSEMOVE, MK_LBUTTON, POINT{from.x + 1, from.y + 1});
    }

    VANTO_DOC *document = nullptr;
    DIAGRAM_VIEW *view = nullptr;
};

DRAG_RIG *ReadyRig(benchmark::State &state)
{
    static std::map<int, std::unique_ptr<DRAG_RIG>> rigs;
    std::unique_ptr<DRAG_RIG> &rig = rigs[int(state.range(0))];
    if (!rig)
        rig = std::make_unique<DRAG_RIG>(int(state.range(0)));
    if (!rig->view) {
        state.SkipWithError("the generated file did not open");
        return nullptr;
    }
    rig->Show(int(state.range(1)));
    return rig.get();
}

// The moves go back and forth around the start, 40 pixels either way.
POINT Wobble(POINT from, int64_t i)
{
    const int phase = int(i % 40);
    const int d = phase < 20 ? phase * 2 : (40 - phase) * 2;
    return {from.x + d, from.y + d / 2};
}

void Moves(benchmark::State &state, bool onBox)
{
    DRAG_RIG *rig = ReadyRig(state);
    if (!rig)
        return;
    POINT from = rig->BoxInView();
    if (!onBox) {
        // Empty space at the window's corner: nothing selected, a band.
        rig->document->model.DeselectAll();
        from = POINT{2, 2};
    }
    rig->StartDrag(from);
    if (!rig->view->feedbackDC) {
        state.SkipWithError("no drag started");
        return;
    }
    // A move is its message and the window's image shown on the screen, as
    // the layer shows it after a mouse message while a drag draws.
    QWidget *client = rig->view->ClientWidget();
    int64_t i = 0;
    for (auto _ : state) {
        rig->Send(WM_MOUSEMOVE, MK_LBUTTON, Wobble(from, ++i));
        client->repaint();
    }
    // Esc takes the drag back: nothing of the diagram changes.
    rig->view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    PumpWaitingMessages();
    rig->view->UpdateWindow();
}

void DragMove(benchmark::State &state) { Moves(state, true); }
void BandMove(benchmark::State &state) { Moves(state, false); }

void DragDrop(benchmark::State &state)
{
    DRAG_RIG *rig = ReadyRig(state);
    if (!rig)
        return;
    int direction = 1;
    for (auto _ : state) {
        const POINT from = rig->BoxInView();
        rig->StartDrag(from);
        for (int i = 1; i <= 10; ++i)
            rig->Send(WM_MOUSEMOVE, MK_LBUTTON, POINT{from.x + 3 * i * direction, from.y});
        rig->Send(WM_LBUTTONUP, 0, POINT{from.x + 30 * direction, from.y});
        rig->view->UpdateWindow();
        rig->view->ClientWidget()->repaint();
        g_now += 500;
        direction = -direction;
    }
}

void Sizes(benchmark::internal::Benchmark *b)
{
    for (int zoom : {1, 50, 100})
        b->Args({5000, zoom});
    b->Args({1000, 100});
    b->Args({20000, 100});
}

BENCHMARK(DragMove)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BandMove)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(DragDrop)->Apply(Sizes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    kvbench::UseLargeOffscreenScreen(QDir(RunFolder().path()));
    QApplication toolkit(argc, argv);
    qputenv("KV_PROGRAM_DIR", KV_BENCH_PROGRAM_DIR);
    qputenv("KV_CONFIG_DIR", RunFolder().path().toLocal8Bit());
    SetMessageBoxScript([](const MessageBoxRequest &request) { return DefaultMessageBoxAnswer(request.type); });
    SetTickCountSource([] { return g_now; });
    DIAGRAM_APP app;
    if (!app.InitInstance()) {
        std::fprintf(stderr, "Dorvin did not start\n");
        return 1;
    }
    app.GetMainWnd()->MoveWindow(0, 0, 1700, 1200);
    PumpWaitingMessages();
    InstallLayoutEngine();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
