// Writes the macro file "macro001.tml", from which the insert commands and
// the Diagrammer's drops take their item templates, into the program folder
// given as the argument.
//
// The file is a diagram written by the document file writer. Each top-level
// branch of its box tree is one template; its family is its head box's
// construct type, and the n-th template of a family is the n-th top-level
// branch of that type, in the order of the Diagrammer's buttons. A box
// whose fill colour is 40 is the repeatable box that a count copies.
//
// Templates are typed as outline text, two blanks a level: "?" ends an If
// head, ":" a Case head, "\" a Tree head, "!" a Stop; "(...)" makes a
// branch; "&" starts an assistant. Each box takes the default look of its
// role, as a typed box does.
#include "model/diagram_model.h"
#include "document/document_file.h"
#include "model/box.h"
#include "model/document_box_defaults.h"
#include "platform/archive.h"
#include "platform/compound_file.h"
#include "platform/folders.h"
#include "platform/mem_file.h"
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint8_t REPEATABLE_FILL = 40;
constexpr uint16_t STOP_FLAG = 0x0008;

// A template: its lines, which line holds the repeatable box (-1 none),
// and the cluster layout of its head.
struct TEMPLATE {
    const char *text;
    int repeatable;
    int clusterKind;
};

// A single flow step: the first childless template, which single-box
// drops copy, and the flow-step family.
const char *const SINGLE_STEP = "Step";

// An If head with a Yes and a No branch; a closed one joins them in a
// step at the head's level, which is also the piece that closes an If.
const char *const OPEN_IF = "Decision?\n    (Yes) Step\n    (No) Step";
const char *const CLOSED_IF = "Decision?\n    (Yes) Step\n    (No) Step\n  Next step";
// A Case head with one choice, the repeatable box.
const char *const OPEN_CASE = "Selection:\n    (Choice) Step";
const char *const CLOSED_CASE = "Selection:\n    (Choice) Step\n  Next step";
const char *const TREE = "Manager\\\n  Member";
const char *const ASSISTANTS = "Manager\\\n  &Assistant";
// The loop: the first step goes back to the head, the Stop leaves it.
const char *const LOOP = "Repeat?\n    (Yes) Step\n    (No) Done!";

// If templates 0 to 11 are the If buttons: 2 closes an If, 1 and 8 to 11
// are closed clusters, the others open ones; 12 is the loop. Each cluster
// shows its own If layout (9 to 20).
std::vector<TEMPLATE> IfTemplates()
{
    std::vector<TEMPLATE> templates;
    for (int i = 0; i < 12; ++i) {
        const bool closed = i == 1 || i == 2 || i >= 8;
        templates.push_back({closed ? CLOSED_IF : OPEN_IF, 1, 9 + i});
    }
    templates.push_back({LOOP, -1, 9});
    return templates;
}

// Case buttons 0 to 13: 1 adds a choice to a Case, 2 closes one, 3 is a
// closed cluster, the others open ones; the clusters show the Case
// layouts 21 to 32.
std::vector<TEMPLATE> CaseTemplates()
{
    std::vector<TEMPLATE> templates;
    int layout = 21;
    for (int i = 0; i < 14; ++i) {
        const bool closed = i == 2 || i == 3;
        templates.push_back({closed ? CLOSED_CASE : OPEN_CASE, 1, i == 1 || i == 2 ? 21 : layout++});
    }
    return templates;
}

// Tree buttons 0 to 8: 1 adds children to a Tree head, 2 adds assistants,
// the others show the Tree layouts.
std::vector<TEMPLATE> TreeTemplates()
{
    std::vector<TEMPLATE> templates;
    for (int i = 0; i < 9; ++i)
        templates.push_back({i == 2 ? ASSISTANTS : TREE, 1, i == 1 || i == 2 ? 0 : i});
    return templates;
}

class MacroDiagram {
public:
    MacroDiagram()
    {
        model.fonts.AddDefaultFonts();
        auto *title = new OUTLINE_ITEM;
        title->lineType = OUTLINE_TITLE;
        title->SetText("Templates");
        model.outline.AddTail(title);
    }

    void Add(const TEMPLATE &entry)
    {
        std::istringstream in(entry.text);
        std::string raw;
        for (int i = 0; std::getline(in, raw); ++i) {
            BOX *box = Type(raw);
            if (i == 0 && box) {
                box->attributes.SetClusterKind(entry.clusterKind);
                heads.push_back(box);
                // A step typed at the top level looks like a start; as a
                // template it is a plain step.
                if (box->attributes.constructType == BOX_FLOW_STEP)
                    ApplyDocumentBoxDefaults(box, STYLE_FLOW_STEP, &model);
            }
            if (i == entry.repeatable && box)
                box->attributes.fillColor = REPEATABLE_FILL;
            if (box && raw.back() == '!')
                box->attributes.flagWord |= STOP_FLAG;
        }
    }

    std::vector<uint8_t> Write()
    {
        model.outline.SyncGotoLines();
        model.outline.BuildTree();
        SeparateTemplates();
        MemFile file;
        Archive ar(file, Archive::store);
        WriteDocumentFile(ar, model);
        ar.Close();
        return file.Detach();
    }

private:
    // The outline takes a template that follows an If or Case at the top
    // level for the construct's continuation; every template is a branch
    // of its own under the root.
    void SeparateTemplates()
    {
        for (BOX *head : heads)
            head->treeNode->Unlink();
        for (BOX *head : heads)
            model.treeRoot.LinkChild(head->treeNode);
        model.treeRoot.AssignLevels(model.treeRoot.flowLevel);
        int counter = -1;
        model.treeRoot.NumberPreorder(counter);
    }

    BOX *Type(const std::string &raw)
    {
        const size_t start = raw.find_first_not_of(' ');
        auto *line = new OUTLINE_ITEM;
        line->level = int32_t(start / 2);
        model.outline.AddTail(line);
        line->SetTextFromEdit(raw.substr(start).c_str());
        return line->GetBox();
    }

    DIAGRAM_MODEL model;
    std::vector<BOX *> heads; // of the templates, in order
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_macro_file <program folder>\n");
        return 2;
    }
    const std::string path = JoinPath(argv[1], "macro001.tml");
    try {
        MacroDiagram diagram;
        diagram.Add({SINGLE_STEP, -1, 0});
        for (const auto &family : {IfTemplates(), CaseTemplates(), TreeTemplates()})
            for (const TEMPLATE &entry : family)
                diagram.Add(entry);
        SaveFileSafely(path, diagram.Write());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "make_macro_file: %s: %s\n", path.c_str(), error.what());
        return 1;
    }
    return 0;
}
