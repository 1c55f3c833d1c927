// Conversions between Windows and enhanced metafiles: each plays the one
// into a recording context of the other, keeping the source's logical units
// so that nothing is rounded to the reference device's pixels.
#include "enh_metafile_dc.h"
#include "win_metafile_dc.h"
#include "metafile_file.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The size of a stored extent, at least 1 and at most the largest LONG.
LONG MagnitudeOf(LONG value)
{
    return LONG(std::clamp<int64_t>(std::llabs(int64_t{value}), 1, INT32_MAX));
}

} // namespace

HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE *bits, DeviceContext *reference, const METAFILEPICT *picture)
{
    if (!bits)
        return nullptr;
    std::optional<MetaFile> source = MetaFile::FromBits(std::vector<uint8_t>(bits, bits + size));
    if (!source)
        return nullptr;
    POINT origin;
    SIZE window;
    source->Window(&origin, &window);
    const LONG width = MagnitudeOf(window.cx ? window.cx : 1000);
    const LONG height = MagnitudeOf(window.cy ? window.cy : 1000);

    DeviceContext screen;
    DeviceContext &device = reference ? *reference : screen;
    const double pxPerHundredthX = device.GetDeviceCaps(HORZRES) / (100.0 * std::max(1, device.GetDeviceCaps(HORZSIZE)));
    const double pxPerHundredthY = device.GetDeviceCaps(VERTRES) / (100.0 * std::max(1, device.GetDeviceCaps(VERTSIZE)));
    // The frame: the picture's size when it gives one, else its window as pixels.
    const bool sized = picture && (picture->mm == MM_ISOTROPIC || picture->mm == MM_ANISOTROPIC) && picture->xExt > 0 &&
                       picture->yExt > 0;
    const RECT frame = sized ? RECT{0, 0, picture->xExt, picture->yExt}
                             : RECT{0, 0, LONG(std::lround(width / pxPerHundredthX)), LONG(std::lround(height / pxPerHundredthY))};

    EnhMetaFileDC recorder(reference, nullptr, &frame, {});
    recorder.SetMapMode(MM_ANISOTROPIC);
    recorder.SetWindowExt(width, height);
    recorder.SetViewportExt(std::max(1L, long(std::lround(frame.right * pxPerHundredthX))),
                            std::max(1L, long(std::lround(frame.bottom * pxPerHundredthY))));
    const RECT rect{0, 0, width, height};
    PlayMetaFile(&recorder, &*source, &rect);
    return recorder.Close();
}

UINT GetWinMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE *buffer, int, DeviceContext *)
{
    if (!metafile)
        return 0;
    // The frame in 0.01 mm as the window, made coarser when it does not fit
    // in 16 bits. A stored frame or bounds may span more than 32 bits hold.
    const ENHMETAHEADER &h = metafile->Header();
    int64_t frameWidth = int64_t{h.rclFrame.right} - h.rclFrame.left;
    int64_t frameHeight = int64_t{h.rclFrame.bottom} - h.rclFrame.top;
    if (frameWidth <= 0 || frameHeight <= 0) {
        frameWidth = std::max<int64_t>(1, int64_t{h.rclBounds.right} - h.rclBounds.left + 1);
        frameHeight = std::max<int64_t>(1, int64_t{h.rclBounds.bottom} - h.rclBounds.top + 1);
    }
    const int64_t divisor = std::max<int64_t>(1, (std::max(frameWidth, frameHeight) + 31999) / 32000);
    const LONG width = LONG(std::max<int64_t>(1, frameWidth / divisor));
    const LONG height = LONG(std::max<int64_t>(1, frameHeight / divisor));

    MetaFileDC recorder;
    recorder.SetMapMode(MM_ANISOTROPIC);
    recorder.SetWindowOrg(0, 0);
    recorder.SetWindowExt(width, height);
    const RECT rect{0, 0, width, height};
    PlayEnhMetaFile(&recorder, metafile, &rect);
    std::unique_ptr<MetaFile> result(recorder.Close());
    if (!result)
        return 0;
    const std::vector<uint8_t> &bits = result->Bits();
    return CopyMetafileBits(bits, size, buffer);
}
