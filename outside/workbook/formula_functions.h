// What the worksheet functions share: evaluated arguments, the conversions
// of values, and the one table that names every function. Each category
// file (formula_functions_*.cpp) adds its functions to the table.
#pragma once
#include "outside/workbook/formula_eval.h"
#include <map>
#include <string>
#include <string_view>
#include <vector>

// An evaluated argument: a value, or a block of cells not yet read.
struct Operand {
    bool isRange = false;
    uint32_t sheet = 0;
    CellRange range;
    CellValue value;
};

struct EvalContext {
    FormulaEnv &env;
    uint32_t ownSheet;
    int row = 0; // the formula's own cell, 0 when not known
    int col = 0;
    int nameDepth = 0;
};

using Args = std::vector<Operand>;
using ValueFunction = CellValue (*)(const Args &, EvalContext &);
using ReferenceFunction = Operand (*)(const Args &, EvalContext &); // may give a block of cells

struct FunctionInfo {
    ValueFunction fn = nullptr;
    ReferenceFunction ref = nullptr;
    int minArgs = 0;
    int maxArgs = 0;
    bool isVolatile = false; // reads the clock, chance, or cells its text does not name
};

using FunctionTable = std::map<std::string, FunctionInfo>;

// The table of every function (IF is evaluated apart: it takes one branch).
const FunctionTable &Functions();
void AddMathFunctions(FunctionTable &table);
void AddStatisticalFunctions(FunctionTable &table);
void AddTextFunctions(FunctionTable &table);
void AddDateFunctions(FunctionTable &table);
void AddLogicalFunctions(FunctionTable &table); // logical and information
void AddLookupFunctions(FunctionTable &table);
void AddFinancialFunctions(FunctionTable &table);

// ---- values and conversions ----

inline CellValue Err(ErrorCode e) { return CellValue::Error(e); }
Operand ValueOperand(CellValue v);
// One value: a one-cell block is read, a larger one is #VALUE!.
CellValue Scalar(const Operand &op, EvalContext &ctx);
// The number, text or truth of a value; false with err set when it has none.
bool ToNumber(const CellValue &v, double &out, CellValue &err);
bool ToText(const CellValue &v, std::string &out, CellValue &err);
bool ToBool(const CellValue &v, bool &out, CellValue &err);
// A finite number, or #NUM!.
CellValue NumberResult(double v);
constexpr size_t MAX_TEXT = 32767; // the longest text a cell holds
// The text, or #VALUE! when it is longer than a cell holds.
CellValue TextResult(std::string t);
// Ordering across kinds: numbers < texts (ignoring case) < logicals.
int Compare(CellValue a, CellValue b);
// Rounds to digits places: mode 0 half away from zero, 1 away from zero, -1 toward zero.
double RoundTo(double x, double digits, int mode);

// Argument i as a number, text or truth; a missing optional one takes def.
bool NumberArg(const Args &a, EvalContext &c, size_t i, double def, double &out, CellValue &err);
bool TextArg(const Args &a, EvalContext &c, size_t i, std::string &out, CellValue &err);
bool BoolArg(const Args &a, EvalContext &c, size_t i, bool def, bool &out, CellValue &err);
// The numbers of all arguments, or the first error.
bool Numbers(const Args &a, EvalContext &c, double *out, CellValue &err);
// The numbers of the arguments as SUM reads them: ranges give only their
// numbers, direct arguments are converted. Empty err when all went well.
CellValue CollectNumbers(const Args &a, EvalContext &c, std::vector<double> &out);

// Walks the values of the arguments: cells of ranges (empty ones skipped)
// with inRange set, direct values with inRange clear. f returns false to stop.
template <typename F>
void EachValue(const Args &args, EvalContext &ctx, F &&f)
{
    bool go = true;
    for (const Operand &op : args) {
        if (!go)
            return;
        if (op.isRange)
            ctx.env.ForEachValue(op.sheet, op.range, [&](const CellValue &v) {
                if (go)
                    go = f(v, true);
            });
        else
            go = f(op.value, false);
    }
}

// All the cells of an argument by position (a value counts as one cell).
struct ValueGrid {
    int rows = 0;
    int cols = 0;
    std::vector<CellValue> cells;
    const CellValue &At(int r, int c) const { return cells[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)]; }
};
// False (#VALUE!) when the block is too large to read whole.
bool ReadGrid(const Operand &op, EvalContext &ctx, ValueGrid &out, CellValue &err);

// A criterion of SUMIF and COUNTIF: "<5", ">=x", "<>", "abc*", 7.
class Criterion {
public:
    explicit Criterion(const CellValue &criterion);
    bool Matches(const CellValue &v) const;

private:
    std::string_view op; // one of the literals "=", "<>", "<", "<=", ">", ">="
    CellValue operand;
};

// Text matching with "?" (one character), "*" (any run) and "~" (escapes
// the next), ignoring letter case. Gives the position of the first match
// at or after from, or npos; with whole set only a match of all of text counts.
size_t WildcardFind(const std::string &pattern, const std::string &text, size_t from, bool whole);
