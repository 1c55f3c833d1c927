// Data dictionary lookups over small files found through PATH.
#include "querywizard/dictionary.h"
#include "common/test_util.h"
#include "qw_test_util.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// dba03.inf: asked first.
const char *const DBA03 = "[Data Sources]\n"
                          "first=Shop\n"
                          "[DSN=_Shop]\n"
                          "Orders=Sales orders\n"
                          "[DSN=_Shop_Orders]\n"
                          "Amount_Variable=AMT\n"
                          "Placed_Variable=PLACEDDATE\n"
                          "[DSN=_Shop_Enable]\n"
                          "Orders_Amount=Yes\n";

// dba01.inf: asked last.
const char *const DBA01 = "[data sources]\n"
                          "one=Other\n"
                          "two=Shop\n"
                          "[dsn=_shop]\n"
                          "Orders=Old orders\n"
                          "Customers=Clients\n"
                          "[DSN=_Shop_Orders]\n"
                          "Amount=Order amount\n"
                          "Amount_Variable=AMOUNT12\n"
                          "[DSN=_Shop_Enable]\n"
                          "Orders_Amount=No\n"
                          "Secrets=No\n"
                          "[DSN=_Unlisted]\n"
                          "Orders=Never used\n";

// Gives each test two folders on PATH, dba03.inf in the first and dba01.inf in the second, with no
// dba02.inf between them. The lookups remember where files were found, so that memory is dropped
// whenever PATH is set, before and after a test. Messages raised by a lookup are collected rather
// than shown.
class Dictionary : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(first());
        std::filesystem::create_directories(second());
        std::ofstream(first() + "/dba03.inf") << DBA03;
        std::ofstream(second() + "/dba01.inf") << DBA01;
        const char *path = std::getenv("PATH");
        // Copied into a string because the pointer from getenv may not survive the setenv that
        // follows.
        oldPath = path ? path : "";
        // The doubled colon leaves an empty PATH entry, which the search has to get past to reach
        // the second folder.
        setenv("PATH", (first() + "::" + second()).c_str(), 1);
        ForgetDictionaryFiles();
    }
    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        // Without this the next user of the lookups would be sent to paths in a folder that no
        // longer exists.
        ForgetDictionaryFiles();
    }
    std::string first() const { return folder.File("a"); }
    std::string second() const { return folder.File("b"); }

    kvtest::TempFolder folder;
    std::string oldPath;
    qwtest::MessageRecorder messages;
};

TEST_F(Dictionary, FilesAreFoundOnThePathAndTheirAbsenceIsRemembered)
{
    // The index is one less than the file's number: 2 asks for dba03.inf, 0 for dba01.inf. A name
    // not found on PATH is remembered as "New", and an index beyond the three files gives an empty
    // text.
    EXPECT_EQ(LocateDictionaryFile(2), first() + "/dba03.inf");
    EXPECT_EQ(LocateDictionaryFile(0), second() + "/dba01.inf");
    EXPECT_EQ(LocateDictionaryFile(1), "New");
    EXPECT_EQ(LocateDictionaryFile(3), "");

    std::ofstream(second() + "/dba02.inf") << DBA01; // too late for this load
    EXPECT_EQ(LocateDictionaryFile(1), "New");
    ForgetDictionaryFiles();
    EXPECT_EQ(LocateDictionaryFile(1), second() + "/dba02.inf");
}

TEST_F(Dictionary, TheLastFileWinsForAliases)
{
    std::string alias;
    // Both files name Orders, and the higher-numbered one, asked first, keeps its answer.
    EXPECT_EQ(LookupAlias(2, "Shop", false, "Orders", "Orders", alias), DICTIONARY_FOUND);
    EXPECT_EQ(alias, "Sales orders");
    // Only dba01.inf knows Customers, so neither the silent dba03.inf nor the absent dba02.inf
    // ends the search. Its section is written [dsn=_shop], so section names match in any case.
    EXPECT_EQ(LookupAlias(2, "Shop", false, "Customers", "Customers", alias), DICTIONARY_FOUND);
    EXPECT_EQ(alias, "Clients");
    // A field is looked up in the section of its table. There dba03.inf has Amount_Variable but no
    // Amount, so the alias comes from dba01.inf.
    EXPECT_EQ(LookupAlias(2, "Shop", true, "Orders", "Amount", alias), DICTIONARY_FOUND);
    EXPECT_EQ(alias, "Order amount");
    // The source is listed, but Placed has a variable name and no alias.
    EXPECT_EQ(LookupAlias(2, "Shop", true, "Orders", "Placed", alias), DICTIONARY_NO_ALIAS);
    EXPECT_EQ(LookupAlias(2, "shop", false, "Orders", "Orders", alias), DICTIONARY_NOT_LISTED); // values compare exactly
}

TEST_F(Dictionary, ANoInAnyFileHides)
{
    int enabled = -1;
    // The key joins table and field as Orders_Amount. The Yes in dba03.inf does not settle it; the
    // No in dba01.inf still counts.
    EXPECT_EQ(LookupEnableFlag(2, "Shop", true, "Orders", "Amount", enabled), DICTIONARY_FOUND);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(LookupEnableFlag(2, "Shop", false, "Secrets", "Secrets", enabled), DICTIONARY_FOUND);
    EXPECT_EQ(enabled, 0);
    // With no flag in either file a listed source reports enabled, under a different status from a
    // flag that was found.
    EXPECT_EQ(LookupEnableFlag(2, "Shop", true, "Orders", "Placed", enabled), DICTIONARY_LISTED);
    EXPECT_EQ(enabled, 1);
}

TEST_F(Dictionary, AnUnlistedSourceGetsNothingFromItsSections)
{
    std::string text;
    int enabled = -1;
    // dba01.inf does have a [DSN=_Unlisted] section with Orders in it, but the name is missing
    // from [Data Sources], which decides first.
    EXPECT_EQ(LookupAlias(2, "Unlisted", false, "Orders", "Orders", text), DICTIONARY_NOT_LISTED);
    EXPECT_EQ(LookupDictionaryVariableName(2, "Unlisted", "Orders", "Amount", text), DICTIONARY_NOT_LISTED);
    EXPECT_EQ(LookupEnableFlag(2, "Unlisted", false, "Secrets", "Secrets", enabled), DICTIONARY_NOT_LISTED);
    // The flag is written even here: 1 replaces the -1, so an unlisted source hides nothing.
    EXPECT_EQ(enabled, 1);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(Dictionary, VariableNamesLongerThanEightAreCutWithAMessage)
{
    std::string name;
    EXPECT_EQ(LookupDictionaryVariableName(2, "Shop", "Orders", "Amount", name), DICTIONARY_FOUND);
    EXPECT_EQ(name, "AMT");
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(LookupDictionaryVariableName(2, "Shop", "Orders", "Placed", name), DICTIONARY_FOUND);
    // PLACEDDATE has ten characters; the first eight are kept.
    EXPECT_EQ(name, "PLACEDDA");
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("truncated to first 8-characters"), std::string::npos);
    EXPECT_EQ(LookupDictionaryVariableName(2, "Shop", "Orders", "Nothing", name), DICTIONARY_NO_VARIABLE);
}

TEST_F(Dictionary, ATextTooLongForItsBufferGivesNoAnswer)
{
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(first() + "/dba03.inf") << "[Data Sources]\nx=Shop\n[DSN=_Shop]\nOrders=" << std::string(998, 'o')
                                          << "\n";
    std::string alias;
    EXPECT_EQ(AliasFromFile(first() + "/dba03.inf", "Shop", false, "Orders", "Orders", alias), DICTIONARY_NOT_LISTED);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "The buffer is very small");
    // The next file still answers.
    EXPECT_EQ(LookupAlias(2, "Shop", false, "Orders", "Orders", alias), DICTIONARY_FOUND);
    EXPECT_EQ(alias, "Old orders");
}

} // namespace
