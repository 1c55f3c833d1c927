/*
 * Loads icons by resource id and keeps them in a static map, so that repeated loads of an id share
 * one handle. A failed load is not remembered and is tried again.
 */
#include "icons.h"
#include "resource_format.h"
#include "resource_images.h"
#include <map>
#include <memory>

struct IconTag {
    QImage image; // Format_ARGB32
};

namespace {

std::map<UINT, std::unique_ptr<IconTag>> &Icons()
{
    static std::map<UINT, std::unique_ptr<IconTag>> icons;
    return icons;
}

} // namespace

HICON LoadIcon(HINSTANCE, UINT id)
{
    auto &icons = Icons();
    if (const auto found = icons.find(id); found != icons.end())
        return found->second.get();
    const QImage image = LoadResourceImage(RT_ICON, id);
    if (image.isNull())
        return nullptr;
    auto icon = std::make_unique<IconTag>();
    icon->image = image.convertToFormat(QImage::Format_ARGB32);
    return (icons[id] = std::move(icon)).get();
}

BOOL DestroyIcon(HICON icon)
{
    // Frees nothing, since other callers may hold the same handle and the map owns the image.
    return icon != nullptr;
}

const QImage *IconImage(HICON icon)
{
    return icon ? &icon->image : nullptr;
}
