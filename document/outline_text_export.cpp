#include "outline_text_export.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/item_attributes.h"
#include "model/item_text_parser.h"
#include "model/outline_item.h"
#include "model/outline_list.h"
#include "settings/outline_prefs.h"
#include <algorithm>
#include <cstdio>

namespace {

bool EndsWith(const std::string &text, char c)
{
    return !text.empty() && text.back() == c;
}

// The end marker of the line's construct; a plain step ends with a period.
std::string WithEndMarker(ITEM_TEXT_PARSER &parser, const BOX *box, const std::string &text)
{
    if (!box)
        return text;
    switch (box->attributes.constructType) {
    case BOX_IF: return parser.WithQuestionMark();
    case BOX_CASE: return parser.WithColon();
    case BOX_STOP: return parser.SuffixExclamationMark();
    case BOX_TREE:
        if (!box->treeNode || !box->treeNode->firstChild)
            return parser.WithBackslash();
        [[fallthrough]];
    case BOX_FLOW_STEP: return EndsWith(text, '.') ? text : text + ".";
    default: return text;
    }
}

// Each line break (a carriage return before the line feed goes with it)
// becomes the separator.
std::string JoinBreaks(const std::string &text, const std::string &separator)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n')
            out += separator;
        else
            out += text[i];
    }
    return out;
}

} // namespace

std::string FormatOutlineLine(std::string_view text, int indent, int number)
{
    std::string line;
    if (number != -1) {
        if (number != 0) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%4d", number);
            line += digits;
        }
        line += '\t';
    }
    line.append(size_t(std::max(0, indent)), '\t');
    line += text;
    line += "\r\n";
    return line;
}

std::string ExportLineText(OUTLINE_ITEM &line, const std::string &separator)
{
    const std::string text = line.GetText();
    ITEM_TEXT_PARSER parser;
    parser.Parse(text);
    std::string out = WithEndMarker(parser, line.GetBox(), text);
    if (parser.GetBoxTypeFromMarker() == BOX_STOP && !EndsWith(out, '!'))
        out += '!';
    if (parser.GetDirectiveKind() != DIRECTIVE_NONE) {
        const OUTLINE_PREFS &prefs = GetOutlinePrefs();
        const std::string directive = prefs.commentStart + parser.GetDirectiveText() + prefs.commentEnd;
        if (out.find(directive) == std::string::npos)
            out += directive;
    }
    return JoinBreaks(out, separator);
}

std::string OutlinePrintText(OUTLINE_LIST &outline, bool numbered)
{
    std::string text;
    int n = 0;
    for (OUTLINE_ITEM *line = outline.FirstLine(); line; line = line->NextLine(), ++n) {
        text += FormatOutlineLine(line->GetText(), line->level, numbered ? n : -1);
        if (line->lineType == OUTLINE_TITLE)
            text += FormatOutlineLine("", 0, -1);
    }
    return text;
}

std::string OutlineExportText(OUTLINE_LIST &outline)
{
    const std::string separator = " " + GetOutlinePrefs().newTextLine + " ";
    std::string text;
    for (OUTLINE_ITEM *line = outline.FirstLine(); line; line = line->NextLine()) {
        text += FormatOutlineLine(ExportLineText(*line, separator), std::max(0, line->level - 1), -1);
        if (line->lineType == OUTLINE_TITLE)
            text += FormatOutlineLine("", 0, -1);
    }
    return text;
}
