// One number section of a format ("#,##0.00", "0.00E+00", "# ?/?", "0%",
// "\"zero\"") applied to a number, and the decimal digits it rounds. Digits
// are rounded as a spreadsheet shows them: the value to 15 significant
// digits first, then half away from zero (2.5 with "0" shows 3, 1.005 with
// "0.00" 1.01).
#pragma once
#include <string>

// |v| as decimal digits, rounded to 15 significant digits.
struct DecimalDigits {
    std::string digits; // significant digits without leading or trailing zeros; empty for 0
    int exponent = 0;   // the power of ten of the first digit

    static DecimalDigits Of(double v);
    bool IsZero() const { return digits.empty(); }
    void RoundAt(int decimals); // half away from zero, to that many places after the point
    std::string IntegerDigits() const; // "" below 1
    std::string FractionDigits(int count) const; // the first count places after the point
};

struct NumericText {
    std::string text;
    bool nonZero = false; // the digits shown are not all zero (a minus sign is due)
};

// The section applied to v (the caller has chosen the section and its sign).
NumericText FormatNumericSection(double v, const std::string &section);

// Copies a literal token at i ("text", \c, _c, *c, [Red]) into out and
// moves i past it; false when the character at i is not literal.
bool FormatLiteral(const std::string &format, size_t &i, std::string &out);
