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
    for (size_t i = first; i < lines.size(); ++i) {
        std::string text = Trim(DropComments(lines[i], commentSymbols));
        if (text.empty())
            continue;
        const int type = IsLabel(text) || IsGoto(text) ? 1 : TypeFromMarker(text);
        // The export writes each line one level up (the top level of a flow
        // is 1); levels 0 and 1 both come without indent and read as 1.
        AddLine(boxes, pendingLabel, text, Indent(lines[i]) + 1, type);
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
