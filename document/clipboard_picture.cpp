/*
 * Turns the clipboard's content into an enhanced metafile: one already there is preferred,
 * otherwise the bitmap is drawn at its own size into a new one.
 */
#include "clipboard_picture.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/metafile/enh_metafile_dc.h"
#include "platform/ui/clipboard.h"

namespace {

// The image stretched over its own size in a metafile's units.
OWNED_PICTURE PictureOfBitmap(Bitmap &image)
{
    BITMAP info{};
    if (!image.GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return nullptr;
    DeviceContext source;
    source.CreateCompatibleDC(nullptr);
    Bitmap *previous = source.SelectObject(&image);
    EnhMetaFileDC *dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, "Kestrova\0Pasted picture\0");
    if (dc)
        dc->StretchBlt(0, 0, info.bmWidth, info.bmHeight, &source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // The earlier bitmap goes back in before source is destroyed, so the caller's image is no
    // longer selected anywhere when it is released.
    source.SelectObject(previous);
    return OWNED_PICTURE(dc ? CloseEnhMetaFile(dc) : nullptr);
}

} // namespace

OWNED_PICTURE ClipboardPicture()
{
    if (IsClipboardFormatAvailable(CF_ENHMETAFILE)) {
        const std::vector<uint8_t> bits = GetClipboardBytes(CF_ENHMETAFILE);
        // When the bits give no metafile, control falls through and the bitmap is tried instead.
        if (HENHMETAFILE picture = SetEnhMetaFileBits(UINT(bits.size()), bits.data()))
            return OWNED_PICTURE(picture);
    }
    Bitmap image;
    if (!IsClipboardFormatAvailable(CF_BITMAP) || !GetClipboardBitmap(&image))
        return nullptr;
    return PictureOfBitmap(image);
}
