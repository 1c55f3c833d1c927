// Replacing a file by a complete new one (the temporary beside it).
#include "platform/file_replace.h"
#include "common/ended_process.h"
#include "common/test_util.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Someone who may write in the folder plants links under the names the new
// file may take: none is opened, so the file they point at stays as it was.
TEST(SaveFileSafely, NeverWritesThroughALinkPlantedUnderTheNewFilesName)
{
    kvtest::TempFolder folder;
    const std::string target = folder.File("shared.vts"), victim = folder.File("victim");
    kvtest::WriteBytes(victim, {'v'});
    constexpr int PLANTED = 20;
    for (int n = 1; n <= PLANTED; ++n) {
        const std::string name = target + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        std::filesystem::create_symlink(victim, name);
    }
    SaveFileSafely(target, std::vector<uint8_t> {1, 2, 3});
    EXPECT_EQ(kvtest::ReadBytes(target), (std::vector<uint8_t> {1, 2, 3}));
    EXPECT_EQ(kvtest::ReadBytes(victim), (std::vector<uint8_t> {'v'}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), PLANTED + 2);
}

// The new files of saves killed part way go at the next save: only those
// of a process no longer running, and only plain files so named.
TEST(SaveFileSafely, RemovesTheNewFilesOfSavesThatDied)
{
    kvtest::TempFolder folder;
    const std::string target = folder.File("order.kvm"), victim = folder.File("victim");
    kvtest::WriteBytes(victim, {'v'});
    const std::string dead = std::to_string(kvtest::EndedProcessId());
    const std::string gone[] = {target + ".new-" + dead + "-1", target + ".new-" + dead + "-27"};
    const std::string kept[] = {
        target + ".new-" + std::to_string(::getpid()) + "-900", // this process's
        target + ".new-" + std::to_string(::getppid()) + "-1",  // another running one's
        target + ".new-" + dead + "-x",                          // not a save's name
        target + ".new-" + dead,
        folder.File("other.kvm.new-" + dead + "-1"),             // another file's
    };
    for (const std::string &name : gone)
        kvtest::WriteBytes(name, {'p'});
    for (const std::string &name : kept)
        kvtest::WriteBytes(name, {'k'});
    const std::string link = target + ".new-" + dead + "-2";
    std::filesystem::create_symlink(victim, link);
    SaveFileSafely(target, std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(kvtest::ReadBytes(target), (std::vector<uint8_t>{1, 2, 3}));
    for (const std::string &name : gone)
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    for (const std::string &name : kept)
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(kvtest::ReadBytes(victim), (std::vector<uint8_t>{'v'}));
}

} // namespace
