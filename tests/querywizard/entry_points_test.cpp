// The entries by number: directly, and through the shared library's table.
#include "querywizard/database_open.h"
#include "querywizard/entry_points.h"
#include "querywizard/string_table.h"
#include "common/test_util.h"
#include "kmq_image.h"
#include "platform/ui/message_box.h"
#include "qw_test_util.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <sys/wait.h>

namespace {

// A text the library handed out, released as the callers release it.
struct HandedText {
    // Starts as null, so releasing it does no harm when a call hands out no text.
    char *text = nullptr;
    ~HandedText() { std::free(text); }
};

// Supplies the parts of the command that the wizard's pages would give, with a WHERE clause the
// test can change between calls.
class Steps : public CommandParts {
public:
    std::string where;
    std::string GetResultsText() override { return {}; }
    std::string GetSelectList() override { return " T0.Name"; }
    void BuildFromClause(std::string &fromPart, std::string &) override { fromPart = " FROM Customers T0"; }
    std::string GetWhereClause() override { return where; }
};

TEST(EntryPoints, QueryHandles)
{
    // Created with new and not held by a smart pointer, because DestroyCaptureQuery below ends it.
    auto *query = new CDatabaseOpen(IDS_QUERY_WIZARD, nullptr, 0);
    std::string connect = "DSN=Shop;";
    query->GetSession().ExtractDatabaseFile(connect, FALSE);
    Steps steps;
    // The query keeps using this local object until it is destroyed, so steps has to outlive it.
    query->SetCommandParts(&steps);

    HandedText text;
    const int length = GetQuerySyntax(query, &text.text);
    EXPECT_EQ(length, GetQuerySyntaxLength(query) + 1); // the line feed before the (empty) labels
    // Two blanks follow /SELECT: one from the command and one that opens the select list.
    EXPECT_EQ(std::string(text.text), "GET CAPTURE ODBC /CONNECT='DSN=Shop;' /SELECT  T0.Name FROM Customers T0.\n");

    steps.where = "(T0.Name = PROMPT(\"Who?\", \"x\", String) )";
    HandedText cancelled;
    // No asker is installed yet, so the prompt cannot be answered; the call then reports the
    // failure and hands out no text.
    EXPECT_EQ(GetQuerySyntax(query, &cancelled.text), QUERY_STATUS_PROMPT_FAILED); // nobody to ask
    EXPECT_EQ(cancelled.text, nullptr);
    {
        // The asker serves only inside this block. The quote in its answer is doubled to stay a
        // valid SQL literal.
        qwtest::ScriptedAsker asker({"O'Brien"});
        HandedText answered;
        EXPECT_GT(GetQuerySyntax(query, &answered.text), 0);
        EXPECT_NE(std::string(answered.text).find("(T0.Name = 'O''Brien' )."), std::string::npos);
    }

    // The flag reads back as 1 after 5 was set, so the number itself is not kept.
    EXPECT_EQ(SetQueryFlag(query, 5), QUERY_STATUS_OK);
    EXPECT_EQ(query->GetQueryFlag(), 1);
    EXPECT_EQ(DestroyCaptureQuery(query), QUERY_STATUS_OK);
    // The handle is gone: every entry refuses it.
    EXPECT_EQ(DestroyCaptureQuery(query), QUERY_STATUS_BAD_HANDLE);
    EXPECT_EQ(GetQuerySyntaxLength(query), QUERY_STATUS_BAD_HANDLE);
    EXPECT_EQ(SetQueryFlag(query, 0), QUERY_STATUS_BAD_HANDLE);
    EXPECT_EQ(SaveCaptureQuery(query, "x.kmq"), QUERY_STATUS_BAD_HANDLE);
}

// The library the programs load, by its full path in the program folder.
class SharedLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = std::string(KV_BUILD_PROGRAM_DIR) + "/libkelmodbc.so";
        // RTLD_NOW resolves every function at load time, so a missing one fails here and not in
        // the middle of a test. RTLD_LOCAL keeps the library's symbols out of the global scope.
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        table = static_cast<const KELMODBC_ENTRY_TABLE *>(dlsym(library, KELMODBC_ENTRY_TABLE_SYMBOL));
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there may be nothing to close.
        if (library)
            dlclose(library);
    }
    template <typename F>
    F Get(unsigned number) const
    {
        // Nothing checks the cast: F must be the function type that belongs to the number.
        return reinterpret_cast<F>(KelmOdbcEntry(table, number));
    }

    void *library = nullptr;
    const KELMODBC_ENTRY_TABLE *table = nullptr;
};

TEST_F(SharedLibrary, ExportsOnlyItsEntryTable)
{
    EXPECT_EQ(table->count, static_cast<uint32_t>(KELMODBC_ENTRY_SLOTS));
    // Numbers 0, 1 and 11 have no entry and give null, so a caller has to test the pointer; 2 to
    // 10 are filled.
    EXPECT_EQ(KelmOdbcEntry(table, 0), nullptr);
    EXPECT_EQ(KelmOdbcEntry(table, 1), nullptr);
    for (unsigned number = 2; number <= 10; ++number)
        EXPECT_NE(KelmOdbcEntry(table, number), nullptr) << number;
    EXPECT_EQ(KelmOdbcEntry(table, 11), nullptr);
    // Neither the plain name nor the mangled C++ one can be looked up, so callers depend on the
    // table's numbers alone.
    EXPECT_EQ(dlsym(library, "RunCaptureWizard"), nullptr);
    EXPECT_EQ(dlsym(library, "_Z16RunCaptureWizardPvS_PPcPiS2_PKc"), nullptr);
}

TEST_F(SharedLibrary, EntriesAnswerByNumber)
{
    auto expand = Get<EXPAND_QUERY_PROMPTS>(KELMODBC_EXPAND_QUERY_PROMPTS);
    HandedText copy;
    // A text without a prompt is still copied out, under a status that tells the caller nothing
    // was replaced.
    EXPECT_EQ(expand("SELECT 1", &copy.text, 1), QUERY_STATUS_NO_PROMPT);
    EXPECT_STREQ(copy.text, "SELECT 1");
    HandedText quiet;
    // With 0 as the last argument nobody is asked and the prompt's default is used. Its doubled
    // quote stands for one quote and is doubled again in the result.
    EXPECT_EQ(expand("X = PROMPT('Who', 'O''Brien', String)", &quiet.text, 0), QUERY_STATUS_OK);
    EXPECT_STREQ(quiet.text, "X = 'O''Brien'");
    HandedText empty;
    // An empty text counts as having no prompt and hands out nothing, whereas a null text is a bad
    // argument.
    EXPECT_EQ(expand("", &empty.text, 0), QUERY_STATUS_NO_PROMPT);
    EXPECT_EQ(empty.text, nullptr);
    EXPECT_EQ(expand(nullptr, &empty.text, 0), QUERY_STATUS_BAD_ARGUMENT);

    // The address of a local variable, which the library never gave out as a handle. The entries
    // must turn it down by status.
    int bogus = 0;
    EXPECT_EQ(Get<DESTROY_CAPTURE_QUERY>(KELMODBC_DESTROY_CAPTURE_QUERY)(&bogus), QUERY_STATUS_BAD_HANDLE);
    EXPECT_EQ(Get<GET_QUERY_SYNTAX_LENGTH>(KELMODBC_GET_QUERY_SYNTAX_LENGTH)(&bogus), QUERY_STATUS_BAD_HANDLE);
    HandedText none;
    EXPECT_EQ(Get<GET_QUERY_SYNTAX>(KELMODBC_GET_QUERY_SYNTAX)(&bogus, &none.text), QUERY_STATUS_BAD_HANDLE);
    EXPECT_EQ(Get<SET_QUERY_FLAG>(KELMODBC_SET_QUERY_FLAG)(nullptr, 1), QUERY_STATUS_BAD_HANDLE);

    auto run = Get<RUN_CAPTURE_WIZARD>(KELMODBC_RUN_CAPTURE_WIZARD);
    HandedText text;
    // Starting values that no expected result shares, so a status left unwritten would show.
    int flag = -1, status = 1;
    // The handle passed in comes back even when it is refused; only the status tells the failure.
    EXPECT_EQ(run(&bogus, nullptr, &text.text, &flag, &status, "Kestrova"), &bogus);
    EXPECT_EQ(status, QUERY_STATUS_BAD_HANDLE);

    auto load = Get<LOAD_CAPTURE_QUERY>(KELMODBC_LOAD_CAPTURE_QUERY);
    status = 1;
    EXPECT_EQ(load(nullptr, &status), nullptr);
    EXPECT_EQ(status, QUERY_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(Get<SAVE_CAPTURE_QUERY>(KELMODBC_SAVE_CAPTURE_QUERY)(&bogus, "x.kmq"), QUERY_STATUS_BAD_HANDLE);
    Get<SET_WIZARD_APP_NAME>(KELMODBC_SET_WIZARD_APP_NAME)("Kestrova");
}

// Query files read and written by the library the programs load: what it
// writes is what the layout says, and what it refuses gives no query.
TEST_F(SharedLibrary, ReadsAndWritesQueryFiles)
{
    kvtest::TempFolder folder;
    std::vector<std::string> boxes;
    // Answers each box with OK at once and keeps its text, so a failed load or save cannot stop
    // the test waiting for a user. The script refers to the local list and has to be removed
    // before that list goes.
    SetMessageBoxScript([&](const MessageBoxRequest &request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    auto load = Get<LOAD_CAPTURE_QUERY>(KELMODBC_LOAD_CAPTURE_QUERY);
    auto save = Get<SAVE_CAPTURE_QUERY>(KELMODBC_SAVE_CAPTURE_QUERY);
    const std::string path = folder.File("shop.kmq");
    kvtest::WriteBytes(path, qwtest::SmallQueryImage().data);

    int status = 1;
    QUERY_HANDLE query = load(path.c_str(), &status);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(status, QUERY_STATUS_OK);
    HandedText text;
    ASSERT_GT(Get<GET_QUERY_SYNTAX>(KELMODBC_GET_QUERY_SYNTAX)(query, &text.text), 0);
    // The command text, a line feed, and the labels of the stored variable names.
    const int length = Get<GET_QUERY_SYNTAX_LENGTH>(KELMODBC_GET_QUERY_SYNTAX_LENGTH)(query);
    ASSERT_GT(length, 0);
    const std::string handed = text.text;
    // The length covers the command without the labels, so it is also the place where the handed
    // text is split.
    const std::string syntax = handed.substr(0, static_cast<size_t>(length));
    // rfind from position 0 can match only at the start, which makes this a test of the prefix.
    EXPECT_EQ(handed.substr(syntax.size()).rfind("\nVARIABLE LABELS ", 0), 0u) << handed;
    EXPECT_EQ(syntax.find("PWD=#99"), std::string::npos); // a token of this library's table instead
    EXPECT_NE(syntax.find("PWD=#"), std::string::npos);

    const std::string saved = folder.File("saved.kmq");
    EXPECT_EQ(save(query, saved.c_str()), QUERY_STATUS_OK);
    // The saved file has to equal, byte for byte, the sample image with two changes: the working
    // part now repeats the full one, and the results text is the syntax just produced.
    qwtest::SmallQuery expected;
    expected.workingRest = expected.fullRest;
    expected.resultsText = syntax;
    EXPECT_EQ(kvtest::ReadBytes(saved), qwtest::SmallQueryImage(expected).data);
    // The folder "none" was never made, so the file cannot be opened; the failure raises the first
    // box.
    EXPECT_EQ(save(query, folder.File("none/x.kmq").c_str()), QUERY_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(boxes.size(), 1u);

    std::vector<uint8_t> cut = qwtest::SmallQueryImage().data;
    // Half a file ends in the middle of its layout. The load gives no query, and a second box
    // brings the count to 2.
    cut.resize(cut.size() / 2);
    kvtest::WriteBytes(folder.File("cut.kmq"), cut);
    status = 1;
    EXPECT_EQ(load(folder.File("cut.kmq").c_str(), &status), nullptr);
    EXPECT_EQ(status, QUERY_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(boxes.size(), 2u);
    // The query has to end before TearDown closes the library whose code destroys it.
    EXPECT_EQ(Get<DESTROY_CAPTURE_QUERY>(KELMODBC_DESTROY_CAPTURE_QUERY)(query), QUERY_STATUS_OK);
    SetMessageBoxScript({});
}

// The query objects a caller left, one of them holding a password, end with
// the library when it unloads; the caller goes on.
TEST(LibraryUnload, EndsTheQueriesLeftWithTheirPasswords)
{
    kvtest::TempFolder folder;
    const std::string path = folder.File("shop.kmq");
    kvtest::WriteBytes(path, qwtest::SmallQueryImage().data);
    // The second round shows that the library can be loaded and used again after it was closed
    // with a query left over.
    for (int round = 0; round < 2; ++round) {
        void *library = dlopen(KV_BUILD_PROGRAM_DIR "/libkelmodbc.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        const auto *table = static_cast<const KELMODBC_ENTRY_TABLE *>(dlsym(library, KELMODBC_ENTRY_TABLE_SYMBOL));
        auto load = reinterpret_cast<LOAD_CAPTURE_QUERY>(KelmOdbcEntry(table, KELMODBC_LOAD_CAPTURE_QUERY));
        auto syntax = reinterpret_cast<GET_QUERY_SYNTAX>(KelmOdbcEntry(table, KELMODBC_GET_QUERY_SYNTAX));
        int status = 1;
        QUERY_HANDLE query = load(path.c_str(), &status);
        ASSERT_NE(query, nullptr);
        // Released at the end of the round, after dlclose: the text lies on the process's heap and
        // does not go with the library.
        HandedText text;
        ASSERT_GT(syntax(query, &text.text), 0); // the password gets its token here
        EXPECT_NE(std::string(text.text).find("PWD=#"), std::string::npos);
        EXPECT_EQ(dlclose(library), 0);
    }
}

// A program without a toolkit of its own (a plain C host) that runs the
// wizard where no screen can show it gets a status, with a query read from a
// file and with none, and goes on.
TEST(PlainHost, TheWizardEntryAnswersAHostWithoutAToolkit)
{
    kvtest::TempFolder folder;
    const std::string query = folder.File("shop.kmq");
    kvtest::WriteBytes(query, qwtest::SmallQueryImage().data);
    // Each run gets exactly one display setting, after env has removed the inherited ones: a
    // platform that draws nowhere, or a display number expected to have no server.
    for (const char *screen : {"QT_QPA_PLATFORM=offscreen", "DISPLAY=:987"}) {
        // The empty name stands for a run without a query file; the command then leaves that
        // argument out.
        for (const std::string &file : {std::string(), query}) {
            // The single quotes keep paths with blanks in one piece, and 2>&1 puts the host's
            // error output into the failure message.
            const std::string command = std::string("env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY ") + screen +
                                        " '" KV_PLAIN_HOST "' '" KV_BUILD_PROGRAM_DIR "/libkelmodbc.so' " +
                                        (file.empty() ? "" : "'" + file + "'") + " 2>&1";
            FILE *host = popen(command.c_str(), "r");
            ASSERT_NE(host, nullptr);
            std::string output;
            char buffer[512];
            while (size_t got = fread(buffer, 1, sizeof buffer, host))
                output.append(buffer, got);
            // pclose gives a wait status, not an exit code, so WEXITSTATUS has meaning only after
            // WIFEXITED.
            const int ended = pclose(host);
            EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << screen << " " << file << ": " << output;
            EXPECT_NE(output.find("status -9, no text"), std::string::npos) << output;
            // Compares two yes-or-no values: a query is destroyed exactly when one was read from a
            // file.
            EXPECT_EQ(output.find("destroyed 0") != std::string::npos, !file.empty()) << output;
            EXPECT_NE(output.find("the host goes on"), std::string::npos) << output;
        }
    }
}

} // namespace
