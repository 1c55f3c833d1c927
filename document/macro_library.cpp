#include "macro_library.h"
#include "document_file.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/box_text_fitter.h"
#include "model/connection_line.h"
#include "model/item_text_parser.h"
#include "model/document_box_defaults.h"
#include "model/outline_item.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include <algorithm>
#include <vector>

void INSERT_REQUEST::Reset()
{
    dropX = dropY = 0;
    mode = 8;
    placement = count = 0;
    family = 4;
    index = 0;
}

int INSERT_REQUEST::FromDocument(int kind, const DIAGRAM_MODEL *document)
{
    Reset();
    const DIAGRAM_SETTINGS defaults;
    const DIAGRAM_SETTINGS &settings = document ? document->settings : defaults;
    switch (kind) {
    case BOX_IF:
        family = 1;
        count = document ? settings.ifCount : 1;
        break;
    case BOX_CASE:
        family = 2;
        count = document ? settings.caseCount : 3;
        break;
    case BOX_TREE:
        family = 3;
        count = document ? settings.treeCount : 3;
        break;
    case BOX_LOOP:
        family = 1;
        mode = 7;
        count = 1;
        index = LOOP_TEMPLATE;
        break;
    default:
        return 0;
    }
    placement = 1;
    return 1;
}

// A damaged file leaves the scratch diagram empty.
int MACRO_LIBRARY::LoadFile(const std::string &path)
{
    if (path.empty())
        return -1;
    File file;
    if (!file.Open(path, File::modeRead))
        return -1;
    scratch.Empty();
    try {
        Archive ar(file, Archive::load);
        ReadDocumentFile(ar, scratch);
    } catch (const std::exception &) {
        scratch.Empty();
        scratch.loadStatus = -1;
    }
    scratch.FreeWorkbookBlob();
    return scratch.loadStatus;
}

namespace {

constexpr uint8_t REPEATABLE_FILL = 40; // attribute byte 2 of a template's repeatable box
constexpr int NEW_ITEM_BIT = 2;         // of the flag word; typing in the box resets it
constexpr int BRANCH_BIT = 10;

int ConstructTypeOfFamily(int family)
{
    switch (family) {
    case 1:
        return BOX_IF;
    case 2:
        return BOX_CASE;
    case 3:
        return BOX_TREE;
    default:
        return BOX_FLOW_STEP;
    }
}

// The scratch outline's top-level box lines, in order.
std::vector<OUTLINE_ITEM *> TemplateHeads(DIAGRAM_MODEL &scratch)
{
    std::vector<OUTLINE_ITEM *> heads;
    const OUTLINE_ITEM *first = scratch.outline.FirstLine();
    for (OUTLINE_ITEM *line = first ? first->NextLine() : nullptr; line; line = line->NextLine())
        if (line->level <= 1 && line->GetBox())
            heads.push_back(line);
    return heads;
}

bool HasChildLines(const OUTLINE_ITEM *line)
{
    const OUTLINE_ITEM *next = line->NextLine();
    return next && next->level > line->level;
}

} // namespace

// The copied lines take their boxes' flow levels in the template's tree:
// a template's head stands at level 0 of the scratch outline, where 0
// counts as 1, so its lines' own levels are no measure of depth.
void MACRO_LIBRARY::CopyTemplate(OUTLINE_ITEM *head)
{
    holder.CopyBranchLines(scratch, head);
    std::vector<int> levels;
    for (OUTLINE_ITEM *line = head; line && (line == head || line->level > head->level); line = line->NextLine()) {
        const BOX_NODE *node = line->GetBoxNode();
        levels.push_back(node ? node->flowLevel : line->level);
    }
    const std::vector<OUTLINE_ITEM *> lines = holder.Lines();
    for (size_t i = 0; i < lines.size() && i < levels.size(); ++i)
        lines[i]->level = levels[i];
}

void MACRO_LIBRARY::CopyBoxStyle(BOX *box)
{
    const BOX *root = RootBox();
    if (!box || !root)
        return;
    box->SetShape(root->attributes.shape);
    box->attributes.constructType = root->attributes.constructType;
    box->attributes.SetClusterKind(root->attributes.GetClusterKind());
    // The line's text was fitted to the box's old shape: a step typed over
    // as a decision must show its whole text in the diamond as well.
    box->Recalc();
    GrowBoxToShowText(box);
}

void MACRO_LIBRARY::SetBranchFlag(bool on)
{
    if (BOX *root = RootBox())
        ITEM_ATTRIBUTES::SetBit(root->attributes.flagWord, BRANCH_BIT, on);
}

void MACRO_LIBRARY::TakeBranchText(BOX *box)
{
    BOX *root = RootBox();
    if (!root || !box)
        return;
    ITEM_TEXT_PARSER parser;
    parser.Parse(box->GetText() ? box->GetText() : "");
    ITEM_ATTRIBUTES::SetBit(box->attributes.flagWord, BRANCH_BIT, false);
    if (!parser.HasConnectionText())
        return;
    const std::string rest = parser.GetRemainder();
    const std::string label = "(" + parser.GetConnectionText() + ") " + (root->GetText() ? root->GetText() : "");
    box->SetText(rest.c_str());
    if (OUTLINE_ITEM *line = box->outlineLine)
        line->SetText(rest.c_str());
    root->SetText(label.c_str());
    for (OUTLINE_ITEM *line : holder.Lines())
        if (line->GetBox() == root)
            line->SetText(label.c_str());
}

BOX *MACRO_LIBRARY::RootBox()
{
    const std::vector<OUTLINE_ITEM *> lines = holder.Lines();
    return lines.empty() ? nullptr : lines.front()->GetBox();
}

int MACRO_LIBRARY::InsertItems(const DIAGRAM_MODEL *document)
{
    holder.Reset();
    if (request.family != 0)
        CopyFamilyTemplate(document);
    else
        CopySingleBox(document);
    std::vector<OUTLINE_ITEM *> lines = holder.Lines();
    if (lines.empty())
        return 0;
    if (request.mode == 7)
        LevelStopWithLineBefore(lines);
    for (OUTLINE_ITEM *line : lines)
        if (BOX *box = line->GetBox())
            ITEM_ATTRIBUTES::SetBit(box->attributes.flagWord, NEW_ITEM_BIT, true);
    if (request.family == 0) {
        if (request.count > 1)
            ReplicateSingleBox(lines.back()->level);
    } else {
        StyleAndRepeat(document, lines);
    }
    return 1;
}

// The index-th template of the family; modes 4 and 5 (closing an If or a
// Case) take only the step that closes the template's construct, its
// first child outside the branches.
void MACRO_LIBRARY::CopyFamilyTemplate(const DIAGRAM_MODEL *document)
{
    const int type = ConstructTypeOfFamily(request.family);
    int seen = 0;
    for (OUTLINE_ITEM *head : TemplateHeads(scratch)) {
        if (head->GetBox()->attributes.constructType != type || seen++ != request.index)
            continue;
        if (request.mode == 4 || request.mode == 5) {
            const BOX_NODE *node = head->GetBoxNode();
            const BOX_NODE *child = node ? node->FirstChildOfBranch(0) : nullptr;
            head = child ? scratch.outline.FindItemOfObject(child->box) : nullptr;
        }
        if (head)
            CopyTemplate(head);
        break;
    }
    const LINE_ATTRS &look = (document ? *document : scratch).itemDefaults.lineLook;
    for (CONNECTION_LINE *line : LIST_ELEMENTS<CONNECTION_LINE>(holder.Piece().flowConnections)) {
        line->attrs = look;
        if (const BOX *from = line->GetFromBox(); from && from->attributes.constructType == BOX_TREE)
            ITEM_ATTRIBUTES::SetField(line->attrs.endWord, 10, 2, 0); // square corners under a Tree box
    }
}

// The first childless template, with the request's type and shape.
void MACRO_LIBRARY::CopySingleBox(const DIAGRAM_MODEL *document)
{
    for (OUTLINE_ITEM *head : TemplateHeads(scratch)) {
        if (!HasChildLines(head)) {
            CopyTemplate(head);
            break;
        }
    }
    if (BOX *box = RootBox()) {
        box->attributes.constructType = uint8_t(request.mode != 0 ? BOX_FLOW_STEP : BOX_TREE);
        ApplyDocumentBoxDefaults(box, STYLE_DERIVED, document);
        box->SetShape(request.index);
    }
}

// The Loop's Stop step stands at the level of the line before it.
void MACRO_LIBRARY::LevelStopWithLineBefore(const std::vector<OUTLINE_ITEM *> &lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const BOX *box = lines[i]->GetBox();
        if (box && box->attributes.IsStop()) {
            lines[i]->level = i == 0 ? 0 : lines[i - 1]->level;
            return;
        }
    }
}

// Every box takes the document's look for its role. The repeatable box (its
// fill colour byte 40 in the template) is copied count - 1 more times, each
// copy a line at its level after it; an If's copies are plain steps, not
// branches. The layout draws the flow lines to the copies.
void MACRO_LIBRARY::StyleAndRepeat(const DIAGRAM_MODEL *document, const std::vector<OUTLINE_ITEM *> &lines)
{
    const BOX *root = RootBox();
    const bool ifTemplate = root && root->attributes.constructType == BOX_IF;
    DIAGRAM_MODEL &piece = holder.Piece();
    for (OUTLINE_ITEM *line : lines) {
        BOX *box = line->GetBox();
        if (!box)
            continue;
        const bool repeatable = box->attributes.fillColor == REPEATABLE_FILL;
        ApplyDocumentBoxDefaults(box, STYLE_DERIVED, document);
        if (!repeatable || request.count < 2)
            continue;
        // An If's added steps follow the branch's first step without a
        // connection text of their own.
        ITEM_TEXT_PARSER parser;
        parser.Parse(box->GetText() ? box->GetText() : "");
        const std::string stepText = parser.HasConnectionText() ? parser.GetRemainder() : parser.GetWorkingText();
        OUTLINE_ITEM *after = line;
        for (int i = 1; i < request.count; ++i) {
            auto *copy = new BOX(*box);
            piece.AddBox(copy);
            if (ifTemplate) {
                copy->SetText(stepText.c_str());
                ITEM_ATTRIBUTES::SetBit(copy->attributes.flagWord, BRANCH_BIT, false);
                ApplyDocumentBoxDefaults(copy, STYLE_DERIVED, document);
            }
            auto *copyLine = new OUTLINE_ITEM;
            copyLine->lineType = OUTLINE_BOX;
            copyLine->level = line->level;
            after->InsertAfter(copyLine);
            copyLine->Link(copy);
            after = copyLine;
        }
    }
}

// Tree boxes form a chain, one level deeper each; flow boxes are siblings.
void MACRO_LIBRARY::ReplicateSingleBox(int level)
{
    BOX *root = RootBox();
    if (!root)
        return;
    const bool tree = root->attributes.constructType == BOX_TREE;
    DIAGRAM_MODEL &piece = holder.Piece();
    for (int i = 1; i < request.count; ++i) {
        if (tree)
            ++level;
        auto *box = new BOX(*root);
        piece.AddBox(box);
        auto *line = new OUTLINE_ITEM;
        line->lineType = OUTLINE_BOX;
        line->level = level;
        piece.outline.AddTail(line);
        line->Link(box);
    }
}

void MACRO_LIBRARY::SetBaseLevel(int n)
{
    std::vector<OUTLINE_ITEM *> lines = holder.Lines();
    if (lines.empty())
        return;
    const int base = n == 0 ? 1 : n;
    int lowest = lines.front()->level;
    for (const OUTLINE_ITEM *line : lines)
        lowest = std::min(lowest, line->level);
    for (OUTLINE_ITEM *line : lines)
        line->level += base - lowest;
    lines.front()->level = n;
}
