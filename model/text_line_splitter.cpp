#include "text_line_splitter.h"

TEXT_LINE_SPLITTER::TEXT_LINE_SPLITTER(std::string_view labelText, std::string_view separatorSymbol)
    : remaining(labelText), separator(separatorSymbol)
{
}

void TEXT_LINE_SPLITTER::SplitLines()
{
    lines.clear();
    while (!remaining.empty()) {
        NextLine();
        if (!currentLine.empty() && currentLine != separator)
            lines.push_back(currentLine);
    }
}

// A return skips the line feed after it only when there is one, so that a
// lone return at the end never steps past the text.
void TEXT_LINE_SPLITTER::NextLine()
{
    size_t end = separator.empty() ? std::string_view::npos : remaining.find(separator);
    size_t skip = separator.size();
    if (end == std::string_view::npos) {
        end = remaining.find('\r');
        if (end != std::string_view::npos)
            skip = end + 1 < remaining.size() && remaining[end + 1] == '\n' ? 2 : 1;
    }
    std::string_view line = remaining.substr(0, end);
    remaining = end == std::string_view::npos ? std::string_view() : remaining.substr(end + skip);
    const size_t first = line.find_first_not_of(' ');
    line = first == std::string_view::npos ? std::string_view() : line.substr(first);
    line = line.substr(0, line.find_last_not_of(' ') + 1);
    currentLine.assign(line);
}
