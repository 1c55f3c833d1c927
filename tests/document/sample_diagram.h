// A small flowchart typed as an outline (two blanks a level, the first line
// the title) into a document and laid out as a rebuild does.
#pragma once
#include "common/outline_text.h"
#include "document/vanto_doc.h"
#include "model/outline_item.h"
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
    kvtest::FillOutline(model.outline, text);
    model.outline.SyncGotoLines();
    model.outline.BuildTree();
    model.Rebuild(0);
}

} // namespace kvtest
