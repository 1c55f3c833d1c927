/*
 * Turns a prompt's raw text into an SQL literal, and passes requests for a value to the one
 * installed asker. FormatPromptValue picks the form by data type: strings are quoted, dates go
 * through ParseDateValue and are rebuilt from their numbers, and anything else must pass
 * IsNumberValue. An empty result means that the value was refused.
 */
#include "prompt_value.h"
#include "kelm_text.h"
#include "string_table.h"
#include <cstdio>
#include <ctime>
#include <langinfo.h>

namespace {

// The one slot shared by SetPromptAsker and AskPromptValue; the asker is not owned and must stay
// alive while installed.
PromptAsker *&Asker()
{
    static PromptAsker *asker = nullptr;
    return asker;
}

// The text read whole with the strptime format, blanks around allowed.
bool ReadDate(const std::string &text, const std::string &format, std::tm &date)
{
    date = std::tm {};
    const char *end = strptime(text.c_str(), format.c_str(), &date);
    if (!end)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

bool IsRealDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
}

} // namespace

void SetPromptAsker(PromptAsker *asker) { Asker() = asker; }

bool AskPromptValue(const PromptRequest &request, std::string &value)
{
    return Asker() && Asker()->Ask(request, value);
}

bool ParseDateValue(std::string_view text, int &year, int &month, int &day)
{
    const std::string trimmed = TrimBlanks(text);
    if (trimmed.empty())
        return false;
    // The locale's form, with a four-digit year tried before a two-digit one.
    std::string localeForm = nl_langinfo(D_FMT);
    std::string wideYear = localeForm;
    // For example, %m/%d/%y becomes %m/%d/%Y; a replaced spot no longer matches, so the search can
    // go on from the same place.
    for (size_t at = wideYear.find("%y"); at != std::string::npos; at = wideYear.find("%y", at))
        wideYear[at + 1] = 'Y';
    std::tm date {};
    for (const std::string &format : {std::string("%Y-%m-%d"), wideYear, localeForm}) {
        if (ReadDate(trimmed, format, date)) {
            year = date.tm_year + 1900;
            month = date.tm_mon + 1;
            day = date.tm_mday;
            // The first format that reads the whole text decides: 2023-02-30 fits the ISO form,
            // fails here, and no other form is tried. The outputs are set even then, so use them
            // only on true.
            return IsRealDate(year, month, day);
        }
    }
    return false;
}

bool IsNumberValue(std::string_view text)
{
    size_t at = 0;
    auto digits = [&] {
        const size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at - start;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    if (mantissa == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (digits() == 0)
            return false;
    }
    return at == text.size();
}

std::string FormatPromptValue(std::string_view dataType, std::string_view value)
{
    if (EqualsNoCase(dataType, QwLoadString(IDS_TYPE_STRING)))
        return QuoteIdentifier(value, "'");
    if (EqualsNoCase(dataType, QwLoadString(IDS_TYPE_DATE))) {
        int year = 0, month = 0, day = 0;
        if (!ParseDateValue(value, year, month, day))
            return {};
        // IsRealDate keeps the year to four digits, so the text is 16 characters long and fits.
        char text[32];
        std::snprintf(text, sizeof text, "{d '%04d-%02d-%02d'}", year, month, day);
        return text;
    }
    const std::string number = TrimBlanks(value);
    return IsNumberValue(number) ? number : std::string();
}
