/*
 * Checks the folder, temporary-file and path functions against real directories on disk. Tests
 * that depend on the environment point a variable at a fresh folder through EnvOverride, call the
 * function, then compare the returned path and the mode found on disk. The old value comes back
 * when the scope ends, so one test's setting does not reach the next. The environment and the
 * umask belong to the whole process, so these tests must not run in parallel threads.
 */
#include "common/test_util.h"
#include "platform/exceptions.h"
#include "platform/folders.h"
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets (or with nullopt removes) an environment variable for one test.
class EnvOverride {
public:
    EnvOverride(const char *name, std::optional<std::string> value) : name(name)
    {
        // The old value is copied before the variable changes, because the pointer from getenv may
        // go stale after setenv or unsetenv.
        if (const char *old = std::getenv(name))
            previous = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvOverride()
    {
        if (previous)
            ::setenv(name, previous->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    // Only the pointer is kept, so the text must outlive this object; the tests pass string
    // literals.
    const char *name;
    std::optional<std::string> previous;
};

// Uses lstat, so a symbolic link reports its own mode and not that of its target. The mask drops
// the file type but keeps the set-id and sticky bits, so a comparison with 0700 fails on those
// too. If lstat fails, the zeroed struct gives 0.
mode_t ModeOf(const std::string &path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

} // namespace

TEST(TempFolder, IsPrivateAndReused)
{
    kvtest::TempFolder runtime;
    EnvOverride env("XDG_RUNTIME_DIR", runtime.Path());
    // A plain mkdir with 0700 would end up as 0500 under this mask, so the 0700 check below needs
    // a mode set independently of it.
    const mode_t oldMask = ::umask(0277); // a mask that takes owner bits away
    const std::string folder = GetTempFolder();
    ::umask(oldMask);
    EXPECT_EQ(folder, runtime.File("kestrova"));
    EXPECT_EQ(ModeOf(folder), 0700u);
    kvtest::WriteBytes(folder + "/kept", {1});
    EXPECT_EQ(GetTempFolder(), folder);
    EXPECT_TRUE(std::filesystem::exists(folder + "/kept"));
}

TEST(TempFolder, RefusesAFolderOthersCouldReach)
{
    kvtest::TempFolder runtime;
    EnvOverride env("XDG_RUNTIME_DIR", runtime.Path());
    const std::string folder = runtime.File("kestrova");
    const std::string elsewhere = runtime.File("elsewhere");

    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_THROW(GetTempFolder(), FileException);

    // rmdir takes only an empty folder, so this also shows that the refused call left nothing
    // inside.
    ASSERT_EQ(::rmdir(folder.c_str()), 0);
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    // The target is the user's own 0700 folder, so the link itself is the only ground for
    // refusing; a check that follows links would accept it.
    ASSERT_EQ(::symlink(elsewhere.c_str(), folder.c_str()), 0);
    EXPECT_THROW(GetTempFolder(), FileException);
}

// Without a runtime folder the name in the temporary folder is used; when
// another user (or a file) has taken it, the run makes a private folder of
// its own beside it rather than failing.
TEST(TempFolder, ATakenNameGivesAPrivateFolderOfTheRunsOwn)
{
    kvtest::TempFolder tmp;
    EnvOverride runtime("XDG_RUNTIME_DIR", std::nullopt);
    EnvOverride temp("TMPDIR", tmp.Path());
    const std::string named = tmp.File("kestrova-" + std::to_string(::geteuid()));
    EXPECT_EQ(GetTempFolder(), named);
    EXPECT_EQ(ModeOf(named), 0700u);

    ASSERT_EQ(::rmdir(named.c_str()), 0);
    // Only root can give a folder away, so other users block the name with a plain file.
    if (::geteuid() == 0) { // a folder of another user, as root can make one
        ASSERT_EQ(::mkdir(named.c_str(), 0700), 0);
        ASSERT_EQ(::chown(named.c_str(), 65534, 65534), 0);
    } else {
        kvtest::WriteBytes(named, {1});
    }
    const std::string own = GetTempFolder();
    EXPECT_EQ(own.rfind(named + "-", 0), 0u) << own;
    EXPECT_EQ(ModeOf(own), 0700u);
    struct stat info {};
    ASSERT_EQ(::lstat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(GetTempFolder(), own); // the same for the whole run
}

TEST(TempFolder, NumberedFilesAreMadeExclusivelyAndSkipTakenNumbers)
{
    kvtest::TempFolder folder;
    int counter = 0;
    EXPECT_EQ(CreateNumberedFile(folder.Path(), "undo", ".und", counter), folder.File("undo1.und"));
    kvtest::WriteBytes(folder.File("undo2.und"), {9}); // a stale file keeps its number
    // A link to nothing looks free to a check that follows links, and a non-exclusive create would
    // make its target. Numbers 2 and 3 are taken, so the next call ends at 4.
    ASSERT_EQ(::symlink("/nonexistent-target", folder.File("undo3.und").c_str()), 0);
    EXPECT_EQ(CreateNumberedFile(folder.Path(), "undo", ".und", counter), folder.File("undo4.und"));
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(kvtest::ReadBytes(folder.File("undo2.und")), std::vector<uint8_t>{9});
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-target"));
    EXPECT_EQ(ModeOf(folder.File("undo4.und")), 0600u);
    // A taken name is an ordinary outcome and returns false; a missing parent folder throws.
    EXPECT_FALSE(CreateExclusiveFile(folder.File("undo4.und")));
    EXPECT_THROW(CreateExclusiveFile(folder.File("missing/x")), FileException);
}

TEST(TempFolder, TempFilesAreUniqueInThePrivateFolder)
{
    kvtest::TempFolder runtime;
    EnvOverride env("XDG_RUNTIME_DIR", runtime.Path());
    const std::string a = CreateTempFile("stream", ".tmp"), b = CreateTempFile("stream", ".tmp");
    EXPECT_NE(a, b);
    for (const std::string &path : {a, b}) {
        EXPECT_EQ(std::filesystem::path(path).parent_path(), runtime.File("kestrova"));
        EXPECT_EQ(std::filesystem::path(path).extension(), ".tmp");
        EXPECT_EQ(ModeOf(path), 0600u);
    }
}

TEST(ProgramFolder, OverrideOrFolderOfTheExecutable)
{
    {
        EnvOverride env("KV_PROGRAM_DIR", "/opt/kv/");
        EXPECT_EQ(GetProgramFolder(), "/opt/kv");
    }
    EnvOverride env("KV_PROGRAM_DIR", std::nullopt);
    const std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    // glibc sets this to the last part of argv[0], so finding that file shows the folder holds the
    // running test program.
    EXPECT_TRUE(std::filesystem::exists(JoinPath(folder, program_invocation_short_name)));
}

TEST(Paths, JoinWithSlashes)
{
    struct Case {
        const char *folder, *name, *want;
    } cases[] = {
        {"/opt/kv", "shape001.shp", "/opt/kv/shape001.shp"},
        {"/opt/kv/", "\\General\\Blank.Kvt", "/opt/kv/General/Blank.Kvt"},
        {"/", "tmp", "/tmp"},
        {"", "a\\b", "a/b"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(JoinPath(k.folder, k.name), k.want) << k.folder << " + " << k.name;
    EXPECT_EQ(ToSlashPath("templates\\General\\Blank.Kvt"), "templates/General/Blank.Kvt");
}

// Each running program keeps its fixed-name work files in a folder of its
// own inside the shared one: made privately under a new name, the same on
// every call of the run.
TEST(Folders, EachRunHasItsOwnWorkFolder)
{
    kvtest::TempFolder base;
    const std::string mine = GetRunFolder(base.Path());
    EXPECT_NE(mine, base.Path());
    EXPECT_EQ(std::filesystem::path(mine).parent_path(), std::filesystem::path(base.Path()));
    EXPECT_EQ(GetRunFolder(base.Path()), mine);
    struct stat info {};
    ASSERT_EQ(::stat(mine.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    kvtest::TempFolder other;
    // The names differ between two bases in one run, so the process id alone could not serve as
    // the name.
    EXPECT_NE(std::filesystem::path(GetRunFolder(other.Path())).filename(), std::filesystem::path(mine).filename());
}
