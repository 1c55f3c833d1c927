#include "glued_copy.h"
#include "box.h"
#include "diagram_model.h"
#include "glue_link.h"

UNDO_GLUED_COPY::UNDO_GLUED_COPY(int index, DIAGRAM_ITEM *copy, DIAGRAM_MODEL *diagram, const DIAGRAM_ITEM *original)
    : UNDO_ITEM_COPY(index, copy)
{
    if (!diagram)
        return;
    GLUE_LINK *link = diagram->glueLinks.FindByObject(original);
    if (!link || !link->IsGluedToBox())
        return;
    const std::span<BOX *const> boxes = diagram->Boxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i] == link->GetBox()) {
            boxIndex = int32_t(i);
            offset = link->GetOffset();
            return;
        }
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
