// Reading picture files for Insert Picture: enhanced metafiles, standard
// and placeable Windows metafiles, and image files. Each failure has its
// own message and gives no picture.
#include "metafile_exporter.h"
#include "platform/metafile/image_picture.h"
#include "platform/metafile/metafile_file.h"
#include "platform/metafile/placeable_header.h"
#include "platform/metafile/win_metafile.h"
#include <cctype>

namespace {

constexpr UINT IDS_NOT_METAFILE = 292;
constexpr UINT IDS_OPEN_FAILED = 294;
constexpr UINT IDS_CONVERT_FAILED = 295;
constexpr UINT IDS_BITS_FAILED = 296;
constexpr UINT IDS_BITS_SIZE_FAILED = 298;
constexpr LONG HIMETRIC_INCH = 2540;
// The size a standard Windows metafile is converted at: it names none.
constexpr LONG STANDARD_EXTENT = 1000;

std::string LowerExtension(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot);
    for (char &c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool IsImageExtension(const std::string &extension)
{
    return extension == ".bmp" || extension == ".dib" || extension == ".png" || extension == ".jpg" ||
           extension == ".jpeg";
}

} // namespace

HENHMETAFILE METAFILE_EXPORTER::LoadPicture(const std::string &path)
{
    pictureKind = PICTURE_NONE;
    if (HENHMETAFILE enhanced = GetEnhMetaFile(path.c_str())) {
        pictureKind = PICTURE_EMF;
        return enhanced;
    }
    if (HMETAFILE standard = GetMetaFile(path.c_str())) {
        DeleteMetaFile(standard);
        return LoadWindowsMetafile(path);
    }
    // Image files are pictures of their pixels, whose bounds are their size.
    if (IsImageExtension(LowerExtension(path))) {
        if (HENHMETAFILE image = ImageFileToEnhMetaFile(path.c_str())) {
            pictureKind = PICTURE_EMF;
            return image;
        }
    }
    return LoadPlaceable(path);
}

// A standard metafile names no size: it is converted at STANDARD_EXTENT
// hundredths of a millimetre, and inserted as if it had SCREEN_INCH units
// per inch, whatever file was read before it.
HENHMETAFILE METAFILE_EXPORTER::LoadWindowsMetafile(const std::string &path)
{
    HMETAFILE metafile = GetMetaFile(path.c_str());
    const UINT size = metafile ? GetMetaFileBitsEx(metafile, 0, nullptr) : 0;
    if (size == 0) {
        DeleteMetaFile(metafile);
        Say(IDS_BITS_SIZE_FAILED, "Failed to get metafile bits size.", path);
        return nullptr;
    }
    std::vector<BYTE> bits(size);
    if (GetMetaFileBitsEx(metafile, size, bits.data()) != size) {
        DeleteMetaFile(metafile);
        Say(IDS_BITS_FAILED, "Failed to get metafile bits.", path);
        return nullptr;
    }
    DeleteMetaFile(metafile);
    // A file cut short of the length its header names is damaged.
    if (!IsCompleteMetafile(bits.data(), bits.size())) {
        Say(IDS_CONVERT_FAILED, "Failed to create metaFile from bits.", path);
        return nullptr;
    }
    METAFILEPICT picture{MM_ANISOTROPIC, STANDARD_EXTENT, STANDARD_EXTENT, nullptr};
    HENHMETAFILE converted = SetWinMetaFileBits(size, bits.data(), nullptr, &picture);
    if (!converted) {
        Say(0, "Failed to Create MetaFile from Bits", path);
        return nullptr;
    }
    inchValue = SCREEN_INCH;
    pictureKind = PICTURE_WMF;
    return converted;
}

// A file of 0 units per inch names no size at all, and one cut short of
// the length its metafile header names is damaged: both are refused as
// files whose bits cannot be converted.
HENHMETAFILE METAFILE_EXPORTER::LoadPlaceable(const std::string &path)
{
    std::optional<std::vector<uint8_t>> bytes = ReadMetafileBytes(path, MAX_METAFILE_BYTES);
    if (!bytes) {
        Say(IDS_OPEN_FAILED, "Error opening file %s", path);
        return nullptr;
    }
    PlaceableHeader header;
    if (!ReadPlaceableHeader(bytes->data(), bytes->size(), &header)) {
        Say(IDS_NOT_METAFILE, "File %s is not in metafile format.", path);
        return nullptr;
    }
    HENHMETAFILE converted = nullptr;
    if (header.inch != 0 && IsCompleteMetafile(bytes->data() + PLACEABLE_HEADER_SIZE, bytes->size() - PLACEABLE_HEADER_SIZE)) {
        METAFILEPICT picture{MM_ANISOTROPIC, (LONG(header.right) - header.left) * HIMETRIC_INCH / header.inch,
                             (LONG(header.bottom) - header.top) * HIMETRIC_INCH / header.inch, nullptr};
        inchValue = header.inch;
        converted = SetWinMetaFileBits(UINT(bytes->size() - PLACEABLE_HEADER_SIZE),
                                       bytes->data() + PLACEABLE_HEADER_SIZE, nullptr, &picture);
    }
    if (!converted) {
        Say(IDS_CONVERT_FAILED, "Failed to create metaFile from bits.", path);
        return nullptr;
    }
    pictureKind = PICTURE_WMF;
    return converted;
}

// An enhanced metafile read as such takes its bounds; a converted Windows
// metafile its frame at the inch value of its file.
SIZE METAFILE_EXPORTER::PictureSize(HENHMETAFILE picture) const
{
    if (!picture)
        return {};
    const ENHMETAHEADER &header = picture->Header();
    if (pictureKind == PICTURE_EMF)
        return {header.rclBounds.right - header.rclBounds.left, header.rclBounds.bottom - header.rclBounds.top};
    const RECT &frame = header.rclFrame;
    return {LONG(int64_t(frame.right - frame.left) * inchValue / HIMETRIC_INCH),
            LONG(int64_t(frame.bottom - frame.top) * inchValue / HIMETRIC_INCH)};
}
