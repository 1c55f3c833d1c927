// A diagram whose outline is typed as indented text, two blanks a level.
// The first line is the title; every other line is committed as the line
// editor commits it, so its marks make its box, goto or label.
//
//   Plan
//     Check?
//       (Yes) Ship
//       (No) Stop!
//     Close
#pragma once
#include "model/diagram_model.h"
#include "model/box.h"
#include "model/tree_fixture.h"
#include <sstream>
#include <string>
#include <vector>

namespace kvtest {

class OutlineFixture {
public:
    explicit OutlineFixture(const std::string &text, bool build = true)
    {
        std::istringstream in(text);
        std::string raw;
        for (bool first = true; std::getline(in, raw); first = false) {
            if (first) {
                auto *title = new OUTLINE_ITEM;
                title->lineType = OUTLINE_TITLE;
                title->SetText(raw.c_str());
                model.outline.AddTail(title);
                continue;
            }
            requests.push_back(Type(raw));
        }
        if (build)
            Build();
    }

    // Appends one line, committed; answers the macro request.
    int Type(const std::string &raw)
    {
        size_t start = raw.find_first_not_of(' ');
        if (start == std::string::npos)
            start = raw.size();
        auto *line = new OUTLINE_ITEM;
        line->level = int32_t(start / 2);
        model.outline.AddTail(line);
        return line->SetTextFromEdit(raw.substr(start).c_str());
    }

    void Build()
    {
        model.outline.SyncGotoLines();
        model.outline.BuildTree();
    }

    std::string Tree() const { return Shape(&model.treeRoot); }

    OUTLINE_ITEM *Line(int position) const
    {
        OUTLINE_ITEM *line = model.outline.FirstLine();
        while (line && position-- > 0)
            line = line->NextLine();
        return line;
    }

    BOX *Box(const std::string &text) const
    {
        for (BOX *box : const_cast<DIAGRAM_MODEL &>(model).Boxes())
            if (box->GetText() && text == box->GetText())
                return box;
        return nullptr;
    }

    DIAGRAM_MODEL model;
    std::vector<int> requests; // of the lines after the title, in order
};

} // namespace kvtest
