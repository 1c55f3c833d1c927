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

// One line of a source: its indent (tabs and blank pairs of a text line,
// the column of a worksheet row's first filled cell, counted from 0) and
// its text (Windows-1252; an empty row keeps its place).
struct SOURCE_ROW {
    int indent = 0;
    std::string text;
    // Characters of the source text the code page cannot hold ('?' stands
    // in their place): the converter refuses a source with any.
    std::vector<char32_t> unkept;
};

// The one reading every source shares: a first row at indent 0 followed by
// an empty one is the title; a row at indent n is a box at the flow's level
// n + 1; its end marker gives its box type ("?" If, ":" Case, "!" end of
// flow, "\\" tree); "-label" rows label the next box and ">goto" rows
// are gotos of the box before; text between the comment symbols is dropped.
void ReadOutlineRows(const std::vector<SOURCE_ROW> &rows, const std::string &commentSymbols, std::string &title,
                     std::vector<OUTLINE_SOURCE_BOX> &boxes);

// Indented text lines as the outline's text export writes them: a first
// line followed by an empty one is the title, a line without indent is at
// the flow's top level 1, and a line's end marker gives its box type.
// commentSymbols holds the start and end symbols of a comment (none are
// dropped when it has fewer than two characters). False when the file
// cannot be read.
bool ReadTextOutline(const std::string &path, const std::string &commentSymbols, std::string &title,
                     std::vector<OUTLINE_SOURCE_BOX> &boxes);
