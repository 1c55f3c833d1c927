// The command text of a query, its variable labels and the masked password.
#include "querywizard/database_open.h"
#include "querywizard/password_table.h"
#include "querywizard/sql_field.h"
#include "querywizard/sql_table.h"
#include "querywizard/string_table.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

// The steps' parts of the text, as the wizard pages will give them.
class Steps : public CommandParts {
public:
    std::string results, select, from, joins, where;
    std::string GetResultsText() override { return results; }
    std::string GetSelectList() override { return select; }
    void BuildFromClause(std::string &fromPart, std::string &innerJoins) override
    {
        fromPart = from;
        innerJoins = joins;
    }
    std::string GetWhereClause() override { return where; }
};

void SetConnectString(CDatabaseOpen &query, std::string connect)
{
    query.GetSession().ExtractDatabaseFile(connect, FALSE); // what a connect leaves as the full string
}

// Each call makes a new table with a single column, so two calls naming the same table still give
// two table objects. Nothing here deletes them: the field goes into the table and into the query's
// selection.
CSQLField *SelectField(CDatabaseOpen &query, const char *tableName, const char *fieldName, const char *label)
{
    // Zeroed first, so the catalog fields that are not set here are blank and the copied name is
    // terminated.
    CATALOG_TABLE_ROW tableRow {};
    std::strcpy(tableRow.name, tableName);
    auto *table = new CSQLTable(tableRow);
    table->SetSession(&query.GetSession());
    CATALOG_COLUMN_ROW columnRow {};
    std::strcpy(columnRow.columnName, fieldName);
    auto *field = new CSQLField(columnRow, table);
    field->SetSession(&query.GetSession());
    field->SetDisplayName(label);
    table->AppendColumn(field);
    query.GetSelectedFields().Add(field);
    return field;
}

TEST(CommandText, ASmallQuery)
{
    CDatabaseOpen query(IDS_QUERY_WIZARD, nullptr, 0);
    SetConnectString(query, "DSN=Shop;UID=bob;PWD=se'cret;Database=/data/o'hare.db");
    Steps steps;
    steps.select = " T0.Name AS \"NAME\", T0.Town";
    steps.from = " FROM Customers T0 ";
    steps.where = "(T0.Name = 'Smith' )";
    // The query gets the address of the steps, not their texts, so a later change to a member such
    // as results shows in the next GetSyntax.
    query.SetCommandParts(&steps);
    query.GetVariableNames().SetAt(SelectField(query, "Customers", "Name", "Cust \"Nick\" Name")->GetQualifiedName(),
                                   "NAME");
    SelectField(query, "Customers", "Town", "Town"); // no variable name: no label

    // The text is built before the token is read, because building it is what brings the token up
    // to date with the connect string.
    const std::string text = query.GetSyntax();
    const std::string token = std::to_string(query.GetPasswordToken());
    // The quote in the database path is doubled, as the connect string stands between single
    // quotes. The double spaces come from the parts' own spaces: the select list starts with one
    // after "/SELECT ", and the from part ends with one before " WHERE ".
    EXPECT_EQ(text, "GET CAPTURE ODBC /CONNECT='DSN=Shop;UID=bob;PWD=#" + token +
                        ";Database=/data/o''hare.db' /SELECT  T0.Name AS \"NAME\", T0.Town FROM Customers T0  WHERE "
                        "(T0.Name = 'Smith' ).");
    // The password's tail is searched for as well, since the quote inside se'cret could end a
    // careless mask early and leave the rest in the text.
    EXPECT_EQ(text.find("cret"), std::string::npos);
    // The label stands between double quotes, so those around Nick are doubled.
    EXPECT_EQ(query.GetLabelsText(), "VARIABLE LABELS NAME \"Cust \"\"Nick\"\" Name\" .\n");

    // A results text that is not empty replaces the whole command, whatever the other parts hold.
    steps.results = "edited on the last step";
    EXPECT_EQ(query.GetSyntax(), "edited on the last step");
}

TEST(CommandText, TheWherePartByItsPieces)
{
    struct Case {
        const char *joins, *criteria, *end;
    };
    // WHERE appears once either part has text, and " and " only when both have. The join's own
    // trailing space plus that of " and " gives the two spaces in the last case.
    const Case cases[] = {
        {"", "", " FROM A T0, B T1."},
        {"T0.k = T1.k ", "", " FROM A T0, B T1 WHERE T0.k = T1.k ."},
        {"", "(T0.x = 1 )", " FROM A T0, B T1 WHERE (T0.x = 1 )."},
        {"T0.k = T1.k ", "(T0.x = 1 )", " FROM A T0, B T1 WHERE T0.k = T1.k  and (T0.x = 1 )."},
    };
    for (const Case &c : cases) {
        CDatabaseOpen query;
        SetConnectString(query, "DSN=Shop;");
        Steps steps;
        steps.from = " FROM A T0, B T1";
        steps.joins = c.joins;
        steps.where = c.criteria;
        query.SetCommandParts(&steps);
        // The select list is empty here, so the space after /SELECT is followed directly by the
        // one that starts the from part.
        EXPECT_EQ(query.GetSyntax(), std::string("GET CAPTURE ODBC /CONNECT='DSN=Shop;' /SELECT ") + c.end);
        EXPECT_EQ(query.GetLabelsText(), "");
    }
    CDatabaseOpen bare; // nothing chosen: the frame alone
    EXPECT_EQ(bare.GetSyntax(), "GET CAPTURE ODBC /CONNECT='' /SELECT .");
}

TEST(CommandText, PasswordsStandAsTokens)
{
    struct Case {
        const char *connect, *masked; // '#' marks where the token goes
    };
    const Case cases[] = {
        {"DSN=a;PWD=x;UID=u", "DSN=a;PWD=#;UID=u"},
        {"DSN=a;pwd=x", "DSN=a;pwd=#"},                 // keys have no case
        {"DSN=a;PWD={x;y}};z};UID=u", "DSN=a;PWD=#;UID=u"}, // a braced value, "}}" inside
        {"DSN=a;PWD=;UID=u", "DSN=a;PWD=;UID=u"},      // an empty password stays
        {"DSN=a;XPWD=x;UID=u", "DSN=a;XPWD=x;UID=u"},   // another key
        {"DSN=a", "DSN=a"},
    };
    for (const Case &c : cases) {
        CDatabaseOpen query;
        std::string connect = c.connect;
        query.MaskPassword(connect);
        std::string expected = c.masked;
        // The number goes in after the '#', which stays: with token 12 the first case expects
        // "DSN=a;PWD=12;UID=u" with '#' before the 12. Cases without a '#' are compared as they
        // stand.
        if (const size_t hash = expected.find('#'); hash != std::string::npos)
            expected.insert(hash + 1, std::to_string(query.GetPasswordToken()));
        EXPECT_EQ(connect, expected) << c.connect;
    }

    CDatabaseOpen query;
    SetConnectString(query, "DSN=a;PWD=first");
    // Called for its effect on the token; the text itself is not needed.
    query.GetSyntax();
    const uint16_t first = query.GetPasswordToken();
    query.GetSyntax();
    EXPECT_EQ(query.GetPasswordToken(), first); // the same password, the same token
    CDatabaseOpen other;
    SetConnectString(other, "DSN=b;PWD=first");
    other.GetSyntax();
    EXPECT_EQ(other.GetPasswordToken(), first);

    // Both queries share the first token up to here. This one moves on to another password, and
    // the other then does the same, so the first token loses its users one at a time.
    SetConnectString(query, "DSN=a;PWD=second");
    query.GetSyntax();
    EXPECT_NE(query.GetPasswordToken(), first);
    EXPECT_TRUE(IsPasswordTokenInUse(first)); // the other query still uses it
    const uint16_t second = query.GetPasswordToken();
    SetConnectString(other, "DSN=b;PWD=third");
    other.GetSyntax();
    EXPECT_FALSE(IsPasswordTokenInUse(first)); // its last user let it go
    EXPECT_TRUE(IsPasswordTokenInUse(second));
}

TEST(CommandText, ReleasingTheSelectionDeletesEachTableOnce)
{
    CDatabaseOpen query;
    CSQLField *name = SelectField(query, "Customers", "Name", "Name");
    auto *town = new CSQLField(*name); // a second field of the same table
    town->SetName("Town");
    // The copy still points to the first field's table, so the selection ends up with three fields
    // over two tables. Deleting a table for each field would delete Customers twice.
    name->GetTable()->AppendColumn(town);
    query.GetSelectedFields().Add(town);
    SelectField(query, "Orders", "Amount", "Amount");
    query.ResetWizard();
    EXPECT_TRUE(query.GetSelectedFields().IsEmpty());

    query.GetVariableNames().SetAt("x", "X");
    query.EmptyVariableNames();
    EXPECT_TRUE(query.GetVariableNames().IsEmpty());
    query.GetVariableNames().SetAt("x", "X");
    // The first EmptyVariableNames ran before this and cleared the map; the same call after it
    // must leave the new entry in place.
    query.SetFinished(1);
    query.EmptyVariableNames(); // kept once a Finish has run
    EXPECT_FALSE(query.GetVariableNames().IsEmpty());
}

} // namespace
