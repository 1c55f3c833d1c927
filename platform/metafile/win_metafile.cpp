// Windows metafiles: the header, the bits object and the handle calls.
#include "win_metafile.h"
#include "byte_io.h"
#include "metafile_file.h"
#include <algorithm>
#include <cstring>

namespace {

// Loads, copies, saves and frees Windows metafiles held as one block of bytes. SetMetaFileBitsEx
// and GetMetaFile both go through FromBits, which accepts the bytes only if ReadMetaHeader finds a
// valid header, read field by field because the packed layout differs from the struct's. A handle
// is a MetaFile made with new, which the caller owns until DeleteMetaFile.
bool ReadMetaHeader(const uint8_t *bits, size_t size, METAHEADER &h)
{
    ByteReader in(bits, size);
    h.mtType = in.U16();
    h.mtHeaderSize = in.U16();
    h.mtVersion = in.U16();
    h.mtSize = in.U32();
    h.mtNoObjects = in.U16();
    h.mtMaxRecord = in.U32();
    h.mtNoParameters = in.U16();
    return in.Ok() && (h.mtType == 1 || h.mtType == 2) && h.mtHeaderSize == 9 &&
           (h.mtVersion == 0x0100 || h.mtVersion == 0x0300);
}

} // namespace

bool IsCompleteMetafile(const uint8_t *bits, size_t size)
{
    METAHEADER h;
    // mtSize counts 16-bit words. The product is taken in 64 bits, since 0x80000000 words would
    // wrap to 0 bytes in 32 bits and pass for complete.
    return ReadMetaHeader(bits, size, h) && uint64_t(h.mtSize) * 2 <= size;
}

std::optional<MetaFile> MetaFile::FromBits(std::vector<uint8_t> bits)
{
    METAHEADER h;
    if (!ReadMetaHeader(bits.data(), bits.size(), h))
        return std::nullopt;
    MetaFile metafile;
    metafile.header = h;
    metafile.bits = std::move(bits);
    return metafile;
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE *data)
{
    if (!data)
        return nullptr;
    std::optional<MetaFile> metafile = MetaFile::FromBits(std::vector<uint8_t>(data, data + size));
    return metafile ? new MetaFile(std::move(*metafile)) : nullptr;
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void *buffer)
{
    if (!metafile)
        return 0;
    const std::vector<uint8_t> &bits = metafile->Bits();
    return CopyMetafileBits(bits, size, buffer);
}

HMETAFILE GetMetaFile(const char *path)
{
    if (!path)
        return nullptr;
    std::optional<std::vector<uint8_t>> bytes = ReadMetafileBytes(path, MAX_METAFILE_BYTES);
    if (!bytes)
        return nullptr;
    std::optional<MetaFile> metafile = MetaFile::FromBits(std::move(*bytes));
    return metafile ? new MetaFile(std::move(*metafile)) : nullptr;
}

HMETAFILE CopyMetaFile(HMETAFILE metafile, const char *path)
{
    if (!metafile)
        return nullptr;
    // The file is written before the copy is made, so a failed save returns null and leaves no
    // handle to free.
    if (path && !SaveMetafileBytes(path, metafile->Bits()))
        return nullptr;
    return new MetaFile(*metafile);
}

BOOL DeleteMetaFile(HMETAFILE metafile)
{
    if (!metafile)
        return FALSE;
    delete metafile;
    return TRUE;
}
