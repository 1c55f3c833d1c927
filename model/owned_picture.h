// An enhanced-metafile handle that an object owns: deleted with it.
#pragma once
#include "platform/metafile/enh_metafile.h"
#include <memory>

struct PictureDeleter {
    void operator()(HENHMETAFILE picture) const { DeleteEnhMetaFile(picture); }
};
using OWNED_PICTURE = std::unique_ptr<EnhMetaFile, PictureDeleter>;

// A picture of its own made from the bits of another (none for none).
inline OWNED_PICTURE CopyPicture(HENHMETAFILE picture)
{
    return OWNED_PICTURE(picture ? CopyEnhMetaFile(picture, nullptr) : nullptr);
}
