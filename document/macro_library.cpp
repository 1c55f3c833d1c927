#include "macro_library.h"
#include "document_file.h"
#include "model/box.h"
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
                holder.CopyBranchLines(scratch, head);
                break;
            }
        }
    } else {
        for (OUTLINE_ITEM *head : heads) {
            if (!HasChildLines(head)) {
                holder.CopyBranchLines(scratch, head);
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
