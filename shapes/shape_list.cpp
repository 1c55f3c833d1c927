#include "shape_list.h"
#include "shape_globals.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Sets the window joins build their regions in for one drawing: what the
// context shows, widened so that the edges a region gets there (and a
// frame or outline along them) stay out of sight.
class RegionWindowScope {
public:
    explicit RegionWindowScope(const DeviceContext &dc) : previous(g_regionWindow)
    {
        if (!dc.GetVisibleBox(&window))
            return;
        SIZE margin{16, 16}; // device pixels
        dc.DPtoLP(&margin);
        InflateRect(&window, std::max(64, int(margin.cx)), std::max(64, int(margin.cy)));
        g_regionWindow = &window;
    }
    ~RegionWindowScope() { g_regionWindow = previous; }
    RegionWindowScope(const RegionWindowScope &) = delete;
    RegionWindowScope &operator=(const RegionWindowScope &) = delete;

private:
    const RECT *previous;
    RECT window{};
};

} // namespace

SHAPE *SHAPE_LIST::GetAt(int n)
{
    SHAPE *const *shapes = GetArray();
    if (!shapes || n < 0)
        return nullptr;
    return n < array.Count() ? shapes[n] : shapes[0];
}

SHAPE *SHAPE_LIST::GetAtOrFirst(int n)
{
    SHAPE *shape = GetAt(n);
    return shape ? shape : GetAt(0);
}

void SHAPE_LIST::DeleteAll()
{
    while (LIST_LINK *head = GetHead())
        delete static_cast<SHAPE *>(head);
    array.Free();
}

// The library's shapes are never scaled in place: a copy is.
std::unique_ptr<SHAPE> SHAPE_LIST::ScaledCopy(const RECT &rect, int n)
{
    SHAPE *shape = GetAt(n);
    if (!shape || !shape->areas)
        return nullptr;
    auto copy = std::make_unique<SHAPE>();
    copy->CopyFrom(*shape);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    g_scaleX = width * k96;
    g_scaleY = height * k48;
    int x = rect.left;
    const int y = rect.top;
    if (copy->square) {
        if (width == height) {
            g_scaleX = width * k48;
        } else {
            // One scale from the height; the square is centred horizontally
            // and may overhang a rectangle narrower than it is high.
            g_scaleX = height * k48;
            x = (rect.left + rect.right - height) / 2;
        }
    }
    copy->ScaleIntoRect(x, y);
    return copy;
}

void SHAPE_LIST::DrawShape(DeviceContext &dc, const RECT &rect, int n)
{
    const RegionWindowScope window(dc);
    if (std::unique_ptr<SHAPE> copy = ScaledCopy(rect, n))
        copy->Draw(dc);
}

void SHAPE_LIST::DrawShape(DeviceContext &dc, const RECT &rect, int n, COLORREF frameColor, BYTE frameWidth)
{
    g_frameColor = frameColor;
    g_frameWidth = frameWidth;
    DrawShape(dc, rect, n);
}

void SHAPE_LIST::DrawShapeTransformed(DeviceContext &dc, const RECT &rect, int n, int targetX, int targetY, int x1,
                                      int y1, int x2, int y2)
{
    const RegionWindowScope window(dc);
    std::unique_ptr<SHAPE> copy = ScaledCopy(rect, n);
    if (!copy || (x2 == x1 && y2 == y1))
        return;
    DRAW_TRANSFORM t;
    t.x1 = x1;
    t.y1 = y1;
    t.x2 = x2;
    t.y2 = y2;
    t.targetX = targetX;
    t.targetY = targetY;
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y1) - y2;
    const double length = std::sqrt(dx * dx + dy * dy);
    t.cos = dx / length;
    t.sin = dy / length;
    for (AREA_OBJECT *area : Elements<AREA_OBJECT>(*copy->areas)) {
        if (!area->operandFlag)
            area->DrawTransformed(dc, t);
    }
}

void SHAPE_LIST::MarkDeleted(const int *numbers, int k)
{
    SHAPE *const *shapes = GetArray();
    const int count = array.Count();
    if (!shapes || k <= 0)
        return;
    int listed = 0; // listed numbers at or before the current position
    for (int i = 0; i < count; ++i) {
        while (listed < k && numbers[listed] < i)
            ++listed;
        if (listed < k && numbers[listed] == i) {
            ++listed;
            shapes[i]->number = -1;
        } else {
            shapes[i]->number -= listed;
        }
    }
}

void SHAPE_LIST::DeleteMarked(const int *numbers, int k)
{
    SHAPE *const *shapes = GetArray();
    if (!shapes)
        return;
    // Copied first: the array is rebuilt after the first removal.
    std::vector<SHAPE *> byPosition(shapes, shapes + array.Count());
    for (int i = k - 1; i >= 0; --i) {
        const int n = numbers[i];
        if (n >= 0 && n < static_cast<int>(byPosition.size()) && byPosition[n] && byPosition[n]->number == -1) {
            delete byPosition[n];
            byPosition[n] = nullptr;
        }
    }
}
