/*
 * Hands out cursor handles backed by toolkit cursors in a cache, and puts them on the widget that
 * has the mouse. LoadCursor finds or makes a handle, SetCursor applies its shape and remembers it
 * for GetCursor, and CursorShape gives other code the toolkit cursor behind a handle. The
 * remembered cursor and the clip rectangle are file-level state shared by the functions below.
 * WaitCursor takes another path, the application's override cursor, and leaves the remembered
 * handle alone.
 */
#include "cursors.h"
#include "framework_ids.h"
#include "input_state.h"
#include "resources.h"
#include "window_state.h"
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <map>
#include <memory>

// What an HCURSOR points to; the cache owns these objects, so callers do not delete them.
struct CursorTag {
    QCursor shape;
};

namespace {

// The system cursors and the framework's tracker cursors as toolkit shapes.
const std::map<UINT, Qt::CursorShape> kShapes = {
    {IDC_ARROW, Qt::ArrowCursor},
    {IDC_IBEAM, Qt::IBeamCursor},
    {IDC_WAIT, Qt::WaitCursor},
    {IDC_CROSS, Qt::CrossCursor},
    {IDC_UPARROW, Qt::UpArrowCursor},
    {IDC_SIZE, Qt::SizeAllCursor},
    {IDC_ICON, Qt::ArrowCursor},
    {IDC_SIZENWSE, Qt::SizeFDiagCursor},
    {IDC_SIZENESW, Qt::SizeBDiagCursor},
    {IDC_SIZEWE, Qt::SizeHorCursor},
    {IDC_SIZENS, Qt::SizeVerCursor},
    {IDC_SIZEALL, Qt::SizeAllCursor},
    {IDC_NO, Qt::ForbiddenCursor},
    {IDC_HAND, Qt::PointingHandCursor},
    {IDC_APPSTARTING, Qt::BusyCursor},
    {IDC_HELP, Qt::WhatsThisCursor},
};
// Consulted only after the program has no usable resource of the same id, so a resource takes
// precedence over the stock shape.
const std::map<UINT, Qt::CursorShape> kTrackerShapes = {
    {AFX_IDC_TRACKNWSE, Qt::SizeFDiagCursor}, {AFX_IDC_TRACKNESW, Qt::SizeBDiagCursor},
    {AFX_IDC_TRACKNS, Qt::SizeVerCursor},     {AFX_IDC_TRACKWE, Qt::SizeHorCursor},
    {AFX_IDC_TRACK4WAY, Qt::SizeAllCursor},   {AFX_IDC_MOVE4WAY, Qt::SizeAllCursor},
};

// The flag in the key is true for system cursors, so one number can name both a system cursor and
// a resource. The unique_ptr keeps a handle's address fixed while the map grows.
std::map<std::pair<bool, UINT>, std::unique_ptr<CursorTag>> &Cache()
{
    static std::map<std::pair<bool, UINT>, std::unique_ptr<CursorTag>> cache;
    return cache;
}

// The handle last given to SetCursor, kept even when no window was there to show it.
HCURSOR current = nullptr;
RECT clipRect;
bool clipped = false;

// A cursor resource: the image, with its hot spot from the PNG text
// "hotspot" ("x,y") or else at its centre.
CursorTag *FromResource(UINT id)
{
    const auto bytes = FindResourceData(RT_CURSOR, id);
    if (bytes.empty())
        return nullptr;
    const QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
    if (image.isNull())
        return nullptr;
    // A 32 by 32 image without the text gets the hot spot 16,16.
    int x = image.width() / 2, y = image.height() / 2;
    const QStringList hotspot = image.text("hotspot").split(',');
    if (hotspot.size() == 2) {
        // Text that is no number counts as 0, and the clamp keeps the spot inside the image: "40,
        // 5" in a 32 by 32 image gives 31,5.
        x = std::clamp(hotspot[0].trimmed().toInt(), 0, image.width() - 1);
        y = std::clamp(hotspot[1].trimmed().toInt(), 0, image.height() - 1);
    }
    return new CursorTag{QCursor(QPixmap::fromImage(image), x, y)};
}

} // namespace

const QCursor *CursorShape(HCURSOR cursor)
{
    return cursor ? &cursor->shape : nullptr;
}

HCURSOR LoadCursor(HINSTANCE instance, UINT id)
{
    const auto key = std::make_pair(instance == nullptr, id);
    if (const auto found = Cache().find(key); found != Cache().end())
        return found->second.get();
    CursorTag *cursor = nullptr;
    if (instance == nullptr) {
        if (const auto shape = kShapes.find(id); shape != kShapes.end())
            cursor = new CursorTag{QCursor(shape->second)};
    } else {
        cursor = FromResource(id);
        if (!cursor)
            if (const auto shape = kTrackerShapes.find(id); shape != kTrackerShapes.end())
                cursor = new CursorTag{QCursor(shape->second)};
    }
    // Failures are not cached, so an unknown id is looked up again at the next call.
    if (cursor)
        Cache()[key].reset(cursor);
    return cursor;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = current;
    current = cursor;
    Window *target = Window::GetCapture();
    if (!target)
        target = Window::FromHandle(MouseWindow());
    if (target && target->ClientWidget()) {
        if (cursor)
            target->ClientWidget()->setCursor(cursor->shape);
        else
            target->ClientWidget()->setCursor(Qt::BlankCursor);
    }
    return previous;
}

HCURSOR GetCursor()
{
    return current;
}

BOOL DestroyCursor(HCURSOR)
{
    return TRUE;
}

BOOL GetCursorPos(POINT *point)
{
    if (!point)
        return FALSE;
    const QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    QCursor::setPos(x, y);
    return TRUE;
}

BOOL ClipCursor(const RECT *rect)
{
    // A null rectangle ends the clipping; the old one stays in clipRect but is no longer reported.
    clipped = rect != nullptr;
    if (rect)
        clipRect = *rect;
    return TRUE;
}

BOOL GetClipCursor(RECT *rect)
{
    if (!rect)
        return FALSE;
    *rect = clipped ? clipRect : RECT{0, 0, 0, 0};
    return TRUE;
}

WaitCursor::WaitCursor()
{
    // Override cursors form a stack, so nested objects work as long as every push here has its pop
    // in the destructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void WaitCursor::Restore()
{
    // Replaces the top of the stack instead of pushing, which keeps the destructor's single pop in
    // balance.
    QApplication::changeOverrideCursor(Qt::WaitCursor);
}
