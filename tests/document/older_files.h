// Builders of the older-format intermediate files and style files, written
// field by field from their record layouts.
#pragma once
#include "platform/metafile/byte_io.h"
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kvtest {

// Turns plain records into byte images of older files, so that tests need no stored samples.
// BoxesFile and LinksFile write a count followed by the records, with every text preceded by its
// length. StyleFile gathers a fixed style block and further blocks behind a head of offsets;
// StyleBoxBlock makes bytes in the form its block list takes.
struct OlderBox {
    OlderBox(int32_t type, int32_t elementCode, std::string text, int32_t level, std::string label = {},
             std::vector<std::string> gotos = {})
        : type(type), elementCode(elementCode), text(std::move(text)), level(level), label(std::move(label)),
          gotos(std::move(gotos))
    {
    }
    int32_t type;
    int32_t elementCode;
    std::string text;
    int32_t level;
    std::string label;
    std::vector<std::string> gotos;
};

struct OlderLink {
    int32_t from, to, kind;
    std::string label;
};

// No terminator is written, so the length alone marks the end; an empty text is just a zero
// length.
inline void PutText(ByteWriter &out, const std::string &text)
{
    out.I32(int32_t(text.size()));
    out.Append(text.data(), text.size());
}

// Field order is the format here. A box with the text "A", no label and no gotos takes 25 bytes:
// four 4-byte numbers, 5 for the text and 4 for the empty label.
inline std::vector<uint8_t> BoxesFile(const std::vector<OlderBox> &boxes, int32_t kindCode = 9,
                                      const std::string &title = "", const std::string &version = "Version 4.0.1")
{
    ByteWriter out;
    PutText(out, version);
    out.I32(kindCode);
    PutText(out, title);
    out.I32(int32_t(boxes.size()));
    for (const OlderBox &box : boxes) {
        out.I32(box.type);
        out.I32(box.elementCode);
        PutText(out, box.text);
        out.I32(box.level);
        PutText(out, box.label);
        // Written even when zero, since the next box follows directly.
        out.I32(int32_t(box.gotos.size()));
        for (const std::string &text : box.gotos)
            PutText(out, text);
    }
    return out.Bytes();
}

inline std::vector<uint8_t> LinksFile(const std::vector<OlderLink> &links)
{
    ByteWriter out;
    out.I32(int32_t(links.size()));
    for (const OlderLink &link : links) {
        out.I32(link.from);
        out.I32(link.to);
        out.I32(link.kind);
        PutText(out, link.label);
    }
    return out.Bytes();
}

// A style file: the 128-byte head with its slots, then the blocks in slot
// order. Style block words are set by offset.
struct StyleFile {
    std::vector<uint8_t> block = std::vector<uint8_t>(928, 0);
    std::vector<std::pair<int, std::vector<uint8_t>>> blocks; // slot, bytes
    // Stored in the head as it is, not as an offset; an entry for slot 31 in blocks would
    // overwrite it.
    int32_t layoutSlot = 0;                                    // slot 31

    // Stores the low byte first, so Word(10, 0x1234) puts 0x34 at 10 and 0x12 at 11. The offset is
    // unchecked and must not exceed 926.
    void Word(int offset, uint16_t value)
    {
        block[size_t(offset)] = uint8_t(value);
        block[size_t(offset) + 1] = uint8_t(value >> 8);
    }
    std::vector<uint8_t> Bytes() const
    {
        ByteWriter out;
        // The head is reserved first because offsets are known only as blocks are appended. Each
        // slot gets the size reached just before its block: slot 1 gets 128, and the first further
        // block starts at 1056. Slots must stay within 0 to 31.
        out.Zeros(128);
        out.PatchU32(31 * 4, uint32_t(layoutSlot));
        out.PatchU32(4, uint32_t(out.Size()));
        out.Append(block.data(), block.size());
        for (const auto &[slot, bytes] : blocks) {
            out.PatchU32(size_t(slot) * 4, uint32_t(out.Size()));
            out.Append(bytes.data(), bytes.size());
        }
        return out.Bytes();
    }
};

// A long (18-byte) or short (15-byte) box record.
struct StyleBoxRecord {
    int width = 48, height = 24, elementCode = 0;
    uint16_t colors = 0;

    void Write(ByteWriter &out, bool shortLayout) const
    {
        // The short layout saves one byte each on width, height and element code. Values above 255
        // lose their high byte there: a width of 300 is stored as 44.
        if (shortLayout) {
            out.U8(uint8_t(width));
            out.U8(uint8_t(height));
        } else {
            out.U16(uint16_t(width));
            out.U16(uint16_t(height));
        }
        out.U8(0);
        out.U8(0);
        if (shortLayout)
            out.U8(uint8_t(elementCode));
        else
            out.U16(uint16_t(elementCode));
        out.U16(colors);
        out.U8(0);
        out.U8(0);
        out.U16(0);
        out.U16(0);
        out.U16(0);
    }
};

// The count is 16 bits and the layout is not recorded, so a reader must know it: two records give
// 38 bytes long or 32 short.
inline std::vector<uint8_t> StyleBoxBlock(const std::vector<StyleBoxRecord> &records, bool shortLayout = false)
{
    ByteWriter out;
    out.U16(uint16_t(records.size()));
    for (const StyleBoxRecord &record : records)
        record.Write(out, shortLayout);
    return out.Bytes();
}

} // namespace kvtest
