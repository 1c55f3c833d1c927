/*
 * Converts between the numbers the spinners store, the numbers they show and their texts, using
 * functions that keep no state. ParseSpinRange reads its words with ParseShownValue, the same
 * reader that serves typed values. ShownLimit rounds a limit to the decimals FormatShownValue
 * prints, so the two must change together.
 */
#include "spin_units.h"
#include <charconv>
#include <cmath>
#include <vector>

namespace {

constexpr double INCHES_PER_CANVAS = 1.0 / 96.0;
constexpr double CM_PER_CANVAS = 2.54 / 96.0;
constexpr double POINTS_PER_CANVAS = 72.0 / 96.0;

bool IsSeparator(char c)
{
    return c == ' ' || c == ',' || c == '\n' || c == '\r' || c == '\t';
}

// Runs of separators yield no empty words: in "10,,500" the 500 is the second word, not the third.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSeparator(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !IsSeparator(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Halves go up: 56.5 gives 57, -0.5 gives 0.
int32_t RoundHalfUp(double value)
{
    return static_cast<int32_t>(std::floor(value + 0.5));
}

} // namespace

SPIN_RANGE ParseSpinRange(std::string_view text, int32_t lower, int32_t upper)
{
    SPIN_RANGE range;
    range.lower = lower;
    range.upper = upper;
    if (text.size() <= 2)
        return range;
    range.ok = true;
    range.length = text.find("pic") != std::string_view::npos;
    const std::vector<std::string_view> words = Words(text);
    for (size_t i = 0; i < words.size() && i < 3; ++i) {
        const double value = ParseShownValue(words[i]);
        // A skipped word still uses up its position: "0,500,2" keeps the caller's lower limit and
        // sets upper to 500 and step to 2. A "pic" in third place reads as 0 and leaves the step
        // at 1.
        if (value <= 0)
            continue;
        if (i == 0)
            range.lower = static_cast<int32_t>(value);
        else if (i == 1)
            range.upper = static_cast<int32_t>(value);
        else
            range.step = value;
    }
    // The swap also covers a limit kept from the caller: "200" with limits 0 and 100 gives 100 to
    // 200.
    if (range.upper < range.lower)
        std::swap(range.lower, range.upper);
    return range;
}

double ToShownUnit(double canvas, int32_t unit)
{
    switch (unit) {
    case SPIN_INCHES: return canvas * INCHES_PER_CANVAS;
    case SPIN_CENTIMETRES: return canvas * CM_PER_CANVAS;
    case SPIN_POINTS: return canvas * POINTS_PER_CANVAS;
    default: return canvas;
    }
}

// Whole points do not survive a round trip: 2 canvas units are 1.5 points, shown as 2, which reads
// back as 3.
int32_t ToCanvasUnits(double shown, int32_t unit)
{
    switch (unit) {
    case SPIN_INCHES: return RoundHalfUp(shown * 96.0);
    case SPIN_CENTIMETRES: return RoundHalfUp(shown * 96.0 / 2.54);
    case SPIN_POINTS: return RoundHalfUp(shown * 96.0 / 72.0);
    default: return RoundHalfUp(shown);
    }
}

std::string FormatShownValue(double shown, int32_t unit, std::string_view unitText)
{
    char buffer[64];
    std::to_chars_result end;
    if (unit == SPIN_INCHES || unit == SPIN_CENTIMETRES)
        end = std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed, 2);
    else
        end = std::to_chars(buffer, buffer + sizeof buffer, RoundHalfUp(shown));
    // If the number does not fit the buffer, only the unit's text is returned.
    std::string text(buffer, end.ec == std::errc() ? end.ptr : buffer);
    text += unitText;
    return text;
}

double ParseShownValue(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand. It
    // does accept "inf" and "nan", which the isfinite test turns into 0.
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

double ShownLimit(int32_t canvasLimit, int32_t unit)
{
    const double shown = ToShownUnit(canvasLimit, unit);
    // A lower limit of 100 canvas units is 1.0417 inches, shown as 1.04; unrounded, typing 1.04
    // back would fall below it.
    if (unit == SPIN_INCHES || unit == SPIN_CENTIMETRES)
        return std::round(shown * 100.0) / 100.0;
    return shown;
}

double ShownStep(double step, int32_t unit)
{
    return unit == SPIN_INCHES || unit == SPIN_CENTIMETRES ? 0.01 * step : step;
}
