// The outline as text: the lines the outline's print view prints (with
// their line numbers when the outline shows them) and the lines its text
// export writes (each box text with the end marker of its construct, its
// inner line breaks shown by the outline's line-break symbol). Lines end
// with "\r\n"; a title line is followed by an empty one, and an empty one
// also comes before the first line of every flow that starts at level 0. Texts stay the
// bytes the model holds.
#pragma once
#include <string>
#include <string_view>

class OUTLINE_ITEM;
class OUTLINE_LIST;

// One line: with a number (not -1) the number as "%4d" (none for 0) and a
// tab, then one tab per indent level, the text and "\r\n".
std::string FormatOutlineLine(std::string_view text, int indent, int number);
// The line's text as exported: end marker, directive, line breaks
// replaced by the separator.
std::string ExportLineText(OUTLINE_ITEM &line, const std::string &separator);
// Every line, for printing; numbered from 0 when asked.
std::string OutlinePrintText(OUTLINE_LIST &outline, bool numbered);
// Every line, for the text export, indented by level - 1.
std::string OutlineExportText(OUTLINE_LIST &outline);
