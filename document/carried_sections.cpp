#include "carried_sections.h"
#include "app/page_layout.h"
#include "doc_file_version.h"
#include "model/font_table.h"
#include "platform/archive.h"
#include "platform/mem_file.h"
#include <cstring>
#include <ctime>

namespace {

// Reads fields from the archive and appends them, little-endian, to the
// section's bytes.
class SectionCopier {
public:
    explicit SectionCopier(Archive &archive) : ar(archive) {}

    void Copy(size_t count)
    {
        ar.CheckRemaining(count);
        const size_t at = bytes.size();
        bytes.resize(at + count);
        ar.Read(bytes.data() + at, count);
    }
    int32_t Int32()
    {
        int32_t value = 0;
        ar >> value;
        Put(value);
        return value;
    }
    void Put(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    }
    void PutBytes(const SectionBytes &more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
    SectionBytes Take() { return std::move(bytes); }

private:
    Archive &ar;
    SectionBytes bytes;
};

[[noreturn]] void Refuse()
{
    throw ArchiveException(ArchiveException::badIndex);
}

// Page layout section: the fixed part up to the header block, and the sizes
// of its fixed pieces.
constexpr size_t PAGE_FIXED_PART = 196;
constexpr size_t SCALING_AT = 72;
constexpr int32_t PAGE_SCALING_VALUES = 7;
constexpr size_t LOGFONT_SIZE = 60;

// A header or footer block: eight int32, the counted text (n, then n + 1
// bytes with the zero, nothing for 0), the text colour and the font.
void CopyHeaderBlock(SectionCopier &copier)
{
    copier.Copy(8 * 4);
    const int32_t length = copier.Int32();
    if (length < 0)
        Refuse();
    if (length > 0)
        copier.Copy(size_t(length) + 1);
    copier.Copy(4 + LOGFONT_SIZE);
}

LOGFONT ArialFont(LONG height)
{
    LOGFONT font;
    InitDefaultLogFont(&font);
    font.lfHeight = height;
    std::strcpy(font.lfFaceName, "Arial");
    return font;
}

void WriteHeaderDefaults(Archive &ar)
{
    ar << int32_t(3) << int32_t(0); // print header and page maps; all pages
    for (int i = 0; i < 6; ++i)
        ar << int32_t(1);
    ar << int32_t(0) << int32_t(40); // no description; black text
    WriteLogFont(ar, ArialFont(-12));
}

void WriteGridDefaults(Archive &ar)
{
    // Spacing choices, custom spacings, page fill colour and pattern.
    ar << int32_t(1) << int32_t(1) << int32_t(48) << int32_t(48) << int32_t(47) << int32_t(0);
}

SectionBytes GridDefaults()
{
    MemFile file;
    Archive ar(file, Archive::store);
    WriteGridDefaults(ar);
    ar.Close();
    return file.Detach();
}

} // namespace

SectionBytes CARRIED_SECTIONS::DefaultPageLayoutSection()
{
    MemFile file;
    Archive ar(file, Archive::store);
    ar << int32_t(96) << int32_t(96);      // page origin
    ar << int32_t(816) << int32_t(1056);   // paper
    ar << int32_t(CARRIED_SECTIONS::DEFAULT_PAGE_WIDTH) << int32_t(CARRIED_SECTIONS::DEFAULT_PAGE_HEIGHT); // page
    for (int i = 0; i < 8; ++i)            // margins and least margins
        ar << int32_t(96);
    ar << int16_t(1) << int16_t(-1) << int16_t(0) << int16_t(1000); // orientation, paper code, units
    ar << int32_t(CARRIED_SECTIONS::DEFAULT_PAGE_WIDTH) << int32_t(CARRIED_SECTIONS::DEFAULT_PAGE_HEIGHT); // printable
    const PAGE_SCALING scaling;
    ar << scaling.flags << scaling.reserved << scaling.printEmptyPages << scaling.printBackground
       << scaling.colorPrinting << scaling.pagesAcross << scaling.pagesDown;
    ar << int32_t(1) << int32_t(0) << int32_t(0) << int32_t(47) << int32_t(40); // connectors
    WriteLogFont(ar, ArialFont(-10));
    ar << int32_t(40) << int32_t(1) << int32_t(0) << int32_t(1); // border
    WriteHeaderDefaults(ar);
    WriteHeaderDefaults(ar);
    WriteGridDefaults(ar);
    ar << int32_t(1) << int32_t(1); // grid and page breaks shown
    ar.Close();
    return file.Detach();
}

// The grid block came with version 6263, the two show switches with 6264.
SectionBytes CopyPageLayoutSection(Archive &ar)
{
    SectionCopier copier(ar);
    copier.Copy(PAGE_FIXED_PART);
    CopyHeaderBlock(copier);
    CopyHeaderBlock(copier);
    if (g_readingVersion > 6262) {
        copier.Copy(6 * 4);
    } else {
        copier.PutBytes(GridDefaults());
    }
    if (g_readingVersion > 6263) {
        int32_t showGrid = 0;
        ar >> showGrid;
        copier.Put(showGrid == 0 || showGrid == 1 ? showGrid : 1);
        copier.Int32();
    } else {
        copier.Put(1);
        copier.Put(1);
    }
    return copier.Take();
}

// Records: id, box count n, type, seed, probability, termination, then
// cycles and creation time (since 6273), the start box number (since 6275),
// and with n > 0 the box numbers, a has-values word and the values.
SectionBytes CopySavedPathsSection(Archive &ar)
{
    SectionCopier copier(ar);
    constexpr size_t MIN_RECORD = 6 * 4;
    const int32_t count = ar.ReadElementCount(MIN_RECORD);
    copier.Put(count);
    copier.Int32(); // next id
    for (int32_t i = 0; i < count; ++i) {
        copier.Int32();
        const int32_t boxes = copier.Int32();
        copier.Copy(4 * 4);
        if (g_readingVersion > 6272) {
            copier.Copy(2 * 4);
        } else {
            copier.Put(1);
            copier.Put(static_cast<int32_t>(std::time(nullptr)));
        }
        if (g_readingVersion > 6274)
            copier.Int32();
        else
            copier.Put(0);
        if (boxes <= 0)
            continue;
        const size_t numbers = size_t(boxes) * 4;
        copier.Copy(numbers);
        if (copier.Int32() != 0)
            copier.Copy(numbers);
    }
    return copier.Take();
}

// A count below 1 holds nothing: the section is not kept. Records: six
// texts (int32 length L without the zero, then L + 1 bytes when L > 0)
// and the sheet number.
SectionBytes CopyQueriesSection(Archive &ar)
{
    SectionCopier copier(ar);
    constexpr size_t MIN_RECORD = 7 * 4;
    const int32_t count = ar.ReadElementCount(MIN_RECORD);
    if (count < 1)
        return {};
    copier.Put(count);
    copier.Int32(); // running query number
    for (int32_t i = 0; i < count; ++i) {
        for (int text = 0; text < 6; ++text) {
            const int32_t length = copier.Int32();
            if (length > 0)
                copier.Copy(size_t(length) + 1);
        }
        copier.Int32();
    }
    return copier.Take();
}

void GetPageScaling(const SectionBytes &pageLayout, PAGE_SCALING &scaling)
{
    if (pageLayout.size() < SCALING_AT + 4 * PAGE_SCALING_VALUES)
        return;
    MemFile file(SectionBytes(pageLayout.begin() + SCALING_AT, pageLayout.begin() + SCALING_AT + 4 * PAGE_SCALING_VALUES));
    Archive ar(file, Archive::load);
    ar >> scaling.flags >> scaling.reserved >> scaling.printEmptyPages >> scaling.printBackground >>
        scaling.colorPrinting >> scaling.pagesAcross >> scaling.pagesDown;
}

void SetPageScaling(SectionBytes &pageLayout, const PAGE_SCALING &scaling)
{
    if (pageLayout.size() < SCALING_AT + 4 * PAGE_SCALING_VALUES)
        return;
    const int32_t values[PAGE_SCALING_VALUES] = {scaling.flags,         scaling.reserved,   scaling.printEmptyPages,
                                                 scaling.printBackground, scaling.colorPrinting, scaling.pagesAcross,
                                                 scaling.pagesDown};
    for (int v = 0; v < PAGE_SCALING_VALUES; ++v)
        for (int i = 0; i < 4; ++i)
            pageLayout[SCALING_AT + size_t(4 * v + i)] = static_cast<uint8_t>(static_cast<uint32_t>(values[v]) >> (8 * i));
}
