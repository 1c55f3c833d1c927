#include "carried_sections.h"
#include "platform/archive.h"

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
