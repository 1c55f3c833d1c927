// The joins of the relationships step: automatic joins, dropped, changed
// and deleted joins, the source's outer-join limits and the command text.
#include "querywizard/join_rules.h"
#include "querywizard/sql_field.h"
#include "querywizard/sql_table.h"
#include "querywizard/string_table.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// Drives JoinRules over tables built in memory, so no data source takes part. The fixture's Host
// hands the rules the query's tables and records the messages they raise, while JoinEditorData
// holds the automatic and the user's joins that the tests inspect. Joins come in through
// AutoJoinTable or AddDroppedJoin, are then changed, switched off or deleted, and come out as text
// from BuildFromClause. A test sets the outer-join capabilities and the host's table list first,
// because later answers depend on both.
constexpr int16_t CHAR_TYPE = 1, INTEGER_TYPE = 4, VARCHAR_TYPE = 12;

// Builds a table as the catalog would describe it, one row for the table and one for each column.
// The names must fit the character arrays of those rows, since strcpy does not measure them.
std::unique_ptr<CSQLTable> MakeTable(const char *name, std::initializer_list<std::pair<const char *, int16_t>> fields)
{
    CATALOG_TABLE_ROW tableRow {};
    std::strcpy(tableRow.name, name);
    auto table = std::make_unique<CSQLTable>(tableRow);
    for (const auto &[fieldName, type] : fields) {
        CATALOG_COLUMN_ROW row {};
        std::strcpy(row.tableName, name);
        std::strcpy(row.columnName, fieldName);
        row.dataType = type;
        // The field is given the table's address, which stays good after the return because only
        // the unique_ptr moves, not the table.
        table->AppendColumn(new CSQLField(row, table.get()));
    }
    return table;
}

// Compares with exact case, so "CUSTID" does not find the CustId of Notes. An unknown name gives
// nullptr, which the callers here dereference unchecked, so they must name a field the table has.
CSQLField *Field(const CSQLTable &table, const char *name)
{
    for (CSQLField *field : table.GetFields())
        if (field->GetName() == name)
            return field;
    return nullptr;
}

// Stands in for the user. Messages and questions go into one list in the order they come, so a
// test can compare the whole list and also notice a message too many. Each question gets the reply
// set in answer.
class Host : public JoinRulesHost {
public:
    std::vector<CSQLTable *> tables;
    std::vector<UINT> said;
    bool answer = true;
    int selectionNotices = 0;
    void ShowMessage(UINT id) override { said.push_back(id); }
    bool AskYesNo(UINT id) override
    {
        said.push_back(id);
        return answer;
    }
    std::vector<CSQLTable *> QueryTables() const override { return tables; }
    void SelectionChanged(CFieldJoin *) override { ++selectionNotices; }
};

// Orders and Customers share CUSTID; Notes has CustId (another case) and a
// CUSTID of another type.
class Joins : public testing::Test {
protected:
    // OUTER_JOIN_MIX is left out, so a test that wants inner and outer joins side by side must set
    // the capabilities itself.
    void SetUp() override { data.SetOuterJoinCaps(OUTER_JOIN_LEFT | OUTER_JOIN_RIGHT); }

    // Puts the table into the query before asking for its automatic joins. A second call with the
    // same table lists it twice.
    void AddTable(CSQLTable &table)
    {
        host.tables.push_back(&table);
        rules.AutoJoinTable(&table);
    }

    // Makes the join a drop would make: the field dropped onto is the first, the dragged one the
    // second. The order matters for outer joins, where a left one keeps all rows of the first
    // field's table. The join gets copies, so the tables' own fields stay apart from it.
    std::unique_ptr<CFieldJoin> Dropped(CSQLField *onto, CSQLField *dragged, UINT kind = IDC_INNER_JOIN)
    {
        std::unique_ptr<CFieldJoin> join = CFieldJoin::Create(kind);
        join->SetFirstField(new CSQLField(*onto));
        join->SetSecondField(new CSQLField(*dragged));
        return join;
    }

    // Gives only the conditions of the inner joins; those of an outer join stand in the FROM text,
    // after ON.
    std::string Where() const
    {
        std::string inner, from;
        rules.BuildFromClause(host.tables, inner, from);
        return inner;
    }

    std::string From() const
    {
        std::string inner, from;
        rules.BuildFromClause(host.tables, inner, from);
        return from;
    }

    std::unique_ptr<CSQLTable> orders =
        MakeTable("Orders", {{"ORDERID", INTEGER_TYPE}, {"CUSTID", INTEGER_TYPE}, {"ITEM", CHAR_TYPE}});
    std::unique_ptr<CSQLTable> customers =
        MakeTable("Customers", {{"CUSTID", INTEGER_TYPE}, {"NAME", VARCHAR_TYPE}, {"ITEM", VARCHAR_TYPE}});
    std::unique_ptr<CSQLTable> notes = MakeTable("Notes", {{"CustId", INTEGER_TYPE}, {"ORDERID", CHAR_TYPE}});
    Host host;
    // Declared after the tables and before the rules: the rules work on this object and on the
    // host, so both must be built before them and destroyed after them.
    JoinEditorData data;
    JoinRules rules {data, host};
};

TEST_F(Joins, AutomaticJoinsOnEqualNamesAndTypeClasses)
{
    AddTable(*orders);
    EXPECT_EQ(rules.GetAllJoinCount(), 0u); // one table joins nothing
    AddTable(*customers);
    ASSERT_EQ(data.GetAutomaticJoins().size(), 2u); // CUSTID, and ITEM: CHAR and VARCHAR are one class
    const CFieldJoin &first = *data.GetAutomaticJoins()[0];
    EXPECT_EQ(first.GetFirstField()->GetName(), "CUSTID");
    EXPECT_EQ(first.GetFirstField()->GetTable()->GetName(), "Customers"); // the new table's field first
    EXPECT_NE(first.GetFirstField()->GetTable(), customers.get()); // on the editor's own copy
    // Each of the two joins counts once for the table on either side, which gives 2 and 2.
    EXPECT_EQ(data.GetReferenceCount("Orders"), 2);
    EXPECT_EQ(data.GetReferenceCount("Customers"), 2);

    AddTable(*notes); // CustId differs in case, ORDERID in type class: no join
    EXPECT_EQ(rules.GetAllJoinCount(), 2u);
    AddTable(*customers); // entering again makes no second join
    EXPECT_EQ(rules.GetAllJoinCount(), 2u);
}

TEST_F(Joins, AutoJoinSwitchDecidesWhetherAutomaticJoinsCount)
{
    AddTable(*orders);
    AddTable(*customers);
    const std::string both = Where();
    EXPECT_NE(both.find(" and "), std::string::npos) << both;
    EXPECT_EQ(rules.SetAutoJoin(FALSE), TRUE);
    EXPECT_EQ(rules.GetJoinCount(), 0u);
    EXPECT_EQ(Where(), "");
    // Switching off only keeps the joins from counting. Both are still held, so switching on again
    // brings back the same text.
    EXPECT_EQ(rules.GetAllJoinCount(), 2u);
    rules.SetAutoJoin(TRUE);
    EXPECT_EQ(Where(), both);
}

TEST_F(Joins, TheFromPartAndConditions)
{
    // The list is filled directly, without AutoJoinTable, so no automatic joins arise and only the
    // dropped join shapes the text.
    host.tables = {orders.get(), customers.get()};
    const std::string o = Field(*orders, "CUSTID")->GetSelectReference();
    const std::string c = Field(*customers, "CUSTID")->GetSelectReference();
    std::string ordersName, customersName;
    orders->BuildFullName(ordersName, true);
    customers->BuildFullName(customersName, true);
    // Names and aliases come from the tables' own methods, so the test fixes the spacing, commas
    // and line breaks but not the quoting.
    const std::string tableList =
        " FROM  " + ordersName + " " + orders->GetAliasQuoted() + ",\r\n " + customersName + " " +
        customers->GetAliasQuoted();

    EXPECT_EQ(From(), tableList); // no join: the tables alone
    EXPECT_EQ(Where(), "");

    // An inner join leaves the table list as it was and adds only its condition, with a blank at
    // the end.
    rules.AddDroppedJoin(Dropped(Field(*orders, "CUSTID"), Field(*customers, "CUSTID")));
    EXPECT_EQ(From(), tableList);
    EXPECT_EQ(Where(), o + " = " + c + " ");

    std::string ordersPart, customersPart;
    orders->BuildQualifiedName(ordersPart);
    customers->BuildQualifiedName(customersPart);
    ordersPart.append(" ").append(orders->GetAliasQuoted());
    customersPart.append(" ").append(customers->GetAliasQuoted());
    // The join to go on with is the one ChangeJoinKind returns, so the next change starts from
    // that pointer. The condition moves from the WHERE part into the ODBC outer join escape.
    CFieldJoin *left = rules.ChangeJoinKind(rules.GetSelectedJoin(), IDC_LEFT_OUTER_JOIN, true);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(From(), " FROM { oj " + ordersPart + " LEFT OUTER JOIN " + customersPart + " ON " + o + " = " + c + " } ");
    EXPECT_EQ(Where(), "");
    // A right outer join keeps every row of the second field's table and
    // says so with the same words, the sides exchanged.
    ASSERT_NE(rules.ChangeJoinKind(left, IDC_RIGHT_OUTER_JOIN, true), nullptr);
    EXPECT_EQ(From(), " FROM { oj " + customersPart + " LEFT OUTER JOIN " + ordersPart + " ON " + c + " = " + o + " } ");
    EXPECT_TRUE(host.said.empty());

    host.tables.clear(); // nothing chosen: no text at all
    rules.ResetJoins();
    EXPECT_EQ(From(), "");
}

TEST_F(Joins, DroppingOnJoinedFieldsMakesNoSecondJoin)
{
    AddTable(*orders);
    AddTable(*customers);
    // The address is kept to show that the drop moves this very join to the user's list instead of
    // making an equal one.
    CFieldJoin *automatic = data.GetAutomaticJoins()[0].get();
    CSQLField *o = Field(*orders, "CUSTID"), *c = Field(*customers, "CUSTID");

    rules.AddDroppedJoin(Dropped(o, c)); // onto an automatic join: it becomes the user's
    EXPECT_EQ(data.GetAutomaticJoins().size(), 1u);
    ASSERT_EQ(data.GetUserJoins().size(), 1u);
    EXPECT_EQ(data.GetUserJoins()[0].get(), automatic);
    EXPECT_EQ(rules.GetSelectedJoin(), automatic);

    // With the selection cleared first, the null selection below shows that a drop on one of the
    // user's joins selects nothing.
    rules.SetSelectedJoin(nullptr);
    rules.AddDroppedJoin(Dropped(c, o)); // the other direction: still the same join
    EXPECT_EQ(rules.GetAllJoinCount(), 2u);
    EXPECT_EQ(rules.GetSelectedJoin(), nullptr);

    // A new pair of fields does make a join. It goes to the end of the user's list and becomes the
    // selected one.
    rules.AddDroppedJoin(Dropped(Field(*orders, "ORDERID"), Field(*customers, "CUSTID")));
    EXPECT_EQ(data.GetUserJoins().size(), 2u);
    EXPECT_EQ(rules.GetSelectedJoin(), data.GetUserJoins()[1].get());
}

TEST_F(Joins, DeletingJoins)
{
    AddTable(*orders);
    AddTable(*customers);
    // The automatic joins on CUSTID and ITEM stay held but stop counting. The first drop turns the
    // CUSTID one into the user's, the second adds a new one, which makes three in all.
    rules.SetAutoJoin(FALSE);
    rules.AddDroppedJoin(Dropped(Field(*orders, "CUSTID"), Field(*customers, "CUSTID"))); // user's now
    rules.AddDroppedJoin(Dropped(Field(*orders, "ORDERID"), Field(*customers, "CUSTID")));
    ASSERT_EQ(data.GetUserJoins().size(), 2u);

    rules.DeleteSelectedJoin(); // ORDERID = CUSTID: gone
    EXPECT_EQ(data.GetUserJoins().size(), 1u);
    EXPECT_EQ(rules.GetAllJoinCount(), 2u);

    // Equal names and types would join these fields automatically, so deleting does not discard
    // the join: with auto join on again, it counts beside the one on ITEM, giving 2.
    rules.SetSelectedJoin(data.GetUserJoins()[0].get());
    rules.DeleteSelectedJoin(); // CUSTID = CUSTID with auto join off: hidden
    EXPECT_EQ(rules.GetJoinCount(), 0u);
    EXPECT_EQ(rules.GetSelectedJoin(), nullptr);
    rules.SetAutoJoin(TRUE);
    EXPECT_EQ(rules.GetJoinCount(), 2u);

    rules.SetSelectedJoin(data.GetAutomaticJoins()[0].get());
    rules.DeleteSelectedJoin(); // an automatic join with auto join on: gone
    EXPECT_EQ(rules.GetAllJoinCount(), 1u);
}

TEST_F(Joins, OuterJoinLimits)
{
    data.SetOuterJoinCaps(OUTER_JOIN_LEFT); // inner and outer may not mix
    host.tables = {orders.get(), customers.get()};
    rules.AddDroppedJoin(Dropped(Field(*orders, "CUSTID"), Field(*customers, "CUSTID")));
    // The last drop is selected, so the change below is asked for the ITEM join while the CUSTID
    // join would stay inner beside it.
    rules.AddDroppedJoin(Dropped(Field(*orders, "ITEM"), Field(*customers, "ITEM")));
    // one of two inner joins to outer: refused
    EXPECT_EQ(rules.ChangeJoinKind(rules.GetSelectedJoin(), IDC_LEFT_OUTER_JOIN, true), nullptr);
    EXPECT_EQ(host.said, std::vector<UINT> {IDS_NO_OUTER_WITH_INNER});
    host.said.clear();

    // With the CUSTID join gone, the ITEM join stands alone and may become outer.
    rules.SetSelectedJoin(data.GetUserJoins()[0].get());
    rules.DeleteSelectedJoin();
    CFieldJoin *left = rules.ChangeJoinKind(data.GetUserJoins()[0].get(), IDC_LEFT_OUTER_JOIN, true);
    ASSERT_NE(left, nullptr);
    rules.AddDroppedJoin(Dropped(Field(*orders, "CUSTID"), Field(*customers, "CUSTID"))); // inner beside outer
    EXPECT_EQ(host.said, std::vector<UINT> {IDS_NO_OUTER_WITH_INNER});
    EXPECT_EQ(rules.GetAllJoinCount(), 1u);
    host.said.clear();

    // A third table: outer joins need exactly two.
    host.tables.push_back(notes.get());
    // Run after the table list has grown: Notes makes three tables, so the outer join is turned
    // back into an inner one and the user is told once.
    rules.CheckOuterJoinTables();
    EXPECT_EQ(host.said, std::vector<UINT> {IDS_OUTER_JOINS_CONVERTED});
    EXPECT_EQ(data.GetUserJoins()[0]->GetKind(), IDC_INNER_JOIN);
    host.said.clear();
    // The join is alone again, so mixing is no obstacle; the number of tables is what refuses the
    // change, with its own message.
    EXPECT_EQ(rules.ChangeJoinKind(data.GetUserJoins()[0].get(), IDC_LEFT_OUTER_JOIN, true), nullptr);
    EXPECT_EQ(host.said, std::vector<UINT> {IDS_OUTER_JOIN_TWO_TABLES});
}

TEST_F(Joins, OnlyOneOuterJoinStands)
{
    // Mixing is allowed here, so the inner join on ITEM may be dropped beside the outer one, and
    // only the limit of one outer join is tested.
    data.SetOuterJoinCaps(OUTER_JOIN_LEFT | OUTER_JOIN_RIGHT | OUTER_JOIN_MIX);
    host.tables = {orders.get(), customers.get()};
    rules.AddDroppedJoin(Dropped(Field(*orders, "CUSTID"), Field(*customers, "CUSTID")));
    CFieldJoin *first = rules.ChangeJoinKind(rules.GetSelectedJoin(), IDC_LEFT_OUTER_JOIN, true);
    rules.AddDroppedJoin(Dropped(Field(*orders, "ITEM"), Field(*customers, "ITEM")));
    CFieldJoin *second = rules.GetSelectedJoin();

    // Answering no leaves everything as it was; the first join is even the same object.
    host.answer = false;
    EXPECT_EQ(rules.ChangeJoinKind(second, IDC_LEFT_OUTER_JOIN, true), nullptr);
    EXPECT_EQ(host.said, std::vector<UINT> {IDS_OUTER_JOIN_EXISTS});
    EXPECT_EQ(data.GetUserJoins()[0].get(), first);

    // Answering yes makes the first join inner and the second outer. The changed join keeps its
    // place in the list and is selected.
    host.answer = true;
    CFieldJoin *changed = rules.ChangeJoinKind(second, IDC_LEFT_OUTER_JOIN, true);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(data.GetUserJoins()[0]->GetKind(), IDC_INNER_JOIN);
    EXPECT_EQ(data.GetUserJoins()[1].get(), changed);
    EXPECT_EQ(rules.GetSelectedJoin(), changed);
}

TEST_F(Joins, ARefusedConversionLeavesOneOuterJoin)
{
    // Without mixing, the other outer join cannot become inner beside an
    // inner join; the change is refused rather than leave two outer joins.
    data.SetOuterJoinCaps(OUTER_JOIN_LEFT);
    host.tables = {orders.get(), customers.get()};
    rules.AddDroppedJoin(Dropped(Field(*orders, "CUSTID"), Field(*customers, "CUSTID")));
    rules.ChangeJoinKind(rules.GetSelectedJoin(), IDC_LEFT_OUTER_JOIN, true);
    // Put straight into the data, past the rules, because AddDroppedJoin would refuse an inner
    // join beside the outer one.
    data.GetAutomaticJoins().push_back(std::make_unique<CInnerJoin>(new CSQLField(*Field(*orders, "ITEM")),
                                                                   new CSQLField(*Field(*customers, "ITEM"))));
    CFieldJoin *inner = data.GetAutomaticJoins()[0].get();
    // The host would answer yes to a question, so the refusal does not come from the user.
    EXPECT_EQ(rules.ChangeJoinKind(inner, IDC_LEFT_OUTER_JOIN, false), nullptr);
    std::vector<CFieldJoin *> innerJoins, outerJoins;
    rules.CollectJoins(innerJoins, outerJoins);
    EXPECT_EQ(outerJoins.size(), 1u);
    EXPECT_EQ(innerJoins.size(), 1u);
}

TEST_F(Joins, SwitchingAutoJoinOnBesideAnOuterJoin)
{
    data.SetOuterJoinCaps(OUTER_JOIN_LEFT);
    AddTable(*orders);
    // Switched off before Customers enters, so that no automatic inner join counts and the dropped
    // join may become outer.
    rules.SetAutoJoin(FALSE);
    AddTable(*customers);
    rules.AddDroppedJoin(Dropped(Field(*orders, "ORDERID"), Field(*customers, "CUSTID")));
    rules.ChangeJoinKind(rules.GetSelectedJoin(), IDC_LEFT_OUTER_JOIN, true);

    // Automatic joins are inner and may not stand beside the outer one. A no keeps the switch off;
    // a yes converts the outer join and switches on. Each attempt asks once, hence two equal
    // entries.
    host.answer = false;
    EXPECT_EQ(rules.SetAutoJoin(TRUE), FALSE);
    EXPECT_EQ(rules.GetAutoJoin(), FALSE);
    host.answer = true;
    rules.SetAutoJoin(TRUE);
    EXPECT_EQ(rules.GetAutoJoin(), TRUE);
    EXPECT_EQ(data.GetUserJoins()[0]->GetKind(), IDC_INNER_JOIN);
    EXPECT_EQ(host.said, (std::vector<UINT> {IDS_CONVERT_OUTER_JOIN, IDS_CONVERT_OUTER_JOIN}));
}

TEST_F(Joins, ALeavingTableTakesItsJoins)
{
    AddTable(*orders);
    AddTable(*customers);
    AddTable(*notes);
    rules.AddDroppedJoin(Dropped(Field(*notes, "CustId"), Field(*customers, "CUSTID")));
    rules.AddDroppedJoin(Dropped(Field(*notes, "ORDERID"), Field(*orders, "ITEM")));
    // Two automatic joins between Orders and Customers and two dropped ones from Notes. The last
    // drop, ORDERID to ITEM, is the selected one.
    EXPECT_EQ(rules.GetAllJoinCount(), 4u);
    ASSERT_NE(rules.GetSelectedJoin(), nullptr);

    host.tables = {customers.get(), notes.get()};
    // Three of the four joins touch Orders and go, the selected one among them, so the selection
    // is cleared too.
    rules.RemoveTableJoins(*orders);
    EXPECT_EQ(rules.GetAllJoinCount(), 1u); // only Notes to Customers is left
    EXPECT_EQ(rules.GetSelectedJoin(), nullptr);
    EXPECT_EQ(data.GetReferenceCount("Orders"), 0); // counts given back, never below 0
    // Customers is at 0 although its join to Notes remains, so a count of 0 does not mean that no
    // join uses the table.
    EXPECT_EQ(data.GetReferenceCount("Customers"), 0);
}

} // namespace
