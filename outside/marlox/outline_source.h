// The outline the converter reads from a source: boxes with their levels,
// labels and gotos.
#pragma once
#include <string>
#include <vector>

struct OUTLINE_SOURCE_BOX {
    std::string text;
    int level = 0;
    std::string label;
    std::vector<std::string> gotos;
};

// Indented text lines; commentSymbols holds the start and end symbols of a
// comment (none are dropped when it has fewer than two characters). False
// when the file cannot be read.
bool ReadTextOutline(const std::string &path, const std::string &commentSymbols,
                     std::vector<OUTLINE_SOURCE_BOX> &boxes);
// The first worksheet of a workbook: one box per row, at the level of its
// first non-empty cell's column.
bool ReadWorkbookOutline(const std::string &path, std::vector<OUTLINE_SOURCE_BOX> &boxes);
