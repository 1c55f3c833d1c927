// The worksheet functions, one table of cases per category: each case
// enters one formula in H1 of a small book and checks the text of its value.
#include "outside/workbook/cf1book.h"
#include "outside/workbook/formula_eval.h"
#include <gtest/gtest.h>
#include <cmath>
#include <ctime>

namespace {

// Sheet1: A1:A5 = 1..5, B1:B5 = one..five, C1 "abc", C2 TRUE, C3 "7",
// C4 empty, C5 =1/0, D1:D5 = 10..50, E1:E6 and F1:F6 cash flows.
// Data: A1:D1 = a..d, A2:D2 = 1..4, A3:A5 = 30, 20, 10 (descending).
// Name "Nums" -> $A$1:$A$5.
void Fixture(CF1Book &b)
{
    // The cases below rely on these exact cells, and H1 is left free for their formulas. A change
    // here can alter expected values in several tables.
    b.SetSheetCount(2);
    b.SetSheetName(2, "Data");
    const char *words[] = {"one", "two", "three", "four", "five"};
    for (int r = 1; r <= 5; ++r) {
        b.SetNumber(r, 1, r);
        b.SetText(r, 2, words[r - 1]);
        b.SetNumber(r, 4, r * 10);
    }
    b.SetText(1, 3, "abc");
    // SetEntry takes the text as if typed and makes a logical value of it, while SetText on the
    // next line keeps "7" as text. Functions that skip text in ranges must therefore skip C3.
    b.SetEntry(2, 3, "TRUE");
    b.SetText(3, 3, "7");
    // Row 4 of this column is left out on purpose, so C4 is the empty cell. A range reaching C5
    // picks up its error, while C1:C4 has no number at all.
    b.SetFormula(5, 3, "1/0");
    const double irr[] = {-70000, 12000, 15000, 18000, 21000, 26000};
    const double mirr[] = {-120000, 39000, 30000, 21000, 37000, 46000};
    for (int r = 1; r <= 6; ++r) {
        b.SetNumber(r, 5, irr[r - 1]);
        b.SetNumber(r, 6, mirr[r - 1]);
    }
    for (int c = 1; c <= 4; ++c) {
        // These setters name their sheet, while the plain ones above fill the first. The letters
        // come from 'a' + c - 1, giving a to d.
        b.SetTextOnSheet(2, 1, c, std::string(1, static_cast<char>('a' + c - 1)));
        b.SetNumberOnSheet(2, 2, c, c);
    }
    // Gives 30, 20, 10 for rows 3 to 5. MATCH with type -1 needs this falling order.
    for (int r = 3; r <= 5; ++r)
        b.SetNumberOnSheet(2, r, 1, (6 - r) * 10);
    b.SetDefinedName("Nums", "$A$1:$A$5");
}

// The formula is written without an equals sign. The value is the text the cell shows, so numbers,
// logicals and errors are all compared as strings.
struct Case {
    const char *formula;
    const char *value;
};

class FunctionValue : public testing::TestWithParam<Case> {};

// Each case gets a fresh book, so no formula can influence another.
TEST_P(FunctionValue, EvaluatesTo)
{
    CF1Book b;
    Fixture(b);
    // Row 1, column 8 is H1. COLUMN() and ROW() without arguments depend on this place, and so
    // does the relative reference R[1]C[-4], which leads from here to D2.
    b.SetFormula(1, 8, GetParam().formula);
    EXPECT_EQ(b.Text(1, 8), GetParam().value) << GetParam().formula;
}

// Values in ranges and direct arguments are treated differently: PRODUCT(2,"3") converts its text
// and gives 6, while SUM(C1:C4) skips text and logicals and gives 0. An error in a range passes
// through, as C5 does in SUM(A1:C5). SUMIF(A1:A5,3,D1) stretches D1 to the shape of the tested
// range and finds 30 in D3. ATAN2 takes x first, so ATAN2(-1,0) is pi. ROUND(2.675,2) must give
// 2.68 although the nearest double lies slightly below 2.675.
INSTANTIATE_TEST_SUITE_P(MathAndTrig, FunctionValue, testing::Values(
    Case{"ABS(-3)", "3"}, Case{"ABS(\"x\")", "#VALUE!"}, Case{"ACOS(1)", "0"}, Case{"ACOS(2)", "#NUM!"},
    Case{"ACOSH(1)", "0"}, Case{"ACOSH(0.5)", "#NUM!"}, Case{"ROUND(ASIN(1)*2,6)", "3.141593"}, Case{"ASIN(2)", "#NUM!"},
    Case{"ASINH(0)", "0"}, Case{"ROUND(ATAN(1)*4,6)", "3.141593"}, Case{"ROUND(ATAN2(1,1),6)", "0.785398"},
    Case{"ROUND(ATAN2(-1,0),6)", "3.141593"}, Case{"ATAN2(0,0)", "#DIV/0!"}, Case{"ATANH(0)", "0"}, Case{"ATANH(1)", "#NUM!"},
    Case{"CEILING(2.5,1)", "3"}, Case{"CEILING(0.6,0.2)", "0.6"}, Case{"CEILING(-2.5,-2)", "-4"}, Case{"CEILING(-2.5,2)", "-2"},
    Case{"CEILING(2.5,-1)", "#NUM!"}, Case{"COS(0)", "1"}, Case{"COSH(0)", "1"},
    Case{"EVEN(1.5)", "2"}, Case{"EVEN(3)", "4"}, Case{"EVEN(-1)", "-2"}, Case{"EVEN(0)", "0"},
    Case{"EXP(0)", "1"}, Case{"EXP(1000)", "#NUM!"}, Case{"FACT(5)", "120"}, Case{"FACT(0)", "1"}, Case{"FACT(5.9)", "120"},
    Case{"FACT(-1)", "#NUM!"}, Case{"FLOOR(2.5,2)", "2"}, Case{"FLOOR(-2.5,-2)", "-2"}, Case{"FLOOR(1,0)", "#DIV/0!"},
    Case{"FLOOR(2.5,-2)", "#NUM!"}, Case{"INT(-2.5)", "-3"}, Case{"LN(1)", "0"}, Case{"LN(0)", "#NUM!"},
    Case{"LOG(100)", "2"}, Case{"LOG(8,2)", "3"}, Case{"LOG(1,1)", "#DIV/0!"}, Case{"LOG(-1)", "#NUM!"},
    Case{"LOG10(1000)", "3"}, Case{"LOG10(0)", "#NUM!"}, Case{"MOD(-7,3)", "2"}, Case{"MOD(7,-3)", "-2"}, Case{"MOD(5,0)", "#DIV/0!"},
    Case{"ODD(1.5)", "3"}, Case{"ODD(2)", "3"}, Case{"ODD(-1)", "-1"}, Case{"ODD(0)", "1"}, Case{"ROUND(PI(),4)", "3.1416"},
    Case{"PRODUCT(A1:A5)", "120"}, Case{"PRODUCT(2,\"3\")", "6"}, Case{"PRODUCT(C1:C4)", "0"}, Case{"PRODUCT(1,\"x\")", "#VALUE!"},
    Case{"AND(RAND()>=0,RAND()<1)", "TRUE"}, Case{"ROUND(2.675,2)", "2.68"}, Case{"ROUND(-1234.5,-2)", "-1200"},
    Case{"ROUNDDOWN(3.987,2)", "3.98"}, Case{"ROUNDDOWN(-3.987,1)", "-3.9"}, Case{"ROUNDUP(3.001,1)", "3.1"},
    Case{"ROUNDUP(-3.001,0)", "-4"}, Case{"ROUNDUP(1234,-2)", "1300"}, Case{"ROUNDUP(1)", "#VALUE!"},
    Case{"SIGN(-5)", "-1"}, Case{"SIGN(0)", "0"}, Case{"SIN(0)", "0"}, Case{"SINH(0)", "0"}, Case{"SQRT(16)", "4"},
    Case{"SQRT(-1)", "#NUM!"}, Case{"SUM(A1:A5)", "15"}, Case{"SUM(C1:C4)", "0"}, Case{"SUM(A1:C5)", "#DIV/0!"},
    Case{"SUMIF(A1:A5,\">2\")", "12"}, Case{"SUMIF(A1:A5,\">=2\",D1:D5)", "140"}, Case{"SUMIF(B1:B5,\"t*\",D1:D5)", "50"},
    Case{"SUMIF(A1:A5,3,D1)", "30"}, Case{"SUMIF(B1:B5,\"<>two\",A1:A5)", "13"}, Case{"SUMIF(5,\">2\")", "#VALUE!"},
    Case{"SUMPRODUCT(A1:A5,D1:D5)", "550"}, Case{"SUMPRODUCT(A1:A5)", "15"}, Case{"SUMPRODUCT(A1:A5,D1:D4)", "#VALUE!"},
    Case{"SUMSQ(3,4)", "25"}, Case{"SUMSQ(A1:A2)", "5"}, Case{"TAN(0)", "0"}, Case{"TANH(0)", "0"},
    Case{"TRUNC(-8.9)", "-8"}, Case{"TRUNC(8.96,1)", "8.9"}));

// The eight numbers have the mean 5 and squared distances that add up to 32, so VAR is 32/7 =
// 4.571429 and VARP is 32/8 = 4. A single number leaves VAR to divide by zero. COUNTA(A1:C5) is 14
// because C4 is the one empty cell of 15, and it counts the error in C5. COUNT sees just the five
// numbers of column A. The criterion "3" is text and still matches the number 3.
INSTANTIATE_TEST_SUITE_P(Statistical, FunctionValue, testing::Values(
    Case{"AVERAGE(A1:A5)", "3"}, Case{"AVERAGE(C1:C4)", "#DIV/0!"}, Case{"COUNT(A1:C5)", "5"}, Case{"COUNT(1,\"2\",\"x\")", "2"},
    Case{"COUNTA(A1:C5)", "14"}, Case{"COUNTIF(A1:A5,\">=3\")", "3"}, Case{"COUNTIF(B1:B5,\"T*\")", "2"},
    Case{"COUNTIF(C1:C5,\"\")", "1"}, Case{"COUNTIF(A1:A5,\"3\")", "1"}, Case{"COUNTIF(C1:C5,TRUE)", "1"},
    Case{"COUNTIF(C1:C5,\"#DIV/0!\")", "1"}, Case{"COUNTIF(1,1)", "#VALUE!"},
    Case{"MAX(A1:A5)", "5"}, Case{"MIN(A1:A5)", "1"}, Case{"MAX(C1:C4)", "0"}, Case{"MIN(1,\"x\")", "#VALUE!"},
    Case{"ROUND(STDEV(2,4,4,4,5,5,7,9),6)", "2.13809"}, Case{"STDEVP(2,4,4,4,5,5,7,9)", "2"},
    Case{"ROUND(VAR(2,4,4,4,5,5,7,9),6)", "4.571429"}, Case{"VARP(2,4,4,4,5,5,7,9)", "4"},
    Case{"STDEV(1)", "#DIV/0!"}, Case{"VAR(1)", "#DIV/0!"}, Case{"VARP(C1:C4)", "#DIV/0!"}, Case{"STDEVP(A1:C5)", "#DIV/0!"}));

// FIND respects case and takes its text literally, while SEARCH ignores case and knows wildcards,
// with ~ before one that is meant as itself. Positions count from the start of the text even when
// the search begins later: SEARCH("c*e","abcde",2) is 3. The pattern with seven stars over 30000
// letters has no match, and a matcher that tries every split would practically never finish.
// REPT("ab",20000) would make 40000 characters and is refused, while 30000 are accepted.
INSTANTIATE_TEST_SUITE_P(Text, FunctionValue, testing::Values(
    Case{"CHAR(65)", "A"}, Case{"CHAR(0)", "#VALUE!"}, Case{"CHAR(256)", "#VALUE!"}, Case{"CLEAN(CHAR(7)&\"a\"&CHAR(10))", "a"},
    Case{"CODE(\"A\")", "65"}, Case{"CODE(\"\")", "#VALUE!"}, Case{"CONCATENATE(C1,\"-\",A1)", "abc-1"},
    Case{"DOLLAR(1234.567)", "$1,234.57"}, Case{"DOLLAR(-1234.567,1)", "($1,234.6)"}, Case{"DOLLAR(1234.5,-2)", "$1,200"},
    Case{"EXACT(\"a\",\"A\")", "FALSE"}, Case{"EXACT(\"a\",\"a\")", "TRUE"},
    Case{"FIND(\"b\",\"abcb\")", "2"}, Case{"FIND(\"b\",\"abcb\",3)", "4"}, Case{"FIND(\"B\",\"abc\")", "#VALUE!"},
    Case{"FIND(\"a\",\"abc\",5)", "#VALUE!"}, Case{"FIND(\"\",\"abc\")", "1"},
    Case{"FIXED(1234.567)", "1,234.57"}, Case{"FIXED(1234.567,1,TRUE)", "1234.6"}, Case{"FIXED(-0.5,0)", "-1"},
    Case{"LEFT(C1,2)", "ab"}, Case{"LEFT(C1,-1)", "#VALUE!"}, Case{"LEN(C1)", "3"}, Case{"LOWER(\"AbC\")", "abc"},
    Case{"MID(C1,2,5)", "bc"}, Case{"MID(C1,0,1)", "#VALUE!"}, Case{"PROPER(\"hello wORLD o'neil\")", "Hello World O'Neil"},
    Case{"REPLACE(\"abcdef\",2,3,\"X\")", "aXef"}, Case{"REPLACE(\"abc\",5,1,\"x\")", "abcx"}, Case{"REPLACE(\"abc\",0,1,\"x\")", "#VALUE!"},
    Case{"REPT(\"ab\",3)", "ababab"}, Case{"REPT(\"a\",-1)", "#VALUE!"}, Case{"REPT(\"ab\",20000)", "#VALUE!"},
    Case{"RIGHT(C1)", "c"}, Case{"SEARCH(\"B\",\"abc\")", "2"}, Case{"SEARCH(\"b?d\",\"abcd\")", "2"}, Case{"SEARCH(\"*c\",\"abc\")", "1"},
    Case{"SEARCH(\"~*\",\"a*b\")", "2"}, Case{"SEARCH(\"z\",\"abc\")", "#VALUE!"}, Case{"SEARCH(\"c*e\",\"abcde\",2)", "3"},
    Case{"SEARCH(\"a*a*a*a*a*a*a*b\",REPT(\"a\",30000))", "#VALUE!"}, Case{"COUNTIF(B1:B5,\"*e\")", "3"},
    Case{"COUNTIF(B1:B5,\"?o*\")", "1"}, Case{"COUNTIF(B1:B5,\"t*e*e\")", "1"}, Case{"COUNTIF(B1:B5,\"*\")", "5"},
    Case{"SUBSTITUTE(\"a-b-c\",\"-\",\"+\")", "a+b+c"}, Case{"SUBSTITUTE(\"a-b-c\",\"-\",\"+\",2)", "a-b+c"},
    Case{"SUBSTITUTE(\"abc\",\"x\",\"y\")", "abc"}, Case{"SUBSTITUTE(\"a\",\"a\",\"b\",0)", "#VALUE!"},
    Case{"T(C1)", "abc"}, Case{"T(A1)", ""}, Case{"T(1/0)", "#DIV/0!"},
    Case{"TEXT(0.5,\"0%\")", "50%"}, Case{"TEXT(1234.5,\"#,##0.00\")", "1,234.50"}, Case{"TEXT(38354,\"m/d/yy\")", "1/2/05"},
    Case{"TEXT(\"abc\",\"0\")", "abc"}, Case{"TRIM(\"  a   b \")", "a b"}, Case{"UPPER(C1)", "ABC"},
    Case{"VALUE(\"1,234\")", "1234"}, Case{"VALUE(\"x\")", "#VALUE!"}));

// Serial 38354 is 2 January 2005, a Sunday, hence 1, 7 and 6 for the three WEEKDAY types. Months
// and days out of range roll over: month 13 of 2005 is January 2006, and day 0 of March is 28
// February. Small years count from 1900, so 105 means 2005. TIME(25,0,0) drops the whole day and
// keeps 1/24. DAYS360 for the full year gives 360, or 359 with the European method, which turns
// the 31st into the 30th.
INSTANTIATE_TEST_SUITE_P(DateAndTime, FunctionValue, testing::Values(
    Case{"DATE(2005,1,2)", "38354"}, Case{"DATE(2005,13,1)", "38718"}, Case{"DATE(105,1,2)", "38354"},
    Case{"DATE(2005,3,0)", "38411"}, Case{"DATE(-1,1,1)", "#NUM!"}, Case{"DATE(10000,1,1)", "#NUM!"}, Case{"DATE(\"x\",1,1)", "#VALUE!"},
    Case{"DATEVALUE(\"1/2/2005\")", "38354"}, Case{"DATEVALUE(\"2-Jan-05\")", "38354"}, Case{"DATEVALUE(\"x\")", "#VALUE!"},
    Case{"DAY(38354)", "2"}, Case{"MONTH(38354)", "1"}, Case{"YEAR(38354)", "2005"}, Case{"YEAR(\"1/2/2005\")", "2005"},
    Case{"YEAR(-1)", "#NUM!"}, Case{"DAY(\"x\")", "#VALUE!"},
    Case{"HOUR(0.75)", "18"}, Case{"MINUTE(TIME(13,45,30))", "45"}, Case{"SECOND(TIME(13,45,30))", "30"}, Case{"HOUR(-1)", "#NUM!"},
    Case{"TIME(12,0,0)", "0.5"}, Case{"TIME(25,0,0)", "0.0416666666666667"}, Case{"TIME(0,90,0)", "0.0625"}, Case{"TIME(-1,0,0)", "#NUM!"},
    Case{"TIMEVALUE(\"6:00 PM\")", "0.75"}, Case{"TIMEVALUE(\"18:00\")", "0.75"}, Case{"TIMEVALUE(\"1/2/2005 12:00\")", "0.5"},
    Case{"TIMEVALUE(\"13:00 PM\")", "#VALUE!"}, Case{"TIMEVALUE(\"x\")", "#VALUE!"},
    Case{"TODAY()=INT(NOW())", "TRUE"}, Case{"YEAR(TODAY())>=2024", "TRUE"},
    Case{"WEEKDAY(38354)", "1"}, Case{"WEEKDAY(38354,2)", "7"}, Case{"WEEKDAY(38354,3)", "6"}, Case{"WEEKDAY(38354,4)", "#NUM!"},
    Case{"DAYS360(DATE(2005,1,30),DATE(2005,2,1))", "1"}, Case{"DAYS360(DATE(2005,1,1),DATE(2005,12,31))", "360"},
    Case{"DAYS360(DATE(2005,1,1),DATE(2005,12,31),TRUE)", "359"}, Case{"DAYS360(DATE(2005,2,28),DATE(2005,3,31))", "30"},
    Case{"DAYS360(-1,1)", "#NUM!"}));

INSTANTIATE_TEST_SUITE_P(LogicalAndInformation, FunctionValue, testing::Values(
    Case{"AND(A1>0,C2)", "TRUE"}, Case{"AND(\"x\")", "#VALUE!"}, Case{"AND(C1)", "#VALUE!"}, Case{"OR(A1>5,FALSE)", "FALSE"},
    Case{"NOT(C2)", "FALSE"}, Case{"TRUE()", "TRUE"}, Case{"FALSE()", "FALSE"}, Case{"IF(A1>0,\"y\",1/0)", "y"},
    Case{"ERROR.TYPE(1/0)", "2"}, Case{"ERROR.TYPE(NA())", "7"}, Case{"ERROR.TYPE(1)", "#N/A"},
    Case{"ISBLANK(C4)", "TRUE"}, Case{"ISERR(NA())", "FALSE"}, Case{"ISERR(C5)", "TRUE"}, Case{"ISERROR(NA())", "TRUE"},
    Case{"ISLOGICAL(C2)", "TRUE"}, Case{"ISNA(NA())", "TRUE"}, Case{"ISNA(C5)", "FALSE"}, Case{"ISNONTEXT(C4)", "TRUE"},
    Case{"ISNONTEXT(C1)", "FALSE"}, Case{"ISNUMBER(C3)", "FALSE"}, Case{"ISREF(A1)", "TRUE"}, Case{"ISREF(1)", "FALSE"},
    Case{"ISTEXT(C3)", "TRUE"}, Case{"N(A2)", "2"}, Case{"N(C1)", "0"}, Case{"N(C2)", "1"}, Case{"N(1/0)", "#DIV/0!"},
    Case{"NA()", "#N/A"}, Case{"TYPE(1)", "1"}, Case{"TYPE(\"a\")", "2"}, Case{"TYPE(TRUE)", "4"}, Case{"TYPE(1/0)", "16"},
    Case{"TYPE(A1:A2)", "64"}));

// Approximate lookups take the last key not above the one sought: 3.5 finds 3, and "bb" finds "b".
// MATCH with -1 works on falling values and takes the last one not below: 25 finds 30 at position
// 1. A row or column of 0 in INDEX selects the whole line, so row 2 sums to 2 + 20 = 22, with
// "two" and TRUE skipped. OFFSET(A1,2,3) is D3, and a reference moved off the sheet or with no
// rows is #REF!.
INSTANTIATE_TEST_SUITE_P(LookupAndReference, FunctionValue, testing::Values(
    Case{"ADDRESS(2,3)", "$C$2"}, Case{"ADDRESS(2,3,4)", "C2"}, Case{"ADDRESS(2,3,2)", "C$2"}, Case{"ADDRESS(2,3,1,FALSE)", "R2C3"},
    Case{"ADDRESS(2,3,4,FALSE)", "R[2]C[3]"}, Case{"ADDRESS(1,1,1,TRUE,\"My Sheet\")", "'My Sheet'!$A$1"}, Case{"ADDRESS(0,1)", "#VALUE!"},
    Case{"CHOOSE(2,\"a\",\"b\")", "b"}, Case{"CHOOSE(3,\"a\",\"b\")", "#VALUE!"}, Case{"SUM(CHOOSE(2,A1:A5,D1:D5))", "150"},
    Case{"COLUMN()", "8"}, Case{"COLUMN(C5)", "3"}, Case{"COLUMNS(A1:D5)", "4"}, Case{"ROW()", "1"}, Case{"ROW(B3:B5)", "3"},
    Case{"ROWS(A1:D5)", "5"}, Case{"ROW(1)", "#VALUE!"},
    Case{"HLOOKUP(\"c\",Data!A1:D2,2,FALSE)", "3"}, Case{"HLOOKUP(\"bb\",Data!A1:D2,2)", "2"}, Case{"HLOOKUP(\"a\",Data!A1:D2,3)", "#REF!"},
    Case{"HLOOKUP(\"0\",Data!A1:D2,2,FALSE)", "#N/A"},
    Case{"VLOOKUP(3,A1:D5,4)", "30"}, Case{"VLOOKUP(3.5,A1:D5,2)", "three"}, Case{"VLOOKUP(0,A1:D5,2)", "#N/A"},
    Case{"VLOOKUP(\"f*\",B1:D5,3,FALSE)", "40"}, Case{"VLOOKUP(3,A1:D5,5)", "#REF!"}, Case{"VLOOKUP(3,A1:D5,0)", "#VALUE!"},
    Case{"VLOOKUP(3,A:D,4,FALSE)", "30"},
    Case{"INDEX(D1:D5,3)", "30"}, Case{"INDEX(A1:D5,2,4)", "20"}, Case{"INDEX(A1:D5,6,1)", "#REF!"},
    Case{"SUM(INDEX(A1:D5,0,4))", "150"}, Case{"SUM(INDEX(A1:D5,2,0))", "22"},
    Case{"INDIRECT(\"D2\")", "20"}, Case{"INDIRECT(\"Data!A2\")", "1"}, Case{"SUM(INDIRECT(\"A1:A5\"))", "15"},
    Case{"INDIRECT(\"R2C4\",FALSE)", "20"}, Case{"INDIRECT(\"R[1]C[-4]\",FALSE)", "20"}, Case{"INDIRECT(\"junk\")", "#REF!"},
    Case{"INDIRECT(\"Nowhere!A1\")", "#REF!"}, Case{"SUM(INDIRECT(\"Nums\"))", "15"},
    Case{"LOOKUP(3.5,A1:A5,B1:B5)", "three"}, Case{"LOOKUP(3,A1:B5)", "three"}, Case{"LOOKUP(0,A1:A5)", "#N/A"},
    Case{"MATCH(3,A1:A5,0)", "3"}, Case{"MATCH(3.5,A1:A5)", "3"}, Case{"MATCH(\"th*\",B1:B5,0)", "3"},
    Case{"MATCH(25,Data!A3:A5,-1)", "1"}, Case{"MATCH(9,A1:A5,0)", "#N/A"}, Case{"MATCH(3,A1:D5,0)", "#N/A"},
    Case{"OFFSET(A1,2,3)", "30"}, Case{"SUM(OFFSET(A1,1,0,3,1))", "9"}, Case{"OFFSET(A1,-1,0)", "#REF!"},
    Case{"OFFSET(A1,0,0,0,1)", "#REF!"}, Case{"OFFSET(1,0,0)", "#VALUE!"}));

// Money paid out is negative, so PMT(0,10,1000) is -100. A rate of 0 needs its own path, as the
// usual formulas divide by the rate. DB rounds its rate to three decimals: 1000000 * 0.319 * 7/12
// = 186083.33. VDB with factor 1.5 over 0.875 of a year gives 2400 * 1.5/10 * 0.875 = 315. IRR
// needs both signs among its flows, so A1:A5 gives #NUM!.
INSTANTIATE_TEST_SUITE_P(Financial, FunctionValue, testing::Values(
    Case{"ROUND(PV(0.08/12,240,500),2)", "-59777.15"}, Case{"PV(0,10,-100)", "1000"}, Case{"PV(\"x\",1,1)", "#VALUE!"},
    Case{"ROUND(FV(0.06/12,10,-200,-500,1),2)", "2581.4"}, Case{"FV(0,10,-100)", "1000"},
    Case{"ROUND(PMT(0.08/12,10,10000),2)", "-1037.03"}, Case{"PMT(0,10,1000)", "-100"}, Case{"PMT(0.1,0,100)", "#NUM!"},
    Case{"ROUND(IPMT(0.1/12,1,36,8000),2)", "-66.67"}, Case{"ROUND(IPMT(0.1,3,3,8000),2)", "-292.45"},
    Case{"IPMT(0.1,4,3,8000)", "#NUM!"}, Case{"ROUND(PPMT(0.1/12,1,24,2000),2)", "-75.62"},
    Case{"ROUND(NPER(0.12/12,-100,-1000,10000,1),4)", "59.6739"}, Case{"NPER(0,0,100)", "#NUM!"},
    Case{"ROUND(NPV(0.1,-10000,3000,4200,6800),2)", "1188.44"}, Case{"NPV(-1,1)", "#DIV/0!"},
    Case{"ROUND(IRR(E1:E6),6)", "0.086631"}, Case{"ROUND(IRR(E1:E5),4)", "-0.0212"}, Case{"IRR(A1:A5)", "#NUM!"},
    Case{"ROUND(MIRR(F1:F6,0.1,0.12),6)", "0.126094"}, Case{"MIRR(A1:A5,0.1,0.1)", "#DIV/0!"},
    Case{"ROUND(RATE(48,-200,8000),6)", "0.007701"}, Case{"RATE(0,-200,8000)", "#NUM!"},
    Case{"SLN(30000,7500,10)", "2250"}, Case{"SLN(1,1,0)", "#DIV/0!"},
    Case{"ROUND(SYD(30000,7500,10,1),2)", "4090.91"}, Case{"ROUND(SYD(30000,7500,10,10),2)", "409.09"}, Case{"SYD(1,0,10,11)", "#NUM!"},
    Case{"ROUND(DB(1000000,100000,6,1,7),2)", "186083.33"}, Case{"ROUND(DB(1000000,100000,6,2,7),2)", "259639.42"},
    Case{"ROUND(DB(1000000,100000,6,7,7),2)", "15845.1"}, Case{"DB(1,0,0,1)", "#NUM!"},
    Case{"DDB(2400,300,10,1)", "480"}, Case{"ROUND(DDB(2400,300,10,10),2)", "22.12"}, Case{"ROUND(DDB(2400,300,3650,1),2)", "1.32"},
    Case{"DDB(2400,300,10,11)", "#NUM!"}, Case{"VDB(2400,300,10,0,1)", "480"}, Case{"VDB(2400,300,120,0,1)", "40"},
    Case{"ROUND(VDB(2400,300,10,0,0.875,1.5),2)", "315"}, Case{"VDB(2400,300,10,11,12)", "#NUM!"}));

TEST(FormulaFunctions, EveryListedFunctionEvaluatesAndUnknownNamesStayNameErrors)
{
    // Called without arguments, many functions give some other error, which is fine here. #NAME?
    // would mean that a listed name has no function behind it.
    for (const std::string &name : FunctionNames()) {
        CF1Book b;
        b.SetFormula(1, 1, name + "()");
        EXPECT_NE(b.Text(1, 1), "#NAME?") << name;
    }
    CF1Book b;
    b.SetFormula(1, 1, "SUMX(1)");
    // The unknown name must give an error value that the function around it can work with, and not
    // refuse the whole formula. ERROR.TYPE shows which error it is, as 5 stands for #NAME?.
    b.SetFormula(1, 2, "ISERROR(NOSUCH(1))");
    b.SetFormula(1, 3, "ERROR.TYPE(FOO.BAR())");
    EXPECT_EQ(b.Text(1, 1), "#NAME?");
    EXPECT_EQ(b.Text(1, 2), "TRUE");
    EXPECT_EQ(b.Text(1, 3), "5");
}

TEST(FormulaFunctions, StoredWorkbookEvaluatesAfterLoading)
{
    CF1Book b;
    Fixture(b);
    // 3 + 4 + 5 = 12, times 1.01 is 12.12, rounded up to 12.2.
    b.SetFormula(1, 8, "ROUNDUP(SUMIF(A1:A5,\">2\")*1.01,1)");
    // 4 * 38354 = 153416.
    b.SetFormula(2, 8, "PRODUCT(SQRT(16),DATE(2005,1,2))");
    b.SetFormula(3, 8, "TODAY()");
    b.SetFormula(4, 8, "VLOOKUP(4,A1:D5,2,FALSE)&\"/\"&INDIRECT(\"D2\")");
    const std::vector<uint8_t> block = b.WriteToBlock();
    CF1Book loaded;
    // Goes into a second book, so the values checked below can come from nothing but the block.
    loaded.ReadFromBlock(block.data(), block.size());
    EXPECT_EQ(loaded.Formula(1, 8), "ROUNDUP(SUMIF(A1:A5,\">2\")*1.01,1)");
    EXPECT_EQ(loaded.Text(1, 8), "12.2");
    EXPECT_EQ(loaded.Text(2, 8), "153416");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Adds the local offset from UTC to the seconds before dividing, because TODAY() is a local
    // date. Whole days since 1 January 1970 become a serial number by adding 25569, the serial of
    // that day.
    EXPECT_EQ(loaded.Number(3, 8), std::floor(static_cast<double>(now + local.tm_gmtoff) / 86400) + 25569);
    EXPECT_EQ(loaded.Text(4, 8), "four/20");
}

TEST(FormulaFunctions, CellsNamedByTextRecalculateWhenTheyChange)
{
    CF1Book b;
    Fixture(b);
    // The cell read is known only after evaluation: A2 is 2, so the text names D2. The formula
    // itself mentions A2 alone, and a change in D2 must still reach it.
    b.SetFormula(1, 8, "INDIRECT(\"D\"&A2)");
    // A3 is 3, so the sum covers D1:D3: 10 + 20 + 30.
    b.SetFormula(2, 8, "SUM(OFFSET(D1,0,0,A3,1))");
    // An ordinary reference to a formula that reads through text, which must follow when H1
    // changes.
    b.SetFormula(3, 8, "H1+1");
    EXPECT_EQ(b.Number(1, 8), 20);
    EXPECT_EQ(b.Number(2, 8), 60);
    b.SetNumber(2, 4, 99); // D2, read through text only
    EXPECT_EQ(b.Number(1, 8), 99);
    // The middle cell of D1:D3 has changed: 10 + 99 + 30.
    EXPECT_EQ(b.Number(2, 8), 139);
    EXPECT_EQ(b.Number(3, 8), 100);
    b.SetNumber(2, 1, 4); // the text now names D4
    EXPECT_EQ(b.Number(1, 8), 40);

    // A formula read through text is evaluated before its reader, whatever the order.
    for (int r = 20; r >= 10; --r)
        b.SetFormula(r, 7, "INDIRECT(\"G" + std::to_string(r + 1) + "\")+1");
    // The start of the chain is entered last. G21 is 20, and each of the eleven cells from G20 up
    // to G10 adds 1, which gives 31.
    b.SetFormula(21, 7, "D1*2");
    EXPECT_EQ(b.Number(10, 7), 31);
    b.SetNumber(1, 4, 100);
    // One change has to travel the whole chain, with each cell evaluated after the one below it:
    // 100 * 2 + 11.
    EXPECT_EQ(b.Number(10, 7), 211);
}

TEST(FormulaFunctions, ArgumentsLeftOutCountAsEmpty)
{
    CF1Book b;
    Fixture(b);
    // The future value is left out and counts as 0, while the 1 behind it stays in fifth place and
    // means payment at the start of the period.
    b.SetFormula(1, 8, "ROUND(PMT(0.1,2,100,,1),2)");
    // The last comma makes a fourth argument that is empty and counts as FALSE, so the match must
    // be exact and 3.5 is not found. Without the comma the result would be "three".
    b.SetFormula(2, 8, "VLOOKUP(3.5,A1:D5,2,)");
    // The branch taken is the empty one, which shows as 0 and not as an empty text.
    b.SetFormula(3, 8, "IF(A1>0,,1)");
    // As a text the empty argument is "", so the dash is removed.
    b.SetFormula(4, 8, "SUBSTITUTE(\"a-b\",\"-\",)");
    // The formula text must keep both commas, or the 1 would move into the place of the future
    // value.
    EXPECT_EQ(b.Formula(1, 8), "ROUND(PMT(0.1,2,100,,1),2)");
    EXPECT_EQ(b.Text(1, 8), "-52.38");
    EXPECT_EQ(b.Text(2, 8), "#N/A");
    EXPECT_EQ(b.Text(3, 8), "0");
    EXPECT_EQ(b.Text(4, 8), "ab");
}

} // namespace
