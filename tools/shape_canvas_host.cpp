// A frame that hosts the shape editing window alone, for trying the draw
// tools by hand: the "Draw Tools" and "Area Operations" toolbars, a status
// bar with the position pane, and one editing window on shape N of a
// palette file (or on a new empty shape).
//   shape_canvas_host [palette.shp [N]] [-square]
#include "shapeeditor/canvas/edit_frame.h"
#include "shapeeditor/canvas/shape_canvas_resources.h"
#include "shapeeditor/canvas/shape_editor_ids.h"
#include "shapes/shape_library.h"
#include "platform/ui/app.h"
#include "platform/ui/mdi_frame.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs one shape editing window inside a bare frame. InitInstance creates the HostFrame, whose
// OnCreate builds the bars, then reads the arguments, takes a copy of a palette shape or makes a
// new one, and hands it to EDIT_FRAME::Open. HostPalette gives the editor the shape list and
// ignores its notices, and it lives in HostApp so that the pointer passed to Open stays good while
// the application object exists.
class HostPalette : public PaletteDocLink {
public:
    SHAPE_LIST &GetShapeList() override { return library.shapes; }
    void AddThumbnail(int) override {}
    void ShapesSaved() override {}
    void EditorIndexChanged(HWND, int) override {}
    void EditorClosed(HWND) override {}
    SHAPE_LIBRARY library;
};

const UINT INDICATORS[] = {0, 202};

class HostFrame : public MdiFrame {
public:
    int OnCreate(CREATESTRUCT *cs)
    {
        if (MdiFrame::OnCreate(cs) == -1)
            return -1;
        // Must come before the LoadToolBar calls, which look up their toolbars by resource id.
        RegisterShapeCanvasResources();
        if (!areaBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY,
                              RECT{}, 59394) ||
            !areaBar.LoadToolBar(IDR_AREA_OPERATIONS) ||
            !drawBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY,
                              RECT{}, 59395) ||
            !drawBar.LoadToolBar(IDR_DRAW_TOOLS) || !status.Create(this) || !status.SetIndicators(INDICATORS, 2))
            return -1;
        return 0;
    }
    LRESULT OnShowPosition(WPARAM, LPARAM lParam)
    {
        // The lParam carries the address of two ints, x then y; null blanks the pane to a single
        // space. The longest text, two negative ten-digit numbers, takes 25 bytes with its
        // terminator, so 32 are enough.
        const int *xy = reinterpret_cast<const int *>(lParam);
        char text[32] = " ";
        if (xy)
            std::snprintf(text, sizeof text, " %d,%d", xy[0], xy[1]);
        status.SetPaneText(status.CommandToIndex(202), text);
        return 0;
    }

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    ToolBar drawBar, areaBar;
    StatusBar status;
};

KV_BEGIN_MESSAGE_MAP(HostFrame, MdiFrame)
    MapWm<WM_CREATE>(&HostFrame::OnCreate),
    MapMessage(WMU_SHOW_POSITION, &HostFrame::OnShowPosition),
KV_END_MESSAGE_MAP()

class HostApp : public App {
public:
    HostApp() : App("Shape Canvas") {}
    BOOL InitInstance() override
    {
        auto *frame = new HostFrame;
        if (!frame->Create(nullptr, "Shape Canvas", WS_OVERLAPPEDWINDOW, RECT{0, 0, 1000, 700}, nullptr, 0))
            return FALSE;
        mainWindow = frame;
        frame->ShowWindow(SW_SHOW);
        std::string path;
        int index = 0;
        bool square = false;
        // The first argument other than -square is the path and a later one is the index: "a.shp 3
        // -square" gives path a.shp, index 3. Text that is no number gives index 0 through atoi.
        for (const std::string &arg : arguments) {
            if (arg == "-square")
                square = true;
            else if (path.empty())
                path = arg;
            else
                index = std::atoi(arg.c_str());
        }
        std::unique_ptr<SHAPE> shape;
        if (!path.empty()) {
            palette.library.LoadShapes(path);
            if (SHAPE *source = palette.library.shapes.GetAt(index))
                shape = EDIT_FRAME::EditorCopy(*source);
        }
        // Taken before the fallback shape is made, since afterwards the pointer is set in both
        // cases. An index with no shape behind it also ends up here as new.
        const bool isNew = !shape;
        if (!shape) {
            shape = std::make_unique<SHAPE>();
            shape->square = square;
            shape->showTextAreas = 1;
            // One past the last shape: with 5 shapes loaded, the new one gets index 5.
            index = palette.library.shapes.GetCount();
        }
        return EDIT_FRAME::Open(&palette, index, isNew, std::move(shape), frame) != nullptr;
    }

private:
    HostPalette palette;
};

} // namespace

int main(int argc, char **argv)
{
    HostApp app;
    return app.Main(argc, argv);
}
