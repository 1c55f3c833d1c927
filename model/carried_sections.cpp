#include "carried_sections.h"
#include "doc_file_version.h"
#include "platform/archive.h"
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
    SectionBytes Take() { return std::move(bytes); }

private:
    Archive &ar;
    SectionBytes bytes;
};

} // namespace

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
