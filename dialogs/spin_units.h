// The arithmetic of the spinners' units, apart from any window: lengths are
// held in canvas units (96 per inch) and shown in inches, centimetres or
// points; plain numbers are shown as they are. Texts are written and read
// with a full stop whatever the user's locale.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

enum SPIN_UNIT : int32_t {
    SPIN_INCHES = 0,
    SPIN_CENTIMETRES = 1,
    SPIN_POINTS = 2,
    SPIN_PLAIN = 3, // no unit: the number itself
};

// The spinner's range text: "lower,upper,step" with an optional fourth
// word "pic" for a length in the preferred unit. A number counts only when
// above 0; an upper limit below the lower one swaps them. ok is false when
// the text is too short to hold a range (the values are left alone).
struct SPIN_RANGE {
    bool ok = false;
    bool length = false; // "pic"
    int32_t lower = 0, upper = 100;
    double step = 1.0;
};
SPIN_RANGE ParseSpinRange(std::string_view text, int32_t lower, int32_t upper);

// Canvas units (or a plain number) to the shown unit, and back rounded to
// the nearest integer, halves upwards.
double ToShownUnit(double canvas, int32_t unit);
int32_t ToCanvasUnits(double shown, int32_t unit);
// Inches and centimetres show two decimals; points and plain numbers a
// whole number (points rounded). The unit's text follows.
std::string FormatShownValue(double shown, int32_t unit, std::string_view unitText);
// What atof reads: leading blanks, a number, anything after it ignored; 0
// when there is no number.
double ParseShownValue(std::string_view text);
// A limit in the shown unit as the range check compares it: two decimals
// for inches and centimetres.
double ShownLimit(int32_t canvasLimit, int32_t unit);
// How much one click of the arrows adds in the shown unit: a hundredth of
// the step in inches and centimetres, the whole step otherwise.
double ShownStep(double step, int32_t unit);
