// Enhanced metafiles as the drawing code handles them: an EnhMetaFile owns
// the bits (header, records, end record), and HENHMETAFILE is a handle to
// one made by the calls below and freed with DeleteEnhMetaFile. Recording
// is enh_metafile_dc.h; playing is PlayEnhMetaFile.
#pragma once
#include "../win_types.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DeviceContext;
class ByteWriter;

// The header record. Stored as 88 bytes, or 100 and 108 with the two
// extensions, packed: type, size, bounds (device units, inclusive), frame
// (0.01 mm, inclusive), signature, version, bytes, records, handles (2),
// reserved (2), description length and offset (UTF-16 characters and bytes),
// palette entries, reference device in pixels and in millimetres; then
// pixel format size and offset, OpenGL flag; then the device in micrometres.
struct ENHMETAHEADER {
    DWORD iType = 1; // EMR_HEADER
    DWORD nSize = 108;
    RECT rclBounds;
    RECT rclFrame;
    DWORD dSignature = 0x464D4520;
    DWORD nVersion = 0x00010000;
    DWORD nBytes = 0;
    DWORD nRecords = 0;
    WORD nHandles = 1; // index 0 is reserved
    WORD sReserved = 0;
    DWORD nDescription = 0;
    DWORD offDescription = 0;
    DWORD nPalEntries = 0;
    SIZE szlDevice;
    SIZE szlMillimeters;
    DWORD cbPixelFormat = 0;
    DWORD offPixelFormat = 0;
    DWORD bOpenGL = 0;
    SIZE szlMicrometers;
};
constexpr DWORD ENHMETAHEADER_BASE_SIZE = 88;

// Reads the header at the start of bits; false when the bits are too short
// or are no enhanced metafile (type, signature, header size).
bool ReadEnhMetaHeader(const uint8_t *bits, size_t size, ENHMETAHEADER *header);
// Writes the 108-byte form.
void WriteEnhMetaHeader(ByteWriter &out, const ENHMETAHEADER &header);

class EnhMetaFile {
public:
    // Null when the header is unusable. The records are checked as they are
    // played, so damaged records after a sound header still make a metafile.
    static std::optional<EnhMetaFile> FromBits(std::vector<uint8_t> bits);

    const std::vector<uint8_t> &Bits() const { return bits; }
    const ENHMETAHEADER &Header() const { return header; }
    // The bytes the records lie in: nBytes, or fewer when the bits are short.
    size_t RecordBytes() const;
    // The description's text (application, then picture name, zero-separated),
    // as Windows-1252 bytes; empty when there is none or it is damaged.
    std::string Description() const;

private:
    EnhMetaFile() = default;
    std::vector<uint8_t> bits;
    ENHMETAHEADER header;
};

using HENHMETAFILE = EnhMetaFile *;

// Null when the bits are no enhanced metafile.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE *data);
// With buffer null: the size of the bits. Otherwise copies them when size is
// enough and returns the bytes copied, else 0.
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE *buffer);
// With header null: the header's size. Otherwise copies as much of the
// header as size allows and returns the bytes copied.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER *header);
// A copy in memory (path null) or written to a file, whose handle is returned.
// The file is written beside the old one and takes its place when complete.
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE metafile, const char *path);
// Null when the file cannot be read or is no enhanced metafile.
HENHMETAFILE GetEnhMetaFile(const char *path);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// Draws the picture with its frame scaled into rect (logical units of dc).
// The context's state is the same afterwards. FALSE for a null handle,
// context or rectangle.
BOOL PlayEnhMetaFile(DeviceContext *dc, HENHMETAFILE metafile, const RECT *rect);
