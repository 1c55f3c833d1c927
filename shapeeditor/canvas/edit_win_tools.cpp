// The draw tools: how presses, moves and releases in tool mode turn into
// a new part of the shape.
#include "edit_win.h"
#include "shape_editor_ids.h"
#include "shapes/line_area.h"
#include "shapes/picture_area.h"
#include "shapes/rect_area.h"
#include "shapes/shape.h"
#include "shapes/text_area.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/metafile/enh_metafile.h"
#include "platform/metafile/enh_metafile_dc.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/window_messages.h"

namespace {
RECT Span(POINT a, POINT b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The fewest vertices a part of the tool needs to be seen and picked.
int MinimumVertices(UINT tool)
{
    return tool == ID_TOOL_POLYGON || tool == ID_TOOL_TEXT_AREA ? 3 : 2;
}

// An enhanced metafile of the bitmap's size that shows the bitmap.
std::vector<uint8_t> BitmapAsMetafile(Bitmap &bitmap)
{
    BITMAP info{};
    if (!bitmap.GetBitmap(&info))
        return {};
    DeviceContext memory;
    memory.CreateCompatibleDC(nullptr);
    Bitmap *previous = memory.SelectObject(&bitmap);
    EnhMetaFileDC recorder;
    recorder.BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
    HENHMETAFILE metafile = recorder.Close();
    if (!metafile)
        return {};
    std::vector<uint8_t> bits(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bits.size()), bits.data());
    DeleteEnhMetaFile(metafile);
    return bits;
}

// The picture the clipboard holds as enhanced metafile bits (a bitmap
// turned into a metafile), or none.
std::vector<uint8_t> ClipboardPicture()
{
    if (IsClipboardFormatAvailable(CF_ENHMETAFILE))
        return GetClipboardBytes(CF_ENHMETAFILE);
    Bitmap bitmap;
    if (IsClipboardFormatAvailable(CF_BITMAP) && GetClipboardBitmap(&bitmap))
        return BitmapAsMetafile(bitmap);
    return {};
}
} // namespace

void EDIT_WIN::ChooseTool(UINT id)
{
    tracker.ChooseTool(id);
    if (id == ID_TOOL_TEXT_AREA) {
        shape->textAreasOnTop = 1;
        Invalidate(FALSE);
    } else if (id == ID_TEXT_AREA_ORDER) {
        shape->textAreasOnTop = !shape->textAreasOnTop;
        Invalidate(FALSE);
    }
}

void EDIT_WIN::ToolPress(POINT p)
{
    tracker.anchor = tracker.last = p;
    tracker.shown = 0;
    if (tracker.IsPointTool() && tracker.tool != ID_TOOL_ARC)
        tracker.AddVertex(p);
    else if (tracker.IsRectTool())
        tracker.rubber = RECT{p.x, p.y, p.x, p.y};
}

// The rubber line from the anchor, or the focus rectangle, follows the mouse.
void EDIT_WIN::ToolMove(POINT p)
{
    if (!trackDC)
        return;
    if (tracker.IsPointTool()) {
        trackDC->MoveTo(tracker.anchor);
        trackDC->LineTo(tracker.last);
        trackDC->MoveTo(tracker.anchor);
        trackDC->LineTo(p);
    } else if (tracker.IsRectTool()) {
        if (tracker.shown) {
            const RECT old = Span(tracker.anchor, tracker.last);
            trackDC->DrawFocusRect(&old);
        }
        const RECT now = Span(tracker.anchor, p);
        trackDC->DrawFocusRect(&now);
        tracker.shown = 1;
    }
    tracker.last = p;
}

bool EDIT_WIN::ToolRelease(POINT p, bool finishing)
{
    AREA_OBJECT *made = nullptr;
    if (tracker.IsMultiClickTool() && !finishing) {
        tracker.AddVertex(p);
        return false;
    }
    if (tracker.tool == ID_TOOL_ARC)
        made = FinishArc(p);
    else if (tracker.IsPointTool())
        made = FinishPoints(p);
    else if (tracker.IsRectTool())
        made = MakeRectObject(p);
    AfterTool(made);
    return true;
}

AREA_OBJECT *EDIT_WIN::FinishPoints(POINT p)
{
    tracker.AddVertex(p);
    // Without a tracked drag since the tool was chosen nothing is made.
    if (!trackDC)
        return nullptr;
    tracker.points.RemoveRepeats();
    AREA_POINTS list;
    list.SetFromChain(tracker.points);
    tracker.points.GoTo(0);
    if (list.Count() < MinimumVertices(tracker.tool))
        return nullptr;
    AREA_OBJECT *made;
    if (tracker.tool == ID_TOOL_TEXT_AREA) {
        list.attributes.SetMode(POINTS_POLYGON);
        auto *area = new TEXT_AREA(std::move(list));
        shape->TextAreas().AddTail(area);
        made = area;
    } else if (tracker.tool == ID_TOOL_POLYGON) {
        list.attributes.SetMode(POINTS_POLYGON);
        made = new POLYGON_AREA(std::move(list));
        shape->Areas().AddTail(made);
    } else {
        list.attributes.SetMode(tracker.tool == ID_TOOL_ARC ? POINTS_BEZIER : POINTS_SEGMENT_GRIPS);
        made = new LINE_AREA(std::move(list));
        shape->Areas().AddTail(made);
    }
    modified = true;
    return made;
}

// An S-shaped Bezier from the anchor to the release point.
AREA_OBJECT *EDIT_WIN::FinishArc(POINT e)
{
    const POINT a = tracker.anchor;
    tracker.points.DeleteAll();
    tracker.AddVertex(a);
    POINT c1, c2;
    SHAPE_TRACKER::ArcControlPoints(a, e, &c1, &c2);
    tracker.AddVertex(c1);
    tracker.anchor = a;
    tracker.AddVertex(c2);
    return FinishPoints(e);
}

AREA_OBJECT *EDIT_WIN::MakeRectObject(POINT p)
{
    const RECT r = SHAPE_TRACKER::ToolRect(tracker.anchor, p);
    AREA_OBJECT *made;
    switch (tracker.tool) {
    case ID_TOOL_RECTANGLE: made = new RECTANGLE_AREA(r); break;
    case ID_TOOL_ROUND_RECT: made = new ROUND_RECT_AREA(r); break;
    case ID_TOOL_ELLIPSE: made = new ELLIPSE_AREA(r); break;
    default: made = new PICTURE_AREA(r, ClipboardPicture()); break;
    }
    shape->Areas().AddTail(made);
    modified = true;
    return made;
}

// A finished tool: the part it made becomes the current one, and the tool ends.
void EDIT_WIN::AfterTool(AREA_OBJECT *made)
{
    if (tracker.tool == ID_TOOL_TEXT_AREA && shape->textAreas)
        shape->textAreas->Renumber();
    if (made) {
        selection.Select(0, made);
        selection.lastClicked = nullptr;
    }
    tracker.Idle();
}

// The clicked text area moves to the front of the numbering.
void EDIT_WIN::RenumberClick(AREA_OBJECT *textArea)
{
    TEXT_AREA_LIST &list = shape->TextAreas();
    list.MoveToHead(textArea);
    list.Renumber();
    modified = true;
    Invalidate(FALSE);
}
