#include "outline_source.h"
#include <cstdio>
#include <freexl.h>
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

// UTF-8 to Windows-1252 for the Latin-1 range; other characters become "?".
std::string ToAnsi(const char *utf8)
{
    std::string out;
    for (const auto *p = reinterpret_cast<const unsigned char *>(utf8); *p;) {
        if (*p < 0x80) {
            out += char(*p++);
        } else if ((*p & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
            const unsigned code = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
            out += code < 0x100 ? char(code) : '?';
            p += 2;
        } else {
            out += '?';
            for (++p; (*p & 0xC0) == 0x80; ++p) {
            }
        }
    }
    return out;
}

std::string CellText(const FreeXL_CellValue &cell)
{
    char number[64];
    switch (cell.type) {
    case FREEXL_CELL_INT:
        std::snprintf(number, sizeof number, "%d", cell.value.int_value);
        return number;
    case FREEXL_CELL_DOUBLE:
        std::snprintf(number, sizeof number, "%g", cell.value.double_value);
        return number;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? Trim(ToAnsi(cell.value.text_value)) : std::string();
    default:
        return {};
    }
}

// The box type an exported line's end marker stands for. The period the
// export puts after every step and the backslash after every Tree box are
// taken off again (one of them: a text that ends with its own keeps it), as
// is the If marker it puts after a loop head's own. A Stop marker may also
// open the text, after its connection text.
int TypeFromMarker(std::string &text)
{
    switch (text.back()) {
    case '?':
        if (text.size() > 1 && text[text.size() - 2] == ';')
            text.pop_back();
        return 0;
    case ':': return 2;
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

bool ReadTextOutline(const std::string &path, const std::string &commentSymbols, std::string &title,
                     std::vector<OUTLINE_SOURCE_BOX> &boxes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    size_t first = 0;
    if (lines.size() > 1 && Trim(lines[1]).empty() && Indent(lines[0]) == 0) {
        title = Trim(DropComments(lines[0], commentSymbols));
        first = 2;
    }
    std::string pendingLabel;
    // The export writes each line one level up (the top level of a flow is
    // 1), and an empty line before each flow's first box that stands at
    // level 0: a box without indent after an empty line (other than the
    // title's) begins a flow.
    bool afterEmpty = false;
    for (size_t i = first; i < lines.size(); ++i) {
        std::string text = Trim(DropComments(lines[i], commentSymbols));
        if (Trim(lines[i]).empty())
            afterEmpty = true;
        if (text.empty())
            continue;
        const bool mark = IsLabel(text) || IsGoto(text);
        const int type = mark ? 1 : TypeFromMarker(text);
        const int indent = Indent(lines[i]);
        AddLine(boxes, pendingLabel, text, indent == 0 && afterEmpty && !mark ? 0 : indent + 1, type);
        if (!mark)
            afterEmpty = false;
    }
    return true;
}

bool ReadWorkbookOutline(const std::string &path, std::vector<OUTLINE_SOURCE_BOX> &boxes)
{
    const void *handle = nullptr;
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK)
        return false;
    unsigned int rows = 0;
    unsigned short columns = 0;
    bool ok = freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
              freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK;
    std::string pendingLabel;
    for (unsigned int row = 0; ok && row < rows; ++row)
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK)
                continue;
            const std::string text = CellText(cell);
            if (text.empty())
                continue;
            AddLine(boxes, pendingLabel, text, column);
            break;
        }
    freexl_close(handle);
    return ok;
}
