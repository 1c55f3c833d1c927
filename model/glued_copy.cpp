#include "glued_copy.h"
#include "box.h"
#include "diagram_model.h"
#include "glue_link.h"
#include <algorithm>

UNDO_GLUED_COPY::UNDO_GLUED_COPY(int index, DIAGRAM_ITEM *copy, DIAGRAM_MODEL *diagram, const DIAGRAM_ITEM *original)
    : UNDO_ITEM_COPY(index, copy)
{
    if (!diagram)
        return;
    GLUE_LINK *link = diagram->glueLinks.FindByObject(original);
    if (!link || !link->IsGluedToBox())
        return;
    // The box's number from the last renumbering when it still holds, else
    // its place looked for: deleting many glued objects reads no list twice.
    const auto *box = static_cast<const BOX *>(link->GetBox());
    const std::span<BOX *const> boxes = diagram->Boxes();
    size_t at = size_t(std::max(box->index, 0));
    if (at >= boxes.size() || boxes[at] != box)
        at = size_t(std::find(boxes.begin(), boxes.end(), box) - boxes.begin());
    if (at == boxes.size())
        return;
    boxIndex = int32_t(at);
    offset = link->GetOffset();
}

void UNDO_GLUED_COPY::RestoreGlue(DIAGRAM_MODEL *diagram, DIAGRAM_ITEM *restored) const
{
    if (!diagram || !restored || boxIndex < 0)
        return;
    const std::span<BOX *const> boxes = diagram->Boxes();
    if (size_t(boxIndex) >= boxes.size())
        return;
    // A box holds one glued object: one glued to it since stays.
    for (GLUE_LINK *other : Elements<GLUE_LINK>(diagram->glueLinks))
        if (other->GetBox() == boxes[size_t(boxIndex)])
            return;
    auto *link = new GLUE_LINK;
    link->SetBox(boxes[size_t(boxIndex)]);
    link->SetObject(restored);
    link->SetOffset(offset.x, offset.y);
    diagram->glueLinks.AddTail(link);
}
