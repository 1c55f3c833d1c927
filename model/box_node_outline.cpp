// The box tree's coupling with the outline.
#include "box.h"
#include "box_node.h"
#include "diagram_model.h"
#include "outline_list.h"

// Creates outline items for a subtree's boxes in walk order, for the diagram's own outline or a
// list the caller passes, and leaves attaching nodes from the outline to the outline itself.
void BOX_NODE::BuildOutlineItems()
{
    if (!diagram)
        return;
    for (BOX_NODE *node = this; node; node = NextInSubtree(node)) {
        if (!node->box)
            continue;
        ITEM_ATTRIBUTES::SetBit(node->box->attributes.flagWord, 3, false);
        auto *line = new OUTLINE_ITEM(node->box);
        if (node->IsTopLevel())
            line->level = 0;
        diagram->outline.AddTail(line);
    }
}

// Needs no diagram and, unlike BuildOutlineItems, changes neither box flags nor item levels.
void BOX_NODE::CollectOutlineItems(OUTLINE_LIST &list)
{
    for (BOX_NODE *node = this; node; node = NextInSubtree(node))
        if (node->box)
            list.AddTail(new OUTLINE_ITEM(node->box));
}

void BOX_NODE::AttachFromOutline()
{
    if (diagram)
        diagram->outline.AttachFromOutline(this);
}

void BOX_NODE::AttachBranchFromOutline()
{
    if (diagram)
        diagram->outline.AttachBranchFromOutline(this);
}
