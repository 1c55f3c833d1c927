// The metafile import filter (imwmf2.flt): plays a Windows metafile file
// (placeable or standard) or an enhanced metafile into a raster, one pixel
// per unit of its bounds on a white ground, and hands the raster to the
// export filter's entry point. Progress and failures go through the
// status callback of the I/O block.
#include "filter_abi.h"
#include "filter_report.h"
#include "platform/gdi/qt_device.h"
#include "platform/metafile/placeable_header.h"
#include "platform/metafile/win_metafile.h"
#include <QImage>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t VERSION = FilterVersion(2, 1, 7);
constexpr size_t MAX_SOURCE_BYTES = 64u << 20;
// 67,108,864 pixels; at four bytes each the image takes at most 256 MiB.
constexpr int64_t MAX_PIXELS = 64ll << 20;
constexpr int MAX_SIDE = 32767;

// Travels through the exported calls as an integer handle, from CreateSetup until DestroySetup
// deletes it.
struct ImportSetup {
    intptr_t support = 0; // the support library, required to convert
    int32_t value = 0;    // from escape 81
};

// Opens at the end so that the position is the size. An empty file, a failed tellg (-1) or one
// over the limit is refused before memory is taken.
bool ReadSource(const char *path, std::vector<uint8_t> &bytes)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || size_t(size) > MAX_SOURCE_BYTES)
        return false;
    bytes.resize(size_t(size));
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char *>(bytes.data()), size));
}

// A picture ready to play: its size in pixels and how to draw it.
struct Picture {
    int width = 0;
    int height = 0;
    // OpenPicture sets one of the two handles on success; the destructor frees it on every way out
    // of Convert.
    HMETAFILE wmf = nullptr;
    HENHMETAFILE emf = nullptr;
    ~Picture()
    {
        if (wmf)
            DeleteMetaFile(wmf);
        if (emf)
            DeleteEnhMetaFile(emf);
    }
};

// Tries the placeable header first, then the enhanced format, then a standard metafile, and takes
// the size from wherever that format keeps it. The size is not checked here: zero or negative
// sides are left to SizeOk.
bool OpenPicture(const std::vector<uint8_t> &bytes, Picture &picture)
{
    PlaceableHeader header;
    if (ReadPlaceableHeader(bytes.data(), bytes.size(), &header)) {
        picture.width = int(header.right) - int(header.left);
        picture.height = int(header.bottom) - int(header.top);
        const size_t rest = bytes.size() - PLACEABLE_HEADER_SIZE;
        // The bytes after the placeable header are a standard metafile of their own.
        picture.wmf = SetMetaFileBitsEx(UINT(rest), bytes.data() + PLACEABLE_HEADER_SIZE);
        return picture.wmf != nullptr;
    }
    picture.emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    if (picture.emf) {
        ENHMETAHEADER head{};
        GetEnhMetaFileHeader(picture.emf, sizeof head, &head);
        // The bounds include their last pixel: 0 to 99 is 100 wide.
        picture.width = head.rclBounds.right - head.rclBounds.left + 1;
        picture.height = head.rclBounds.bottom - head.rclBounds.top + 1;
        return true;
    }
    picture.wmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    if (!picture.wmf)
        return false;
    // A standard metafile has no bounds in its header, so its window extent serves. An extent may
    // be negative to flip an axis; -500 gives 500 pixels.
    POINT origin{};
    SIZE extent{};
    picture.wmf->Window(&origin, &extent);
    picture.width = std::abs(extent.cx);
    picture.height = std::abs(extent.cy);
    return true;
}

bool SizeOk(const Picture &picture)
{
    // Both limits are needed: 8192 by 8192 just fits, while 8193 by 8192 has allowed sides but too
    // many pixels.
    return picture.width > 0 && picture.height > 0 && picture.width <= MAX_SIDE && picture.height <= MAX_SIDE &&
           int64_t(picture.width) * picture.height <= MAX_PIXELS;
}

// Relies on ImportFile having checked the I/O block and its export entry. Progress is 10 once the
// picture is open and 50 once it is drawn; the export filter goes on from there.
int32_t Convert(const char *source, const char *target, FILTER_CONVERT_PARAMS &params)
{
    FilterReport report(params.io);
    std::vector<uint8_t> bytes;
    Picture picture;
    if (!ReadSource(source, bytes) || !OpenPicture(bytes, picture))
        return report.Error(FILTER_ERR_READ);
    if (!SizeOk(picture))
        return report.Error(FILTER_ERR_TOO_LARGE);
    if (report.Progress(10))
        return FILTER_ERR_CANCELLED;
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and a metafile need not paint its whole area.
    image.fill(Qt::white);
    {
        // The inner block ends the device context before the pixels are handed on.
        SurfaceDC dc(&image);
        const RECT rect{0, 0, picture.width, picture.height};
        const BOOL played = picture.wmf ? PlayMetaFile(&dc, picture.wmf, &rect) : PlayEnhMetaFile(&dc, picture.emf, &rect);
        if (!played)
            return report.Error(FILTER_ERR_READ);
    }
    if (report.Progress(50))
        return FILTER_ERR_CANCELLED;
    // The raster borrows the image's pixels, so they are valid only until the export call returns.
    const FILTER_RASTER raster{image.width(), image.height(), int32_t(image.bytesPerLine()), image.constBits()};
    // The export filter reports its own errors, so its result is passed on without a second
    // report.
    return params.io->exportEntry(params.exportSetup, &raster, target, params.io);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) intptr_t CreateSetup(int32_t, int32_t, int32_t, int32_t)
{
    return reinterpret_cast<intptr_t>(new ImportSetup);
}

__attribute__((visibility("default"))) int32_t DestroySetup(intptr_t setup)
{
    delete reinterpret_cast<ImportSetup *>(setup);
    return 0;
}

__attribute__((visibility("default"))) int32_t EscapeSetup(intptr_t setup, int32_t code, int32_t size,
                                                           const void *data, int32_t, int32_t)
{
    auto *s = reinterpret_cast<ImportSetup *>(setup);
    if (!s || !data)
        return 1;
    // The size must match the value read. Each escape taken answers 0, anything else 1 and changes
    // nothing.
    if (code == FILTER_ESCAPE_SUPPORT && size == int32_t(sizeof(intptr_t)))
        s->support = *static_cast<const intptr_t *>(data);
    else if (code == FILTER_ESCAPE_VALUE && size == 4)
        s->value = *static_cast<const int32_t *>(data);
    else
        return 1;
    return 0;
}

__attribute__((visibility("default"))) int32_t EditSetup(intptr_t, int32_t, void *) { return 0; }

__attribute__((visibility("default"))) uint32_t IMSGetFilterVersion() { return VERSION; }

// The target comes before the source here, the reverse of Convert.
__attribute__((visibility("default"))) int32_t ImportFile(int32_t, int32_t *, const char *target, const char *source,
                                                          FILTER_CONVERT_PARAMS *params)
{
    // Without a block there is nothing to report through, so only the code is returned; the setup
    // checks below can report as well.
    if (!params || !params->io || !params->io->exportEntry || !source || !target)
        return FILTER_ERR_BAD_SETUP;
    auto *setup = reinterpret_cast<ImportSetup *>(params->importSetup);
    if (!setup || !setup->support || !params->exportSetup)
        return FilterReport(params->io).Error(FILTER_ERR_BAD_SETUP);
    return Convert(source, target, *params);
}
}
