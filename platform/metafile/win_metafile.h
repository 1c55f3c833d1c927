// Windows metafiles (the 16-bit record format): a MetaFile owns the bits
// (header and records), HMETAFILE is a handle to one made by the calls
// below and freed with DeleteMetaFile. Recording is win_metafile_dc.h; the
// placeable file header is placeable_header.h.
#pragma once
#include "enh_metafile.h"
#include "../win_types.h"
#include <cstdint>
#include <optional>
#include <vector>

// The header, 18 bytes packed: type (1 memory, 2 disk), header size in
// words (9), version (0x300), size in words, object count, largest record
// in words, parameter count (0).
struct METAHEADER {
    WORD mtType = 1;
    WORD mtHeaderSize = 9;
    WORD mtVersion = 0x0300;
    DWORD mtSize = 0;
    WORD mtNoObjects = 0;
    DWORD mtMaxRecord = 0;
    WORD mtNoParameters = 0;
};

class MetaFile {
public:
    // Null when the bits do not start with a Windows-metafile header. The
    // records are checked as they are played.
    static std::optional<MetaFile> FromBits(std::vector<uint8_t> bits);

    const std::vector<uint8_t> &Bits() const { return bits; }
    const METAHEADER &Header() const { return header; }
    // The window origin and extent its records set before they draw (an
    // extent of 0 by 0 when they set none).
    void Window(POINT *origin, SIZE *extent) const;

private:
    MetaFile() = default;
    std::vector<uint8_t> bits;
    METAHEADER header;
};

using HMETAFILE = MetaFile *;

// Whether the bits start with a Windows-metafile header and hold as many
// words as it names: a file cut short of that lacks records.
bool IsCompleteMetafile(const uint8_t *bits, size_t size);

// A metafile picture: mapping mode, extents (0.01 mm in MM_ISOTROPIC and
// MM_ANISOTROPIC, else logical units) and the metafile.
struct METAFILEPICT {
    LONG mm = MM_ANISOTROPIC;
    LONG xExt = 0;
    LONG yExt = 0;
    HMETAFILE hMF = nullptr;
};

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE *data);
// With buffer null: the size of the bits; otherwise the bytes copied, 0 when size is too small.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void *buffer);
// A standard Windows-metafile file; a file with the placeable header is refused, as any other.
HMETAFILE GetMetaFile(const char *path);
// A copy in memory (path null) or written to a file (replacing it when complete).
HMETAFILE CopyMetaFile(HMETAFILE metafile, const char *path);
BOOL DeleteMetaFile(HMETAFILE metafile);
// Draws the picture with its window (from its records) mapped onto rect,
// in logical units of dc; a picture without a window extent is drawn one
// logical unit to one unit of rect. The context's state is kept.
BOOL PlayMetaFile(DeviceContext *dc, HMETAFILE metafile, const RECT *rect);

// An enhanced metafile from Windows-metafile bits. picture: the size
// (MM_ISOTROPIC, MM_ANISOTROPIC with positive extents in 0.01 mm), else the
// picture's own window; reference: the device it is made for (null: the screen).
HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE *bits, DeviceContext *reference, const METAFILEPICT *picture);
// Windows-metafile bits of an enhanced metafile, in MM_ANISOTROPIC with the
// frame as the window. With buffer null: the size needed.
UINT GetWinMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE *buffer, int mapMode, DeviceContext *reference);
