#include "date_correction.h"
#include <cstdio>
#include <cstdlib>

namespace {

const char *const DATE_FORMATS[] = {"m/d/yy", "d-mmm-yy", "d-mmm", "mmm-yy", "m/d/yy h:mm", "m/d/yyyy"};

// The leading decimal digits of a text as a number (0 without any).
long LeadingNumber(const std::string &text)
{
    long value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9' || value > 100000)
            break;
        value = value * 10 + (ch - '0');
    }
    return value;
}

} // namespace

int DATE_CORRECTION::YearComplete(const std::string &typed)
{
    const size_t slash = typed.rfind('/');
    return slash != std::string::npos && LeadingNumber(typed.substr(slash + 1)) > 1000 ? 1 : 0;
}

std::string DATE_CORRECTION::CorrectedText(const std::string &numberFormat, const std::string &formatted)
{
    bool isDate = false;
    for (const char *format : DATE_FORMATS)
        isDate = isDate || numberFormat == format;
    const size_t first = formatted.find('/');
    const size_t second = first == std::string::npos ? first : formatted.find('/', first + 1);
    if (!isDate || second == std::string::npos)
        return {};
    long year = LeadingNumber(formatted.substr(second + 1));
    if (year > 1000)
        year -= 1900;
    if (year > 50)
        return {};
    char text[8];
    std::snprintf(text, sizeof text, "20%02ld", year);
    return formatted.substr(0, second + 1) + text;
}
