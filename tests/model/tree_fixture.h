// A diagram built from an outline written as indented text, two blanks a
// level. Each line is a box text followed by words for its kind: "if",
// "case", "tree", "branch" (opens a branch), "assistant".
//
//   Start
//     Check if
//       Yes branch
//       No branch
//     Done
#pragma once
#include "model/diagram_model.h"
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvtest {

class TreeFixture {
public:
    explicit TreeFixture(const std::string &outline)
    {
        std::istringstream lines(outline);
        std::string line;
        std::vector<BOX_NODE *> levels{&model.treeRoot};
        while (std::getline(lines, line)) {
            const size_t start = line.find_first_not_of(' ');
            if (start == std::string::npos)
                continue;
            const size_t depth = start / 2 + 1;
            if (depth > levels.size())
                throw std::invalid_argument("outline skips a level: " + line);
            BOX *box = AddLine(line.substr(start));
            levels.resize(depth);
            box->treeNode->Unlink();
            levels.back()->AppendChild(box->treeNode);
            levels.push_back(box->treeNode);
        }
    }

    BOX *Box(const std::string &name) const { return boxes.at(name); }
    BOX_NODE *Node(const std::string &name) const { return boxes.at(name)->treeNode; }

    DIAGRAM_MODEL model;

private:
    BOX *AddLine(const std::string &text)
    {
        std::istringstream words(text);
        std::string name, word;
        words >> name;
        auto *box = new BOX(name.c_str());
        model.AddBox(box);
        boxes[name] = box;
        while (words >> word) {
            ITEM_ATTRIBUTES &a = box->attributes;
            if (word == "if")
                a.constructType = BOX_IF;
            else if (word == "case")
                a.constructType = BOX_CASE;
            else if (word == "tree")
                a.constructType = BOX_TREE;
            else if (word == "branch")
                ITEM_ATTRIBUTES::SetBit(a.flagWord, 10, true);
            else if (word == "assistant")
                ITEM_ATTRIBUTES::SetBit(a.flagWord, 0, true);
            else
                throw std::invalid_argument("unknown word: " + word);
        }
        return box;
    }

    std::map<std::string, BOX *> boxes;
};

// The subtree below a node as box texts, children in parentheses:
// "Start(Check(Yes No) Done)".
inline std::string Shape(const BOX_NODE *node)
{
    std::string out;
    for (const BOX_NODE *child = node->firstChild; child; child = child->nextSibling) {
        if (!out.empty())
            out += ' ';
        out += child->box && child->box->GetText() ? child->box->GetText() : "?";
        if (child->firstChild)
            out += '(' + Shape(child) + ')';
    }
    return out;
}

} // namespace kvtest
