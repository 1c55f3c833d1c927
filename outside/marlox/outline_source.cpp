#include "outline_source.h"
#include <fstream>

namespace {

std::string Trim(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string DropComments(std::string line, const std::string &symbols)
{
    if (symbols.size() < 2)
        return line;
    for (size_t start = line.find(symbols[0]); start != std::string::npos; start = line.find(symbols[0], start)) {
        const size_t end = line.find(symbols[1], start + 1);
        line.erase(start, end == std::string::npos ? std::string::npos : end - start + 1);
    }
    return line;
}

// Tabs count one level each, pairs of blanks one level.
int Indent(const std::string &line)
{
    int tabs = 0, blanks = 0;
    for (char c : line) {
        if (c == '\t')
            ++tabs;
        else if (c == ' ')
            ++blanks;
        else
            break;
    }
    return tabs + blanks / 2;
}

bool IsLabel(const std::string &text)
{
    return text.size() > 1 && text[0] == '-' && text[1] != ' ';
}

bool IsGoto(const std::string &text)
{
    return text.size() > 1 && text[0] == '>';
}

void AddLine(std::vector<OUTLINE_SOURCE_BOX> &boxes, std::string &pendingLabel, const std::string &text, int level,
             int type = 1)
{
    if (IsLabel(text)) {
        pendingLabel = text;
        return;
    }
    if (IsGoto(text)) {
        if (!boxes.empty())
            boxes.back().gotos.push_back(text);
        return;
    }
    boxes.push_back({type, text, level, pendingLabel, {}});
    pendingLabel.clear();
}

// The box type an exported line's end marker stands for; the period the
// export puts after a plain step, and the If marker it puts after a loop
// head's own, are taken off again.
int TypeFromMarker(std::string &text)
{
    switch (text.back()) {
    case '?':
        if (text.size() > 1 && text[text.size() - 2] == ';')
            text.pop_back();
        return 0;
    case ':': return 2;
    case '!': return 5;
    case '\\': return 8;
    case '.':
        if (text.size() > 1 && text[text.size() - 2] != '.')
            text.pop_back();
        return 1;
    default: return 1;
    }
}

} // namespace

void ReadOutlineRows(const std::vector<SOURCE_ROW> &rows, const std::string &commentSymbols, std::string &title,
                     std::vector<OUTLINE_SOURCE_BOX> &boxes)
{
    size_t first = 0;
    if (rows.size() > 1 && rows[0].indent == 0 && Trim(rows[1].text).empty() &&
        !Trim(DropComments(rows[0].text, commentSymbols)).empty()) {
        title = Trim(DropComments(rows[0].text, commentSymbols));
        first = 2;
    }
    std::string pendingLabel;
    for (size_t i = first; i < rows.size(); ++i) {
        std::string text = Trim(DropComments(rows[i].text, commentSymbols));
        if (text.empty())
            continue;
        const int type = IsLabel(text) || IsGoto(text) ? 1 : TypeFromMarker(text);
        // The text export writes each line one level up (the top level of a
        // flow is 1); levels 0 and 1 both come without indent and read as 1.
        AddLine(boxes, pendingLabel, text, rows[i].indent + 1, type);
    }
}

bool ReadTextOutline(const std::string &path, const std::string &commentSymbols, std::string &title,
                     std::vector<OUTLINE_SOURCE_BOX> &boxes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<SOURCE_ROW> rows;
    for (std::string line; std::getline(in, line);)
        rows.push_back({Indent(line), line});
    ReadOutlineRows(rows, commentSymbols, title, boxes);
    return true;
}
