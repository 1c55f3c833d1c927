// The value of a cell or of a formula: empty, number, text, logical or error.
#pragma once
#include <string>

enum class ValueKind : uint8_t { EMPTY, NUMBER, TEXT, LOGICAL, ERROR };

// Error values, as formulas show them.
enum class ErrorCode : uint8_t { NONE, VALUE, REF, DIV0, NAME, NUM, NA };

struct CellValue {
    ValueKind kind = ValueKind::EMPTY;
    double number = 0;       // NUMBER, and LOGICAL as 0 or 1
    std::string text;        // TEXT
    ErrorCode error = ErrorCode::NONE;

    static CellValue Number(double n) { CellValue v; v.kind = ValueKind::NUMBER; v.number = n; return v; }
    static CellValue Text(std::string t) { CellValue v; v.kind = ValueKind::TEXT; v.text = std::move(t); return v; }
    static CellValue Logical(bool b) { CellValue v; v.kind = ValueKind::LOGICAL; v.number = b ? 1 : 0; return v; }
    static CellValue Error(ErrorCode e) { CellValue v; v.kind = ValueKind::ERROR; v.error = e; return v; }

    bool IsEmpty() const { return kind == ValueKind::EMPTY; }
    bool IsError() const { return kind == ValueKind::ERROR; }
    friend bool operator==(const CellValue &, const CellValue &) = default;
};

// "#VALUE!", "#REF!", "#DIV/0!", "#NAME?", "#NUM!", "#N/A".
const char *ErrorText(ErrorCode e);
// The error whose text is given, or ErrorCode::NONE.
ErrorCode ErrorFromText(const std::string &text);
// Numbers as the General format shows them: up to 15 significant digits,
// no trailing zeros, exponent form for very large or small values.
std::string GeneralNumberText(double n);
// The value rid of binary noise: 15 significant digits (0.6/0.2 -> 3).
double Clean(double v);
// <0, 0, >0 as a spreadsheet compares numbers: to the 15 significant digits
// a cell shows, so that 0.1+0.2 equals 0.3.
int CompareNumbers(double a, double b);
// The value as plain text: General numbers, "TRUE"/"FALSE", error texts.
std::string ValueText(const CellValue &v);
