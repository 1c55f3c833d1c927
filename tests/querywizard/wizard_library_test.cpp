// Entry 2 of the shared library the programs load: the wizard run modally
// and driven as a user would, through the windowing layer's messages.
#include "querywizard/database_open.h"
#include "querywizard/entry_points.h"
#include "querywizard/kelmodbc.h"
#include "querywizard/string_table.h"
#include "common/wizard_script.h"
#include "odbc_fixture.h"
#include "platform/ui/property_sheet.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kvtest;

// Loads the shared library afresh for each test and reaches it only through its entry table, as a
// program would. The data source behind it holds the single table Parts that SetUp creates, so the
// scripts can pick the first table and know which one they get.
class WizardLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip leaves SetUp at once, with library still null.
        if (!qwtest::OdbcFixture::DriverInstalled())
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        odbc = std::make_unique<qwtest::OdbcFixture>();
        odbc->AddDataSource("QwLib", "lib.db");
        std::string failed;
        ASSERT_TRUE(odbc->Execute("QwLib", {"CREATE TABLE Parts (PartNo INTEGER, Label TEXT)"}, failed)) << failed;
        const std::string path = std::string(KV_BUILD_PROGRAM_DIR) + "/libkelmodbc.so";
        // RTLD_NOW resolves the library's functions at load, so a missing one fails at the
        // assertion below with dlerror's text and not in the middle of a wizard run.
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        const auto *table = static_cast<const KELMODBC_ENTRY_TABLE *>(dlsym(library, KELMODBC_ENTRY_TABLE_SYMBOL));
        // Entries are looked up by number and cast without any check, so the function type must be
        // the one that belongs to the constant.
        run = reinterpret_cast<RUN_CAPTURE_WIZARD>(KelmOdbcEntry(table, KELMODBC_RUN_CAPTURE_WIZARD));
        destroy = reinterpret_cast<DESTROY_CAPTURE_QUERY>(KelmOdbcEntry(table, KELMODBC_DESTROY_CAPTURE_QUERY));
        ASSERT_TRUE(run && destroy);
    }
    void TearDown() override
    {
        // TearDown also runs after a skip or a failed assertion in SetUp, when there may be
        // nothing to close. Tests destroy their queries before this point, because the code behind
        // the handles goes away with the library.
        if (library)
            dlclose(library);
    }

    static void ChooseSource() { ChooseDataSource("QwLib"); }

    std::unique_ptr<qwtest::OdbcFixture> odbc;
    void *library = nullptr;
    RUN_CAPTURE_WIZARD run = nullptr;
    DESTROY_CAPTURE_QUERY destroy = nullptr;
};

TEST_F(WizardLibrary, FinishHandsOverTheCommandTextAndCancelNothing)
{
    char *text = nullptr;
    // The flag starts at -1, neither of the values 0 and 1 the tests expect, so a run that never
    // sets it fails the check.
    int flag = -1, status = 1;
    // The script is set up before run, which does not return until the wizard closes.
    WizardScript({ChooseSource, [] { PressWizardButton(ID_WIZNEXT); }, PickFirstTable, [] { PressWizardButton(ID_WIZNEXT); },
            [] { PressWizardButton(ID_WIZNEXT); }, [] { PressWizardButton(ID_WIZNEXT); }, [] { PressWizardButton(ID_WIZFINISH); }});
    QUERY_HANDLE query = run(nullptr, nullptr, &text, &flag, &status, "Kestrova");
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(status, QUERY_STATUS_OK);
    EXPECT_EQ(flag, 1); // the text as it is: no warning, no "Execute."
    ASSERT_NE(text, nullptr);
    // The caller owns the text and releases it with free, so it is copied first for the checks
    // below.
    const std::string handed = text;
    std::free(text);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(handed.rfind("GET CAPTURE ODBC /CONNECT='DSN=QwLib;", 0), 0u) << handed;
    EXPECT_NE(handed.find("\"PartNo\" AS \"PartNo\""), std::string::npos) << handed;
    EXPECT_NE(handed.find(" FROM  \"Parts\" \"T0\".\n"), std::string::npos) << handed;

    // The same query again: its session stays, its selection is gone.
    text = nullptr;
    // The old pointer was freed and text set back to null, so a null after this run shows that
    // Cancel handed over nothing.
    WizardScript({[] { PressWizardButton(IDCANCEL); }});
    EXPECT_EQ(run(query, nullptr, &text, &flag, &status, nullptr), query);
    EXPECT_EQ(status, QUERY_STATUS_CANCELLED);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(destroy(query), QUERY_STATUS_OK);
}

TEST_F(WizardLibrary, AQueryFileSavedOnTheLastStepOpensThereAgain)
{
    const std::string path = odbc->Folder() + "/parts.kmq";
    char *text = nullptr;
    int flag = -1, status = 1;
    WizardScript({ChooseSource, [] { PressWizardButton(ID_WIZNEXT); }, PickFirstTable, [] { PressWizardButton(ID_WIZNEXT); },
            [] { PressWizardButton(ID_WIZNEXT); }, [] { PressWizardButton(ID_WIZNEXT); },
            [path] { StepControl(1065)->SetWindowText(path.c_str()); }, [] { PressWizardButton(ID_WIZFINISH); }});
    QUERY_HANDLE first = run(nullptr, nullptr, &text, &flag, &status, nullptr);
    ASSERT_EQ(status, QUERY_STATUS_OK);
    ASSERT_NE(text, nullptr);
    const std::string firstText = text;
    std::free(text);

    // The load entry is fetched here because only this test uses it.
    auto load = reinterpret_cast<LOAD_CAPTURE_QUERY>(KelmOdbcEntry(
        static_cast<const KELMODBC_ENTRY_TABLE *>(dlsym(library, KELMODBC_ENTRY_TABLE_SYMBOL)),
        KELMODBC_LOAD_CAPTURE_QUERY));
    // Loading gives a second query beside the first, and each needs its own destroy at the end.
    QUERY_HANDLE read = load(path.c_str(), &status);
    ASSERT_NE(read, nullptr);
    int shownStep = -1;
    bool finishShown = false;
    // The first step only looks and stores what it saw; capturing locals by reference works
    // because they outlive the run. If the sheet is not a PropertySheet, -1 and false remain and
    // the expectations below fail without a null being dereferenced.
    WizardScript({[&] {
                auto *sheet = dynamic_cast<PropertySheet *>(WizardSheet());
                shownStep = sheet ? sheet->GetActiveIndex() : -1;
                finishShown = sheet && sheet->GetDlgItem(ID_WIZFINISH)->IsWindowVisible() &&
                              sheet->GetDlgItem(ID_WIZFINISH)->IsWindowEnabled();
            },
            [] { PressWizardButton(ID_WIZFINISH); }});
    text = nullptr;
    EXPECT_EQ(run(read, nullptr, &text, &flag, &status, nullptr), read);
    EXPECT_EQ(shownStep, 5);
    EXPECT_TRUE(finishShown);
    EXPECT_EQ(status, QUERY_STATUS_OK);
    ASSERT_NE(text, nullptr);
    // Equal texts show that the selection came through the save and the load unchanged.
    EXPECT_EQ(std::string(text), firstText);
    std::free(text);
    EXPECT_EQ(destroy(read), QUERY_STATUS_OK);
    EXPECT_EQ(destroy(first), QUERY_STATUS_OK);
}

TEST_F(WizardLibrary, TheOtherOutputChoiceWrapsTheTextInTheWarningAndExecute)
{
    // The query object of this program's own copy of the library.
    auto *query = new CDatabaseOpen(IDS_QUERY_WIZARD, nullptr, 0);
    // Set before the run, since the script never touches the output choice.
    query->GetStepData().results.outputChoice = RESULTS_CHOICE_EXECUTE;
    char *text = nullptr;
    int flag = -1, status = 1;
    // Finish is pressed right on the table step, so the later steps are never visited and the text
    // comes from what is already set.
    WizardScript({ChooseSource, [] { PressWizardButton(ID_WIZNEXT); }, PickFirstTable, [] { PressWizardButton(ID_WIZFINISH); }});
    EXPECT_EQ(RunCaptureWizard(query, nullptr, &text, &flag, &status, nullptr), query);
    EXPECT_EQ(status, QUERY_STATUS_OK);
    EXPECT_EQ(flag, 0);
    ASSERT_NE(text, nullptr);
    const std::string handed = text;
    std::free(text);
    const std::string warning = QwLoadString(IDS_PASSWORD_WARNING);
    EXPECT_EQ(handed.rfind(warning + "GET CAPTURE ODBC /CONNECT='DSN=QwLib;", 0), 0u) << handed;
    EXPECT_NE(handed.find("\"T0\".\r\nExecute.\nVARIABLE LABELS "), std::string::npos) << handed;
    // Finish forgets what was chosen; the session keeps its source for the next run.
    EXPECT_TRUE(query->GetSelectedFields().IsEmpty());
    EXPECT_EQ(query->GetSession().GetDataSourceName(), "QwLib");
    EXPECT_EQ(DestroyCaptureQuery(query), QUERY_STATUS_OK);
}

} // namespace
