/*
 * Splits a box's attachments text into rows and writes rows back. Parse cuts entries at ';' and
 * peels three fields off the front of each; Build joins them in the same order, so both must
 * change together.
 */
#include "attachment_rows.h"

namespace {

constexpr const char *SEPARATOR = "&&&";

// The text before the first separator; it and the separator leave the entry.
std::string TakeField(std::string &entry)
{
    const size_t at = entry.find(SEPARATOR);
    std::string field = entry.substr(0, at);
    // The 3 is the length of SEPARATOR. Without one, the whole entry is the field and later fields
    // come out empty.
    entry.erase(0, at == std::string::npos ? entry.size() : at + 3);
    return field;
}

} // namespace

ATTACHMENT_ROWS ATTACHMENT_ROWS::Parse(const std::string &text)
{
    ATTACHMENT_ROWS result;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        std::string entry = text.substr(start, end - start);
        start = end + 1;
        if (entry.empty())
            continue;
        const bool marked = entry.back() == '#';
        ATTACHMENT_ROW row;
        row.target = TakeField(entry);
        row.parameters = TakeField(entry);
        row.launchTag = TakeField(entry);
        result.rows.push_back(row);
        // Counts stored rows from 1, so a skipped empty entry does not shift it.
        if (marked)
            result.defaultRow = int(result.rows.size());
    }
    return result;
}

std::string ATTACHMENT_ROWS::Build() const
{
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ATTACHMENT_ROW &row = rows[i];
        if (row.target.empty())
            continue;
        text += row.target + SEPARATOR + row.parameters + SEPARATOR + row.launchTag + SEPARATOR;
        // Matched by index in rows, so rows left out do not move the mark.
        if (int(i) + 1 == defaultRow)
            text += '#';
        text += ';';
    }
    return text;
}
