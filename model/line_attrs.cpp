/*
 * Converts the packed look of a line to an array of separate numbers and back, with one table of
 * places serving both directions. A set filled by Unpack can be reduced to its differences, and
 * ApplyChanges then writes just what remains. The archive functions bypass the table and move the
 * raw bytes and words.
 */
#include "line_attrs.h"
#include "item_attributes.h"
#include "platform/archive.h"

namespace {

// Where each value of the change set lives: a byte (word -1 to -4 for
// bytes 0 to 3) or a bit field of one of the three words.
struct FIELD {
    int index;
    int word; // -1..-4 bytes 0..3; 0 style, 1 start, 2 end
    int first;
    int width;
};

// Row {6, 0, 8, 4} reads the line type from style word 0x0110 as (0x0110 >> 8) & 15 = 1. Start
// word bits 8 and 14 and end word bits 8 and 9 have no row, so a change set cannot alter them.
constexpr FIELD FIELDS[] = {
    {0, -1, 0, 8},  {1, -2, 0, 8},  {2, -3, 0, 8},  {3, -4, 0, 8},  {4, 0, 0, 4},
    {5, 0, 4, 4},   {6, 0, 8, 4},   {8, 1, 0, 8},   {9, 2, 0, 8},   {10, 1, 15, 1},
    {11, 0, 12, 4}, {14, 1, 9, 2},  {15, 1, 11, 2}, {16, 1, 13, 1}, {17, 2, 10, 2},
};

uint8_t *ByteOf(LINE_ATTRS &a, int word)
{
    uint8_t *bytes[] = {&a.lineColor, &a.arrowColor, &a.fontIndex, &a.textColor};
    // Word -1 gives index 0 and word -4 gives index 3, so this order must match the one in Get.
    return bytes[-word - 1];
}

uint16_t *WordOf(LINE_ATTRS &a, int word)
{
    uint16_t *words[] = {&a.styleWord, &a.startWord, &a.endWord};
    return words[word];
}

int32_t Get(const LINE_ATTRS &a, const FIELD &f)
{
    if (f.word < 0) {
        const uint8_t bytes[] = {a.lineColor, a.arrowColor, a.fontIndex, a.textColor};
        return bytes[-f.word - 1];
    }
    const uint16_t words[] = {a.styleWord, a.startWord, a.endWord};
    return (words[f.word] >> f.first) & ((1 << f.width) - 1);
}

void Set(LINE_ATTRS &a, const FIELD &f, int32_t value)
{
    if (f.word < 0)
        *ByteOf(a, f.word) = static_cast<uint8_t>(value);
    else
        LINE_ATTRS::SetField(*WordOf(a, f.word), f.first, f.width, value);
}

} // namespace

void LINE_ATTRS::ApplyChanges(const LINE_ATTR_SET &set)
{
    for (const FIELD &f : FIELDS)
        if (set.values[f.index] != ATTR_UNCHANGED)
            Set(*this, f, set.values[f.index]);
}

void LINE_ATTR_SET::Unpack(const LINE_ATTRS &attrs)
{
    for (const FIELD &f : FIELDS)
        values[f.index] = Get(attrs, f);
}

void LINE_ATTR_SET::KeepDifferences(const LINE_ATTR_SET &other)
{
    // Runs over the unmapped values too. With 40 here, another 40 becomes ATTR_UNCHANGED, while a
    // 12 in the other set is kept as 12.
    for (int i = 0; i < COUNT; ++i)
        values[i] = values[i] == other.values[i] ? ATTR_UNCHANGED : other.values[i];
}

void WriteLineAttrs(Archive &ar, const LINE_ATTRS &a)
{
    // Four bytes, then three words make the 10 stored bytes; ReadLineAttrs must keep the same
    // order.
    ar << a.lineColor << a.arrowColor << a.fontIndex << a.textColor;
    ar << a.styleWord << a.startWord << a.endWord;
}

void ReadLineAttrs(Archive &ar, LINE_ATTRS &a)
{
    ar >> a.lineColor >> a.arrowColor >> a.fontIndex >> a.textColor;
    ar >> a.styleWord >> a.startWord >> a.endWord;
}
