#include "outline_source.h"
#include <fstream>
#include <string_view>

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

// The text after a leading connection text in parentheses and the blanks
// after it, or the whole text when it has none.
std::string AfterConnectionText(const std::string &text)
{
    const size_t close = text.find(')');
    if (text.empty() || text[0] != '(' || close == std::string::npos)
        return text;
    const size_t rest = text.find_first_not_of(' ', close + 1);
    return rest == std::string::npos ? std::string() : text.substr(rest);
}

// ">L0001", also after a connection text: "(Yes) >L0001".
bool IsGoto(const std::string &text)
{
    const std::string rest = AfterConnectionText(text);
    return rest.size() > 1 && rest[0] == '>';
}

void AddLine(std::vector<OUTLINE_SOURCE_BOX> &boxes, std::string &pendingLabel, const std::string &text, int level,
             int type = 1)
{
    // Several labels before one box (gotos from several places) go with it,
    // one a line.
    if (IsLabel(text)) {
        pendingLabel += (pendingLabel.empty() ? "" : "\n") + text;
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

// An If's or a Case's marker right after another end marker is the one the
// export put after a text that ends with a marker of its own (a loop head's
// ";"), and is taken off.
void DropMarkerAfterMarker(std::string &text)
{
    static constexpr std::string_view END_MARKERS = ".?:!\\&;";
    if (text.size() > 1 && END_MARKERS.find(text[text.size() - 2]) != std::string_view::npos)
        text.pop_back();
}

// The box type an exported line's end marker stands for. The period the
// export puts after every step and the backslash after every Tree box are
// taken off again (one of them: a text that ends with its own keeps it), as
// is an If's or a Case's marker after another end marker. A Stop marker may
// also open the text, after its connection text. A loop head (";") is an If
// whose text keeps the marker, as the line editor makes it.
int TypeFromMarker(std::string &text)
{
    switch (text.back()) {
    case '?': DropMarkerAfterMarker(text); return 0;
    case ';': return 0; // a loop head, an If that keeps its marker, as typed
    case ':': DropMarkerAfterMarker(text); return 2;
    case '!': return 5;
    case '\\':
        if (text.size() > 1)
            text.pop_back();
        return 8;
    case '.':
        if (text.size() > 1)
            text.pop_back();
        return 1;
    default: return AfterConnectionText(text).starts_with('!') ? 5 : 1;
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
    // The export writes each line one level up (the top level of a flow is
    // 1), and an empty line before each flow's first box that stands at
    // level 0: a box without indent after an empty line (other than the
    // title's) begins a flow.
    bool afterEmpty = false;
    for (size_t i = first; i < rows.size(); ++i) {
        std::string text = Trim(DropComments(rows[i].text, commentSymbols));
        if (Trim(rows[i].text).empty())
            afterEmpty = true;
        if (text.empty())
            continue;
        const bool mark = IsLabel(text) || IsGoto(text);
        const int type = mark ? 1 : TypeFromMarker(text);
        const int indent = rows[i].indent;
        AddLine(boxes, pendingLabel, text, indent == 0 && afterEmpty && !mark ? 0 : indent + 1, type);
        if (!mark)
            afterEmpty = false;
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
        rows.push_back({Indent(line), line, {}});
    ReadOutlineRows(rows, commentSymbols, title, boxes);
    return true;
}
