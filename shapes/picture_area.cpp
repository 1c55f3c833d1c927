#include "picture_area.h"
#include "shape_globals.h"
#include "platform/archive.h"
#include "platform/metafile/enh_metafile.h"

void PICTURE_AREA::Draw(DeviceContext &dc)
{
    // The shape editor shows the picture's frame and grips; the programs
    // that only draw shapes show the picture alone.
    if (g_shapeEditor)
        RECT_AREA::Draw(dc);
    if (bits.empty())
        return;
    if (std::optional<EnhMetaFile> picture = EnhMetaFile::FromBits(bits)) {
        const RECT target = rect;
        PlayEnhMetaFile(&dc, &*picture, &target);
    }
}

void PICTURE_AREA::Load(Archive &ar)
{
    LoadRect(ar);
    const int32_t size = ar.ReadElementCount(1);
    bits.assign(static_cast<size_t>(size), 0);
    if (size > 0)
        ar.Read(bits.data(), bits.size());
}

void PICTURE_AREA::Store(Archive &ar) const
{
    StoreRect(ar);
    ar << static_cast<int32_t>(bits.size());
    if (!bits.empty())
        ar.Write(bits.data(), bits.size());
}
