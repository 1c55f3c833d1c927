/*
 * Builds the display texts of saved paths from string resources and the C library's time text. A
 * type or ending picks its string by offset from the first of three consecutive ids, and a fixed
 * text stands in when that fails.
 */
#include "path_texts.h"
#include "path_record.h"
#include "path_trace.h"
#include "platform/ui/resources.h"
#include <ctime>

namespace {

constexpr UINT IDS_FIRST_PATH_TYPE = 1397;   // "Analysis Path", "Manual Path", "Simulation Path"
constexpr UINT IDS_FIRST_TERMINATION = 1400; // "Terminated on Stop", "Recursive", "Terminated on Condition"

// The text of one of three consecutive strings, or the fallback.
std::string OneOfThree(UINT first, int32_t value, const char *fallback)
{
    std::string text;
    // The range is tested before the conversion to unsigned; type 2 loads 1397 + 2 = 1399.
    if (value < 0 || value > 2 || !LoadResourceString(first + UINT(value), text))
        return fallback;
    return text;
}

} // namespace

std::string CtimeText(int64_t seconds)
{
    const std::time_t time = std::time_t(seconds);
    const char *text = std::ctime(&time);
    // ctime can return null, and later calls may overwrite its buffer, so the text is copied at
    // once.
    std::string date = text ? text : "";
    while (!date.empty() && static_cast<unsigned char>(date.back()) <= ' ')
        date.pop_back();
    return date;
}

std::string FormatPathLabel(int32_t type, int number)
{
    return OneOfThree(IDS_FIRST_PATH_TYPE, type, "Path Type Unknown") + " " + std::to_string(number);
}

std::string TerminationText(int32_t termination)
{
    return OneOfThree(IDS_FIRST_TERMINATION, termination, "Termination Type Unknown");
}

std::string FormatPathDescription(const PATH_RECORD &record)
{
    std::string text = CtimeText(record.creationTime) + ", " + TerminationText(record.termination);
    if (record.type == PATH_SIMULATION)
        text += ", " + std::to_string(record.cycles) + " Cycles";
    return text;
}
