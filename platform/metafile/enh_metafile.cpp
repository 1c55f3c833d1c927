// Enhanced metafiles: the header record, the bits object and the handle calls.
#include "enh_metafile.h"
#include "byte_io.h"
#include "metafile_file.h"
#include "metafile_records.h"
#include <algorithm>
#include <cstring>

// GetEnhMetaFileHeader hands the struct out with memcpy, so padding or an added field would change
// what callers receive.
static_assert(sizeof(ENHMETAHEADER) == 108, "GetEnhMetaFileHeader copies the header as stored");

namespace {

void WriteRect(ByteWriter &out, const RECT &r)
{
    out.I32(r.left);
    out.I32(r.top);
    out.I32(r.right);
    out.I32(r.bottom);
}

} // namespace

// Decodes into a local and assigns it only at the end, so on failure *header is left as it was.
// nSize keeps the stored size, which may be less than 108.
bool ReadEnhMetaHeader(const uint8_t *bits, size_t size, ENHMETAHEADER *header)
{
    ByteReader in(bits, size);
    ENHMETAHEADER h;
    h.iType = in.U32();
    h.nSize = in.U32();
    h.rclBounds = ReadRect(in);
    h.rclFrame = ReadRect(in);
    h.dSignature = in.U32();
    h.nVersion = in.U32();
    h.nBytes = in.U32();
    h.nRecords = in.U32();
    h.nHandles = in.U16();
    h.sReserved = in.U16();
    h.nDescription = in.U32();
    h.offDescription = in.U32();
    h.nPalEntries = in.U32();
    h.szlDevice = ReadSize(in);
    h.szlMillimeters = ReadSize(in);
    // nSize decides which extensions are read below, so it must be a multiple of 4 from 88 up to
    // the bytes given: 90 is refused, and so is 108 when only 100 bytes are there. This also keeps
    // the extension reads inside bits, as Ok is not asked again.
    if (!in.Ok() || h.iType != EMR_HEADER || h.dSignature != ENHMETA_SIGNATURE || h.nSize < ENHMETAHEADER_BASE_SIZE ||
        h.nSize % 4 != 0 || h.nSize > size)
        return false;
    // A size between the forms, such as 92, reads no extension, and these three fields keep their
    // default of 0.
    if (h.nSize >= 100) {
        h.cbPixelFormat = in.U32();
        h.offPixelFormat = in.U32();
        h.bOpenGL = in.U32();
    }
    if (h.nSize >= 108)
        h.szlMicrometers = ReadSize(in);
    *header = h;
    return true;
}

// The fields go out in the order ReadEnhMetaHeader takes them. All 108 bytes are written whatever
// nSize says, so nSize has to be 108 to match them.
void WriteEnhMetaHeader(ByteWriter &out, const ENHMETAHEADER &h)
{
    out.U32(h.iType);
    out.U32(h.nSize);
    WriteRect(out, h.rclBounds);
    WriteRect(out, h.rclFrame);
    out.U32(h.dSignature);
    out.U32(h.nVersion);
    out.U32(h.nBytes);
    out.U32(h.nRecords);
    out.U16(h.nHandles);
    out.U16(h.sReserved);
    out.U32(h.nDescription);
    out.U32(h.offDescription);
    out.U32(h.nPalEntries);
    out.I32(h.szlDevice.cx);
    out.I32(h.szlDevice.cy);
    out.I32(h.szlMillimeters.cx);
    out.I32(h.szlMillimeters.cy);
    out.U32(h.cbPixelFormat);
    out.U32(h.offPixelFormat);
    out.U32(h.bOpenGL);
    out.I32(h.szlMicrometers.cx);
    out.I32(h.szlMicrometers.cy);
}

std::optional<EnhMetaFile> EnhMetaFile::FromBits(std::vector<uint8_t> bits)
{
    EnhMetaFile metafile;
    // Decoded before the move below, which empties the vector.
    if (!ReadEnhMetaHeader(bits.data(), bits.size(), &metafile.header))
        return std::nullopt;
    metafile.bits = std::move(bits);
    return metafile;
}

size_t EnhMetaFile::RecordBytes() const
{
    return std::min<size_t>(header.nBytes, bits.size());
}

std::string EnhMetaFile::Description() const
{
    // Summed in 64 bits: an offset of 0xFFFFFFF0 with 16 characters ends at 0x100000010 and is
    // refused, where a 32-bit sum would wrap to 0x10 and pass.
    const uint64_t end = uint64_t(header.offDescription) + uint64_t(header.nDescription) * 2;
    if (header.nDescription == 0 || header.offDescription < ENHMETAHEADER_BASE_SIZE || end > RecordBytes())
        return {};
    std::string text;
    ByteReader in(bits.data() + header.offDescription, size_t(header.nDescription) * 2);
    for (DWORD i = 0; i < header.nDescription; ++i) {
        const uint16_t c = in.U16();
        // Zeros pass through, so the separators stay in the text and its length is nDescription.
        text.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    }
    return text;
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE *data)
{
    if (!data)
        return nullptr;
    std::optional<EnhMetaFile> metafile = EnhMetaFile::FromBits(std::vector<uint8_t>(data, data + size));
    return metafile ? new EnhMetaFile(std::move(*metafile)) : nullptr;
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE *buffer)
{
    if (!metafile)
        return 0;
    const std::vector<uint8_t> &bits = metafile->Bits();
    return CopyMetafileBits(bits, size, buffer);
}

UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER *header)
{
    if (!metafile)
        return 0;
    if (!header)
        return sizeof(ENHMETAHEADER);
    // A size of 88 copies just the base fields and returns 88.
    const UINT copied = std::min<UINT>(size, sizeof(ENHMETAHEADER));
    std::memcpy(header, &metafile->Header(), copied);
    return copied;
}

HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE metafile, const char *path)
{
    if (!metafile)
        return nullptr;
    // Saved first, so that a failed write leaves no copy to free.
    if (path && !SaveMetafileBytes(path, metafile->Bits()))
        return nullptr;
    return new EnhMetaFile(*metafile);
}

HENHMETAFILE GetEnhMetaFile(const char *path)
{
    if (!path)
        return nullptr;
    std::optional<std::vector<uint8_t>> bytes = ReadMetafileBytes(path, MAX_METAFILE_BYTES);
    if (!bytes)
        return nullptr;
    std::optional<EnhMetaFile> metafile = EnhMetaFile::FromBits(std::move(*bytes));
    return metafile ? new EnhMetaFile(std::move(*metafile)) : nullptr;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile)
{
    if (!metafile)
        return FALSE;
    delete metafile;
    return TRUE;
}
