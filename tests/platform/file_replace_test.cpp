// Replacing a file by a complete new one (the temporary beside it).
#include "platform/file_replace.h"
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

} // namespace
