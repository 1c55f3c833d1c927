/*
 * Checks file access at two levels. The typed tests run one body over a disk file and a memory
 * file through FileBase, so both must agree on positions, gaps and lengths. The File tests then
 * cover what only a disk file has: open modes, refused paths, exclusive opening, renaming and
 * removal. Failures arrive in two ways: Open returns false and fills the exception it is handed,
 * while the constructor and the other calls throw, which CauseOf turns into a value to compare.
 */
#include "file_backends.h"
#include "platform/exceptions.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Googletest builds a new fixture for each test, so every typed test gets its own empty backend.
template <typename Backend>
class FileKinds : public testing::Test {
protected:
    Backend backend;
};
using Backends = testing::Types<DiskBackend, MemBackend>;
TYPED_TEST_SUITE(FileKinds, Backends);

// Gives none when the action throws nothing, so a missing failure shows up as a mismatch of
// causes. Exceptions of other types pass through and fail the test.
FileException::Cause CauseOf(auto &&action)
{
    try {
        action();
    } catch (const FileException &e) {
        return e.GetCause();
    }
    return FileException::none;
}

} // namespace

TYPED_TEST(FileKinds, SeekReadWriteAndLength)
{
    FileBase &f = this->backend.Get();
    f.Write("abc", 3);
    EXPECT_EQ(f.Seek(2, FileBase::current), 5u);
    f.Write("z", 1); // the gap is filled with zeros
    // The disk backend reads the file by its path while it is still open, so writes must be
    // visible there without a Close.
    EXPECT_EQ(this->backend.Bytes(), (Bytes{'a', 'b', 'c', 0, 0, 'z'}));
    EXPECT_EQ(f.GetLength(), 6u);

    char got[8] = {};
    EXPECT_EQ(f.Seek(-2, FileBase::end), 4u);
    EXPECT_EQ(f.Read(got, sizeof got), 2u); // short only at the end
    EXPECT_EQ(f.Read(got, sizeof got), 0u);
    EXPECT_EQ(f.GetPosition(), 6u);

    // Seven back from the end of six bytes would be position -1. The seek must throw and leave the
    // position alone.
    EXPECT_EQ(CauseOf([&] { f.Seek(-7, FileBase::end); }), FileException::badSeek);
    EXPECT_EQ(f.GetPosition(), 6u);

    // Cutting the file does not pull the position back, so it now lies past the end; growing the
    // file again fills with zeros and does not bring the old bytes back.
    f.SetLength(2);
    EXPECT_EQ(f.GetPosition(), 6u);
    EXPECT_EQ(this->backend.Bytes(), (Bytes{'a', 'b'}));
    f.SetLength(4);
    EXPECT_EQ(this->backend.Bytes(), (Bytes{'a', 'b', 0, 0}));
}

TEST(File, OpenModes)
{
    kvtest::TempFolder folder;
    const std::string path = folder.File("f.bin");
    File file;
    FileException error(FileException::none, {});
    EXPECT_FALSE(file.Open(path, File::modeRead, &error));
    EXPECT_EQ(error.GetCause(), FileException::fileNotFound);
    EXPECT_EQ(error.GetFileName(), path);
    EXPECT_EQ(CauseOf([&] { File f(path, File::modeWrite); }), FileException::fileNotFound);

    kvtest::WriteBytes(path, {1, 2, 3});
    ASSERT_TRUE(file.Open(path, File::modeCreate | File::modeNoTruncate | File::modeWrite));
    EXPECT_EQ(file.GetLength(), 3u);
    file.SeekToEnd();
    file.Write("\x04", 1);
    file.Close();
    EXPECT_EQ(kvtest::ReadBytes(path), (Bytes{1, 2, 3, 4}));

    ASSERT_TRUE(file.Open(path, File::modeRead));
    EXPECT_EQ(CauseOf([&] { file.Write("x", 1); }), FileException::accessDenied);
    // The file is still open for reading here, so Open must also work on an object already in use.
    // Without modeNoTruncate, modeCreate empties the existing file.
    ASSERT_TRUE(file.Open(path, File::modeCreate | File::modeWrite));
    EXPECT_EQ(file.GetLength(), 0u);
    file.Close();
    EXPECT_EQ(CauseOf([&] { file.GetLength(); }), FileException::invalidFile);
}

// Opening a pipe for reading normally waits for a writer, and none ever comes here, so a plain
// blocking open would hang the test.
TEST(File, RefusesFoldersAndPipesWithoutBlocking)
{
    kvtest::TempFolder folder;
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &path : {folder.Path(), fifo}) {
        File file;
        FileException error(FileException::none, {});
        EXPECT_FALSE(file.Open(path, File::modeRead, &error)) << path;
        EXPECT_EQ(error.GetCause(), FileException::accessDenied) << path;
    }
}

// Both openers live in one process, so the exclusion must hold between File objects and not just
// between processes.
TEST(File, ExclusiveOpenHasOneOpenerAtATime)
{
    kvtest::TempFolder folder;
    const std::string path = folder.File("undo1.und");
    kvtest::WriteBytes(path, {7});
    const unsigned flags = File::modeCreate | File::modeNoTruncate | File::modeReadWrite | File::shareExclusive;
    File first(path, flags);
    File second;
    FileException error(FileException::none, {});
    EXPECT_FALSE(second.Open(path, flags, &error));
    EXPECT_EQ(error.GetCause(), FileException::sharingViolation);
    EXPECT_EQ(kvtest::ReadBytes(path), Bytes{7}); // the refused open truncated nothing
    first.Close();
    EXPECT_TRUE(second.Open(path, flags));
}

TEST(File, RemoveAndRename)
{
    kvtest::TempFolder folder;
    const std::string a = folder.File("a"), b = folder.File("b");
    kvtest::WriteBytes(a, {1});
    kvtest::WriteBytes(b, {2});
    File::Rename(a, b); // replaces the file in its way
    EXPECT_EQ(kvtest::ReadBytes(b), Bytes{1});
    // The source is gone after the first rename. The failed second one must leave b in place,
    // since the Remove that follows still finds it.
    EXPECT_EQ(CauseOf([&] { File::Rename(a, b); }), FileException::fileNotFound);
    File::Remove(b);
    EXPECT_EQ(CauseOf([&] { File::Remove(b); }), FileException::fileNotFound);
}
