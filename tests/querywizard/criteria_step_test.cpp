// Steps 4 and 5 in the running wizard against a SQLite data source: the
// criteria with a function and a run-time prompt select the rows they say,
// a half-filled criterion keeps the step, and the variable names checked on
// step 5 become the select list's names.
#include "querywizard/database_open.h"
#include "querywizard/odbc_session.h"
#include "querywizard/query_messages.h"
#include "querywizard/sql_exception.h"
#include "querywizard/sql_field.h"
#include "querywizard/sql_table.h"
#include "querywizard/string_map.h"
#include "querywizard/string_table.h"
#include "odbc_fixture.h"
#include "qw_test_util.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives the wizard's criteria and variable-name steps over a SQLite table of four people, as a
// user would with buttons and cells. SetUp builds the source, creates the wizard and walks it to
// page index 3, so a test starts with the three People fields already selected. Tests then fill
// grid cells, press Next, Back or Finish, and read the page index to see whether the step let them
// go. ExpectRows closes the circle by giving the produced SELECT back to the same source, which
// counts its rows.
class CriteriaStep : public testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here also keeps the test body from running, so no test meets the null odbc and
        // query pointers.
        if (!qwtest::OdbcFixture::DriverInstalled())
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        odbc = std::make_unique<qwtest::OdbcFixture>();
        odbc->AddDataSource("QwPeople", "people.db");
        std::string failed;
        // The doubled quote stores the name O'Brien. Smith and smith differ only in case, which
        // the row counts below depend on.
        ASSERT_TRUE(odbc->Execute("QwPeople",
                                  {"CREATE TABLE People (Id INTEGER, Name VARCHAR(20), Age INTEGER)",
                                   "INSERT INTO People VALUES (1, 'Smith', 30), (2, 'O''Brien', 41), "
                                   "(3, 'smith', 52), (4, 'Jones', 25)"},
                                  failed))
            << failed;
        query = std::make_unique<CDatabaseOpen>(IDS_QUERY_WIZARD, nullptr, 0);
        ASSERT_TRUE(query->Create());
        // A failed ASSERT inside the helper returns from the helper only, but googletest still
        // leaves out the test body after a fatal failure in SetUp.
        OpenPeople();
    }

    // SendMessage returns after the wizard has handled the click, so the page index can be checked
    // on the next line.
    void Press(UINT button) { query->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }

    // Steps 1 and 2: the source, then every field of People; Next leads to step 4.
    void OpenPeople()
    {
        ListCtrl &sources = query->GetDataSourceStep().GetList();
        LVFINDINFO find;
        find.flags = LVFI_STRING;
        find.psz = "QwPeople";
        // A missing source gives a negative index, while 0 is a valid first row.
        const int item = sources.FindItem(&find);
        ASSERT_GE(item, 0);
        sources.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Press(ID_WIZNEXT);
        ASSERT_EQ(query->GetActiveIndex(), 1);
        CDatabaseTreeCtrl &tree = query->GetTableSelectStep().GetTree();
        // People is the one table created in this source, so the first root item is taken as it.
        HTREEITEM people = tree.GetRootItem();
        ASSERT_NE(people, nullptr);
        tree.SelectItem(people);
        // The double-click is a notification built by hand and sent to the page, the tree's parent
        // in this exchange; it adds all three columns at once.
        NMHDR notice {tree.GetSafeHwnd(), static_cast<UINT_PTR>(IDC_TABLE_TREE), NM_DBLCLK};
        query->GetTableSelectStep().SendMessage(WM_NOTIFY, IDC_TABLE_TREE, reinterpret_cast<LPARAM>(&notice));
        ASSERT_EQ(query->GetSelectedFields().GetCount(), 3u);
        Press(ID_WIZNEXT);
        // Page indexes count from 0: index 3 is step 4. Index 2, the relationships step, is passed
        // over with a single table.
        ASSERT_EQ(query->GetActiveIndex(), 3);
    }

    // The statement of the command text (from SELECT to before the final full stop).
    std::string Statement()
    {
        // The last full stop ends the command, so stops inside the SQL, as in p.Age, stay in the
        // piece that is cut out.
        const std::string text = query->GetSyntax();
        const size_t select = text.find("SELECT");
        return text.substr(select, text.rfind('.') - select);
    }

    // The rows the statement gives, counted by the source: a wrong count
    // fails the insert into a checked table.
    void ExpectRows(int rows, const std::vector<std::string> &answers)
    {
        CODBCSession &session = query->GetSession();
        const std::string statement = Statement();
        // The counter gives each call its own table, since one test may count several times in the
        // same database.
        const std::string table = "Counted" + std::to_string(++counted);
        ASSERT_EQ(session.ExecuteDirect("CREATE TABLE " + table + " (n INTEGER CHECK (n = " + std::to_string(rows) +
                                        "))"),
                  0);
        // The asker has to exist before the insert runs, because the prompts in the statement are
        // answered while it is executed.
        qwtest::ScriptedAsker asker(answers);
        try {
            // COUNT(*) yields one row even when the statement selects nothing, so the CHECK is
            // tested in that case too. With rows = 2 the table accepts only n = 2, and another
            // count surfaces as a CSQLException.
            session.ExecuteDirect("INSERT INTO " + table + " SELECT COUNT(*) FROM (" + statement + ")");
        } catch (const CSQLException &error) {
            ADD_FAILURE() << statement << ": " << error.what();
        }
        // One question per answer: an empty list of answers therefore demands that nothing was
        // asked.
        EXPECT_EQ(asker.asked.size(), answers.size());
    }

    // Members are destroyed in reverse order, so the wizard goes first, while the recorder and the
    // data source still exist.
    std::unique_ptr<qwtest::OdbcFixture> odbc;
    qwtest::MessageRecorder messages;
    std::unique_ptr<CDatabaseOpen> query;
    int counted = 0;
};

TEST_F(CriteriaStep, AFunctionAndAPromptSelectTheirRows)
{
    CWherePage &step = query->GetWhereStep();
    CWhereGrid &grid = step.GetGrid();
    ASSERT_NE(grid.GetSafeHwnd(), nullptr);
    EXPECT_EQ(step.GetWhereClause(), "") << "an empty grid gives no clause";

    // Row 1: Name = a prompt. Row 2: OR nobody is over 20 years older,
    // with EXISTS chosen from the function list (the only function the
    // SQLite driver offers), the subquery typed into its place and the
    // field double-clicked into the subquery's place.
    grid.SetCellText(1, WHERE_EXPRESSION1, "People: Name");
    grid.SetCellText(1, WHERE_RELATION, "=");
    grid.SetCellText(1, WHERE_EXPRESSION2, "PROMPT(\"Who?\", \"Jones\", String)");
    grid.SetCellText(2, WHERE_CONNECTOR, "OR");
    // InsertFunction has no cell argument and writes into the current cell, so the cell is chosen
    // first.
    ASSERT_TRUE(grid.SetCurrentCell(2, WHERE_EXPRESSION1));
    CFunctionListBox &functions = step.GetFunctionList();
    ASSERT_EQ(functions.GetCount(), 1);
    step.InsertFunction(0);
    EXPECT_EQ(grid.Cells().GetText(2, WHERE_EXPRESSION1), " EXISTS(?)");
    // The text takes the place of the ? in EXISTS(?) and brings a new ? of its own, which the
    // field fills next.
    grid.InsertText(2, WHERE_EXPRESSION1, "SELECT 1 FROM People p WHERE p.Age > ? + 20");
    ASSERT_TRUE(grid.SetCurrentCell(2, WHERE_EXPRESSION1));
    CSQLField *age = nullptr;
    for (CSQLField *field : query->GetSelectedFields())
        if (field->GetName() == "Age")
            age = field;
    ASSERT_NE(age, nullptr);
    ASSERT_EQ(age->GetFullDisplayName(), "People: Age");
    step.InsertTreeField(age);
    EXPECT_EQ(grid.Cells().GetText(2, WHERE_EXPRESSION1), " EXISTS(SELECT 1 FROM People p WHERE p.Age > People: Age + 20)");
    // Once the field is in, the current cell has moved on to the next column.
    EXPECT_EQ(grid.Cells().GetCurrentCol(), WHERE_RELATION);
    // SQLite's EXISTS gives 1 or 0, so comparing it with 0 turns the criterion into NOT EXISTS.
    grid.SetCellText(2, WHERE_RELATION, "=");
    grid.SetCellText(2, WHERE_EXPRESSION2, "0");

    Press(ID_WIZNEXT);
    ASSERT_EQ(query->GetActiveIndex(), 4);
    // The stored criteria still hold PROMPT( unexpanded: leaving the step asks nothing, and each
    // run below can give another answer.
    EXPECT_EQ(query->GetStepData().where.criteriaText.find("\"Name\" = PROMPT("), 5u)
        << query->GetStepData().where.criteriaText;
    // The second criterion alone keeps 41 and 52, since nobody is over 61 or 72; 30 and 25 fall
    // out because 52 exceeds 50 and 45. O'Brien is already among the two, so the OR adds no row.
    ExpectRows(2, {"O'Brien"}); // O'Brien (41) and smith (52)
    // Equality respects case, so Smith adds row 1 but not a second smith: 2 + 1 = 3.
    ExpectRows(3, {"Smith"});
    ExpectRows(2, {"Nobody"});
    // The streamed front() is evaluated only when the expectation fails, that is, when the list
    // has an element.
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

TEST_F(CriteriaStep, AHalfFilledCriterionKeepsTheStepAndOneTableGoesBackToStepTwo)
{
    CWhereGrid &grid = query->GetWhereStep().GetGrid();
    grid.SetCellText(1, WHERE_EXPRESSION1, "People: Age");
    Press(ID_WIZNEXT);
    EXPECT_EQ(query->GetActiveIndex(), 3);
    EXPECT_EQ(messages.texts, std::vector<std::string> {QwLoadString(IDS_INCOMPLETE_EXPRESSION)});
    // Finish is held back by the same incomplete row as Next.
    Press(ID_WIZFINISH);
    EXPECT_FALSE(query->IsFinished());

    grid.SetCellText(1, WHERE_RELATION, ">");
    grid.SetCellText(1, WHERE_EXPRESSION2, "40");
    Press(ID_WIZBACK);
    EXPECT_EQ(query->GetActiveIndex(), 1) << "the relationships step is skipped";
    Press(ID_WIZNEXT);
    ASSERT_EQ(query->GetActiveIndex(), 3);
    // The criterion survives the trip to step 2 and back, as the selected fields did not change.
    EXPECT_EQ(grid.Cells().GetText(1, WHERE_EXPRESSION2), "40");
    // Ages 41 and 52 are over 40, and no prompt is involved.
    ExpectRows(2, {});
}

TEST_F(CriteriaStep, FieldsAndTextsDropOnlyOnExpressionCells)
{
    CWhereGrid &grid = query->GetWhereStep().GetGrid();
    // The handler's address comes back as the numeric message result, so the cast must name the
    // very type the grid returns.
    auto *handler = reinterpret_cast<CDragDropHandler *>(grid.SendMessage(WMU_GET_DROP_HANDLER));
    ASSERT_NE(handler, nullptr);
    // A screen point on row 1 in the column.
    RECT client {};
    grid.GetClientRect(&client);
    // Looks for the column by trying each x along the middle of row 1, which starts one ROW_HEIGHT
    // down, below the header. This avoids relying on column widths. The point is returned in
    // screen coordinates, as the handler expects.
    auto pointIn = [&](int col) {
        for (int x = 0; x < client.right; ++x) {
            POINT point {x, CGridBase::ROW_HEIGHT + CGridBase::ROW_HEIGHT / 2};
            grid.ClientToScreen(&point);
            int row = 0, at = 0;
            if (grid.CellFromScreen(point, row, at) && row == 1 && at == col)
                return point;
        }
        ADD_FAILURE() << "no point in column " << col;
        return POINT {0, 0};
    };
    const POINT expression = pointIn(WHERE_EXPRESSION2), relation = pointIn(WHERE_RELATION);
    POINT header {client.right / 2, 2};
    grid.ClientToScreen(&header);
    CSQLField *field = query->GetSelectedFields().GetAt(0);
    CSQLTable *table = field->GetTable();

    EXPECT_TRUE(handler->CanDrop(expression.x, expression.y, field));
    EXPECT_TRUE(handler->CanDrop(expression.x, expression.y, nullptr)); // a function's template
    EXPECT_FALSE(handler->CanDrop(expression.x, expression.y, table));
    EXPECT_FALSE(handler->CanDrop(relation.x, relation.y, field));
    EXPECT_FALSE(handler->CanDrop(header.x, header.y, field));
    // Drop refuses by itself, without counting on the caller to have asked CanDrop.
    EXPECT_FALSE(handler->Drop(relation.x, relation.y, field));
    EXPECT_FALSE(handler->Drop(expression.x, expression.y, table));
    EXPECT_EQ(grid.Cells().GetText(1, WHERE_EXPRESSION2), "");

    EXPECT_TRUE(handler->DropText(expression.x, expression.y, " {fn CONCAT(?,?)}"));
    // The field replaces the first ? only; the second place stays open for another drop.
    EXPECT_TRUE(handler->Drop(expression.x, expression.y, field));
    EXPECT_EQ(grid.Cells().GetText(1, WHERE_EXPRESSION2), " {fn CONCAT(" + field->GetFullDisplayName() + ",?)}");
    EXPECT_EQ(grid.Cells().GetText(1, WHERE_RELATION), "");
}

TEST_F(CriteriaStep, CheckedVariableNamesNameTheSelectList)
{
    Press(ID_WIZNEXT);
    ASSERT_EQ(query->GetActiveIndex(), 4);
    CVariableGrid &grid = query->GetVariablesStep().GetGrid();
    // One row per selected field, numbered from 1, so row 2 belongs to Name.
    ASSERT_EQ(grid.Cells().GetRowCount(), 3);
    EXPECT_EQ(grid.Cells().GetText(2, 0), "People: Name");
    EXPECT_EQ(grid.Cells().GetText(2, VARIABLE_NAME_COLUMN), "Name") << "default names first";

    grid.SetCellText(1, VARIABLE_NAME_COLUMN, "who");
    // Names are compared without regard to case, and the message quotes the later of the two.
    grid.SetCellText(2, VARIABLE_NAME_COLUMN, "WHO");
    Press(ID_WIZNEXT);
    EXPECT_EQ(query->GetActiveIndex(), 4);
    EXPECT_EQ(messages.texts, std::vector<std::string> {"The variable name 'WHO' has already been used."});

    grid.SetCellText(2, VARIABLE_NAME_COLUMN, "surname");
    // An empty name is accepted and does not hold the step; it is stored as empty for the third
    // field.
    grid.SetCellText(3, VARIABLE_NAME_COLUMN, "");
    Press(ID_WIZNEXT);
    ASSERT_EQ(query->GetActiveIndex(), 5);
    const std::string text = query->GetSyntax();
    EXPECT_NE(text.find(".\"Name\" AS \"surname\""), std::string::npos) << text;
    EXPECT_EQ(*query->GetVariableNames().Find(query->GetSelectedFields().GetAt(2)->GetQualifiedName()), "");
    // No criteria were entered, so all four people come back.
    ExpectRows(4, {});
}

} // namespace
