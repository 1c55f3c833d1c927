// A small flowchart typed as an outline (two blanks a level, the first line
// the title) into a document and laid out as a rebuild does.
#pragma once
#include "document/vanto_doc.h"
#include "outline/outline_item.h"
#include <sstream>
#include <string>

namespace kvtest {

constexpr const char *SAMPLE_FLOWCHART = "Orders\n"
                                         "  Take the order\n"
                                         "  In stock?\n"
                                         "    (Yes) Ship it\n"
                                         "    (No) Reorder\n"
                                         "  Send the invoice\n";

inline void TypeDiagram(VANTO_DOC &document, const std::string &text = SAMPLE_FLOWCHART)
{
    DIAGRAM_MODEL &model = document.model;
    std::istringstream in(text);
    std::string raw;
    for (bool first = true; std::getline(in, raw); first = false) {
        auto *line = new OUTLINE_ITEM;
        if (first) {
            line->lineType = OUTLINE_TITLE;
            line->SetText(raw.c_str());
            model.outline.AddTail(line);
            continue;
        }
        const size_t start = raw.find_first_not_of(' ');
        line->level = int32_t(start / 2);
        model.outline.AddTail(line);
        line->SetTextFromEdit(raw.substr(start).c_str());
    }
    model.outline.SyncGotoLines();
    model.outline.BuildTree();
    model.Rebuild(0);
}

} // namespace kvtest
