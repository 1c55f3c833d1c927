/*
 * Judges whether the dragged palette item may land under the mouse. CanDrop asks the window by
 * message, first whether it takes drops, then which item lies at the point; CanDropOn weighs that
 * item's tree node against the request's mode and placement and needs no window.
 */
#include "drop_target.h"
#include "document/macro_library.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/outline_item.h"
#include "platform/ui/window.h"

namespace {

bool IsConstructAddition(int mode)
{
    // Must span the modes CanDropOn's switch restricts: one left out would be accepted where no
    // box lies.
    return mode >= 2 && mode <= 6;
}

bool HasType(const BOX_NODE *node, int type)
{
    return node && node->box && node->box->attributes.constructType == type;
}

// The tree node of the item under the point: a box's, or an outline line's.
const BOX_NODE *NodeAt(Window &window, POINT screen)
{
    // The point is a local passed by address, which holds only because SendMessage returns after
    // the handler has run.
    auto *item = reinterpret_cast<DIAGRAM_ITEM *>(window.SendMessage(WMU_HIT_TEST, 0, reinterpret_cast<LPARAM>(&screen)));
    if (!item)
        return nullptr;
    if (item->kind == ITEM_BOX)
        return static_cast<BOX *>(item)->treeNode;
    if (item->kind == ITEM_OUTLINE_LINE)
        return static_cast<OUTLINE_ITEM *>(item)->GetBoxNode();
    return nullptr;
}

} // namespace

bool DROP_TARGET::CanDrop(const INSERT_REQUEST &request) const
{
    if (!window || !window->SendMessage(WMU_ACCEPTS_DROP, 0, 0))
        return false;
    // Settled without a hit test: mode 4 is refused here even over an If.
    if (request.placement == 3)
        return !IsConstructAddition(request.mode);
    return CanDropOn(NodeAt(*window, POINT{request.dropX, request.dropY}), request);
}

bool DROP_TARGET::CanDropOn(const BOX_NODE *node, const INSERT_REQUEST &request)
{
    if (!node || !node->box)
        return !IsConstructAddition(request.mode);
    if (node->box->attributes.IsAssistant())
        return false;
    // A node without a parent counts as not under a Tree.
    const bool underTree = HasType(node->parent, BOX_TREE);
    switch (request.mode) {
    case 2:
        if (!HasType(node, BOX_CASE))
            return false;
        break;
    case 3:
        if (!HasType(node, BOX_TREE))
            return false;
        break;
    case 4:
        if (!HasType(node, BOX_IF) || underTree)
            return false;
        break;
    case 5:
        if (!HasType(node, BOX_CASE) || underTree)
            return false;
        break;
    case 6:
        if (request.placement != 0 || !node->IsTreeBox())
            return false;
        break;
    default:
        break;
    }
    return !(request.placement == 1 && node->IsConstructHead());
}
