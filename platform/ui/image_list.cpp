// Image lists: the handle table, the images, and drawing them on device
// contexts with the mask rules of the system (masked pixels keep what is
// under them, drawn as an AND of the mask and an OR of the image).
#include "image_list_data.h"
#include "resource_images.h"
#include "resource_format.h"
#include "system_metrics.h"
#include "../gdi/device_context.h"
#include "../gdi/qt_device.h"
#include <QPainter>
#include <functional>
#include <memory>
#include <unordered_map>

namespace {

// The map owns every list. A pointer got from ImageListOf is borrowed and stays good until
// ImageList_Destroy erases the entry.
struct Table {
    std::unordered_map<uintptr_t, std::unique_ptr<ImageListData>> lists;
    // Starts at 1 so that no list gets the null handle, and only ever counts up, so a destroyed
    // list's number is not given out again.
    uintptr_t next = 1;
};

Table &Lists()
{
    static Table table;
    return table;
}

// Takes over the data and returns its number cast to a handle. The handle is no address: reach the
// list through ImageListOf, never by dereferencing it.
HIMAGELIST Register(std::unique_ptr<ImageListData> data)
{
    const uintptr_t id = Lists().next++;
    Lists().lists[id] = std::move(data);
    return reinterpret_cast<HIMAGELIST>(id);
}

QColor ToColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// A null bitmap, or one without pixels, gives a null QImage, which callers test with isNull or,
// for masks, treat as masking nothing.
QImage PixelsOf(Bitmap *bitmap)
{
    const QImage *image = bitmap ? BitmapImage(*bitmap) : nullptr;
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

// One image of the list's size from a strip at x: masked pixels become
// transparent black (lists without a mask keep every pixel).
QImage Cut(const ImageListData &list, const QImage &strip, int x, const std::function<bool(int, int)> &masked)
{
    // Starts fully transparent, so any part of the image that the strip does not reach keeps alpha
    // 0.
    QImage image(list.cx, list.cy, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Stops at whichever ends first, the image or the strip. Copied pixels get alpha 255, so an
    // image cut here has only alpha 0 or 255 and its alpha serves as the mask.
    for (int y = 0; y < list.cy && y < strip.height(); ++y)
        for (int i = 0; i < list.cx && x + i < strip.width(); ++i)
            if (!list.Masked() || !masked(x + i, y))
                image.setPixel(i, y, strip.pixel(x + i, y) | 0xFF000000u);
    return image;
}

std::function<bool(int, int)> MaskBitmap(const QImage &mask)
{
    // The mask is captured by value because ImageList_Replace passes a temporary. Only pure white
    // masks; points outside the mask do not, so a null mask (width 0) masks nothing.
    return [mask](int x, int y) {
        return x < mask.width() && y < mask.height() && (mask.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
    };
}

std::function<bool(int, int)> MaskColor(const QImage &strip, COLORREF color)
{
    // COLORREF keeps red in the low byte and QRgb keeps it in the third, so the colour goes
    // through QColor: red 0x0000FF becomes 0xFF0000.
    const QRgb wanted = ToColor(color).rgb() & 0xFFFFFFu;
    // The strip is captured by reference and must outlive the returned function. CLR_NONE needs
    // its own test, since its low three bytes are 0xFFFFFF and would otherwise match white pixels.
    return [&strip, wanted, color](int x, int y) {
        return color != CLR_NONE && (strip.pixel(x, y) & 0xFFFFFFu) == wanted;
    };
}

int Append(ImageListData &list, const QImage &strip, const std::function<bool(int, int)> &masked)
{
    // The width test also guards the division below: a list made by ImageListFromImage from a null
    // image has cx 0.
    if (strip.isNull() || list.cx <= 0)
        return -1;
    const int first = static_cast<int>(list.images.size());
    // Whole images only, but at least one. With cx 16, a strip 40 wide gives 2 images and its last
    // 8 columns are dropped; a strip 10 wide gives 1, with columns 10 to 15 left transparent.
    const int count = std::max(1, strip.width() / list.cx);
    for (int n = 0; n < count; ++n)
        list.images.push_back(Cut(list, strip, n * list.cx, masked));
    return first;
}

// A resource bitmap; transparent parts take the mask colour, so that they are masked.
QImage LoadStrip(UINT bitmapId, COLORREF mask)
{
    // A null image stays null through the conversion, so the caller can still detect a missing
    // resource.
    const QImage image = LoadResourceImage(RT_BITMAP, bitmapId);
    if (image.isNull() || !image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage opaque(image.size(), QImage::Format_RGB32);
    // Partly transparent pixels are mixed with this colour, so they generally differ from it and
    // stay visible.
    opaque.fill(mask == CLR_NONE ? QColor(Qt::white) : ToColor(mask));
    QPainter(&opaque).drawImage(0, 0, image);
    return opaque;
}

// Copies pixels onto the context with a raster operation, through a memory context.
void Blit(DeviceContext *dc, int x, int y, const QImage &pixels, DWORD rop)
{
    DeviceContext memory;
    memory.CreateCompatibleDC(nullptr);
    Bitmap bitmap;
    SetBitmapImage(bitmap, pixels);
    // The previous bitmap is kept and selected back at the end, because the local bitmap is
    // destroyed before the memory context that would otherwise still hold it.
    Bitmap *old = memory.SelectObject(&bitmap);
    dc->BitBlt(x, y, pixels.width(), pixels.height(), &memory, 0, 0, rop);
    memory.SelectObject(old);
}

// The opaque pixels mixed with the blend colour: a half or a quarter of it.
void Blend(QImage &image, COLORREF color, int percent)
{
    const QColor blend = ToColor(color);
    // Integer mix of one channel: 200 with a blend of 100 gives 175 at 25 percent and 150 at 50.
    auto mix = [percent](int a, int b) { return (a * (100 - percent) + b * percent) / 100; };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Masked pixels are left alone, since qRgb would make them opaque and they would then
            // be drawn.
            if (qAlpha(p))
                image.setPixel(x, y, qRgb(mix(qRed(p), blend.red()), mix(qGreen(p), blend.green()),
                                          mix(qBlue(p), blend.blue())));
        }
}

// Black where the image shows, white where it is masked.
QImage MaskOf(const QImage &image)
{
    QImage mask(image.size(), QImage::Format_RGB32);
    // Any alpha above 0 counts as showing. The two values suit SRCAND: black clears the pixel
    // under it, white keeps it.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask.setPixel(x, y, qAlpha(image.pixel(x, y)) ? 0xFF000000u : 0xFFFFFFFFu);
    return mask;
}

// The index must already be checked, as ImageList_DrawEx does. There are three ways out: the mask
// alone, an opaque copy, or the AND and OR pair for transparent drawing.
BOOL DrawImage(const ImageListData &list, int index, DeviceContext *dc, int x, int y, QSize part, COLORREF background,
               COLORREF foreground, UINT style)
{
    // A copy of the top left part, so blending does not alter the image stored in the list.
    QImage image = list.images[static_cast<size_t>(index)].copy(QRect(QPoint(0, 0), part));
    if (style & ILD_MASK) {
        Blit(dc, x, y, MaskOf(image), SRCCOPY);
        return TRUE;
    }
    // Lists without a mask are not blended. CLR_NONE as the foreground means the highlight colour
    // too, and the half blend wins when both styles are set.
    if (list.Masked() && (style & (ILD_BLEND25 | ILD_BLEND50))) {
        const COLORREF blend = foreground == CLR_DEFAULT || foreground == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT)
                                                                                     : foreground;
        Blend(image, blend, (style & ILD_BLEND50) ? 50 : 25);
    }
    // A list without a mask is always drawn opaque. A masked one is opaque only with a background
    // colour and no ILD_TRANSPARENT; as a new list's background is CLR_NONE, ILD_NORMAL draws it
    // transparently until a colour is set.
    if (!list.Masked() || (!(style & ILD_TRANSPARENT) && background != CLR_NONE)) {
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(list.Masked() ? ToColor(background) : QColor(Qt::black));
        QPainter(&opaque).drawImage(0, 0, image);
        Blit(dc, x, y, opaque, SRCCOPY);
        return TRUE;
    }
    // The AND must come before the OR. Where the image shows, the target becomes 0 and then takes
    // the image's colour; where it is masked, AND with white and OR with black both leave the
    // target as it was.
    Blit(dc, x, y, MaskOf(image), SRCAND);
    QImage colours(image.size(), QImage::Format_RGB32);
    colours.fill(Qt::black);
    QPainter(&colours).drawImage(0, 0, image);
    Blit(dc, x, y, colours, SRCPAINT);
    return TRUE;
}

} // namespace

// --- Layer internals

ImageListData *ImageListOf(HIMAGELIST list)
{
    // A null handle looks up 0, a number Register never gives out, so it finds nothing.
    const auto found = Lists().lists.find(reinterpret_cast<uintptr_t>(list));
    return found == Lists().lists.end() ? nullptr : found->second.get();
}

QPixmap ImageListPixmap(HIMAGELIST list, int index)
{
    const ImageListData *data = ImageListOf(list);
    if (!data || index < 0 || index >= static_cast<int>(data->images.size()))
        return QPixmap();
    return QPixmap::fromImage(data->images[static_cast<size_t>(index)]);
}

HIMAGELIST ImageListFromImage(const QImage &image)
{
    auto data = std::make_unique<ImageListData>();
    data->cx = image.width();
    data->cy = image.height();
    // ILC_MASK makes drawing respect the alpha; without it the image would be drawn opaque over
    // black. The caller owns the new list and must destroy it.
    data->flags = ILC_MASK | ILC_COLOR32;
    data->images.push_back(image.convertToFormat(QImage::Format_ARGB32));
    return Register(std::move(data));
}

// --- The calls on handles

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    // The initial and grow sizes are ignored, since the vector grows as images are added.
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto data = std::make_unique<ImageListData>();
    data->cx = cx;
    data->cy = cy;
    data->flags = flags;
    return Register(std::move(data));
}

HIMAGELIST ImageList_LoadBitmap(HINSTANCE, UINT bitmapId, int cx, int grow, COLORREF mask)
{
    const QImage strip = LoadStrip(bitmapId, mask);
    if (strip.isNull() || cx <= 0)
        return nullptr;
    // The strip's height becomes the image height, so the bitmap is a single row. ILC_MASK has to
    // be set before Append, because Cut ignores the mask colour in a list without it.
    HIMAGELIST list = ImageList_Create(cx, strip.height(), ILC_COLOR24 | (mask == CLR_NONE ? 0 : ILC_MASK), 0, grow);
    Append(*ImageListOf(list), strip, MaskColor(strip, mask));
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    // Erasing frees the images. An unknown or already destroyed handle erases nothing and returns
    // FALSE.
    return Lists().lists.erase(reinterpret_cast<uintptr_t>(list)) > 0;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    const ImageListData *data = ImageListOf(list);
    return data ? static_cast<int>(data->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int *cx, int *cy)
{
    const ImageListData *data = ImageListOf(list);
    // On failure the caller's variables are left unwritten.
    if (!data || !cx || !cy)
        return FALSE;
    *cx = data->cx;
    *cy = data->cy;
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, Bitmap *image, Bitmap *mask)
{
    ImageListData *data = ImageListOf(list);
    const QImage maskPixels = PixelsOf(mask);
    return data ? Append(*data, PixelsOf(image), MaskBitmap(maskPixels)) : -1;
}

int ImageList_AddMasked(HIMAGELIST list, Bitmap *image, COLORREF mask)
{
    ImageListData *data = ImageListOf(list);
    // Held in a local because MaskColor's function refers to the strip while Append runs.
    const QImage strip = PixelsOf(image);
    return data ? Append(*data, strip, MaskColor(strip, mask)) : -1;
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon)
{
    ImageListData *data = ImageListOf(list);
    const QImage *picture = IconImage(icon);
    if (!data || !picture)
        return -1;
    // Stretched to exactly one image, whatever its proportions, so Append adds a single entry.
    const QImage scaled = picture->scaled(data->cx, data->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    QImage strip(scaled.size(), QImage::Format_RGB32);
    strip.fill(Qt::black);
    QPainter(&strip).drawImage(0, 0, scaled);
    // Stored images from Cut have no partial alpha, so it is split at half: 127 is masked, while
    // 128 is kept, with its colour about half darkened by the black below.
    return Append(*data, strip, [&scaled](int x, int y) { return qAlpha(scaled.pixel(x, y)) < 128; });
}

BOOL ImageList_Replace(HIMAGELIST list, int index, Bitmap *image, Bitmap *mask)
{
    ImageListData *data = ImageListOf(list);
    const QImage strip = PixelsOf(image);
    if (!data || strip.isNull() || index < 0 || index >= static_cast<int>(data->images.size()))
        return FALSE;
    // Only the first image's width of the bitmap is used. The other images keep their indices.
    data->images[static_cast<size_t>(index)] = Cut(*data, strip, 0, MaskBitmap(PixelsOf(mask)));
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    ImageListData *data = ImageListOf(list);
    if (!data || index < -1 || index >= static_cast<int>(data->images.size()))
        return FALSE;
    if (index == -1)
        data->images.clear();
    else
        data->images.erase(data->images.begin() + index);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color)
{
    ImageListData *data = ImageListOf(list);
    if (!data)
        return CLR_NONE;
    // CLR_NONE comes back both for a missing list and for one that had no background.
    return std::exchange(data->background, color);
}

COLORREF ImageList_GetBkColor(HIMAGELIST list)
{
    const ImageListData *data = ImageListOf(list);
    return data ? data->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style)
{
    const ImageListData *data = ImageListOf(list);
    if (!data || !dc || index < 0 || index >= static_cast<int>(data->images.size()))
        return FALSE;
    // Zero or negative means the full size, and larger values are cut to it: with cx 16, a dx of
    // 10 gives 10, while 0 and 40 give 16.
    const QSize part(dx > 0 ? std::min(dx, data->cx) : data->cx, dy > 0 ? std::min(dy, data->cy) : data->cy);
    return DrawImage(*data, index, dc, x, y, part, background == CLR_DEFAULT ? data->background : background,
                     foreground, style);
}

// --- The class library's object

ImageList::~ImageList()
{
    DeleteImageList();
}

BOOL ImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // The old list goes first, so if creation fails the object is left owning none.
    DeleteImageList();
    handle = ImageList_Create(cx, cy, flags, initial, grow);
    return handle != nullptr;
}

BOOL ImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    DeleteImageList();
    handle = ImageList_LoadBitmap(nullptr, bitmapId, cx, grow, mask);
    return handle != nullptr;
}

BOOL ImageList::DeleteImageList()
{
    if (!handle)
        return FALSE;
    // The handle is cleared as it is passed on, so a second call finds null and returns FALSE.
    ImageList_Destroy(std::exchange(handle, nullptr));
    return TRUE;
}

BOOL ImageList::Attach(HIMAGELIST list)
{
    // Refuses while a list is owned, which would otherwise be lost undestroyed. Once attached, the
    // list is destroyed with this object unless it is detached.
    if (handle || !ImageListOf(list))
        return FALSE;
    handle = list;
    return TRUE;
}

HIMAGELIST ImageList::Detach()
{
    // From here on the caller must destroy the list.
    return std::exchange(handle, nullptr);
}

int ImageList::GetImageCount() const
{
    return ImageList_GetImageCount(handle);
}

int ImageList::Add(Bitmap *image, Bitmap *mask)
{
    return ImageList_Add(handle, image, mask);
}

int ImageList::Add(Bitmap *image, COLORREF mask)
{
    return ImageList_AddMasked(handle, image, mask);
}

int ImageList::Add(HICON icon)
{
    return ImageList_AddIcon(handle, icon);
}

BOOL ImageList::Replace(int index, Bitmap *image, Bitmap *mask)
{
    return ImageList_Replace(handle, index, image, mask);
}

BOOL ImageList::Replace(int index, Bitmap *image, COLORREF mask)
{
    // Works on the data directly, because ImageList_Replace accepts a mask bitmap but no mask
    // colour.
    ImageListData *data = ImageListOf(handle);
    const QImage strip = PixelsOf(image);
    if (!data || strip.isNull() || index < 0 || index >= static_cast<int>(data->images.size()))
        return FALSE;
    data->images[static_cast<size_t>(index)] = Cut(*data, strip, 0, MaskColor(strip, mask));
    return TRUE;
}

BOOL ImageList::Remove(int index)
{
    return ImageList_Remove(handle, index);
}

COLORREF ImageList::SetBkColor(COLORREF color)
{
    return ImageList_SetBkColor(handle, color);
}

COLORREF ImageList::GetBkColor() const
{
    return ImageList_GetBkColor(handle);
}

BOOL ImageList::Draw(DeviceContext *dc, int index, POINT point, UINT style)
{
    return ImageList_Draw(handle, index, dc, point.x, point.y, style);
}
