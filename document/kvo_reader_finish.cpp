// After the intermediate files are read: the older box types become ours,
// the levels follow the connections, and once the box tree is built the
// diagram is laid out and given the document's and the style file's looks.
#include "kvo_reader.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/box_text_fitter.h"
#include "model/connection_line.h"
#include "model/diagram_model.h"
#include "model/document_box_defaults.h"
#include "model/outline_item.h"
#include "layout/layout_engine.h"
#include "platform/ui/message_box.h"
#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_set>

namespace {

constexpr UINT IDS_TOO_LARGE = 289;
constexpr UINT IDS_SIZES_REDUCED = 290;
constexpr uint16_t BRANCH_CHILD = 0x0400;
constexpr int FIT_LIMIT = 32000;

void SetType(BOX *box, int type, uint16_t layout)
{
    box->attributes.constructType = static_cast<uint8_t>(type);
    box->attributes.SetClusterKind(layout & 0x3F);
}

// Types read as they stand still need the diagram's layout of their
// construct: a new box's cluster kind lays out no head.
void GiveHeadsTheirLayouts(const std::vector<BOX *> &boxes, const DIAGRAM_SETTINGS &settings)
{
    for (BOX *box : boxes)
        switch (box->attributes.constructType) {
        case BOX_IF: SetType(box, BOX_IF, settings.ifLayout); break;
        case BOX_CASE: SetType(box, BOX_CASE, settings.caseLayout); break;
        case BOX_TREE: SetType(box, BOX_TREE, settings.treeLayout); break;
        default: break;
        }
}

std::string UpperCased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

bool IsHead(const BOX *box)
{
    const int type = box ? box->attributes.constructType : -1;
    return type == BOX_IF || type == BOX_CASE;
}

} // namespace

int KVO_READER::IndexOf(const BOX *box) const
{
    const auto found = boxIndex.find(box);
    return found == boxIndex.end() ? -1 : found->second;
}

void KVO_READER::AssignBoxTypes()
{
    const DIAGRAM_SETTINGS &settings = model->settings;
    if (kindIndex == 1 || kindIndex == 3) {
        for (BOX *box : boxes)
            SetType(box, BOX_TREE, settings.treeLayout);
        return;
    }
    if (kindIndex != 0 && kindIndex != 2) {
        GiveHeadsTheirLayouts(boxes, settings);
        return;
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        BOX *box = boxes[i];
        const int olderType = olderTypes[i];
        MarkBranchChildren(box, int(i), olderType);
        const bool leaves = model->flowConnections.FindFirstFrom(box) != nullptr;
        if (olderType == 0 || olderType == 6)
            SetType(box, BOX_IF, settings.ifLayout);
        else if (olderType == 2 && leaves)
            SetType(box, BOX_CASE, settings.caseLayout);
        else if ((olderType == 5 && kindIndex == 2) || olderType == 8 || olderType == 24)
            SetType(box, BOX_TREE, settings.treeLayout);
        else
            box->attributes.constructType = BOX_FLOW_STEP;
    }
}

// The boxes that the older If, Case and first-child branch boxes lead to
// become branch children by the older rules.
void KVO_READER::MarkBranchChildren(BOX *box, int i, int olderType)
{
    CONNECTION_LIST &flow = model->flowConnections;
    bool first = true;
    for (CONNECTION_LINE *line = flow.FindFirstFrom(box); line; line = flow.FindNextFrom(box), first = false) {
        BOX *to = line->GetToBox();
        if (!to)
            continue;
        ITEM_ATTRIBUTES &look = to->attributes;
        look.flagWord &= static_cast<uint16_t>(~BRANCH_CHILD);
        if (olderType == 6 && first) {
            look.flagWord |= BRANCH_CHILD;
        } else if (olderType == 2) {
            look.flagWord |= BRANCH_CHILD;
            if (look.constructType == 3)
                look.constructType = BOX_FLOW_STEP;
        } else if (olderType == 0) {
            const int toIndex = IndexOf(to);
            if (toIndex < 0 || levels[size_t(toIndex)] > levels[size_t(i)])
                look.flagWord |= BRANCH_CHILD;
        }
    }
}

// A box that a flow connection leads to sits one level deeper, however many
// lead to it.
void KVO_READER::RaiseLevels()
{
    std::unordered_set<const BOX *> targets;
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(model->flowConnections))
        targets.insert(line->GetToBox());
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(model->outline))
        if (line->lineType == OUTLINE_BOX && targets.count(line->GetBox()))
            ++line->level;
}

void KVO_READER::Finish()
{
    int counter = -1;
    model->treeRoot.NumberPreorder(counter);
    model->outline.SyncGotoLines();
    model->outline.BuildTree();
    LAYOUT_ENGINE engine(model, 0);
    if (engine.state == -1)
        return;
    engine.CreateConnections();
    for (const PENDING_JUMP &jump : pendingJumps)
        if (CONNECTION_LINE *line = model->gotoConnections.Find(jump.from, jump.to)) {
            line->SetText(jump.text.c_str());
            model->outline.UpdateGotoItemText(line);
        }
    ApplyBoxLooks();
    if (kindIndex == 1 || kindIndex == 3) {
        model->outline.BuildTree();
        model->treeRoot.AdjustClusterStyles();
    }
    ApplyLineLooks();
    model->Rebuild(0);
    CheckFit();
}

// Boxes of an older diagram keep the sizes its style file gives them; the
// boxes of a text outline or a workbook grow until their texts show whole,
// as boxes typed into the outline do.
void KVO_READER::ApplyBoxLooks()
{
    const bool olderDiagram = UpperCased(sourcePath).find(".KVO") != std::string::npos;
    int i = 0;
    for (BOX *box : Elements<BOX>(*model)) {
        int kind = BoxStyleKind(*box);
        const int type = box->attributes.constructType;
        const bool head = type == BOX_IF || type == BOX_CASE || type == BOX_TREE;
        if (!head && box->treeNode && box->treeNode->IsTopLevel())
            kind = STYLE_START;
        const uint16_t shape = box->attributes.shape;
        ApplyDocumentBoxDefaults(box, kind, model);
        if (shape != 0xFFFF)
            box->attributes.shape = shape;
        styleReader->ApplyBoxFormat(box, i++);
        if (!olderDiagram)
            GrowBoxToShowText(box);
    }
}

void KVO_READER::ApplyLineLooks()
{
    const LINE_ATTRS &look = model->itemDefaults.lineLook;
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(model->gotoConnections))
        line->attrs = look;
    int i = 0;
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(model->flowConnections)) {
        line->attrs = look;
        line->attrs.endWord &= static_cast<uint16_t>(~0x0C00);
        if (IsHead(line->GetFromBox()))
            line->attrs.endWord |= 0x0400;
        styleReader->ApplyLineFormat(line, i++);
    }
    if (UpperCased(sourcePath).find(".KVO") != std::string::npos)
        MergeUnrecordedLines();
}

// A flow line the tree made where the older diagram had none takes the
// text of the goto it replaces; without such a goto it is hidden.
void KVO_READER::MergeUnrecordedLines()
{
    std::set<std::pair<const BOX *, const BOX *>> recorded;
    for (const RECORD_ENDS &ends : records)
        if (ends.from >= 0 && ends.to >= 0)
            recorded.emplace(boxes[size_t(ends.from)], boxes[size_t(ends.to)]);
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(model->flowConnections)) {
        if (recorded.count({line->GetFromBox(), line->GetToBox()}))
            continue;
        if (CONNECTION_LINE *jump = model->gotoConnections.Find(line->GetFromBox(), line->GetToBox())) {
            const char *text = jump->GetText();
            line->SetText(text && *text ? text : nullptr);
            model->RemoveGotoOfLine(jump);
            model->gotoConnections.DeleteLine(jump);
            continue;
        }
        line->attrs.startWord &= static_cast<uint16_t>(~0x8000);
        line->attrs.endWord &= static_cast<uint16_t>(~0x0100);
    }
}

void KVO_READER::CheckFit()
{
    const auto fits = [this] {
        const PAGE_BREAKS &pages = model->pageBreaks;
        return int64_t(pages.pagesAcross) * pages.pageWidth <= FIT_LIMIT &&
               int64_t(pages.pagesDown) * pages.pageHeight <= FIT_LIMIT;
    };
    if (fits())
        return;
    AppMessageBox(IDS_SIZES_REDUCED, MB_OK | MB_ICONEXCLAMATION);
    for (BOX *box : Elements<BOX>(*model)) {
        box->width = 24;
        box->height = 12;
        box->Recalc();
    }
    model->Rebuild(0);
    if (!fits())
        AppMessageBox(IDS_TOO_LARGE, MB_OK | MB_ICONEXCLAMATION);
}
