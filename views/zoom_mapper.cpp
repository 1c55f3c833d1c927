#include "zoom_mapper.h"
#include "diagram_base_view.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/diagram_model.h"
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>

namespace {

// Any page grid or extent from a file stays far below what the arithmetic
// can hold: at the largest zoom it is still within int32 device units.
constexpr int64_t AREA_LIMIT = 10'000'000;

int WithinArea(int64_t value)
{
    return int(std::clamp<int64_t>(value, 0, AREA_LIMIT));
}

} // namespace

// (zoom x v + 50) / 100 truncates as zoom x v x 0.01 + 0.5 does, exactly.
int ZOOM_MAPPER::ToDeviceAt(int canvasValue, int percent)
{
    return int((int64_t(percent) * canvasValue + 50) / 100);
}

// (200 v + zoom) / (2 zoom) is v x 100 / zoom + 0.5, truncated.
int ZOOM_MAPPER::ToCanvasAt(int deviceValue, int percent)
{
    if (percent == 0)
        return 0;
    return int((int64_t(deviceValue) * 200 + percent) / (int64_t(percent) * 2));
}

void ZOOM_MAPPER::PointToDevice(POINT &pt) const
{
    pt = {ToDevice(pt.x), ToDevice(pt.y)};
}

void ZOOM_MAPPER::PointToCanvas(POINT &pt) const
{
    pt = {ToCanvas(pt.x), ToCanvas(pt.y)};
}

void ZOOM_MAPPER::RectToDevice(RECT &rect) const
{
    rect = {ToDevice(rect.left), ToDevice(rect.top), ToDevice(rect.right), ToDevice(rect.bottom)};
}

void ZOOM_MAPPER::RectToCanvas(RECT &rect) const
{
    rect = {ToCanvas(rect.left), ToCanvas(rect.top), ToCanvas(rect.right), ToCanvas(rect.bottom)};
}

SIZE ZOOM_MAPPER::DiagramArea() const
{
    int columns = 1, rows = 1, width = 0, height = 0;
    view->GetPageGrid(columns, rows, width, height);
    return {WithinArea(int64_t(columns) * width), WithinArea(int64_t(rows) * height)};
}

SIZE ZOOM_MAPPER::ScrollArea() const
{
    const SIZE grid = DiagramArea();
    const SIZE extent = view->GetDiagramExtent();
    return {std::max<int>(grid.cx, WithinArea(extent.cx)), std::max<int>(grid.cy, WithinArea(extent.cy))};
}

SIZE ZOOM_MAPPER::ClientSize() const
{
    RECT client{};
    if (view->GetSafeHwnd())
        view->GetClientRect(&client);
    return {client.right - client.left, client.bottom - client.top};
}

SIZE ZOOM_MAPPER::GetWindowExtent() const
{
    const int units = 100 / std::gcd(std::max(1, zoom), 100);
    return {units, units};
}

SIZE ZOOM_MAPPER::GetViewportExtent() const
{
    const int pixels = std::max(1, zoom) / std::gcd(std::max(1, zoom), 100);
    return {pixels, pixels};
}

SIZE ZOOM_MAPPER::GetScrollSize() const
{
    const SIZE area = ScrollArea();
    auto size = [this](int extent) {
        const int value = ToDevice(extent) + 1;
        return value < 1 ? 0 : value;
    };
    return {size(area.cx), size(area.cy)};
}

void ZOOM_MAPPER::UpdateScrollSizes()
{
    view->SetScrollSizes(MM_TEXT, GetScrollSize(), ScrollView::sizeDefault, SIZE{96, 48});
}

void ZOOM_MAPPER::ScrollTo(int x, int y)
{
    const SIZE total = GetScrollSize();
    const SIZE client = ClientSize();
    if (total.cx < client.cx)
        x = 0;
    if (total.cy < client.cy)
        y = 0;
    view->ScrollToPosition(POINT{x, y});
}

void ZOOM_MAPPER::Rezoom(bool centreOnBox)
{
    const SIZE client = ClientSize();
    const POINT scroll = view->GetDeviceScrollPosition();
    // Before the first zoom there is no other scale to read the position at.
    const int before = previousZoom > 0 ? previousZoom : zoom;
    scrollX = ToCanvasAt(scroll.x, before);
    scrollY = ToCanvasAt(scroll.y, before);
    const RECT visible{scrollX, scrollY, scrollX + ToCanvasAt(client.cx, before), scrollY + ToCanvasAt(client.cy, before)};
    POINT oldCentre{ToCanvasAt(client.cx / 2, before) + scrollX, ToCanvasAt(client.cy / 2, before) + scrollY};
    const bool zoomChanged = before != zoom;
    previousZoom = zoom;
    UpdateScrollSizes();
    // A new zoom may show or hide a scroll bar: the centre is the new
    // client's.
    const SIZE shown = zoomChanged ? ClientSize() : client;
    const VANTO_DOC *document = centreOnBox ? view->GetDiagramDocument() : nullptr;
    POINT target{};
    if (const BOX *box = document ? document->GetCurrentBox() : nullptr) {
        target = {box->x, box->y};
        PointToDevice(target);
        target = {std::max(0, target.x - shown.cx / 2), std::max(0, target.y - shown.cy / 2)};
    } else {
        if (zoomChanged)
            oldCentre = ChartCentreIn(visible, oldCentre);
        target = {std::max(0, oldCentre.x - ToCanvas(shown.cx / 2)), std::max(0, oldCentre.y - ToCanvas(shown.cy / 2))};
        PointToDevice(target);
    }
    ScrollTo(target.x, target.y);
    const POINT now = view->GetDeviceScrollPosition();
    scrollX = now.x;
    scrollY = now.y;
}

// The window can be larger than the chart, or show the chart in a corner;
// its centre then lies on empty grid, and a zoom kept there would show
// nothing of the chart: the middle of the chart's part in view is kept.
// Nor does that middle always show a box at the new zoom: flows far apart
// leave it between them, or below the shorter ones. Then the box in view
// nearest it is kept instead.
POINT ZOOM_MAPPER::ChartCentreIn(const RECT &visible, POINT windowCentre) const
{
    const RECT chart = view->GetChartBounds();
    RECT shown{std::max(visible.left, chart.left), std::max(visible.top, chart.top),
               std::min(visible.right, chart.right), std::min(visible.bottom, chart.bottom)};
    if (shown.left >= shown.right || shown.top >= shown.bottom)
        return windowCentre;
    const POINT middle{int((int64_t(shown.left) + shown.right) / 2), int((int64_t(shown.top) + shown.bottom) / 2)};
    const SIZE client = ClientSize();
    const RECT around{middle.x - ToCanvas(client.cx / 2), middle.y - ToCanvas(client.cy / 2),
                      middle.x + ToCanvas(client.cx / 2), middle.y + ToCanvas(client.cy / 2)};
    DIAGRAM_MODEL *diagram = view->GetDiagram();
    const BOX *nearest = nullptr;
    int64_t best = 0;
    for (const BOX *box : diagram ? diagram->Boxes() : std::span<BOX *const>()) {
        if (!box->attributes.IsVisible())
            continue;
        const RECT r = box->GetRect();
        if (r.left < around.right && r.right > around.left && r.top < around.bottom && r.bottom > around.top)
            return middle; // the middle shows a box
        if (box->x < visible.left || box->x >= visible.right || box->y < visible.top || box->y >= visible.bottom)
            continue;
        const int64_t dx = int64_t(box->x) - middle.x, dy = int64_t(box->y) - middle.y;
        if (!nearest || dx * dx + dy * dy < best) {
            nearest = box;
            best = dx * dx + dy * dy;
        }
    }
    return nearest ? POINT{nearest->x, nearest->y} : middle;
}

void ZOOM_MAPPER::Refresh()
{
    if (view->GetSafeHwnd())
        view->Invalidate(TRUE);
    Rezoom(true);
}

void ZOOM_MAPPER::SetZoom(int percent)
{
    previousZoom = zoom;
    zoom = percent;
    Refresh();
}

void ZOOM_MAPPER::ZoomToFit()
{
    const SIZE client = ClientSize();
    if (client.cx <= 20 || client.cy <= 20)
        return;
    int columns = 1, rows = 1, width = 0, height = 0;
    view->GetPageGrid(columns, rows, width, height);
    const int64_t areaHeight = std::max<int64_t>(1, int64_t(height) * rows);
    const int64_t areaWidth = std::max<int64_t>(1, int64_t(width) * columns);
    const int64_t a = int64_t(client.cy) * 100 / areaHeight;
    const int64_t b = int64_t(client.cx) * 100 / areaWidth;
    previousZoom = zoom;
    zoom = int(std::clamp<int64_t>(std::min(a, b), 1, MAX_ZOOM));
    Refresh();
}

POINT ZOOM_MAPPER::GetCenterOnCanvas() const
{
    const SIZE client = ClientSize();
    const POINT scroll = view->GetDeviceScrollPosition();
    POINT centre{client.cx / 2 + scroll.x, client.cy / 2 + scroll.y};
    PointToCanvas(centre);
    return centre;
}
