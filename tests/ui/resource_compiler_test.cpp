// The resource compiler's answer to faulty scripts: a message naming the
// file and line, and a failed build step.
#include "common/test_util.h"
#include <QProcess>
#include <QStringList>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Runs the resource compiler as a separate process on short scripts and checks its exit code and
// error text. Compile writes a script into the caller's folder, starts the tool on it and returns
// both as a Result. Each faulty script must give exit code 1 and its message, and a correct one at
// the end must give 0.
struct Result {
    int exitCode;
    std::string errors;
};

Result Compile(const kvtest::TempFolder &folder, const std::string &script)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tool opens it. Each call overwrites the script of the last one.
    std::ofstream(folder.File("test.rc")) << script;
    QProcess tool;
    tool.start(KV_RC_TOOL, {"-I", KV_SOURCE_DIR, "--name", "test", "-o", QString::fromStdString(folder.File("out.cpp")),
                            QString::fromStdString(folder.File("test.rc"))});
    tool.waitForFinished(20000);
    return {tool.exitCode(), tool.readAllStandardError().toStdString()};
}

TEST(ResourceCompilerTest, FaultsAreReportedWithTheirLine)
{
    kvtest::TempFolder folder;
    // The file has to exist for its case to get as far as the format check; without it the answer
    // would be the one for a missing image.
    std::ofstream(folder.File("picture.bmp")) << "BM not a png";
    struct Case {
        const char *script;
        const char *message;
    } cases[] = {
        {"STRINGTABLE\nBEGIN\n  IDS_MISSING \"x\"\nEND\n", "test.rc:3: undefined symbol 'IDS_MISSING'"},
        {"STRINGTABLE\nBEGIN\n  1 \"a\"\n  1 \"b\"\nEND\n", "test.rc:4: resource 1 of type 6 is already defined"},
        {"STRINGTABLE BEGIN 1 \"\xCE\xA9\" END\n", "outside Windows-1252"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  SLIDER 1, 0, 0, 5, 5\nEND\n", "test.rc:3: unknown control statement 'SLIDER'"},
        {"1 BITMAP \"picture.bmp\"\n", "neither PNG nor SVG"},
        {"1 BITMAP \"missing.png\"\n", "cannot find image"},
        {"1 MENU\nBEGIN\n  MENUITEM \"a\", 70000\nEND\n", "menu command ids are 16-bit numbers"},
        {"STRINGTABLE\nBEGIN\n  12345678901234567890 \"a\"\nEND\n", "test.rc:3: number too large"},
        {"STRINGTABLE\nBEGIN\n  0x1FFFFFFFFFFFFFFFF \"a\"\nEND\n", "test.rc:3: number too large"},
        {"1 MENU BEGIN POPUP \"a\" BEGIN MENUITEM \"b\", 2\n", "END expected"},
        {"1 ACCELERATORS BEGIN \"^X\", 5, VIRTKEY END\n", "a ^ key cannot be a VIRTKEY"},
    };
    for (const Case &c : cases) {
        const Result result = Compile(folder, c.script);
        EXPECT_EQ(result.exitCode, 1) << c.script;
        // Searches for a part of the output, since the message may follow the folder's path, which
        // differs from run to run.
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    }
    const Result good = Compile(folder, "#define IDS_FINE 7\nSTRINGTABLE BEGIN IDS_FINE \"fine\" END\n");
    EXPECT_EQ(good.exitCode, 0) << good.errors;
}

} // namespace
