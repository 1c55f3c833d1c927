/*
 * Checks a buffered binary archive that stores and loads values through a file object. The typed
 * tests run once over each backend type in the Backends list. Most of them send values through
 * Store, which closes the archive and rewinds the file, then compare the raw bytes with a
 * hand-written layout and load them back through a second archive on the same file. Tests of bad
 * input put their bytes straight into the backend and use CauseOf to turn a thrown exception into
 * a value that can be compared. The last two tests need no fixture and use an in-memory file
 * directly.
 */
#include "file_backends.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include <gtest/gtest.h>
#include <limits>

namespace {

using Bytes = std::vector<uint8_t>;

// GoogleTest builds a new fixture for each test and backend type, so no bytes carry over between
// tests. The base class depends on the type parameter, which is why the test bodies must reach its
// members through this->.
template <typename Backend>
class ArchiveOver : public testing::Test {
protected:
    // Stores through a fresh archive, then rewinds the file for loading.
    template <typename Writer>
    void Store(Writer writer)
    {
        Archive ar(backend.Get(), Archive::store);
        writer(ar);
        // Closing has to come before the rewind: values may still sit in the archive's buffer, and
        // writing them out later would move the file position away from the start, where loading
        // begins.
        ar.Close();
        backend.Get().SeekToBegin();
    }

    Backend backend;
};
using Backends = testing::Types<DiskBackend, MemBackend>;
TYPED_TEST_SUITE(ArchiveOver, Backends);

// Returns none when the action finishes, so success and failure go through the same comparison.
// Only ArchiveException is caught; another exception type escapes and fails the test.
ArchiveException::Cause CauseOf(auto &&action)
{
    try {
        action();
    } catch (const ArchiveException &e) {
        return e.GetCause();
    }
    return ArchiveException::none;
}

// The parentheses pick the constructor that takes a count and a value; braces would ask for a list
// of two elements.
Bytes Filler(size_t n, uint8_t value = 0xAA) { return Bytes(n, value); }

} // namespace

// Every value type, stored little-endian and packed, reads back as written.
TYPED_TEST(ArchiveOver, EveryTypeRoundTripsInByteOrder)
{
    this->Store([](Archive &ar) {
        // The casts choose the operator overload and with it the stored width, so changing one
        // shifts every byte after it in the expected table.
        ar << 'A' << int8_t(-2) << BYTE(0xFE) << int16_t(-2) << WORD(0x1234) << LONG(-2) << DWORD(0x12345678)
           << int64_t(-2) << uint64_t(0x0102030405060708) << 1.5f << -2.0;
        ar.Write("xy", 2);
    });
    // The widths add up to 45 bytes without padding: 15 for the values up to the DWORD, 16 for the
    // two 64-bit ones, 4 and 8 for the floating-point ones and 2 raw characters.
    const Bytes expected = {
        'A', 0xFE, 0xFE, 0xFE, 0xFF, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12,
        0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 8, 7, 6, 5, 4, 3, 2, 1,
        0x00, 0x00, 0xC0, 0x3F,                         // 1.5f
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, // -2.0
        'x', 'y',
    };
    EXPECT_EQ(this->backend.Bytes(), expected);

    Archive ar(this->backend.Get(), Archive::load);
    char c;
    int8_t i8;
    BYTE u8;
    int16_t i16;
    WORD u16;
    LONG i32;
    DWORD u32;
    int64_t i64;
    uint64_t u64;
    float f;
    double d;
    char raw[2];
    // The bytes carry no type marks, so the values must be read in the order and widths in which
    // they were stored.
    ar >> c >> i8 >> u8 >> i16 >> u16 >> i32 >> u32 >> i64 >> u64 >> f >> d;
    ar.Read(raw, 2);
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(u8, 0xFE);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_EQ(i64, -2);
    EXPECT_EQ(u64, 0x0102030405060708u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.0);
    EXPECT_EQ(std::string(raw, 2), "xy");
    EXPECT_EQ(ar.Remaining(), 0u);
}

// Values that straddle the 4096-byte buffer, and blocks larger than it,
// arrive whole in both directions.
TYPED_TEST(ArchiveOver, ValuesAcrossBufferBoundaries)
{
    const Bytes big = Filler(9000, 0x5C);
    this->Store([&](Archive &ar) {
        // Filling 4094 bytes leaves two before the 4096 boundary, so the LONG that follows is
        // split two and two. The temporary vector lives until the end of the statement, which
        // keeps data() valid during the call.
        ar.Write(Filler(4094).data(), 4094);
        ar << LONG(0x11223344);       // bytes 4094..4097
        ar.Write(big.data(), big.size()); // 4098..13097
        ar << int64_t(-0x123456789A); // 13098..13105 straddles 12288
    });
    const Bytes bytes = this->backend.Bytes();
    // 4094 + 4 + 9000 + 8 = 13106.
    ASSERT_EQ(bytes.size(), 13106u);
    EXPECT_EQ(Bytes(bytes.begin() + 4094, bytes.begin() + 4098), (Bytes{0x44, 0x33, 0x22, 0x11}));

    Archive ar(this->backend.Get(), Archive::load);
    Bytes skip(4094), block(big.size());
    LONG straddling = 0;
    int64_t last = 0;
    ar.Read(skip.data(), skip.size());
    ar >> straddling;
    ar.Read(block.data(), block.size());
    ar >> last;
    EXPECT_EQ(straddling, 0x11223344);
    EXPECT_EQ(block, big);
    EXPECT_EQ(last, -0x123456789A);
}

// A read past the end throws and takes nothing: the target keeps its value
// and the bytes that were there can still be read.
TYPED_TEST(ArchiveOver, ReadPastEndThrowsWithoutPartialRead)
{
    // Each case leaves fewer than the four bytes a LONG needs: 2 of 2, 3 of 4097 with the 4096
    // boundary among them, and 2 of 6000.
    struct Case {
        size_t fileSize, skipFirst;
    } cases[] = {{2, 0}, {4097, 4094}, {6000, 5998}};
    for (const Case &k : cases) {
        this->backend.SetBytes(Filler(k.fileSize, 0x01));
        Archive ar(this->backend.Get(), Archive::load);
        Bytes skip(k.skipFirst);
        ar.Read(skip.data(), skip.size());
        LONG value = 77;
        EXPECT_EQ(CauseOf([&] { ar >> value; }), ArchiveException::endOfFile) << k.fileSize;
        EXPECT_EQ(value, 77);
        // This request is larger than both the file and the 4096-byte buffer, so a block read must
        // be refused as a whole too. The Remaining check below then covers both failed reads.
        Bytes tooMuch(k.fileSize + 5000);
        EXPECT_EQ(CauseOf([&] { ar.Read(tooMuch.data(), tooMuch.size()); }), ArchiveException::endOfFile);
        EXPECT_EQ(ar.Remaining(), k.fileSize - k.skipFirst);
        BYTE first = 0;
        ar >> first;
        EXPECT_EQ(first, 0x01);
    }
}

// The document writer's pattern: a header placeholder, sections whose
// positions are taken after a flush, then the header written over the start.
TYPED_TEST(ArchiveOver, SeekToOffsetsAfterFlushInBothModes)
{
    std::vector<uint64_t> offsets;
    this->Store([&](Archive &ar) {
        ar.Write(Filler(12, 0xFF).data(), 12); // three int32 slots
        for (LONG section = 1; section <= 3; ++section) {
            // The file's own position counts only bytes that have reached it, so without this
            // flush it would lag behind the archive's position and the recorded offset would be
            // wrong.
            ar.Flush();
            offsets.push_back(ar.GetFile().GetPosition());
            EXPECT_EQ(offsets.back(), ar.GetPosition());
            ar.Write(Filler(3000 * section).data(), 3000 * section);
            ar << section;
        }
        const uint64_t endAt = ar.GetPosition();
        // The first four bytes stay 0xFF and load later as -1.
        ar.Seek(4);
        for (uint64_t offset : offsets)
            ar << static_cast<LONG>(offset);
        // Seeking to the end must give the position noted before the header was rewritten, 9020 +
        // 9000 + 4 = 18024, so writing over the start has not changed the length.
        EXPECT_EQ(ar.Seek(0, FileBase::end), endAt);
        ar << LONG(-332);
    });
    // Each section takes 3000 times its number plus 4 bytes: 12 + 3004 = 3016, and 3016 + 6004 =
    // 9020.
    EXPECT_EQ(offsets, (std::vector<uint64_t>{12, 3016, 9020}));

    Archive ar(this->backend.Get(), Archive::load);
    LONG slot0, slots[3], mark;
    ar >> slot0 >> slots[0] >> slots[1] >> slots[2];
    EXPECT_EQ(slot0, -1);
    for (int section : {3, 1, 2}) { // out of order, backwards into data already read ahead
        // A section's number sits behind its filler; for section 3 that is 9020 + 9000 = 18020.
        EXPECT_EQ(ar.Seek(slots[section - 1] + 3000 * section), static_cast<uint64_t>(slots[section - 1] + 3000 * section));
        LONG value = 0;
        ar >> value;
        EXPECT_EQ(value, section);
    }
    ar.Seek(-4, FileBase::end);
    ar >> mark;
    EXPECT_EQ(mark, -332);

    // Reading ahead does not move the archive's position: a relative seek and
    // a flush both start from the bytes actually taken.
    ar.Seek(2);
    BYTE b;
    ar >> b;
    EXPECT_EQ(ar.GetPosition(), 3u);
    EXPECT_EQ(ar.Seek(-1, FileBase::current), 2u);
    ar >> b >> b;
    // Two reads from position 2 bring the archive to 4, and flushing while loading must leave the
    // file there too, however far it was read ahead.
    ar.Flush();
    EXPECT_EQ(ar.GetFile().GetPosition(), 4u);
}

// The stored form is a 32-bit length that counts the closing zero, followed by the text. A null
// text is a bare length of 0, while an empty text has length 1 and a single zero byte, so loading
// can tell them apart through the return value.
TYPED_TEST(ArchiveOver, CountedTextRoundTripsAndRefusesBadLengths)
{
    this->Store([](Archive &ar) {
        ar.WriteCountedText(nullptr);
        ar.WriteCountedText("");
        ar.WriteCountedText(std::string("Approve order"));
    });
    const Bytes stored = this->backend.Bytes();
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 9), (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 0}));
    {
        Archive ar(this->backend.Get(), Archive::load);
        // Starting from "old" shows that a null text clears the target even though the call
        // returns false.
        std::string text = "old";
        EXPECT_FALSE(ar.ReadCountedText(text, 100));
        EXPECT_EQ(text, "");
        EXPECT_TRUE(ar.ReadCountedText(text, 100));
        EXPECT_EQ(text, "");
        EXPECT_TRUE(ar.ReadCountedText(text, 100));
        EXPECT_EQ(text, "Approve order");
    }

    // The limit applies to the stored length, so "abc" with its zero counts as 4 and exceeds 3.
    // The huge length, 0x7FFFFFFF, is one below its limit of 1u << 31, so only the check against
    // the remaining bytes can refuse it. A refused read leaves "keep" in the target.
    struct Case {
        Bytes file;
        size_t maxLength;
        ArchiveException::Cause cause;
        std::string text;
    } cases[] = {
        {{5, 0, 0, 0, 'a', 'b', 0}, 100, ArchiveException::endOfFile, "keep"},  // length past the end
        {{0xFF, 0xFF, 0xFF, 0x7F}, 1u << 31, ArchiveException::endOfFile, "keep"}, // huge length
        {{4, 0, 0, 0, 'a', 'b', 'c', 0}, 3, ArchiveException::badIndex, "keep"},   // above the maximum
        {{0xFE, 0xFF, 0xFF, 0xFF}, 100, ArchiveException::none, ""},            // negative: no text
        {{3, 0, 0, 0, 'a', 'b', 'c'}, 100, ArchiveException::none, "abc"},      // no terminator
        {{4, 0, 0, 0, 'a', 0, 'c', 0}, 100, ArchiveException::none, "a"},       // ends at the first zero
    };
    for (const Case &k : cases) {
        this->backend.SetBytes(k.file);
        Archive ar(this->backend.Get(), Archive::load);
        std::string text = "keep";
        EXPECT_EQ(CauseOf([&] { ar.ReadCountedText(text, k.maxLength); }), k.cause) << k.text;
        EXPECT_EQ(text, k.text);
    }
}

TYPED_TEST(ArchiveOver, ElementCountIsCheckedAgainstWhatRemains)
{
    this->Store([](Archive &ar) { ar << LONG(3) << LONG(1) << LONG(2) << LONG(3) << LONG(-5); });
    Archive ar(this->backend.Get(), Archive::load);
    // The argument is the smallest size of one element. After the count, 16 bytes remain: three
    // elements of 6 need 18 and are refused, three of 4 need 12 and fit. At offset 16 the stored
    // -5 comes back as 0.
    EXPECT_EQ(CauseOf([&] { ar.ReadElementCount(6); }), ArchiveException::endOfFile);
    ar.Seek(0);
    EXPECT_EQ(ar.ReadElementCount(4), 3);
    ar.Seek(16);
    EXPECT_EQ(ar.ReadElementCount(4), 0);
}

// The archive's own string and count forms switch width at their limits.
TYPED_TEST(ArchiveOver, StringAndCountForms)
{
    // Lengths up to 254 take one byte. From 255 a 0xFF byte and a 16-bit length follow, and from
    // 0xFFFE a further 0xFFFF and a 32-bit length.
    struct Case {
        size_t length;
        Bytes prefix;
    } strings[] = {
        {0, {0}}, {254, {0xFE}}, {255, {0xFF, 0xFF, 0x00}}, {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case &k : strings) {
        const std::string text(k.length, 'q');
        this->backend.SetBytes({});
        this->Store([&](Archive &ar) { ar.WriteString(text); });
        const Bytes bytes = this->backend.Bytes();
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + k.prefix.size()), k.prefix) << k.length;
        EXPECT_EQ(bytes.size(), k.prefix.size() + k.length);
        Archive ar(this->backend.Get(), Archive::load);
        EXPECT_EQ(ar.ReadString(0x10000), text);
        ar.Seek(0);
        // For an empty string, length - 1 would wrap around to the largest size_t and refuse
        // nothing.
        if (k.length > 0) {
            EXPECT_EQ(CauseOf([&] { ar.ReadString(k.length - 1); }), ArchiveException::badIndex);
        }
    }

    this->backend.SetBytes({});
    this->Store([](Archive &ar) {
        // A count switches one value later than a string length: 0xFFFE still fits in two bytes,
        // and 0xFFFF becomes the mark 0xFFFF followed by 32 bits, eight bytes in all.
        ar.WriteCount(0xFFFE);
        ar.WriteCount(0xFFFF);
    });
    EXPECT_EQ(this->backend.Bytes(), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    Archive ar(this->backend.Get(), Archive::load);
    EXPECT_EQ(ar.ReadCount(), 0xFFFEu);
    EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
}

TEST(Archive, WrongDirectionAndClosedArchiveThrow)
{
    // The file is declared before the archives so that it outlives them, since locals are
    // destroyed in reverse order.
    MemFile file;
    Archive storing(file, Archive::store);
    LONG value;
    EXPECT_EQ(CauseOf([&] { storing >> value; }), ArchiveException::writeOnly);
    storing << LONG(1);
    storing.Close();
    EXPECT_EQ(file.GetLength(), 4u);
    // Storing is this archive's proper direction, so the generic cause comes from its being
    // closed.
    EXPECT_EQ(CauseOf([&] { storing << LONG(2); }), ArchiveException::genericException);

    file.SeekToBegin();
    Archive loading(file, Archive::load);
    EXPECT_EQ(CauseOf([&] { loading << LONG(1); }), ArchiveException::readOnly);
}

TEST(Archive, DestructorWritesWhatAnUnclosedArchiveHolds)
{
    MemFile file;
    {
        // The inner scope destroys the archive before the file's bytes are examined.
        Archive ar(file, Archive::store);
        ar << WORD(0xBEEF);
    }
    EXPECT_EQ(file.Data(), (Bytes{0xEF, 0xBE}));
}
