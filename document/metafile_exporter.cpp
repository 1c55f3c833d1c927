// Rendering the diagram into metafiles and writing them to files and to the
// clipboard.
#include "metafile_exporter.h"
#include "diagram_clipboard.h"
#include "model/box.h"
#include "model/box_text_fitter.h"
#include "model/deploy_table.h"
#include "model/diagram_model.h"
#include "model/path_step_index.h"
#include "platform/file_replace.h"
#include "platform/win_math.h"
#include "platform/gdi/color_palette.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/pen.h"
#include "platform/metafile/enh_metafile_dc.h"
#include "platform/metafile/placeable_header.h"
#include "platform/metafile/win_metafile_dc.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/system_metrics.h"
#include "shapes/draw_globals.h"
#include <algorithm>
#include <cstdio>
#include <exception>
#include "platform/ui/resources.h"

// Draws the diagram through one routine into a Windows or an enhanced metafile, then writes the
// result to a file or the clipboard. Saving, copying and selection rendering first set renderMode,
// and for a page or a selection also origin, before MakeWmf or MakeEmf runs. The drawing steps
// read this shared state instead of taking it as parameters, so it must be right before the
// drawing starts. A save by pages repeats the whole drawing for each page with origin moved, and
// clipping keeps the part that belongs to it.
bool METAFILE_EXPORTER::htmlExportRunning = false;

namespace {

constexpr int LAYERS = 11; // the drawing passes, as on the canvas
constexpr const char *EMF_DESCRIPTION = "Kestrova\0Diagram\0";
// 8 + 1 + 7 + 1 characters and the literal's own terminator make 18. The length is passed
// explicitly because a view built from the pointer alone would end at the first null.
constexpr size_t EMF_DESCRIPTION_SIZE = 18;
constexpr UINT IDS_CLIPBOARD_FAILED = 293;
constexpr UINT IDS_WRITE_FAILED = 0; // no string of its own: the text below

int Width(const RECT &r)
{
    return r.right - r.left;
}

int Height(const RECT &r)
{
    return r.bottom - r.top;
}

// The draw target is the metafile's while the diagram is drawn, and the
// earlier one again afterwards, however the drawing ends.
class MetafileTarget {
public:
    MetafileTarget() : saved(g_drawTarget) { g_drawTarget = DRAW_METAFILE; }
    // The layer goes back to 0, not to a saved value, so an exception in the middle of the passes
    // cannot leave a later drawing on the wrong layer.
    ~MetafileTarget()
    {
        g_drawTarget = saved;
        g_drawLayer = 0;
    }
    MetafileTarget(const MetafileTarget &) = delete;
    MetafileTarget &operator=(const MetafileTarget &) = delete;

private:
    int saved;
};

} // namespace

// The resource string wins and the fallback serves only when it is empty. Just the first %s is
// replaced by the path; a text without one is shown unchanged.
void METAFILE_EXPORTER::Say(UINT id, const char *fallback, const std::string &path)
{
    std::string text = LoadResourceString(id);
    if (text.empty())
        text = fallback;
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, path);
    AppMessageBox(text.c_str(), MB_ICONEXCLAMATION);
}

RECT METAFILE_EXPORTER::DiagramArea()
{
    RECT r = model.GetBoundingRect();
    InflateRect(&r, MARGIN, MARGIN);
    return r;
}

void METAFILE_EXPORTER::PrepareDC(DeviceContext &dc)
{
    // The window starts at the area's corner, so the picture begins at 0, 0 wherever the diagram
    // lies. No clipping is needed, since the area encloses the diagram's bounding rectangle.
    if (renderMode == RENDER_DIAGRAM) {
        const RECT r = DiagramArea();
        dc.SetWindowOrg(r.left, r.top);
        dc.SetWindowExt(Width(r), Height(r));
        return;
    }
    const SIZE size = renderMode == RENDER_PAGE
                          ? SIZE{model.pageBreaks.pageWidth, model.pageBreaks.pageHeight}
                          : SIZE{Width(area), Height(area)};
    dc.SetWindowOrg(origin.x, origin.y);
    dc.SetWindowExt(size.cx, size.cy);
    // DrawDiagram sends every item whatever the mode, so this clip is what cuts off those outside
    // the page or selection.
    dc.IntersectClipRect(origin.x, origin.y, origin.x + size.cx, origin.y + size.cy);
}

// A border switched off (pen style PS_NULL) still gives its style and
// width, in black.
void METAFILE_EXPORTER::DrawPageBackground(DeviceContext &dc)
{
    if (renderMode == RENDER_RECT)
        return;
    const PAGE_BORDER &border = model.pageLayout.settings.border;
    const bool borderOn = border.penStyle != PS_NULL;
    Pen pen(border.penStyle, border.width, PaletteColor(borderOn ? border.color : 40));
    const GRID_SETTINGS &background = model.pageLayout.grid;
    // Patterns past the six hatches, read from a damaged file, fill solid.
    const int hatch = HatchForPattern(background.fillPattern);
    Brush brush;
    if (hatch < 0)
        brush.CreateSolidBrush(PaletteColor(background.fillColor));
    else
        brush.CreateHatchBrush(hatch, PaletteColor(background.fillColor));
    RECT r{};
    if (renderMode == RENDER_PAGE) {
        r = {origin.x, origin.y, origin.x + model.pageBreaks.pageWidth, origin.y + model.pageBreaks.pageHeight};
    } else {
        // The right and bottom edges move in by the border's width, because PrepareDC sized the
        // window to this same area and the border would otherwise lie on its very edge.
        r = DiagramArea();
        r.right -= border.width;
        r.bottom -= border.width;
    }
    Pen *oldPen = dc.SelectObject(&pen);
    Brush *oldBrush = dc.SelectObject(&brush);
    dc.Rectangle(&r);
    // The earlier brush and pen must be back in the DC before the local ones are destroyed at the
    // end of the scope; GDI does not delete an object that is still selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

// The canvas's eleven passes over the diagram's lists, every item drawn,
// then the page connectors.
void METAFILE_EXPORTER::DrawDiagram(DeviceContext &dc, bool prepare)
{
    MetafileTarget target;
    // Only boxes without text lines are fitted, so existing line breaks stay. This comes before
    // PrepareDC changes the window origin and extent.
    for (BOX *box : model.Boxes())
        if (box->textLines.empty())
            BOX_TEXT_FITTER(dc, *box).Fit();
    if (prepare)
        PrepareDC(dc);
    model.Renumber();
    const PATH_STEP_INDEX shownSteps(model.paths); // a line's step test, for this drawing only
    g_drawLayer = 0;
    model.TakeHighlightColors();
    if (prepare)
        DrawPageBackground(dc);
    // Each list is called once per layer, so a layer is finished across all lists before the next
    // one covers it. Within a layer, later calls draw over earlier ones.
    for (int layer = 0; layer < LAYERS; ++layer) {
        g_drawLayer = layer;
        model.deployTables.DrawLayer(dc);
        model.titles.DrawLayer(dc);
        model.flowConnections.DrawLayer(dc);
        model.gotoConnections.DrawLayer(dc);
        model.DrawMarkFrames(dc);
        model.DrawBoxes(dc);
        model.freeObjects.DrawLayer(dc);
        model.drawingLines.DrawLayer(dc);
        model.freeObjects2.DrawLayer(dc);
    }
    g_drawLayer = 0;
    model.pageLayout.DrawPageConnectors(dc);
}

// The caller owns the returned handle and must delete it, as SaveOne does.
HMETAFILE METAFILE_EXPORTER::MakeWmf()
{
    MetaFileDC dc;
    DrawDiagram(dc);
    return dc.Close();
}

HENHMETAFILE METAFILE_EXPORTER::MakeEmf()
{
    EnhMetaFileDC dc(nullptr, nullptr, nullptr, std::string_view(EMF_DESCRIPTION, EMF_DESCRIPTION_SIZE));
    GdiObject *oldPen = dc.SelectStockObject(BLACK_PEN);
    DrawDiagram(dc);
    // The earlier pen returns before Close ends the recording.
    dc.SelectObject(static_cast<Pen *>(oldPen));
    return dc.Close();
}

// Takes the rectangle around the selected boxes, or around the selected deploy tables, and renders
// what lies in it. Unselected items inside that rectangle appear too. With nothing selected it
// returns null and leaves the render state untouched.
HENHMETAFILE METAFILE_EXPORTER::MakeSelectionEmf(bool boxCurrent)
{
    RECT all{};
    bool any = false;
    auto unite = [&](const RECT &r) {
        if (any)
            UnionRect(&all, &all, &r);
        else
            all = r;
        any = true;
    };
    if (boxCurrent) {
        for (BOX *box : model.Boxes())
            if (box->selected)
                unite(box->GetRect());
        // Half the box distance is added on each side: a distance of 40 widens the rectangle by 20
        // left and 20 right.
        InflateRect(&all, model.settings.boxDistanceX / 2, model.settings.boxDistanceY / 2);
    } else {
        for (DIAGRAM_ITEM *item : LIST_ELEMENTS<DIAGRAM_ITEM>(model.deployTables))
            if (item->selected)
                unite(static_cast<DEPLOY_TABLE *>(item)->GetRect());
    }
    if (!any)
        return nullptr;
    renderMode = RENDER_RECT;
    origin = {all.left, all.top};
    area = all;
    return MakeEmf();
}

// Returns 0 when written and 1 on failure; only a failed write shows a message. The metafile stays
// the caller's to delete.
int METAFILE_EXPORTER::WritePlaceableWmf(HMETAFILE metafile, const std::string &path, const RECT &bounds)
{
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    if (size == 0)
        return 1;
    PlaceableHeader header;
    // The header holds 16-bit coordinates, so a bound of 40000 becomes 32767 instead of wrapping
    // to a negative number.
    auto clamp = [](LONG v) { return SHORT(std::clamp<LONG>(v, -32768, 32767)); };
    header.left = clamp(bounds.left);
    header.top = clamp(bounds.top);
    header.right = clamp(bounds.right);
    header.bottom = clamp(bounds.bottom);
    header.inch = htmlExportRunning ? HTML_INCH : SCREEN_INCH;
    const auto head = WritePlaceableHeader(header);
    std::vector<uint8_t> bytes(head.begin(), head.end());
    // Growing the vector keeps the header at the front and makes room for the metafile bits behind
    // it, so the file is complete in memory before writing starts.
    bytes.resize(PLACEABLE_HEADER_SIZE + size);
    if (GetMetaFileBitsEx(metafile, size, bytes.data() + PLACEABLE_HEADER_SIZE) != size)
        return 1;
    try {
        SaveFileSafely(path, bytes);
    } catch (const std::exception &) {
        Say(IDS_WRITE_FAILED, "The file %s could not be written.", path);
        return 1;
    }
    return 0;
}

std::string METAFILE_EXPORTER::PagePath(const std::string &path, int n)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot counts only after the last slash: for page 3, "a.b/chart.wmf" gives
    // "a.b/chart_page3.wmf" and "a.b/chart" gives "a.b/chart_page3".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string base = hasExtension ? path.substr(0, dot) : path;
    const std::string extension = hasExtension ? path.substr(dot) : std::string();
    return base + "_page" + std::to_string(n) + extension;
}

// One file: the whole diagram (bounds from 0, 0) or the page of the
// current origin (its own rectangle as bounds).
bool METAFILE_EXPORTER::SaveOne(const std::string &path, bool enhanced, const RECT *pageBounds)
{
    if (enhanced) {
        HENHMETAFILE metafile = MakeEmf();
        if (!metafile)
            return false;
        // Copying to a path writes the file and returns a second handle. Both handles need
        // deleting; deleting the copy's handle leaves the file on disk.
        HENHMETAFILE copy = CopyEnhMetaFile(metafile, path.c_str());
        DeleteEnhMetaFile(metafile);
        if (!copy) {
            Say(IDS_WRITE_FAILED, "The file %s could not be written.", path);
            return false;
        }
        DeleteEnhMetaFile(copy);
        return true;
    }
    HMETAFILE metafile = MakeWmf();
    if (!metafile)
        return false;
    RECT bounds{};
    if (pageBounds) {
        bounds = *pageBounds;
    } else {
        const RECT r = DiagramArea();
        bounds = {0, 0, Width(r), Height(r)};
    }
    const int result = WritePlaceableWmf(metafile, path, bounds);
    DeleteMetaFile(metafile);
    return result == 0;
}

bool METAFILE_EXPORTER::SavePages(const std::string &path, bool enhanced)
{
    const int columns = model.pageBreaks.pagesAcross, rows = model.pageBreaks.pagesDown;
    const int width = model.pageBreaks.pageWidth, height = model.pageBreaks.pageHeight;
    // An empty page grid counts as success, with nothing written.
    if (columns <= 0 || rows <= 0)
        return true;
    renderMode = RENDER_PAGE;
    bool all = true;
    const int pages = model.pageBreaks.GridPageCount();
    for (int i = 0; i < pages; ++i) {
        // Pages run row by row: with 3 columns, i = 4 is column 1, row 1, so the origin is (width,
        // height) and the file is numbered 5.
        origin = {(i % columns) * width, (i / columns) * height};
        const RECT page{origin.x, origin.y, origin.x + width, origin.y + height};
        // SaveOne stands before the && so that the remaining pages are still written after one
        // fails; the result is true only if all succeeded.
        all = SaveOne(PagePath(path, i + 1), enhanced, &page) && all;
    }
    return all;
}

// Unlike a save of the document, an export leaves the document's modified
// state alone: the diagram itself was not saved.
bool METAFILE_EXPORTER::SaveWmf(const std::string &path, int pageFlag)
{
    if (pageFlag == 1)
        return SavePages(path, false);
    // Flag 0 means the whole diagram and 1 one file per page; other values write nothing and
    // return false.
    if (pageFlag != 0)
        return false;
    renderMode = RENDER_DIAGRAM;
    return SaveOne(path, false, nullptr);
}

bool METAFILE_EXPORTER::SaveEmf(const std::string &path, int pageFlag)
{
    if (pageFlag == 1)
        return SavePages(path, true);
    if (pageFlag != 0)
        return false;
    renderMode = RENDER_DIAGRAM;
    return SaveOne(path, true, nullptr);
}

bool METAFILE_EXPORTER::CopyToClipboard(DIAGRAM_CLIPBOARD *holder)
{
    if (!OpenClipboard()) {
        MessageBeep(0);
        return false;
    }
    // From here on the clipboard is open, so every way out must close it.
    if (!EmptyClipboard()) {
        MessageBeep(0);
        CloseClipboard();
        return false;
    }
    if (holder)
        holder->Reset();
    renderMode = RENDER_DIAGRAM;
    HENHMETAFILE metafile = MakeEmf();
    // A metafile that could not be made also leaves set false, so the one message below covers
    // both failures.
    const bool set = metafile && SetClipboardData(CF_ENHMETAFILE, metafile->Bits().data(), metafile->Bits().size());
    DeleteEnhMetaFile(metafile);
    if (!set)
        Say(IDS_CLIPBOARD_FAILED, "Unable to set clipboard data.", "");
    CloseClipboard();
    return set;
}
