// Fills an outline from indented text: two blanks a level, the first line
// the title, every other line committed as the line editor commits it.
#pragma once
#include "model/outline_item.h"
#include "model/outline_list.h"
#include <algorithm>
#include <sstream>
#include <string>

namespace kvtest {

inline void FillOutline(OUTLINE_LIST &outline, const std::string &text)
{
    std::istringstream in(text);
    std::string raw;
    for (bool first = true; std::getline(in, raw); first = false) {
        auto *line = new OUTLINE_ITEM;
        outline.AddTail(line);
        if (first) {
            line->lineType = OUTLINE_TITLE;
            line->SetText(raw.c_str());
            continue;
        }
        const size_t start = std::min(raw.find_first_not_of(' '), raw.size());
        line->level = int32_t(start / 2);
        line->SetTextFromEdit(raw.substr(start).c_str());
    }
}

} // namespace kvtest
