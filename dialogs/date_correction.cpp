/*
 * Tells whether a typed date's year is complete and rewrites a short year in a formatted date,
 * taking one or two digits after the slash as short.
 */
#include "date_correction.h"
#include "outside/workbook/number_format.h"

namespace {

const char *const DATE_FORMATS[] = {"m/d/yy", "d-mmm-yy", "d-mmm", "mmm-yy", "m/d/yy h:mm", "m/d/yyyy"};

// How many decimal digits a text starts with.
size_t LeadingDigits(const std::string &text)
{
    size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    return n;
}

} // namespace

// A text without a slash, "1/2/" and "1/2/1999" give 1; "1/2/99" gives 0.
int DATE_CORRECTION::YearComplete(const std::string &typed)
{
    const size_t slash = typed.rfind('/');
    if (slash == std::string::npos)
        return 1;
    const size_t digits = LeadingDigits(typed.substr(slash + 1));
    return digits == 0 || digits > 2 ? 1 : 0;
}

std::string DATE_CORRECTION::CorrectedText(const std::string &numberFormat, const std::string &formatted)
{
    bool isDate = false;
    for (const char *format : DATE_FORMATS)
        isDate = isDate || numberFormat == format;
    const size_t first = formatted.find('/');
    const size_t second = first == std::string::npos ? first : formatted.find('/', first + 1);
    // Formats such as d-mmm-yy write no slashes, so their text ends here with an empty result,
    // although the format is listed.
    if (!isDate || second == std::string::npos)
        return {};
    const std::string rest = formatted.substr(second + 1);
    const size_t digits = LeadingDigits(rest);
    if (digits == 0 || digits > 2)
        return {};
    return formatted.substr(0, second + 1) + std::to_string(TwoDigitYear(std::stoi(rest.substr(0, digits))));
}
