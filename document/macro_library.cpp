#include "macro_library.h"
#include "document_file.h"
#include "model/box.h"
#include "model/box_node.h"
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

BOX *MACRO_LIBRARY::RootBox()
{
    const std::vector<OUTLINE_ITEM *> lines = holder.Lines();
    return lines.empty() ? nullptr : lines.front()->GetBox();
}

int MACRO_LIBRARY::InsertItems(const DIAGRAM_MODEL *document)
{
    holder.Reset();
    const std::vector<OUTLINE_ITEM *> heads = TemplateHeads(scratch);
    if (request.family != 0) {
        const int type = ConstructTypeOfFamily(request.family);
        int seen = 0;
        for (OUTLINE_ITEM *head : heads) {
            if (head->GetBox()->attributes.constructType != type)
                continue;
            if (seen++ == request.index) {
                CopyTemplate(head);
                break;
            }
        }
    } else {
        for (OUTLINE_ITEM *head : heads) {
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
    std::vector<OUTLINE_ITEM *> lines = holder.Lines();
    if (lines.empty())
        return 0;
    for (OUTLINE_ITEM *line : lines)
        if (BOX *box = line->GetBox(); box && request.family != 0)
            ApplyDocumentBoxDefaults(box, STYLE_DERIVED, document);
    if (request.family == 0 && request.count > 1)
        ReplicateSingleBox(lines.back()->level);
    return 1;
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
