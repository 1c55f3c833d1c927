// Formulas: each case writes a small sheet, enters one formula and checks
// the text of its value.
#include "outside/workbook/cf1book.h"
#include "outside/workbook/formula_eval.h"
#include <gtest/gtest.h>

namespace {

// A1 = 10, A2 = 2.5, A3 = "abc", A4 = "7", A5 empty, B1 = TRUE,
// Data!D7 = 4, Data!A7 = 3, name "Rate" -> Data!$D$7.
void Fixture(CF1Book &b)
{
    // The sheet is added before it is named and written to. Sheets count from 1, and cells are
    // given as row, then column, so (2, 7, 4, 4) puts 4 in D7 of the second sheet.
    b.SetSheetCount(2);
    b.SetSheetName(2, "Data");
    b.SetNumber(1, 1, 10);
    b.SetNumber(2, 1, 2.5);
    b.SetText(3, 1, "abc");
    b.SetText(4, 1, "7");
    // Goes through the typed-entry path so that B1 holds a logical value, which AND and NOT then
    // read.
    b.SetEntry(1, 2, "TRUE");
    b.SetNumberOnSheet(2, 7, 4, 4);
    b.SetNumberOnSheet(2, 7, 1, 3);
    b.SetDefinedName("Rate", "Data!$D$7");
}

// The formula has no leading "=", and the expected value is text, so numbers, logicals and error
// codes all compare the same way.
struct Case {
    const char *formula;
    const char *value;
};

// One fixture serves the Table, FifteenDigits and BoundedWork lists, so a case in any of them can
// use the cells that Fixture writes.
class FormulaValue : public testing::TestWithParam<Case> {};

// Each case gets its own book. The formula goes in E1, outside columns A and B, so SUM(A:A) does
// not include its own cell.
TEST_P(FormulaValue, EvaluatesTo)
{
    CF1Book b;
    Fixture(b);
    b.SetFormula(1, 5, GetParam().formula);
    EXPECT_EQ(b.Text(1, 5), GetParam().value) << GetParam().formula;
}

// The minus sign binds tighter than ^, so -2^2 is 4, and powers run left to right, so 2^3^2 is 8^2
// = 64. Text "7" in A4 converts under an operator (A4*2 is 14) but is skipped in a range:
// SUM(A1:A5) is 10 + 2.5. IF ignores the branch not taken, so its 1/0 does no harm. INT goes down
// to -3, and MOD takes the divisor's sign: -7 + 9 = 2. Unknown names and a wrong argument count
// are error values, not refusals.
INSTANTIATE_TEST_SUITE_P(Table, FormulaValue, testing::Values(
    Case{"1+2*3", "7"}, Case{"(1+2)*3", "9"}, Case{"-2^2", "4"}, Case{"2^3^2", "64"}, Case{"50%", "0.5"},
    Case{"A1/4", "2.5"}, Case{"A1>A2", "TRUE"}, Case{"A3=\"ABC\"", "TRUE"}, Case{"A1<>10", "FALSE"},
    Case{"\"a\"&A1&\"b\"", "a10b"}, Case{"A4*2", "14"}, Case{"A5+1", "1"},
    Case{"SUM(A1:A5)", "12.5"}, Case{"SUM (A1, A2, 1)", "13.5"}, Case{"SUM(A:A)", "12.5"},
    Case{"AVERAGE(A1:A2)", "6.25"}, Case{"COUNT(A1:A5)", "2"}, Case{"COUNTA(A1:A5)", "4"},
    Case{"MIN(A1:A4)", "2.5"}, Case{"MAX(A1:A4,20)", "20"},
    Case{"IF(A1>5,\"big\",\"small\")", "big"}, Case{"IF(A1>50,1)", "FALSE"}, Case{"IF(A1>5,1,1/0)", "1"},
    Case{"IF (ISNUMBER (Data!$D$7), Data!$D$7*Data!$A$7, 0)", "12"}, Case{"ISNUMBER(A3)", "FALSE"},
    Case{"AND(A1>5,B1)", "TRUE"}, Case{"OR(A1<5,A2>5)", "FALSE"}, Case{"NOT(B1)", "FALSE"},
    Case{"AND(A(1))", "#NAME?"},
    Case{"VALUE(A4)+1", "8"}, Case{"VALUE(\"x\")", "#VALUE!"}, Case{"INT(-2.5)", "-3"}, Case{"ROUND(2.675,2)", "2.68"},
    Case{"ROUND(-1234.5,-2)", "-1200"}, Case{"ABS(-3)", "3"}, Case{"MOD(-7,3)", "2"},
    Case{"DATEVALUE(\"1/2/2005\")", "38354"}, Case{"DATEVALUE(\"2-Jan-05\")", "38354"}, Case{"DATEVALUE(\"x\")", "#VALUE!"},
    Case{"LEN(A3)", "3"}, Case{"LEFT(A3,2)", "ab"}, Case{"RIGHT(A3)", "c"}, Case{"MID(A3,2,5)", "bc"},
    Case{"UPPER(A3)", "ABC"}, Case{"LOWER(\"AbC\")", "abc"}, Case{"TRIM(\"  a   b \")", "a b"},
    Case{"CONCATENATE(A3,\"-\",A1)", "abc-10"}, Case{"ISBLANK(A5)", "TRUE"}, Case{"ISTEXT(A3)", "TRUE"},
    Case{"ISERROR(1/0)", "TRUE"},
    Case{"Rate*2", "8"}, Case{"SUM(Rate,1)", "5"}, Case{"NoSuchName", "#NAME?"}, Case{"NOSUCHFN(1)", "#NAME?"},
    Case{"1/0", "#DIV/0!"}, Case{"A3+1", "#VALUE!"}, Case{"SUM(A1,1/0)", "#DIV/0!"}, Case{"Gone!A1", "#REF!"},
    Case{"A1:A2", "#VALUE!"}, Case{"LEFT(A3,-1)", "#VALUE!"}, Case{"ROUND(1)", "#VALUE!"}));

// An unreadable formula throws on entry, unlike NoSuchName in the table above, which is accepted
// and evaluates to #NAME?. The final check shows that none of the refused texts left anything in
// the cell.
TEST(Formula, SyntaxErrorsAreRefused)
{
    CF1Book b;
    for (const char *bad : {"1+", "SUM(1", "\"open", "(1", "1 2", "A1:", "#BAD!"})
        EXPECT_THROW(b.SetFormula(1, 1, bad), WorkbookError) << bad;
    EXPECT_EQ(b.CellType(1, 1), WB_TYPE_EMPTY);
}

// The formula's text is rebuilt rather than kept as typed: names go to upper case, spaces between
// tokens go, and $ marks stay. Formula leaves out the "=" that Entry includes.
TEST(Formula, TextIsCanonical)
{
    CF1Book b;
    b.SetSheetCount(2);
    b.SetSheetName(2, "My Data");
    b.SetFormula(1, 1, "=if (isnumber('My Data'!$d$7), sum ( b1:b$3 ), 0)");
    EXPECT_EQ(b.Formula(1, 1), "IF(ISNUMBER('My Data'!$D$7),SUM(B1:B$3),0)");
    EXPECT_EQ(b.Entry(1, 1), "=IF(ISNUMBER('My Data'!$D$7),SUM(B1:B$3),0)");
    // The reference follows the renamed sheet, and the quotes disappear because the new name has
    // no space.
    b.SetSheetName(2, "Other");
    EXPECT_EQ(b.Formula(1, 1), "IF(ISNUMBER(Other!$D$7),SUM(B1:B$3),0)");
}

// A4 depends on A1 both directly and through A2 and A3, so a change must reach it by every path,
// in dependency order: 2, 20 and 22 add up to 44.
TEST(Formula, ChangesRecalculateTheirDependents)
{
    CF1Book b;
    b.SetNumber(1, 1, 2);
    b.SetFormula(2, 1, "A1*10");
    b.SetFormula(3, 1, "A2+A1");
    b.SetFormula(4, 1, "SUM(A1:A3)");
    EXPECT_EQ(b.Number(4, 1), 2 + 20 + 22);
    b.SetNumber(1, 1, 3);
    EXPECT_EQ(b.Number(3, 1), 33);
    EXPECT_EQ(b.Number(4, 1), 3 + 30 + 33);
    // SUM would skip text in A1 itself. The error comes from A1*10 in A2 and reaches the total
    // through the range.
    b.SetText(1, 1, "x");
    EXPECT_EQ(b.Text(4, 1), "#VALUE!");
    // An emptied A1 counts as 0, so A2 and A3 recover from their errors and the total is 0.
    b.ClearRange(1, 1, 1, 1, WB_CLEAR_CONTENTS);
    EXPECT_EQ(b.Number(4, 1), 0);
}

TEST(Formula, CircularReferencesGiveAnError)
{
    CF1Book b;
    b.SetFormula(1, 1, "B1+1");
    b.SetFormula(1, 2, "A1+1");
    EXPECT_EQ(b.Text(1, 1), "#VALUE!");
    // Overwriting B1 breaks the ring, and A1 must then recalculate to 5 + 1 instead of keeping its
    // error.
    b.SetNumber(1, 2, 5);
    EXPECT_EQ(b.Number(1, 1), 6);
}

// Each cell adds 1 to the one above, so row 20000 shows 20000. Changing A1 to 0 afterwards affects
// all 19,999 formulas at once, and the last must drop to 19999.
TEST(Formula, LongChainsEvaluateWithoutDeepRecursion)
{
    CF1Book b;
    b.SetNumber(1, 1, 1);
    for (int r = 2; r <= 20000; ++r)
        b.SetFormula(r, 1, std::string("A").append(std::to_string(r - 1)).append("+1"));
    EXPECT_EQ(b.Number(20000, 1), 20000);
    b.SetNumber(1, 1, 0);
    EXPECT_EQ(b.Number(20000, 1), 19999);
}

// Chains of operators deepen a formula's tree as brackets do: past the
// bound the formula is refused at once, with the program's message, and
// every walk over a formula that is taken stays shallow.
TEST(Formula, OperatorChainsAreBounded)
{
    // Joins the given number of ones with the operator, so chain(3, "+") is "1+1+1", with one
    // operator fewer than terms.
    const auto chain = [](int terms, const char *op) {
        std::string f = "1";
        for (int i = 1; i < terms; ++i)
            f.append(op).append("1");
        return f;
    };
    CF1Book b;
    b.SetFormula(1, 1, chain(1000, "+"));
    EXPECT_EQ(b.Number(1, 1), 1000);
    // Joining 1000 ones as text gives 1000 characters, which shows that every term was evaluated.
    b.SetFormula(2, 1, chain(1000, "&"));
    EXPECT_EQ(b.Text(2, 1).size(), 1000u);
    for (const char *op : {"+", "-", "*", "/", "&", "^", "=", "<>", "<="})
        EXPECT_THROW(b.SetFormula(3, 1, chain(20000, op)), WorkbookError) << op;
    // Percent signs follow their operand and need no second one, so they deepen the tree in a way
    // the loop above does not cover.
    EXPECT_THROW(b.SetFormula(3, 1, "1" + std::string(20000, '%')), WorkbookError);
    EXPECT_EQ(b.CellType(3, 1), WB_TYPE_EMPTY);
    // The selection A1:B2 makes column A the source and B the target. The formulas hold no
    // references, so the copies must match exactly.
    b.Select(1, 1, 2, 2);
    b.FillRight(); // the taken ones copy and print as any other
    EXPECT_EQ(b.Formula(1, 2), b.Formula(1, 1));
    EXPECT_EQ(b.Formula(2, 2), b.Formula(2, 1));
}

// Comparisons read numbers to the 15 digits a cell shows, as spreadsheets
// do; the difference itself stays exact.
INSTANTIATE_TEST_SUITE_P(FifteenDigits, FormulaValue, testing::Values(
    Case{"0.1+0.2=0.3", "TRUE"}, Case{"0.1+0.2<>0.3", "FALSE"}, Case{"0.1+0.2>0.3", "FALSE"}, Case{"0.1+0.2<=0.3", "TRUE"},
    Case{"1.0000000000001=1", "FALSE"}, Case{"1+1E-15=1", "TRUE"}, Case{"(0.1+0.2-0.3)=0", "FALSE"},
    Case{"COUNTIF(A2,2.5+1E-15)", "1"}));

// Arguments that drive work or conversions are checked before they are
// used: each of these ends at once.
INSTANTIATE_TEST_SUITE_P(BoundedWork, FormulaValue, testing::Values(
    Case{"DB(1,0,1E300,1E300)", "0"}, Case{"DB(1000,100,1E300,1E299)", "0"}, Case{"LEN(REPT(\"\",1E9))", "0"},
    Case{"REPT(\"ab\",16384)", "#VALUE!"}, Case{"LEN(REPT(\"ab\",16383))", "32766"},
    Case{"LEN(REPT(\"x\",32767)&\"\")", "32767"}, Case{"REPT(\"x\",32767)&\"y\"", "#VALUE!"},
    Case{"DATE(1,1E300,1)", "#NUM!"}, Case{"DATE(1,-1E300,1)", "#NUM!"}, Case{"DATE(2000,1,1E300)", "#NUM!"},
    Case{"DATE(2000,13,1)", "36892"}, Case{"WEEKDAY(1,1E300)", "#NUM!"}, Case{"WEEKDAY(1,-1E300)", "#NUM!"},
    Case{"WEEKDAY(1,3.5)", "6"}, Case{"INDIRECT(\"R[2147483647]C\",FALSE)", "#REF!"},
    Case{"INDIRECT(\"R-2147483648C1\",FALSE)", "#REF!"}, Case{"INDIRECT(\"R1C[99999999999]\",FALSE)", "#REF!"},
    Case{"INDIRECT(\"R1C1\",FALSE)", "10"}));

// D2 sums 1 + 2 + 4 = 7. The other sheet's formula and the defined name check that references are
// adjusted across the whole book, not just on the edited sheet.
TEST(Formula, ReferencesFollowInsertedAndDeletedRows)
{
    CF1Book b;
    b.SetSheetCount(2);
    b.SetNumber(5, 4, 1);
    b.SetNumber(6, 4, 2);
    b.SetNumber(7, 4, 4);
    b.SetFormula(2, 4, "SUM($D$5:$D$7)");
    b.SetFormulaOnSheet(2, 1, 1, "Sheet1!D6*2");
    b.SetDefinedName("Box", "$D$7");

    // Only column A is named, but WB_SHIFT_ROWS moves whole rows, so the cells in D move too. The
    // new row falls inside the summed range, which grows to row 8 while the total stays 7.
    b.InsertRange(6, 1, 6, 1, WB_SHIFT_ROWS);       // row 6 becomes 7
    EXPECT_EQ(b.Formula(2, 4), "SUM($D$5:$D$8)");
    EXPECT_EQ(b.FormulaOnSheet(2, 1, 1), "Sheet1!D7*2");
    EXPECT_EQ(b.DefinedName("Box"), "Sheet1!$D$8");
    EXPECT_EQ(b.Number(2, 4), 7);

    // The range only shrinks, leaving 1 + 4 = 5, but the single reference to the deleted cell has
    // nothing left to point at and becomes #REF! in the formula's text as well as its value.
    b.DeleteRange(7, 1, 7, 1, WB_SHIFT_ROWS);       // the 2 goes
    EXPECT_EQ(b.Formula(2, 4), "SUM($D$5:$D$7)");
    EXPECT_EQ(b.FormulaOnSheet(2, 1, 1), "#REF!*2");
    EXPECT_EQ(b.TextOnSheet(2, 1, 1), "#REF!");
    EXPECT_EQ(b.Number(2, 4), 5);

    b.SetFormula(1, 5, "D5+1");
    // This removes all of column D, including D5, so the moved formula loses its reference.
    b.DeleteRange(1, 4, 1, 4, WB_SHIFT_COLS);       // E1 becomes D1
    EXPECT_EQ(b.Formula(1, 4), "#REF!+1");
}

TEST(Formula, FunctionListIsTheEvaluatedSet)
{
    const std::vector<std::string> names = FunctionNames();
    EXPECT_EQ(names.size(), 132u); // the Paste Function table and CONCATENATE
    for (const std::string &name : names) {
        CF1Book b;
        // Calling with no arguments may well give another error, but #NAME? would mean that a
        // listed function is unknown to the evaluator.
        b.SetFormula(1, 1, name + "()");
        EXPECT_NE(b.Text(1, 1), "#NAME?") << name;
    }
}

} // namespace
