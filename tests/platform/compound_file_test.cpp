// Compound files: a tree of storages and streams comes back byte for byte, a
// plain file is read as its "Contents", damaged files are refused cleanly and
// a save never harms the old file before the new one is complete.
#include "common/test_util.h"
#include "platform/archive.h"
#include "platform/compound_file.h"
#include <gtest/gtest.h>
#include <csignal>
#include <filesystem>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pattern(size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return bytes;
}

// Every stream by its path ("Embedding 1/CONTENTS"); storages end in '/'
// and map to their class id.
void Flatten(const CompoundStorage &storage, const std::string &prefix, std::map<std::string, Bytes> &out)
{
    const CompoundStorage::ClassId &id = storage.GetClassId();
    out[prefix] = Bytes(id.begin(), id.end());
    for (const std::string &name : storage.GetStreamNames())
        out[prefix + name] = storage.GetStream(name);
    for (const std::string &name : storage.GetStorageNames())
        Flatten(storage.GetStorage(name), prefix + name + "/", out);
}

std::map<std::string, Bytes> Flatten(const CompoundStorage &storage)
{
    std::map<std::string, Bytes> out;
    Flatten(storage, "", out);
    return out;
}

CompoundStorage::ClassId ClassIdFrom(uint8_t seed)
{
    CompoundStorage::ClassId id{};
    for (size_t i = 0; i < id.size(); ++i)
        id[i] = static_cast<uint8_t>(seed + 17 * i);
    return id;
}

// A document as saved: "Contents" in large blocks, an embedded item's
// storage with its class id, small and large streams, a nested storage
// and empty entries.
CompoundFile SampleDocument()
{
    CompoundFile file;
    CompoundStorage &root = file.Root();
    root.SetClassId(ClassIdFrom(1));
    root.SetStream("Contents", Pattern(9000, 1));
    root.SetStream("Empty", {});
    CompoundStorage &item = root.CreateStorage("Embedding 1");
    item.SetClassId(ClassIdFrom(2));
    item.SetStream("\x01Ole", Pattern(20, 2));
    item.SetStream("CONTENTS", Pattern(4096, 3)); // the first size kept in large blocks
    CompoundStorage &inner = item.CreateStorage("Inner");
    inner.SetClassId(ClassIdFrom(3));
    inner.SetStream("Small", Pattern(4095, 4));
    item.CreateStorage("Nothing");
    return file;
}

bool IsRefused(const std::string &path)
{
    try {
        CompoundFile::Open(path);
    } catch (const CompoundFileException &e) {
        EXPECT_EQ(e.GetCause(), ArchiveException::badIndex);
        return true;
    }
    return false;
}

uint32_t Get32(const Bytes &bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void Put32(Bytes &bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

TEST(CompoundFile, TreeComesBackByteForByte)
{
    kvtest::TempFolder folder;
    const std::string path = folder.File("doc.kvm");
    const CompoundFile written = SampleDocument();
    written.Save(path);

    const CompoundFile read = CompoundFile::Open(path);
    EXPECT_FALSE(read.IsPlainFile());
    EXPECT_EQ(Flatten(read.Root()), Flatten(written.Root()));
    // Writing what was read gives the same file again.
    EXPECT_EQ(read.ToBytes(), kvtest::ReadBytes(path));

    // Streams load through an archive, and names are found ignoring case.
    MemFile contents = read.Root().OpenStream("contents");
    Archive archive(contents, Archive::load);
    uint8_t first = 0;
    archive >> first;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(archive.Remaining(), 8999u);
    EXPECT_TRUE(read.Root().GetStorage("embedding 1").HasStorage("Nothing"));
    EXPECT_THROW(read.Root().GetStream("Embedding 1"), FileException); // a storage, not a stream
}

TEST(CompoundFile, ItemStoragesAreCarriedIntoANewFile)
{
    kvtest::TempFolder folder;
    SampleDocument().Save(folder.File("old.kvm"));
    const CompoundFile old = CompoundFile::Open(folder.File("old.kvm"));

    CompoundFile next;
    next.Root().SetStream("Contents", {1, 2, 3});
    next.Root().SetStorage("Embedding 1", old.Root().GetStorage("Embedding 1"));
    next.Save(folder.File("new.kvm"));

    const CompoundFile read = CompoundFile::Open(folder.File("new.kvm"));
    EXPECT_EQ(Flatten(read.Root().GetStorage("Embedding 1")), Flatten(old.Root().GetStorage("Embedding 1")));
    EXPECT_EQ(read.Root().GetStream("Contents"), (Bytes{1, 2, 3}));
}

TEST(CompoundFile, PlainFileIsReadAsItsContents)
{
    const Bytes almostSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE2, 0, 0};
    for (const Bytes &bytes : {Bytes{}, Bytes{0xD0, 0xCF, 0x11}, almostSignature, Pattern(3000, 9)}) {
        kvtest::TempFolder folder;
        kvtest::WriteBytes(folder.File("plain.kvm"), bytes);
        const CompoundFile file = CompoundFile::Open(folder.File("plain.kvm"));
        EXPECT_TRUE(file.IsPlainFile());
        EXPECT_EQ(Flatten(file.Root()), (std::map<std::string, Bytes>{{"", Bytes(16)}, {"Contents", bytes}}));
    }
    kvtest::TempFolder folder;
    EXPECT_THROW(CompoundFile::Open(folder.File("missing.kvm")), FileException);
}

TEST(CompoundFile, EntryNamesAreChecked)
{
    CompoundStorage storage;
    storage.SetStream("Contents", {1});
    storage.SetStream("Contents", {2}); // replaces
    EXPECT_EQ(storage.GetStream("Contents"), (Bytes{2}));
    for (const char *bad : {"", "a/b", "a\\b", "a:b", "a!b", "0123456789012345678901234567890x"})
        EXPECT_THROW(storage.SetStream(bad, {}), std::invalid_argument) << bad;
    EXPECT_THROW(storage.SetStream("CONTENTS", {}), std::invalid_argument);  // differs only in case
    EXPECT_THROW(storage.CreateStorage("Contents"), std::invalid_argument); // the other kind
    EXPECT_NO_THROW(storage.SetStream("0123456789012345678901234567890", {}));
    EXPECT_EQ(storage.GetStreamNames(), (std::vector<std::string>{"Contents", "0123456789012345678901234567890"}));
}

// Hand-made damage at the places a reader must not trust: the header's
// block sizes, the allocation chains and the directory entries.
TEST(CompoundFile, DamagedFilesAreRefused)
{
    kvtest::TempFolder folder;
    const std::string path = folder.File("doc.kvm");
    CompoundFile sample;
    sample.Root().SetStream("Contents", Pattern(5000, 1)); // large blocks 0 to 9
    const Bytes good = sample.ToBytes();
    const size_t fat = 512 + 512 * Get32(good, 0x4C);       // the first allocation table block
    const size_t directory = 512 + 512 * Get32(good, 0x30); // the first directory block
    const size_t contentsEntry = directory + 128;           // entry 1, after the root
    ASSERT_EQ(good[contentsEntry + 0x42], 2);               // a stream entry
    ASSERT_EQ(Get32(good, contentsEntry + 0x74), 0u);       // starting at block 0

    struct Damage {
        const char *what;
        void (*apply)(Bytes &bytes, size_t fat, size_t entry);
    };
    const Damage cases[] = {
        {"header only", [](Bytes &b, size_t, size_t) { b.resize(512); }},
        {"cut in the middle", [](Bytes &b, size_t, size_t) { b.resize(b.size() / 2); }},
        {"huge block size", [](Bytes &b, size_t, size_t) { b[0x1E] = 40; }},
        {"allocation table block out of the file", [](Bytes &b, size_t, size_t) { Put32(b, 0x4C, 0x7FFFFFF0); }},
        {"chain looping back", [](Bytes &b, size_t fat, size_t) { Put32(b, fat + 4 * 5, 2); }},
        {"chain leaving the file", [](Bytes &b, size_t fat, size_t) { Put32(b, fat + 4 * 5, 0x00FFFFFF); }},
        {"stream larger than the file", [](Bytes &b, size_t, size_t e) { Put32(b, e + 0x78, 0x7FFFFFFF); }},
        {"stream longer than its chain", [](Bytes &b, size_t, size_t e) { Put32(b, e + 0x78, 5300); }},
        {"entry of no kind", [](Bytes &b, size_t, size_t e) { b[e + 0x42] = 0; }},
        {"directory entry pointing at itself", [](Bytes &b, size_t, size_t e) { Put32(b, e + 0x44, 1); }},
        {"directory entries pointing at each other", [](Bytes &b, size_t, size_t e) {
             Put32(b, e - 128 + 0x4C, 1); // the root's child is entry 1 ...
             Put32(b, e + 0x48, 0);       // ... whose sibling is the root
         }},
    };
    for (const Damage &damage : cases) {
        Bytes bytes = good;
        damage.apply(bytes, fat, contentsEntry);
        kvtest::WriteBytes(path, bytes);
        EXPECT_TRUE(IsRefused(path)) << damage.what;
    }
}

// Whatever a cut or a changed byte does, the reader either refuses the file
// or reads it; a file that lost its end never reads as complete.
TEST(CompoundFile, EveryCutIsRefusedAndNoChangedByteCrashes)
{
    kvtest::TempFolder folder;
    const std::string path = folder.File("doc.kvm");
    const CompoundFile sample = SampleDocument();
    const Bytes good = sample.ToBytes();
    for (size_t length = 8; length < good.size(); length += 37) {
        kvtest::WriteBytes(path, Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(length)));
        EXPECT_TRUE(IsRefused(path)) << length;
    }
    for (size_t at = 8; at < good.size(); at += 23) {
        Bytes bytes = good;
        bytes[at] ^= 0xFF;
        kvtest::WriteBytes(path, bytes);
        try {
            CompoundFile::Open(path);
        } catch (const CompoundFileException &) {
        }
    }
}

TEST(CompoundFile, FailedSaveLeavesTheOldFile)
{
    kvtest::TempFolder folder;
    const std::string path = folder.File("doc.kvm");
    const Bytes old = Pattern(100, 5);
    kvtest::WriteBytes(path, old);

    // The new file cannot grow past 1 KB: writing it fails half way.
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        SampleDocument().Save(path);
        ADD_FAILURE() << "the save did not fail";
    } catch (const FileException &e) {
        EXPECT_EQ(e.GetCause(), FileException::diskFull);
        EXPECT_EQ(e.GetFileName(), path);
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(kvtest::ReadBytes(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1); // no new file left
    EXPECT_THROW(SampleDocument().Save(folder.File("missing/doc.kvm")), FileException);
}

TEST(CompoundFile, SaveReplacesTheFileBehindALinkAndKeepsItsPermissions)
{
    kvtest::TempFolder folder;
    const std::string target = folder.File("doc.kvm"), link = folder.File("link.kvm");
    kvtest::WriteBytes(target, {1});
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    std::filesystem::create_symlink(target, link);

    SampleDocument().Save(link);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Flatten(CompoundFile::Open(target).Root()), Flatten(SampleDocument().Root()));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}
