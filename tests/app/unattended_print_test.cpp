// "dorvin /p FILE" as a print script runs it: the real program, offscreen,
// with a time limit. A source that is no regular file (a named pipe anyone
// may leave in a shared folder) or that the converter refuses ends the run
// at once with what failed on standard error and status 1; an imported
// outline prints and ends with 0. Nothing is shown, nothing asks, nothing
// waits.
#include "common/pdf_probe.h"
#include "common/test_util.h"
#include "platform/ui/print_dc.h"
#include "program_process.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>

namespace {

kvtest::ProgramRun Print(const kvtest::TempFolder &home, const std::string &file)
{
    return kvtest::RunProgram(kvtest::ProgramEnvironment(home), {"/p", QString::fromStdString(file)});
}

TEST(UnattendedPrint, AFileThatIsNoRegularFileIsRefusedUnread)
{
    kvtest::TempFolder home, files;
    for (const char *name : {"pipe.txt", "pipe.xls", "pipe.xlsx", "pipe.wk1", "pipe.dbf", "pipe.kvo", "pipe.kvp",
                             "pipe.kvt", "pipe.kvm"}) {
        SCOPED_TRACE(name);
        const std::string pipe = files.File(name);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        const kvtest::ProgramRun run = Print(home, pipe);
        EXPECT_EQ(run.status, 1) << run.said;
        EXPECT_NE(run.said.find("Access denied: " + pipe), std::string::npos) << run.said;
        EXPECT_NE(run.said.find(pipe + " could not be opened."), std::string::npos) << run.said;
    }
}

// The converter's log, which a user sees in the Alert window, goes to
// standard error; the window is not shown.
TEST(UnattendedPrint, ASourceTheConverterRefusesIsSaidAndTheRunEnds)
{
    kvtest::TempFolder home, files;
    kvtest::WriteBytes(files.File("old.kvo"), {'K', 'V', 'O', 0, 1, 2});
    std::mt19937 random(64);
    std::vector<uint8_t> noise(3000);
    for (uint8_t &byte : noise)
        byte = uint8_t(random());
    kvtest::WriteBytes(files.File("noise.xls"), noise);
    const struct {
        const char *name, *said;
    } cases[] = {
        {"old.kvo", "files of this type cannot be converted"},
        {"noise.xls", "the file cannot be read"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const kvtest::ProgramRun run = Print(home, files.File(c.name));
        EXPECT_EQ(run.status, 1) << run.said;
        EXPECT_NE(run.said.find(c.said), std::string::npos) << run.said;
    }
}

// An imported outline is a new, unsaved diagram: it prints, and the run
// ends without asking whether to save it.
TEST(UnattendedPrint, AnImportedOutlinePrintsAndEndsWithoutAsking)
{
    if (PrintDC::HasPrinter())
        GTEST_SKIP() << "a printer is installed: /p would print on it";
    kvtest::TempFolder home, files;
    for (const char *name : {"outline_orders.txt", "outline_orders.xls"}) {
        SCOPED_TRACE(name);
        const std::string source = files.File(name);
        std::filesystem::copy_file(std::string(KV_DOCUMENT_INPUTS) + "/" + name, source);
        const kvtest::ProgramRun run = Print(home, source);
        EXPECT_EQ(run.status, 0) << run.said;
        EXPECT_EQ(run.said.find("Save changes"), std::string::npos) << run.said;
        // The untitled diagram's pages go into a PDF file named after it.
        const size_t into = run.said.find("printing into ");
        ASSERT_NE(into, std::string::npos) << run.said;
        const size_t start = into + 14, end = run.said.find('\n', start);
        const std::string pdf = run.said.substr(start, end == std::string::npos ? end : end - start);
        EXPECT_GE(kvtest::PdfPageCount(pdf), 1) << pdf;
        std::filesystem::remove(pdf);
    }
}

} // namespace
