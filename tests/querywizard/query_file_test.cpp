// Query files: the layout byte for byte, round trips, and damaged files.
#include "querywizard/database_open.h"
#include "querywizard/entry_points.h"
#include "querywizard/kelmodbc_app.h"
#include "querywizard/query_file.h"
#include "querywizard/sql_field.h"
#include "querywizard/sql_table.h"
#include "querywizard/string_table.h"
#include "common/test_util.h"
#include "kmq_image.h"
#include "odbc_fixture.h"
#include "platform/archive.h"
#include "platform/mem_file.h"
#include "qw_test_util.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

using qwtest::Bytes;
using qwtest::SmallQuery;
using qwtest::SmallQueryImage;

std::vector<uint8_t> Written(CDatabaseOpen &query)
{
    MemFile memory;
    Archive ar(memory, Archive::store);
    query.Serialize(ar);
    // The archive is closed before the memory is taken, so that the writing is over and the result
    // holds the whole file.
    ar.Close();
    return memory.Data();
}

std::unique_ptr<CDatabaseOpen> Read(const std::vector<uint8_t> &bytes)
{
    // An ArchiveException thrown while reading goes on to the caller, and the unique_ptr then
    // destroys the half-read query, which the count of queries in the truncation test relies on.
    MemFile memory(bytes);
    Archive ar(memory, Archive::load);
    auto query = std::make_unique<CDatabaseOpen>(IDS_QUERY_WIZARD, nullptr, 5);
    query->Serialize(ar);
    return query;
}

bool Holds(const std::vector<uint8_t> &bytes, std::string_view text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

std::vector<std::string> Names(const CSQLFields &fields)
{
    std::vector<std::string> names;
    for (const CSQLField *field : fields)
        names.push_back(field->GetName());
    return names;
}

// The rewrite of a small query file: the working connect string became the
// full one, and the step-6 text masks the password with this process's token.
SmallQuery Rewritten(const CDatabaseOpen &query)
{
    // The result feeds SmallQueryImage, which builds from it the bytes expected of Written. The
    // full connect string keeps its default, since a rewrite does not change it.
    SmallQuery rewrite;
    rewrite.workingRest = rewrite.fullRest;
    rewrite.resultsText = "GET CAPTURE ODBC /CONNECT='DSN=Shop;UID=ann;PWD=#" +
                          std::to_string(query.GetPasswordToken()) +
                          ";DBQ=shop.db' /SELECT  \"T0\".\"Id\" FROM \"Customers\" \"T0\".";
    return rewrite;
}

TEST(QueryFile, ReadsEveryRecordOfTheLayout)
{
    SmallQuery stored;
    stored.workingRest = ";"; // the working string lost its database item at the connect
    const auto query = Read(SmallQueryImage(stored).data);

    CODBCSession &session = query->GetSession();
    EXPECT_EQ(session.GetDataSourceName(), "Shop");
    EXPECT_EQ(session.GetUserId(), "ann");
    EXPECT_EQ(session.GetPassword(), qwtest::SMALL_QUERY_PASSWORD);
    // The full string is stored as DSN=Shop;UID=ann;PWD= and ;DBQ=shop.db, without its password;
    // the reader puts the password read before between the two.
    EXPECT_EQ(session.GetFullConnectString(), "DSN=Shop;UID=ann;PWD=s3cret;DBQ=shop.db");
    EXPECT_EQ(session.GetDatabaseNameMember(), "shop.db");
    EXPECT_FALSE(session.IsSourceChanged());
    EXPECT_EQ(session.GetQuoteText(), "\"");
    EXPECT_EQ(session.GetCorrelationNames(), 2);
    EXPECT_EQ(session.GetQualifierLocation(), 1);
    // The image stores 0x10, 0x20, 0x40, 0x80 and 0x100 one after the other, so a reader off by
    // one place would show another value here.
    EXPECT_EQ(session.GetDriverInfo().convertFunctions, 0x100u);
    EXPECT_EQ(session.GetDriverInfo().columnPrivileges, 1);
    ASSERT_EQ(session.GetTables().GetCount(), 2u);
    EXPECT_EQ(Names(session.GetTables().GetAt(0)->GetFields()), (std::vector<std::string> {"Id", "Name"}));
    EXPECT_EQ(session.GetTables().GetAt(1)->GetAlias(), "T1");

    // Two fields of one table share the table read once.
    const CSQLFields &selected = query->GetSelectedFields();
    EXPECT_EQ(Names(selected), (std::vector<std::string> {"Id", "Name", "CustId"}));
    // In the image the second field has the flag 0 and the key "Customers" instead of a table
    // record. The key leads back to the table read with the first field, so both point to one
    // object.
    EXPECT_EQ(selected.GetAt(0)->GetTable(), selected.GetAt(1)->GetTable());
    EXPECT_EQ(selected.GetAt(2)->GetTable()->GetName(), "Orders");
    EXPECT_EQ(selected.GetAt(1)->GetSelectReference(), "\"T0\".\"Name\"");

    JoinEditorData &joins = query->GetStepData().joins;
    ASSERT_EQ(joins.GetAutomaticJoins().size(), 1u);
    ASSERT_EQ(joins.GetUserJoins().size(), 1u);
    // The image stores the two kinds as the words 1020 and 1052, so the values of these constants
    // are part of the file layout.
    EXPECT_EQ(joins.GetAutomaticJoins()[0]->GetKind(), IDC_INNER_JOIN);
    EXPECT_EQ(joins.GetUserJoins()[0]->GetKind(), IDC_RIGHT_OUTER_JOIN);
    const CSQLField *first = joins.GetUserJoins()[0]->GetFirstField();
    // The record's owns-table flag is 1: a join's field has a table of its own, not one from the
    // session's list, yet that table is tied to the session being read.
    EXPECT_TRUE(first->OwnsTable());
    EXPECT_EQ(first->GetTable()->GetSession(), &session);
    EXPECT_EQ(joins.GetOuterJoinCaps(), 3u);
    EXPECT_EQ(joins.GetReferenceCount("Orders"), 1);
    EXPECT_EQ(joins.GetReferenceCount("Customers"), -1);

    const WizardStepData &steps = query->GetStepData();
    EXPECT_EQ(steps.dataSource.rememberedName, "Shop");
    // 300 is beyond the one-byte length, so this text is stored with 0xFF and a word: 16
    // characters before the x's, 281 of them and 3 after.
    EXPECT_EQ(steps.where.criteriaText.size(), 300u);
    EXPECT_EQ(steps.where.gridContents, (std::vector<uint8_t> {1, 2, 3}));
    // Map A of step 5 becomes the variable names, map B the field map.
    EXPECT_EQ(*query->GetVariableNames().Find("\"Customers\".\"Name\""), "NAME");
    EXPECT_EQ(*query->GetFieldMap().Find("\"Orders\".\"CustId\""), "CUSTID");
    EXPECT_EQ(steps.results.outputChoice, RESULTS_CHOICE_EXECUTE);
    EXPECT_EQ(steps.results.outputPath, "/home/ann/shop.kmq");

    // The stale token of the file gives way to this process's token for the
    // stored password, which the command text then carries.
    ASSERT_NE(query->GetPasswordToken(), 0);
    EXPECT_EQ(query->GetSyntax(), Rewritten(*query).resultsText);

    // Written again: the same bytes, but for the working connect string
    // (now the full one) and the token.
    EXPECT_EQ(Written(*query), SmallQueryImage(Rewritten(*query)).data);
}

TEST(QueryFile, AQueryReadFromAFileIsWrittenBackByteForByte)
{
    // The default image has the same rest in both connect strings, so only the token in the
    // command text can differ between the file and its rewrite.
    const auto query = Read(SmallQueryImage().data);
    const std::vector<uint8_t> written = Written(*query);
    EXPECT_EQ(written, SmallQueryImage(Rewritten(*query)).data);
    EXPECT_FALSE(Holds(written, qwtest::SMALL_QUERY_PASSWORD));
    // In the second round the text already carries this process's token, so even that stays the
    // same.
    EXPECT_EQ(Written(*Read(written)), written);
}

TEST(QueryFile, ConnectStringsWithoutPasswordAreStoredWhole)
{
    Bytes session;
    // A connect string without a password stands whole in its first part: the working one is
    // followed by two empty parts, the full one by one. The closing 0 is the number of tables.
    session.B(0).T("Shop").T("").T("").T("").T("DSN=Shop;").T("").T("").T("DSN=Shop;").T("").T("shop.db").L(0);
    for (int i = 0; i < 11; ++i)
        session.L(0);
    session.T("").T(".").T(".").W(0).W(0);
    CODBCSession read;
    MemFile memory(session.data);
    Archive ar(memory, Archive::load);
    read.Serialize(ar);
    EXPECT_EQ(read.GetFullConnectString(), "DSN=Shop;");

    MemFile out;
    Archive store(out, Archive::store);
    read.Serialize(store);
    store.Close();
    EXPECT_EQ(out.Data(), session.data);
}

TEST(QueryFile, ReadsRecordsOfTheFirstVersion)
{
    // A version-0 table has no visible flag and display name; a version-0
    // field ends after its owns-table flag.
    Bytes b;
    // The byte after the name is the record's version. The long 1 after the alias already is the
    // number of fields, where a version 1 record has its visible flag.
    b.T("Orders").B(0).T("VIEW").T("dbo").T("").T("").T("T1").L(1);
    b.T("CustId").B(0).T("").T("dbo").W(4).T("INTEGER").L(10).W(0).W(10).W(1).T("").L(0);
    MemFile memory(b.data);
    Archive ar(memory, Archive::load);
    CSQLTable table;
    table.Serialize(ar);
    EXPECT_EQ(table.GetOwner(), "dbo");
    EXPECT_EQ(table.GetAlias(), "T1");
    // What the old records lack takes its default: visible, and no variable name.
    EXPECT_TRUE(table.IsVisible());
    ASSERT_EQ(table.GetColumnCount(), 1);
    const CSQLField *field = table.GetFields().GetAt(0);
    EXPECT_EQ(field->GetTable(), &table);
    EXPECT_EQ(field->GetSqlType(), 4);
    EXPECT_TRUE(field->IsVisible());
    EXPECT_EQ(field->GetVariableName(), "");
    EXPECT_EQ(ar.Remaining(), 0u);
}

// Damage done to a valid small file, each refused.
struct Damage {
    const char *what;
    // Gets the image with its marks, so a damage finds its place by name instead of by an offset
    // counted from the start.
    std::function<void(Bytes &)> apply;
};

// Writes four bytes over those at the place without inserting, so the length of the file and the
// marks behind it stay right.
void PutLong(Bytes &b, size_t at, int32_t value)
{
    Bytes bytes;
    bytes.L(value);
    std::copy(bytes.data.begin(), bytes.data.end(), b.data.begin() + static_cast<std::ptrdiff_t>(at));
}

const Damage DAMAGES[] = {
    {"negative table count", [](Bytes &b) { PutLong(b, b.At("tables"), -1); }},
    {"table count past the end", [](Bytes &b) { PutLong(b, b.At("tables"), 0x7FFFFFFF); }},
    {"negative selected-field count", [](Bytes &b) { PutLong(b, b.At("selected"), -2); }},
    {"selected-field count past the end", [](Bytes &b) { PutLong(b, b.At("selected"), 1000000); }},
    {"text longer than the file",
     [](Bytes &b) {
         const size_t at = b.At("dataSourceName");
         // Three bytes of 0xFF announce a length of four bytes, which follows at offset 3 and
         // claims about two billion characters.
         b.data[at] = 0xFF;
         b.data[at + 1] = b.data[at + 2] = 0xFF;
         PutLong(b, at + 3, 0x7FFFFFFF);
     }},
    {"grid block longer than the file", [](Bytes &b) { PutLong(b, b.At("whereGrid"), 0x7FFFFFF0); }},
    {"map count past the end",
     [](Bytes &b) {
         const size_t at = b.At("mapA");
         // A count word of 0xFFFF says that the real count follows as a long, here 100000 entries.
         b.data[at] = b.data[at + 1] = 0xFF;
         PutLong(b, at + 2, 100000);
     }},
    // A variable name becomes a select-list alias: one with a quote could end it.
    {"variable name with a quote", [](Bytes &b) { b.data[b.At("mapA") + 20] = '"'; }},
    {"negative join count", [](Bytes &b) { PutLong(b, b.At("automaticJoins"), -1); }},
    {"join count past the end", [](Bytes &b) { PutLong(b, b.At("automaticJoins"), 30); }},
    {"join kind of no join", [](Bytes &b) { b.data[b.At("joinKind")] = 0xFD; }}, // 1021
    {"negative reference-count entries", [](Bytes &b) { PutLong(b, b.At("referenceCounts"), -1); }},
    {"table flag neither 0 nor 1", [](Bytes &b) { PutLong(b, b.At("firstTableFlag"), 2); }},
};

Bytes Damaged(std::string_view what)
{
    // Each call starts from a fresh image, so damages never add up. A name found in no entry gives
    // the image unharmed, and a test that expects a refusal then fails.
    Bytes image = SmallQueryImage();
    for (const Damage &damage : DAMAGES)
        if (damage.what == what)
            damage.apply(image);
    return image;
}

// The magic is read without comparing it, and a selected field whose key
// names no table read before is kept without a table: such a file still
// reads, gives its command text and is written again.
TEST(QueryFile, ReadsWhatTheWizardMayHaveWritten)
{
    Bytes image = SmallQueryImage();
    // Byte 0 is the zero in front of the magic, which fills bytes 1 to 21; these two lines change
    // its first letter and its closing 0x1A.
    image.data[1] = 'X';
    image.data[21] = 0;
    const auto query = Read(image.data);
    EXPECT_EQ(query->GetSyntax(), Read(SmallQueryImage().data)->GetSyntax());

    Bytes keyed = SmallQueryImage();
    // From the mark come the long 0, the length byte and the opening quote, so the C of Customers
    // is at 4 + 1 + 1 = 6.
    keyed.data[keyed.At("key") + 6] = 'X'; // "Xustomers"
    const auto loose = Read(keyed.data);
    ASSERT_GE(loose->GetSelectedFields().GetCount(), 2u);
    const CSQLField *named = *std::next(loose->GetSelectedFields().begin()); // "Name", by the key
    EXPECT_EQ(named->GetName(), "Name");
    EXPECT_EQ(named->GetTable(), nullptr);
    EXPECT_FALSE(loose->GetSyntax().empty());
    EXPECT_FALSE(Written(*loose).empty());
}

TEST(QueryFile, DamagedFilesAreRefused)
{
    for (const Damage &damage : DAMAGES)
        EXPECT_THROW(Read(Damaged(damage.what).data), ArchiveException) << damage.what;
}

TEST(QueryFile, EveryTruncationIsRefused)
{
    const std::vector<uint8_t> whole = SmallQueryImage().data;
    const size_t queries = CKELMODBCApp::Get().GetQueryCount();
    // The cut stops one byte short of the whole, since the complete file is valid. Starting at 0
    // includes the empty file.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(Read(part), ArchiveException) << "cut at " << cut;
    }
    // The count is unchanged after hundreds of failed reads, so no half-read query stays behind in
    // the application.
    EXPECT_EQ(CKELMODBCApp::Get().GetQueryCount(), queries);
}

// The entries through files: a damaged or missing file gives no query, its
// reason and status -7, and touches no query handed out before.
TEST(QueryFile, EntriesReadAndWriteFiles)
{
    kvtest::TempFolder folder;
    qwtest::MessageRecorder messages;
    const std::string path = folder.File("shop.kmq");
    kvtest::WriteBytes(path, SmallQueryImage().data);
    int status = 1;
    QUERY_HANDLE loaded = LoadCaptureQuery(path.c_str(), &status);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(status, QUERY_STATUS_OK);
    auto *query = static_cast<CDatabaseOpen *>(loaded);
    EXPECT_EQ(query->GetShowFinish(), 5); // opens at step 6 with Finish shown
    const std::string text = query->GetSyntax();
    const std::string saved = folder.File("saved.kmq");
    EXPECT_EQ(SaveCaptureQuery(loaded, saved.c_str()), QUERY_STATUS_OK);
    const std::vector<uint8_t> bytes = kvtest::ReadBytes(saved);
    EXPECT_TRUE(messages.texts.empty());

    const size_t queries = CKELMODBCApp::Get().GetQueryCount();
    kvtest::WriteBytes(folder.File("damaged.kmq"), Damaged("join kind of no join").data);
    // The first 82 bytes reach to the end of the working connect string, so at 100 the file breaks
    // off within the first part of the full one.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 100);
    kvtest::WriteBytes(folder.File("cut.kmq"), cut);
    for (const char *name : {"damaged.kmq", "cut.kmq", "missing.kmq"}) {
        // Reset to 1 each time, so that the expected status can only come from this call.
        status = 1;
        EXPECT_EQ(LoadCaptureQuery(folder.File(name).c_str(), &status), nullptr) << name;
        EXPECT_EQ(status, QUERY_STATUS_BAD_ARGUMENT) << name;
    }
    // One message each, naming its query file once.
    ASSERT_EQ(messages.texts.size(), 3u);
    const char *names[] = {"damaged.kmq", "cut.kmq", "missing.kmq"};
    for (size_t i = 0; i < 3; ++i) {
        const std::string &text = messages.texts[i];
        const std::string quoted = "\"" + folder.File(names[i]) + "\"";
        EXPECT_EQ(text.find("The query file " + quoted + " could not be read.\n"), 0u) << text;
        // The path begins one character after the quote, so a search from two characters after it
        // passes over the first mention and finds only a second one.
        EXPECT_EQ(text.find(folder.File(names[i]), text.find(quoted) + 2), std::string::npos) << text;
        EXPECT_EQ(text.find("document"), std::string::npos) << text;
    }
    EXPECT_EQ(CKELMODBCApp::Get().GetQueryCount(), queries);
    EXPECT_EQ(query->GetSyntax(), text);

    // Saving again over the file gives the same bytes; a folder that does
    // not exist is reported.
    EXPECT_EQ(SaveCaptureQuery(loaded, saved.c_str()), QUERY_STATUS_OK);
    EXPECT_EQ(kvtest::ReadBytes(saved), bytes);
    EXPECT_EQ(SaveCaptureQuery(loaded, folder.File("none/x.kmq").c_str()), QUERY_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(messages.texts.size(), 4u);
    EXPECT_EQ(DestroyCaptureQuery(loaded), QUERY_STATUS_OK);
}

// The steps' parts of the command text, as the wizard's steps give them.
class Steps : public CommandParts {
public:
    // The parts are fixed texts and not worked out from the query, so the round trip does not
    // depend on the wizard's steps.
    std::string GetResultsText() override { return {}; }
    std::string GetSelectList() override { return " \"T0\".\"Name\" AS \"NAME\", \"T1\".\"Amount\" AS \"AMOUNT\""; }
    void BuildFromClause(std::string &fromPart, std::string &innerJoins) override
    {
        fromPart = " FROM \"Customers\" \"T0\",\r\n \"Orders\" \"T1\"";
        innerJoins = "\"T0\".\"CustId\" = \"T1\".\"CustId\" ";
    }
    std::string GetWhereClause() override { return "({fn UCASE(\"T0\".\"Name\")} = 'SMITH' )"; }
};

// A query made against a real data source, with a password.
class LiveQuery : public testing::Test {
protected:
    void SetUp() override
    {
        if (!qwtest::OdbcFixture::DriverInstalled())
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        odbc = std::make_unique<qwtest::OdbcFixture>();
        odbc->AddDataSource("QwShop", "shop.db");
        std::string failed;
        ASSERT_TRUE(odbc->Execute("QwShop",
                                  {"CREATE TABLE Orders (OrderId INTEGER, CustId INTEGER, Amount NUMERIC(10,2))",
                                   "CREATE TABLE Customers (CustId INTEGER, Name TEXT, RegionId INTEGER)",
                                   "CREATE TABLE Regions (RegionId INTEGER, Title TEXT)"},
                                  failed))
            << failed;
    }

    // The query's own copy of a session table with copies of the named fields.
    CSQLTable *SelectFields(CDatabaseOpen &query, const char *tableName, std::vector<std::string> names)
    {
        CSQLTable *source = query.GetSession().FindTable(tableName);
        query.GetSession().EnsureColumns(source);
        auto *table = new CSQLTable(*source);
        size_t position = 0;
        // The walk follows the table's columns and not the given names, so {"Amount", "CustId"}
        // adds CustId first; the order expected in the test below depends on this.
        for (CSQLField *field = source->GetFirstColumn(position); field; field = source->GetNextColumn(position)) {
            if (std::find(names.begin(), names.end(), field->GetName()) == names.end())
                continue;
            auto *copy = new CSQLField(*field);
            // One and the same pointer is handed to the table and to the selected fields, so the
            // field selected is the one its table lists.
            table->AppendColumn(copy);
            query.GetSelectedFields().Add(copy);
        }
        return table;
    }

    // A join's own field: a copy that owns a copy of its table.
    static CSQLField *JoinField(const CSQLTable &table, const char *name)
    {
        size_t position = 0;
        for (CSQLField *field = table.GetFirstColumn(position); field; field = table.GetNextColumn(position)) {
            if (field->GetName() != name)
                continue;
            auto *copy = new CSQLField(*field);
            // The table is copied first and then marked as owned, so each join field has a table
            // of its own and no two joins share one.
            copy->SetTable(new CSQLTable(table));
            copy->SetOwnsTable(TRUE);
            return copy;
        }
        ADD_FAILURE() << "no field " << name;
        return nullptr;
    }

    std::unique_ptr<qwtest::OdbcFixture> odbc;
    qwtest::MessageRecorder messages;
};

TEST_F(LiveQuery, SavedReadAndSavedAgainIsByteIdentical)
{
    CDatabaseOpen query(IDS_QUERY_WIZARD, nullptr, 0);
    ASSERT_EQ(query.GetSession().OpenDataSource("QwShop", "ann", "s3cret"), 0);
    CSQLTable *customers = SelectFields(query, "Customers", {"CustId", "Name", "RegionId"});
    CSQLTable *orders = SelectFields(query, "Orders", {"Amount", "CustId"});
    CSQLTable *regions = SelectFields(query, "Regions", {"Title", "RegionId"});

    WizardStepData &steps = query.GetStepData();
    steps.dataSource.rememberedName = "QwShop";
    steps.joins.GetAutomaticJoins().push_back(
        std::make_unique<CInnerJoin>(JoinField(*orders, "CustId"), JoinField(*customers, "CustId")));
    steps.joins.GetUserJoins().push_back(
        std::make_unique<CLeftOuterJoin>(JoinField(*customers, "CustId"), JoinField(*orders, "CustId")));
    steps.joins.GetUserJoins().push_back(
        std::make_unique<CRightOuterJoin>(JoinField(*regions, "RegionId"), JoinField(*customers, "RegionId")));
    steps.joins.SetReferenceCount("\"Orders\"", 1);
    steps.joins.SetReferenceCount("\"Customers\"", 1);
    steps.joins.SetReferenceCount("\"Regions\"", 0);
    steps.joins.SetOuterJoinCaps(query.GetSession().GetDriverInfo().outerJoinCapabilities);
    steps.where.criteriaText = "({fn UCASE(\"T0\".\"Name\")} = 'SMITH' )";
    // The values run 0, 7, 14 up to 252 and then wrap to 3, since 37 * 7 = 259 loses 256. Bytes
    // that vary like this would show a shift or a loss inside the block.
    for (int i = 0; i < 700; ++i)
        steps.where.gridContents.push_back(static_cast<uint8_t>(i * 7));
    query.GetSelectedFields().AssignVariableNames(query.GetVariableNames());
    query.GetFieldMap().SetAt("\"Orders\".\"Amount\"", "AMOUNT");
    steps.variables.gridContents = {9, 8, 7};
    Steps parts;
    query.SetCommandParts(&parts);
    query.BuildSyntax(steps.results.commandText);
    // Taken away again before the query is written: parts is declared after query and so is
    // destroyed first, and the query must not keep a pointer to it.
    query.SetCommandParts(nullptr);
    steps.results.outputPath = "/home/ann/shop.kmq";

    const std::vector<uint8_t> written = Written(query);
    EXPECT_FALSE(Holds(written, "s3cret"));
    const auto read = Read(written);
    EXPECT_EQ(Written(*read), written);
    EXPECT_EQ(read->GetSyntax(), query.GetSyntax());
    EXPECT_EQ(Names(read->GetSelectedFields()),
              (std::vector<std::string> {"CustId", "Name", "RegionId", "CustId", "Amount", "RegionId", "Title"}));
    EXPECT_EQ(read->GetStepData().joins.GetUserJoins().size(), 2u);

    // The session read reconnects with the stored connect string and keeps
    // its tables, since the database is the same.
    EXPECT_FALSE(read->GetSession().IsOpen());
    EXPECT_EQ(read->GetSession().Connect(), 0);
    EXPECT_EQ(read->GetSession().GetTables().GetCount(), 3u);
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
