// Names of tables and fields by the driver's rules, and default variable names.
#include "querywizard/odbc_session.h"
#include "querywizard/sql_field.h"
#include "querywizard/sql_table.h"
#include "querywizard/string_map.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>

namespace {

CATALOG_TABLE_ROW TableRow(const char *name, const char *owner = "", const char *qualifier = "")
{
    CATALOG_TABLE_ROW row {};
    std::strcpy(row.name, name);
    std::strcpy(row.owner, owner);
    std::strcpy(row.qualifier, qualifier);
    std::strcpy(row.type, "TABLE");
    row.remarksLength = CATALOG_NULL_DATA;
    return row;
}

CATALOG_COLUMN_ROW ColumnRow(const char *name, int16_t type = 12)
{
    CATALOG_COLUMN_ROW row {};
    std::strcpy(row.columnName, name);
    std::strcpy(row.typeName, type == 12 ? "VARCHAR" : "INTEGER");
    row.dataType = type;
    return row;
}

struct Driver {
    const char *quote;
    const char *dbms;
    uint16_t qualifierLocation;
    const char *qualifierSeparator;
    uint16_t correlationNames;
};

// A session that only answers the driver's naming rules.
std::unique_ptr<CODBCSession> SessionFor(const Driver &driver)
{
    auto session = std::make_unique<CODBCSession>();
    ODBC_DRIVER_INFO info;
    info.identifierQuote = driver.quote;
    info.dbmsName = driver.dbms;
    info.qualifierLocation = driver.qualifierLocation;
    info.qualifierSeparator = driver.qualifierSeparator;
    info.correlationNames = driver.correlationNames;
    session->SetDriverInfo(info);
    return session;
}

TEST(SqlNames, TablesAndFieldsByDriver)
{
    struct Case {
        Driver driver;
        const char *table, *owner, *qualifier, *field;
        const char *quotedTable, *fullName, *qualifiedField, *selectReference, *columnReference;
    };
    const Case cases[] = {
        // A dotted table name splits only for the text driver; the full name never splits.
        {{"\"", "TEXT", 1, ".", 1}, "sales.dbf", "", "", "qty",
         "\"sales\".\"dbf\"", "\"sales.dbf\"", "\"sales.dbf\".\"qty\"", "\"T0\".\"qty\"", "\"sales.dbf\".\"qty\""},
        {{"\"", "SQLite", 1, ".", 1}, "sales.dbf", "", "", "qty",
         "\"sales.dbf\"", "\"sales.dbf\"", "\"sales.dbf\".\"qty\"", "\"T0\".\"qty\"", "\"sales.dbf\".\"qty\""},
        // Owner in front; qualifier at the start or at the end by the driver.
        {{"\"", "Server", 1, ".", 0}, "Orders", "dbo", "shop", "Amount",
         "\"Orders\"", "\"shop\".\"dbo\".\"Orders\"", "\"dbo\".\"Orders\".\"Amount\"", "\"dbo\".\"Orders\".\"Amount\"",
         "\"dbo\".\"Orders\".\"Amount\""},
        {{"`", "Remote", 2, "@", 1}, "Orders", "", "site", "Amount",
         "`Orders`", "`Orders`@`site`", "`Orders`.`Amount`", "`T0`.`Amount`", "`Orders`.`Amount`"},
        // A quote inside a name is doubled, so the name cannot end its quotes.
        {{"\"", "SQLite", 1, ".", 1}, "we\"ird", "", "", "x\" OR \"1",
         "\"we\"\"ird\"", "\"we\"\"ird\"", "\"we\"\"ird\".\"x\"\" OR \"\"1\"", "\"T0\".\"x\"\" OR \"\"1\"",
         "\"we\"\"ird\".\"x\"\" OR \"\"1\""},
        // No quote: names as they are; a dotted field name splits for other DBMSs.
        {{"", "Excel", 1, ".", 0}, "Sheet1$", "", "", "a.b",
         "Sheet1$", "Sheet1$", "Sheet1$.a.b", "Sheet1$.a.b", "Sheet1$.a.b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.driver.dbms) + " " + c.table);
        auto session = SessionFor(c.driver);
        auto *table = new CSQLTable(TableRow(c.table, c.owner, c.qualifier));
        table->SetSession(session.get());
        table->SetAlias("T0");
        auto *field = new CSQLField(ColumnRow(c.field), table);
        field->SetSession(session.get());
        table->AppendColumn(field);
        std::string full;
        table->BuildFullName(full, true);
        EXPECT_EQ(table->GetQuotedName(), c.quotedTable);
        EXPECT_EQ(full, c.fullName);
        EXPECT_EQ(field->GetQualifiedName(), c.qualifiedField);
        EXPECT_EQ(field->GetSelectReference(), c.selectReference);
        EXPECT_EQ(field->GetColumnReference(), c.columnReference);
        delete table;
    }
}

TEST(SqlNames, DisplayNamesWithoutADictionaryAndItemComparison)
{
    auto session = SessionFor({"\"", "SQLite", 1, ".", 1});
    CSQLTable owned(TableRow("Orders", "dbo"));
    owned.SetSession(session.get());
    owned.LookupDisplayName();
    owned.LookupVisibility();
    EXPECT_EQ(owned.GetDisplayName(), "dbo.Orders");
    EXPECT_TRUE(owned.IsVisible());

    auto *field = new CSQLField(ColumnRow("Amount"), &owned);
    field->SetSession(session.get());
    owned.AppendColumn(field);
    field->LookupDisplayName();
    EXPECT_EQ(field->GetDisplayName(), "Amount");
    EXPECT_EQ(field->GetFullDisplayName(), "dbo.Orders: Amount");

    CSQLField copy(*field);
    EXPECT_TRUE(copy.IsSameItem(*field));
    copy.SetName("AMOUNT");
    EXPECT_TRUE(copy.IsSameItem(*field)); // without regard to case
    copy.SetName("Other");
    EXPECT_TRUE(copy.IsDifferentItem(*field));
    EXPECT_EQ(field->GetTypeClass(), 1);
    EXPECT_EQ(CSQLField(ColumnRow("n", 4), nullptr).GetTypeClass(), 4);
}

TEST(SqlNames, AFieldOwningItsTableDeletesItOnce)
{
    auto *table = new CSQLTable(TableRow("Orders"));
    auto *field = new CSQLField(ColumnRow("Amount"), table);
    table->AppendColumn(field);
    auto *joinField = new CSQLField(*field); // a copy never owns the table
    EXPECT_FALSE(joinField->OwnsTable());
    table->RemoveColumn(field);
    delete field;
    joinField->SetOwnsTable(TRUE);
    delete joinField; // deletes the table, which has no fields left
}

// The variable names given to a list of fields (an empty text: none given).
std::vector<std::string> Assign(const std::vector<std::pair<const char *, const char *>> &fields)
{
    auto session = SessionFor({"\"", "SQLite", 1, ".", 1});
    CSQLTable table(TableRow("T"));
    table.SetSession(session.get());
    CSQLFields list;
    for (const auto &[name, variable] : fields) {
        auto *field = new CSQLField(ColumnRow(name), &table);
        field->SetSession(session.get());
        field->SetVariableName(variable);
        table.AppendColumn(field);
        list.Add(field);
    }
    StringMap map;
    list.AssignVariableNames(map);
    std::vector<std::string> names;
    for (CSQLField *field : list) {
        const std::string *name = map.Find(field->GetQualifiedName());
        names.push_back(name ? *name : "(none)");
    }
    return names;
}

TEST(VariableNames, DefaultsAndCounters)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(Assign({{"CUSTOMER_ID", ""}, {"CUSTOMER_NAME", ""}}), (Names {"CUSTOMER", "CUSTOM1"}));
    EXPECT_EQ(Assign({{"a", "AGE"}, {"b", "AGE"}, {"c", "age"}}), (Names {"AGE", "AGE1", "age12"}));
    EXPECT_EQ(Assign({{"first name", ""}}), (Names {"first_na"}));
    // Given names are kept first; defaults avoid them.
    EXPECT_EQ(Assign({{"Amount", ""}, {"x", "amount"}}), (Names {"Amount1", "amount"}));
    // Defaults are always names the variables step accepts.
    EXPECT_EQ(Assign({{"2nd qtr", ""}, {"BY", ""}, {"$cost", ""}, {"net.", ""}}),
              (Names {"V2nd_qtr", "BY1", "V$cost", "net_"}));
    // A given name the variables step would refuse (from a query file or a
    // dictionary) gives way to a default: it would end the alias's quotes.
    EXPECT_EQ(Assign({{"Amount", "x\" AS y"}, {"b", "#b"}}), (Names {"Amount", "b"}));
}

TEST(VariableNames, CountersPastNinetyNineStayWithinEightCharacters)
{
    std::vector<std::string> fieldNames;
    for (int i = 0; i < 120; ++i)
        fieldNames.push_back("QUANTITY_" + std::to_string(i)); // one default for all
    std::vector<std::pair<const char *, const char *>> fields;
    for (const std::string &name : fieldNames)
        fields.emplace_back(name.c_str(), "");
    const std::vector<std::string> names = Assign(fields);
    EXPECT_EQ(names[0], "QUANTITY");
    EXPECT_EQ(names[1], "QUANTI1");
    EXPECT_EQ(names[119], "QUANT119");
    for (const std::string &name : names)
        EXPECT_LE(name.size(), 8u) << name;
}

} // namespace
