// Joined queries against the SQLite ODBC driver: the FROM part and join
// conditions the join rules build give the rows each join kind means.
#include "querywizard/join_rules.h"
#include "querywizard/odbc_session.h"
#include "querywizard/sql_exception.h"
#include "querywizard/sql_field.h"
#include "querywizard/sql_table.h"
#include "odbc_fixture.h"
#include "qw_test_util.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

class TablesOfSession : public JoinRulesHost {
public:
    std::vector<CSQLTable *> tables;
    std::vector<UINT> said;
    void ShowMessage(UINT id) override { said.push_back(id); }
    bool AskYesNo(UINT id) override
    {
        said.push_back(id);
        return true;
    }
    std::vector<CSQLTable *> QueryTables() const override { return tables; }
};

class JoinedQuery : public testing::Test {
protected:
    void SetUp() override
    {
        if (!qwtest::OdbcFixture::DriverInstalled())
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        odbc = std::make_unique<qwtest::OdbcFixture>();
        odbc->AddDataSource("QwJoins", "joins.db");
        std::string failed;
        ASSERT_TRUE(odbc->Execute("QwJoins",
                                  {"CREATE TABLE Customers (CustId INTEGER, Name TEXT)",
                                   "CREATE TABLE Orders (OrderId INTEGER, CustId INTEGER, Amount INTEGER)",
                                   "INSERT INTO Customers VALUES (1, 'Ada'), (2, 'Bo'), (3, 'Cy')",
                                   "INSERT INTO Orders VALUES (10, 1, 5), (11, 1, 7), (12, 2, 9), (13, 9, 1)"},
                                  failed))
            << failed;
        ASSERT_EQ(session.OpenDataSource("QwJoins", nullptr, nullptr), 0);
        customers = session.FindTable("Customers");
        orders = session.FindTable("Orders");
        ASSERT_TRUE(customers && orders);
        ASSERT_EQ(session.EnsureColumns(customers), 1);
        ASSERT_EQ(session.EnsureColumns(orders), 1);
        data.SetOuterJoinCaps(session.GetOuterJoinCapabilities());
    }

    // The number of rows the joined query gives; a wrong count or a
    // statement the driver refuses fails the insert into a checked table.
    void ExpectRows(int rows)
    {
        std::string inner, from;
        rules.BuildFromClause(host.tables, inner, from);
        std::string select = "SELECT " + customers->GetFields().GetAt(1)->GetSelectReference() + from;
        if (!inner.empty())
            select += " WHERE " + inner;
        const std::string table = "Counted" + std::to_string(++counted);
        ASSERT_EQ(session.ExecuteDirect("CREATE TABLE " + table + " (n INTEGER CHECK (n = " + std::to_string(rows) +
                                        "))"),
                  0);
        try {
            session.ExecuteDirect("INSERT INTO " + table + " SELECT COUNT(*) FROM (" + select + ")");
        } catch (const CSQLException &error) {
            ADD_FAILURE() << select << ": " << error.what();
        }
    }

    std::unique_ptr<qwtest::OdbcFixture> odbc;
    qwtest::MessageRecorder messages;
    CODBCSession session;
    CSQLTable *customers = nullptr, *orders = nullptr;
    int counted = 0;
    TablesOfSession host;
    JoinEditorData data;
    JoinRules rules {data, host};
};

TEST_F(JoinedQuery, InnerAndOuterJoinsGiveTheirRows)
{
    host.tables = {customers, orders};
    rules.AutoJoinTable(customers);
    rules.AutoJoinTable(orders); // CustId in both
    ASSERT_EQ(rules.GetJoinCount(), 1u);
    ExpectRows(3); // the orders of known customers

    CFieldJoin *join = data.GetAutomaticJoins()[0].get();
    const bool ordersFirst = join->GetFirstField()->GetTable()->GetName() == "Orders";
    // Every customer, with or without orders: Ada twice, Bo, Cy.
    join = rules.ChangeJoinKind(join, ordersFirst ? IDC_RIGHT_OUTER_JOIN : IDC_LEFT_OUTER_JOIN, true);
    ASSERT_NE(join, nullptr);
    ExpectRows(4);
    // Every order, with or without a customer.
    ASSERT_NE(rules.ChangeJoinKind(join, ordersFirst ? IDC_LEFT_OUTER_JOIN : IDC_RIGHT_OUTER_JOIN, true), nullptr);
    ExpectRows(4);
    EXPECT_TRUE(host.said.empty());

    rules.ResetJoins(); // no join: every pair
    ExpectRows(12);
}

} // namespace
