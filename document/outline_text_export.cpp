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
#include <string_view>

namespace {

// What a box line's end marker must say for the line to be read back as
// the same box: the construct of a head, or whether the flow ends there
// (the Stop flag, not the text or the type byte a renamed Stop keeps).
enum class EXPORT_KIND { STEP, IF, CASE, TREE, STOP };

EXPORT_KIND ExportKind(const BOX &box)
{
    switch (box.attributes.constructType) {
    case BOX_IF: return EXPORT_KIND::IF;
    case BOX_CASE: return EXPORT_KIND::CASE;
    case BOX_TREE: return EXPORT_KIND::TREE;
    default: return box.attributes.IsStop() ? EXPORT_KIND::STOP : EXPORT_KIND::STEP;
    }
}

// The reader takes an If's "?" or a Case's ":" off again when another end
// marker stands before it (a loop head's ";", a period of the text's own):
// a head whose text already ends that way gets its marker once more.
std::string WithHeadMarker(const std::string &text, const std::string &withMarker, char marker)
{
    static constexpr std::string_view END_MARKERS = ".?:!\\&;";
    const size_t n = text.size();
    if (n >= 2 && text[n - 1] == marker && END_MARKERS.find(text[n - 2]) != std::string_view::npos)
        return text + marker;
    return withMarker;
}

// The line's text with the end marker of its box. A decision or a Stop
// keeps a marker its text has already; a step and a Tree box always get
// theirs, which the reader takes off again, so that a text that ends with
// a period or a backslash of its own (or a "!" that no longer ends the
// flow) comes back as it was.
std::string WithEndMarker(ITEM_TEXT_PARSER &parser, const BOX *box, const std::string &text)
{
    if (!box)
        return text;
    switch (ExportKind(*box)) {
    case EXPORT_KIND::IF: return WithHeadMarker(parser.GetWorkingText(), parser.WithQuestionMark(), '?');
    case EXPORT_KIND::CASE: return WithHeadMarker(parser.GetWorkingText(), parser.WithColon(), ':');
    case EXPORT_KIND::STOP:
        return parser.GetBoxTypeFromMarker() == BOX_STOP ? parser.GetWorkingText() : parser.SuffixExclamationMark();
    case EXPORT_KIND::TREE: return parser.GetWorkingText() + "\\";
    case EXPORT_KIND::STEP: return parser.GetWorkingText() + ".";
    }
    return text;
}

// A line at level 0 that begins a flow (its box line, or the first of the
// label lines before it) follows an empty line of its own, so that the
// reader tells it from a step at level 1, which is written without indent
// too (after the title, that is a second empty line).
bool BeginsFlow(const OUTLINE_ITEM &line, const OUTLINE_ITEM *previous)
{
    if (line.level != 0 || (line.lineType != OUTLINE_BOX && line.lineType != OUTLINE_LABEL))
        return false;
    return !previous || !(previous->lineType == OUTLINE_LABEL && previous->level == 0);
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
    const OUTLINE_ITEM *previous = nullptr;
    for (OUTLINE_ITEM *line = outline.FirstLine(); line; line = line->NextLine()) {
        // An empty line stands for nothing, and read back it would end a flow.
        const char *own = line->GetText();
        const std::string_view lineText(own ? own : "");
        if (line->lineType == OUTLINE_TEXT && lineText.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        if (BeginsFlow(*line, previous))
            text += FormatOutlineLine("", 0, -1);
        text += FormatOutlineLine(ExportLineText(*line, separator), std::max(0, line->level - 1), -1);
        if (line->lineType == OUTLINE_TITLE)
            text += FormatOutlineLine("", 0, -1);
        previous = line;
    }
    return text;
}
