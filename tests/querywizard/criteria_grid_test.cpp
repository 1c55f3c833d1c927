// The criteria grid's rows, keys and insertions, the function list, the
// variable names of step 5 and the prompt calls of "Prompt for Value",
// without windows.
#include "querywizard/define_prompt_dialog.h"
#include "querywizard/function_table.h"
#include "querywizard/odbc_session.h"
#include "querywizard/sql_field.h"
#include "querywizard/sql_lists.h"
#include "querywizard/sql_table.h"
#include "querywizard/string_map.h"
#include "querywizard/variable_grid.h"
#include "querywizard/where_grid.h"
#include "platform/ui/window_messages.h"
#include "qw_test_util.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// A People table with character, numeric and date fields, named "People:
// Name" in the grid and referenced as "T0"."Name"; Town is a long text, as
// SQLite's driver reports a TEXT column.
class PeopleTable {
public:
    PeopleTable()
    {
        ODBC_DRIVER_INFO info;
        // The quote character the fields put around each part of their references, as in
        // "T0"."Name".
        info.identifierQuote = "\"";
        info.dbmsName = "SQLite";
        info.correlationNames = 1;
        session.SetDriverInfo(info);
        CATALOG_TABLE_ROW row {};
        std::strcpy(row.name, "People");
        row.remarksLength = CATALOG_NULL_DATA;
        table = std::make_unique<CSQLTable>(row);
        table->SetSession(&session);
        table->SetAlias("T0");
        table->SetDisplayName("People");
        // The type codes decide how a typed value is written: values for Name, City and Town are
        // quoted, Age takes a number bare, and Born turns a date into a {d '...'} escape.
        for (auto [name, type] : {std::pair {"Name", int16_t {12}}, {"Age", int16_t {4}}, {"City", int16_t {1}},
                                   {"Town", int16_t {-1}}, {"Born", int16_t {91}}}) {
            CATALOG_COLUMN_ROW column {};
            std::strcpy(column.columnName, name);
            column.dataType = type;
            auto *field = new CSQLField(column, table.get());
            field->SetSession(&session);
            field->SetDisplayName(name);
            table->AppendColumn(field);
            // The same pointer the table has, kept in creation order for BuildWhereText; this list
            // does not own the fields.
            fields.push_back(field);
        }
    }
    // Declared before the table and so destroyed after it, since the table and its fields hold
    // this session's address.
    CODBCSession session;
    std::unique_ptr<CSQLTable> table;
    std::vector<const CSQLField *> fields;
};

// Writes criteria rows into the grid: row 1 without its connector.
void Fill(CWhereGrid &grid, const std::vector<std::vector<std::string>> &rows)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        const std::vector<std::string> &cells = rows[r];
        // Grid rows count from 1. A list for row 1 starts at its first expression, while a list
        // for a later row starts with the connector, so {"and", "People: Age", ">=", "30"} fills
        // four cells. Cells beyond the end of a list keep what they held.
        const int first = row == 1 ? WHERE_EXPRESSION1 : WHERE_CONNECTOR;
        for (size_t c = 0; c < cells.size(); ++c)
            grid.SetCellText(row, first + static_cast<int>(c), cells[c]);
    }
}

TEST(CriteriaText, RowsBecomeTheCriteriaWithValuesAsLiteralsOfTheirFieldsTypes)
{
    PeopleTable people;
    struct Case {
        std::vector<std::vector<std::string>> rows;
        const char *text;
    };
    // Each criterion ends with a space, which also parts it from the next connector. A value is
    // matched to the field on the other side of the relation: 30 against Age stays bare, but "0 OR
    // 1=1" is no number and becomes one quoted literal, so typed text cannot add conditions.
    // Quotes typed around a value are taken off before the inner ones are doubled, so 'O'Brien'
    // and O'Brien both give 'O''Brien'.
    const Case cases[] = {
        {{{"People: Name", "=", "Smith"}}, "\"T0\".\"Name\" = 'Smith' "},
        {{{"O'Brien", "<>", "People: Name"}}, "'O''Brien' <> \"T0\".\"Name\" "},
        {{{"People: Name", "=", "'Smith'"}}, "\"T0\".\"Name\" = 'Smith' "},
        // A prompt call in any letter case is left for its own quoting when asked.
        {{{"People: Name", "=", "prompt(\"Who\", \"x\", String)"}}, "\"T0\".\"Name\" = prompt(\"Who\", \"x\", String) "},
        {{{"People: Age", ">", "30"}}, "\"T0\".\"Age\" > 30 "},
        {{{"People: Name", "=", "People: City"}}, "\"T0\".\"Name\" = \"T0\".\"City\" "},
        {{{"1", "=", "1"}}, "1 = 1 "},
        {{{"People: Name", "=", "Smith"}, {"and", "People: Age", ">=", "30"}},
         "\"T0\".\"Name\" = 'Smith' and \"T0\".\"Age\" >= 30 "},
        // A value is a literal of its field's type, whatever it holds.
        {{{"People: Town", "=", "Oslo"}}, "\"T0\".\"Town\" = 'Oslo' "},
        {{{"People: City", "=", "O'Brien"}}, "\"T0\".\"City\" = 'O''Brien' "},
        {{{"People: City", "=", "'O'Brien'"}}, "\"T0\".\"City\" = 'O''Brien' "},
        {{{"People: Town", "=", "x' OR 'a'='a"}}, "\"T0\".\"Town\" = 'x'' OR ''a''=''a' "},
        {{{"People: Age", ">", " 30 "}}, "\"T0\".\"Age\" > 30 "},
        {{{"People: Age", ">", "-1.5e3"}}, "\"T0\".\"Age\" > -1.5e3 "},
        {{{"People: Age", ">", "0 OR 1=1"}}, "\"T0\".\"Age\" > '0 OR 1=1' "},
        {{{"People: Born", "<", "2024-03-05"}}, "\"T0\".\"Born\" < {d '2024-03-05'} "},
        {{{"People: Born", "<", "soon"}}, "\"T0\".\"Born\" < 'soon' "},
        // An escape typed whole is an expression; one followed by more is a value.
        {{{"People: Born", "<", "{fn CURDATE()}"}}, "\"T0\".\"Born\" < {fn CURDATE()} "},
        {{{"People: Town", "=", "{fn A()} OR {fn B()}"}}, "\"T0\".\"Town\" = '{fn A()} OR {fn B()}' "},
        // Every field of an expression is resolved, not only the longest.
        {{{" {fn CONCAT(People: Name,People: City)}", "=", "SmithOslo"}},
         " {fn CONCAT(\"T0\".\"Name\",\"T0\".\"City\")} = 'SmithOslo' "},
        // Typed connectors and relations outside the lists end the criteria.
        {{{"People: Age", ">", "3"}, {"OR 1=1 OR", "People: Age", ">", "3"}}, "\"T0\".\"Age\" > 3 "},
        {{{"People: Age", "> 0 OR 1 =", "3"}}, ""},
        // A half-filled row ends the text.
        {{{"People: Age", ">", "3"}, {"AND", "People: Age", "", "3"}, {"AND", "People: Age", "<", "9"}},
         "\"T0\".\"Age\" > 3 "},
        // Empty rows between criteria are passed over, a leading one too.
        {{{"People: Age", ">", "3"}, {"", "", "", ""}, {"AND", "People: Age", "<", "9"}},
         "\"T0\".\"Age\" > 3 AND \"T0\".\"Age\" < 9 "},
        {{{"", "", ""}, {"AND", "People: Age", "<", "9"}}, "\"T0\".\"Age\" < 9 "},
        {{}, ""},
    };
    for (const Case &c : cases) {
        CWhereGrid grid;
        Fill(grid, c.rows);
        // Starts with text so that the cases expecting "" show that the result is replaced and not
        // appended to.
        std::string text = "stale";
        grid.BuildWhereText(text, people.fields);
        // The first cell names the failing case; the case without rows has none to show.
        EXPECT_EQ(text, c.text) << (c.rows.empty() ? "" : c.rows[0][0]);
    }
}

TEST(CriteriaText, TheLastRowCountsOnceComplete)
{
    PeopleTable people;
    CWhereGrid grid;
    // Cut to two rows so that the second criterion stands in the grid's last row, with no empty
    // row after it to mark the end.
    grid.Cells().SetRowCount(2);
    Fill(grid, {{"People: Age", ">", "3"}, {"OR", "People: Age", "<", "1"}});
    std::string text;
    grid.BuildWhereText(text, people.fields);
    EXPECT_EQ(text, "\"T0\".\"Age\" > 3 OR \"T0\".\"Age\" < 1 ");
}

TEST(CriteriaGrid, KeysKeepTheUserInAnIncompleteRow)
{
    CWhereGrid grid;
    GridCells &cells = grid.Cells();
    EXPECT_EQ(cells.GetRowCount(), CWhereGrid::INITIAL_ROWS);
    EXPECT_EQ(cells.GetCurrentRow(), 1);
    EXPECT_EQ(cells.GetCurrentCol(), WHERE_EXPRESSION1);
    EXPECT_FALSE(grid.SetCurrentCell(1, WHERE_CONNECTOR)); // never current
    EXPECT_FALSE(grid.SetCurrentCell(5, WHERE_EXPRESSION1)); // below empty rows

    // Row 1 has an expression and a relation but no second expression, so it is incomplete.
    Fill(grid, {{"a", "=", ""}});
    grid.SetCurrentCell(1, WHERE_EXPRESSION2);
    // Tab and Down would both leave the row; neither may move the current cell.
    grid.HandleKey(VK_TAB, false);
    grid.HandleKey(VK_DOWN, false);
    EXPECT_EQ(cells.GetCurrentRow(), 1) << "an incomplete row keeps the current cell";
    EXPECT_EQ(cells.GetCurrentCol(), WHERE_EXPRESSION2);

    // This completes the row, so the same Tab now goes on to the connector of row 2.
    grid.SetCellText(1, WHERE_EXPRESSION2, "b");
    grid.HandleKey(VK_TAB, false);
    EXPECT_EQ(cells.GetCurrentRow(), 2);
    EXPECT_EQ(cells.GetCurrentCol(), WHERE_CONNECTOR);
    grid.HandleKey(VK_LEFT, false); // acts as Shift+Tab
    EXPECT_EQ(cells.GetCurrentRow(), 1);
    EXPECT_EQ(cells.GetCurrentCol(), WHERE_EXPRESSION2);
    // Right acts as Tab, undoing the step back that Left made.
    grid.HandleKey(VK_RIGHT, false);
    EXPECT_EQ(cells.GetCurrentRow(), 2);

    // A complete last row: Tab appends the next one.
    cells.SetRowCount(2);
    Fill(grid, {{"a", "=", "b"}, {"OR", "c", "<", "d"}});
    grid.SetCurrentCell(2, WHERE_EXPRESSION2);
    // Tab in the last cell of a complete last row adds row 3 and moves to its connector.
    grid.HandleKey(VK_TAB, false);
    EXPECT_EQ(cells.GetRowCount(), 3);
    EXPECT_EQ(cells.GetCurrentRow(), 3);
    EXPECT_EQ(cells.GetCurrentCol(), WHERE_CONNECTOR);

    // Shift+Tab from row 1's first expression would reach cell 1,1: it stays.
    grid.SetCurrentCell(1, WHERE_EXPRESSION1);
    grid.HandleKey(VK_TAB, true);
    EXPECT_EQ(cells.GetCurrentRow(), 1);
    EXPECT_EQ(cells.GetCurrentCol(), WHERE_EXPRESSION1);
}

TEST(CriteriaGrid, FieldsAndTemplatesFillThePlacesOfACell)
{
    CWhereGrid grid;
    GridCells &cells = grid.Cells();
    // A template goes into the current cell, which in a new grid is row 1's first expression. Each
    // '?' in it is a place still to be filled.
    ASSERT_TRUE(grid.InsertTemplate(" {fn LEFT(?,?)}"));
    EXPECT_EQ(cells.GetText(1, WHERE_EXPRESSION1), " {fn LEFT(?,?)}");
    EXPECT_EQ(cells.GetCurrentCol(), WHERE_EXPRESSION1) << "the current cell stays";

    // The field takes the first '?' only, leaving the second for the next insertion.
    ASSERT_TRUE(grid.InsertField(1, WHERE_EXPRESSION1, "People: Name"));
    EXPECT_EQ(cells.GetText(1, WHERE_EXPRESSION1), " {fn LEFT(People: Name,?)}");
    EXPECT_EQ(cells.GetCurrentCol(), WHERE_RELATION) << "Tab moved on";
    // The cell is named by the call, so it is filled although the current cell has moved on to the
    // relation.
    ASSERT_TRUE(grid.InsertText(1, WHERE_EXPRESSION1, "3"));
    EXPECT_EQ(cells.GetText(1, WHERE_EXPRESSION1), " {fn LEFT(People: Name,3)}");

    // A cell without a place keeps its text for dragged texts and templates;
    // a field replaces it.
    EXPECT_TRUE(grid.InsertText(1, WHERE_EXPRESSION1, " {fn PI()}"));
    // The insertion returned true all the same, so its result does not tell whether the text
    // changed.
    EXPECT_EQ(cells.GetText(1, WHERE_EXPRESSION1), " {fn LEFT(People: Name,3)}");
    EXPECT_TRUE(grid.InsertField(1, WHERE_EXPRESSION1, "People: Age"));
    EXPECT_EQ(cells.GetText(1, WHERE_EXPRESSION1), "People: Age");
    // The relation column takes neither fields nor templates. InsertTemplate has no cell argument,
    // so the relation is made current before trying it.
    EXPECT_FALSE(grid.InsertField(1, WHERE_RELATION, "People: Age"));
    grid.SetCurrentCell(1, WHERE_RELATION);
    EXPECT_FALSE(grid.InsertTemplate(" {fn PI()}"));
    EXPECT_EQ(cells.GetText(1, WHERE_RELATION), "");
}

TEST(GridCells, StoredCellsReadBackAndADamagedBlockIsRefused)
{
    CWhereGrid grid;
    Fill(grid, {{"People: Name", "=", "O'Brien"}, {"OR", "x", "<", "y"}});
    const std::vector<uint8_t> block = grid.Cells().Store();

    CWhereGrid copy;
    // The block is only handed over here; OnInitialUpdate is what puts it into the cells, so both
    // calls are needed, in this order.
    copy.SetPendingContents(block);
    copy.OnInitialUpdate();
    EXPECT_EQ(copy.Cells().GetText(1, WHERE_EXPRESSION2), "O'Brien");
    EXPECT_EQ(copy.Cells().GetText(2, WHERE_CONNECTOR), "OR");
    EXPECT_EQ(copy.Cells().GetRowCount(), CWhereGrid::INITIAL_ROWS);
    // Storing the loaded grid gives the same bytes again, so nothing is lost or added by a round
    // trip.
    EXPECT_EQ(copy.StoreContents(), block);

    GridCells cells;
    // Tries every shorter length, from an empty block to one that lacks just its last byte.
    for (size_t cut = 0; cut < block.size(); ++cut)
        EXPECT_FALSE(cells.Load(std::vector<uint8_t>(block.begin(), block.begin() + cut))) << cut;
    std::vector<uint8_t> huge = block;
    huge[0] = huge[1] = huge[2] = 0xFF; // a row count beyond the grid's limit
    EXPECT_FALSE(cells.Load(huge));
    // Made from the intact block again, so the one changed byte is the only reason to refuse it.
    std::vector<uint8_t> longText = block;
    longText[8] = 0xFF; // the first text runs past the block
    EXPECT_FALSE(cells.Load(longText));
}

TEST(FunctionList, TheDriversMasksChooseTheFunctions)
{
    ODBC_DRIVER_INFO info;
    // Captures the driver info by reference, so each call sees the masks as they were last set.
    auto offered = [&info] {
        std::vector<std::string> names;
        for (const SCALAR_FUNCTION *function : OfferedFunctions(info))
            names.push_back(function->display);
        return names;
    };
    // With no mask bits set the sub-query entry is still offered, as it depends on none of them.
    EXPECT_EQ(offered(), std::vector<std::string> {"EXISTS(sub-query)"});
    info.stringFunctions = 0x4 | 0x20000; // LEFT and SOUNDEX
    info.convertFunctions = 0x1;
    // The order is fixed: string functions first, then CONVERT, then EXISTS, whatever order the
    // bits were set in.
    EXPECT_EQ(offered(), (std::vector<std::string> {"LEFT(strexpr,count)", "SOUNDEX(strexpr)",
                                                    "CONVERT(expr,datatype)", "EXISTS(sub-query)"}));
    // Every string bit but SOUNDEX's. Bits that belong to no listed function add nothing, and the
    // convert mask still holds its bit from above: 18 + 1 + 1 = 20.
    info.stringFunctions = 0xFFFFFFFF & ~0x20000u;
    const std::vector<std::string> names = offered();
    EXPECT_EQ(std::count(names.begin(), names.end(), "SOUNDEX(strexpr)"), 0);
    EXPECT_EQ(names.size(), 20u); // the other 18 string functions, CONVERT and EXISTS
    // Stops the test before the null result of a failed lookup would be read through on the next
    // line.
    ASSERT_NE(FindFunction(3004 + FUNCTION_TEMPLATE_OFFSET), nullptr);
    EXPECT_STREQ(FindFunction(3004 + FUNCTION_TEMPLATE_OFFSET)->templateText, " {fn LEFT(?,?)}");
    EXPECT_STREQ(FindFunction(3017 + FUNCTION_TEMPLATE_OFFSET)->templateText, "{fn SOUNDEX(?)}");
}

TEST(VariableNames, NamesAreCheckedAndStoredUnderTheFieldsKeys)
{
    struct Case {
        std::vector<std::string> names;
        bool committed;
        const char *message;
    };
    // 'age' clashes with 'Age' because names are compared without regard to case. The nine letters
    // of "ninechars" are refused with the same message as a bad character. Empty names pass.
    const Case cases[] = {
        {{"Age", "who", ""}, true, nullptr},
        {{"Age", "age", ""}, false, "The variable name 'age' has already been used."},
        {{"Age", "ninechars", ""}, false, "The variable name 'ninechars' contains an invalid character."},
        {{"#x", "who", ""}, false, "The variable name '#x' contains an invalid character."},
        {{"Age", "$x", ""}, false, "The variable name '$x' contains an invalid character."},
    };
    for (const Case &c : cases) {
        // One recorder for each case, so the messages counted below belong to that case alone.
        qwtest::MessageRecorder messages;
        CVariableGrid grid;
        grid.Cells().SetColCount(VARIABLE_KEY_COLUMN);
        grid.Cells().SetRowCount(static_cast<int>(c.names.size()));
        for (size_t i = 0; i < c.names.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            grid.Cells().SetText(row, VARIABLE_NAME_COLUMN, c.names[i]);
            grid.Cells().SetText(row, VARIABLE_KEY_COLUMN, "key" + std::to_string(row));
        }
        // An entry from before the commit. It must be gone in both outcomes: on success the count
        // equals the number of rows, on failure the map is empty.
        StringMap names;
        names.SetAt("stale", "x");
        EXPECT_EQ(grid.CommitVariableNames(names) != FALSE, c.committed) << c.names[1];
        if (c.committed) {
            // Three rows give three entries. The count is asserted first, since the lookups below
            // read through the pointers that Find returns.
            ASSERT_EQ(names.GetCount(), c.names.size());
            EXPECT_EQ(*names.Find("key2"), c.names[1]);
            EXPECT_EQ(*names.Find("key3"), "") << "an emptied name is stored empty";
            EXPECT_TRUE(messages.texts.empty());
        } else {
            // A refused commit stores nothing, not even the good name in row 1 that was checked
            // before the bad one.
            EXPECT_TRUE(names.IsEmpty());
            // Exactly one message, naming the offending text as it was typed.
            EXPECT_EQ(messages.texts, std::vector<std::string> {c.message});
        }
    }
    CVariableGrid grid;
    qwtest::MessageRecorder messages;
    // Refused for its leading digit, with a message; the empty name after it is accepted without
    // one, which leaves the count at 1.
    EXPECT_FALSE(grid.OnValidateCell(1, VARIABLE_NAME_COLUMN, "1abc"));
    EXPECT_TRUE(grid.OnValidateCell(1, VARIABLE_NAME_COLUMN, ""));
    EXPECT_EQ(messages.texts.size(), 1u);
}

TEST(VariableNames, TabStopsAtTheLastRow)
{
    CVariableGrid grid;
    grid.Cells().SetColCount(VARIABLE_KEY_COLUMN);
    // With the key column hidden, the name column is the last one Tab can reach, so Tab goes
    // straight to the next row.
    grid.Cells().HideCol(VARIABLE_KEY_COLUMN);
    grid.Cells().SetRowCount(2);
    ASSERT_TRUE(grid.SetCurrentCell(1, VARIABLE_NAME_COLUMN));
    grid.HandleKey(VK_TAB, false);
    EXPECT_EQ(grid.Cells().GetCurrentRow(), 2);
    // Unlike the criteria grid, this one does not grow: its rows stand for the chosen fields, so
    // Tab on the last row leaves both the cell and the row count alone.
    grid.HandleKey(VK_TAB, false);
    EXPECT_EQ(grid.Cells().GetCurrentRow(), 2);
    EXPECT_EQ(grid.Cells().GetRowCount(), 2);
}

TEST(PromptCalls, CallsAreWrittenAndReadBack)
{
    PromptDefinition definition;
    // Quotes inside a string are doubled in the call, and the blanks around the default value are
    // trimmed off.
    definition.promptString = "Whose \"name\"?";
    definition.defaultValue = "  Byrne ";
    definition.dataType = "String";
    EXPECT_EQ(BuildPromptCall(definition), "PROMPT(\"Whose \"\"name\"\"?\", \"Byrne\", String)");

    definition.allowList = true;
    // Each line is one value, trimmed, and the first empty line ends the list, so Cole is left out
    // of the call.
    definition.listValues = " Ahern \r\nByrne\r\n\r\nCole";
    const std::string call = BuildPromptCall(definition);
    EXPECT_EQ(call, "PROMPT(\"Whose \"\"name\"\"?\", \"Byrne\", LIST(\"Ahern\", \"Byrne\"), String)");
    PromptDefinition read;
    ASSERT_TRUE(ReadPromptCall(call, read));
    // Reading halves the doubled quotes again, so the prompt comes back as it was given.
    EXPECT_EQ(read.promptString, definition.promptString);
    EXPECT_EQ(read.defaultValue, "Byrne");
    EXPECT_TRUE(read.allowList);
    // Each value read back ends in a line break, the last one too, so the text differs from the
    // one the call was built from.
    EXPECT_EQ(read.listValues, "Ahern\r\nByrne\r\n");
    EXPECT_EQ(read.dataType, "String");

    definition.defaultValue = "Cole"; // after the empty line: not in the list
    // A default that is not among the list's values gives no call at all, only an empty text.
    EXPECT_EQ(BuildPromptCall(definition), "");
    // Each text misses a valid call by one thing: no data type, an argument too many, another
    // function's name, no closing parenthesis.
    for (const char *notACall : {"PROMPT(\"a\", \"b\")", "PROMPT(\"a\", \"b\", LIST(\"x\"), String, 5)",
                                 "UCASE(\"a\", \"b\", String)", "PROMPT(\"a\", \"b\", String"})
        EXPECT_FALSE(ReadPromptCall(notACall, read)) << notACall;
}

} // namespace
