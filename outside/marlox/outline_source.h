// The outline the converter reads from a source: boxes with their levels,
// labels and gotos.
#pragma once
#include <string>
#include <vector>

struct OUTLINE_SOURCE_BOX {
    int type = 1; // older box type: 0 If, 2 Case, 5 end of flow, 8 tree, 1 step
    std::string text;
    int level = 0;
    std::string label;
    std::vector<std::string> gotos;
};

// Indented text lines as the outline's text export writes them: a first
// line followed by an empty one is the title, a line without indent is at
// the flow's top level 1, and a line's end marker gives its box type.
// commentSymbols holds the start and end symbols of a comment (none are
// dropped when it has fewer than two characters). False when the file
// cannot be read.
bool ReadTextOutline(const std::string &path, const std::string &commentSymbols, std::string &title,
                     std::vector<OUTLINE_SOURCE_BOX> &boxes);
// The first worksheet of a workbook: one box per row, at the level of its
// first non-empty cell's column.
bool ReadWorkbookOutline(const std::string &path, std::vector<OUTLINE_SOURCE_BOX> &boxes);
