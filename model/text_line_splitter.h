// Splits a line label's text into its lines: at the new-line symbol, or at
// carriage returns where the text has no symbol. Blanks around each line
// are trimmed; empty lines and lines that are the symbol itself are dropped.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class TEXT_LINE_SPLITTER {
public:
    // The separator is the outline preferences' "NewTextLine" symbol.
    TEXT_LINE_SPLITTER(std::string_view labelText, std::string_view separator);
    void SplitLines();
    const std::vector<std::string> &Lines() const { return lines; }

private:
    void NextLine();

    std::string_view remaining;
    std::string currentLine;
    std::string separator;
    std::vector<std::string> lines;
};
