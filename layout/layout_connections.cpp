// The flow connections follow from the box tree: before every layout the
// engine makes sure that exactly the lines the tree implies exist. Lines
// that exist keep their look, text and manual route; missing ones are made
// with the diagram's default look; the others are deleted. The labels of
// the lines are measured again once the routing has set their curves.
#include "layout_engine.h"
#include "layout_nodes.h"
#include "model/diagram_model.h"
#include "model/connection_line.h"
#include "model/prefetched_walk.h"
#include "model/outline_item.h"
#include <utility>

using namespace layout;

void LAYOUT_ENGINE::CreateConnections()
{
    if (!model)
        return;
    outlineLines.Build(model->outline, model->Boxes());
    TakeAllRoles();
    ConnectFromTree();
}

// The table of lines is built and the nodes' roles taken: the level
// assignment did both just before, or CreateConnections did.
void LAYOUT_ENGINE::ConnectFromTree()
{
    CONNECTION_LIST &flow = model->flowConnections;
    flow.StartKeeping();
    // The lines by their boxes, the first of a pair in list order, so that
    // finding a line costs the same however many were made before it. The
    // index numbers the boxes again only when the list changed since the
    // last run numbered them, which it does again before anything else
    // reads the numbers.
    flowIndex.Build(model->Boxes(), flow.Lines());
    if (!treeHeight)
        treeHeight = NestingHeight(model->treeRoot);
    // The walk meets the nodes about in outline order, each once, and
    // reads each node's box: both are asked for a few nodes ahead.
    OUTLINE_LINE_TABLE::NODES_AHEAD ahead(outlineLines);
    connectAhead = &ahead;
    OnDeepStack([this] {
        for (BOX_NODE *node = model->treeRoot.firstChild; node; node = node->nextSibling)
            ConnectSubtree(node);
    });
    connectAhead = nullptr;
    flowIndex.Clear();
    // Saved manual routes of lines about to go are forgotten.
    std::erase_if(savedRoutes,
                  [&flow](const auto &saved) { return saved.first == &flow && !flow.IsKept(*saved.second); });
    flow.DeleteUnkept();
    // The goto lines all stay (the outline's sync keeps them).
    PrefetchedWalk(model->gotoConnections.Lines(), [](CONNECTION_LINE *line) {
        const BOX *from = line->GetFromBox(), *to = line->GetToBox();
        const bool shown = from && to && from->attributes.IsVisible() && to->attributes.IsVisible();
        line->attrs.SetVisible(shown && line->attrs.IsShownByUser());
    });
}

void LAYOUT_ENGINE::ConnectSubtree(BOX_NODE *node)
{
    if (connectAhead)
        connectAhead->Step();
    if (!node || !node->firstChild || !node->box)
        return;
    if (IsIfOrCaseHead(node)) {
        ConnectConstruct(node);
        return;
    }
    for (BOX_NODE *child = node->firstChild; child; child = child->nextSibling) {
        Connect(node, child);
        ConnectSubtree(child);
    }
}

void LAYOUT_ENGINE::Connect(BOX_NODE *from, BOX_NODE *to)
{
    if (!from || !to || !from->box || !to->box)
        return;
    // A Stop box ends its flow: no line leaves it, whatever the tree says.
    if (from->box->attributes.IsStop())
        return;
    CONNECTION_LINE *line = flowIndex.Find(from->box, to->box);
    if (!line)
        line = CreateLine(from, to);
    model->flowConnections.Keep(*line);
    const bool shown = from->box->attributes.IsVisible() && to->box->attributes.IsVisible();
    line->attrs.SetVisible(shown && line->attrs.IsShownByUser());
}

CONNECTION_LINE *LAYOUT_ENGINE::CreateLine(BOX_NODE *from, BOX_NODE *to)
{
    CONNECTION_LINE *line = model->flowConnections.AddLine(from->box, to->box);
    // Lines inside a tree have square corners.
    if (IsTreeBox(from))
        line->attrs.SetCorners(0);
    flowIndex.Add(line);
    return line;
}

void LAYOUT_ENGINE::ConnectConstruct(BOX_NODE *head)
{
    if (!head->firstChild)
        return;
    BOX_NODE *continuation = Continuation(head);
    int branches = 0;
    for (BOX_NODE *branch = FirstChildOfBranch(head, 1); branch; branch = NextSiblingOfBranch(branch, 1), ++branches) {
        Connect(head, branch);
        ConnectSubtree(branch);
    }
    if (head->IsExpanded() && branches > 0)
        ConnectBranchEnds(head, continuation);
    else
        Connect(head, continuation);
    ConnectSubtree(continuation);
}

// Walks the outline back from the continuation's line to the head's: every
// box where a branch ends gets a line to the continuation, unless it is a
// Stop or its goto takes the flow elsewhere. The walk reads
// the table of lines, where the lines before lie next to each other with
// their nodes.
void LAYOUT_ENGINE::ConnectBranchEnds(BOX_NODE *head, BOX_NODE *continuation)
{
    if (!head || !continuation)
        return;
    int at = outlineLines.PositionOf(continuation);
    if (at < 0)
        return;
    // A walk that jumps back to a parent's line could only come round again
    // in an outline whose lines stand out of order; it ends after as many
    // steps as there are lines.
    int steps = outlineLines.Count();
    // A jump lands on a construct head whose own continuation was joined
    // already: the head itself ends no branch.
    bool jumped = false;
    for (int next = at - 1; next >= 0 && steps-- > 0;) {
        at = next;
        next = at - 1;
        const bool landed = std::exchange(jumped, false);
        const OUTLINE_LINE_TABLE::ENTRY &line = outlineLines.At(at);
        BOX_NODE *node = line.node;
        if (node == head)
            break;
        if (!node || line.lineType != OUTLINE_BOX)
            continue;
        BOX_NODE *parent = node->parent;
        if (node->firstChild) {
            const bool closedConstruct = IsIfOrCaseHead(node) && !node->IsExpanded();
            const bool openIf = IsIfHead(node) && CountBranchChildren(node) <= 1 && !Continuation(node);
            if ((closedConstruct || openIf) && !landed) {
                Connect(node, continuation);
                continue;
            }
            if (!IsIfOrCaseHead(parent) || IsBranchChild(node))
                continue;
            if (parent == head)
                break;
            next = outlineLines.PositionOf(parent); // the walk goes on from the parent's line
            jumped = true;
            continue;
        }
        // A branch ends here. Its last box joins the continuation unless a
        // goto sends the flow elsewhere (a Stop box Connect leaves alone).
        const bool joins = !line.leavesByGoto;
        const bool onlyChild = parent && parent->firstChild == node && !node->nextSibling &&
                               line.box->attributes.constructType != BOX_TREE;
        if (onlyChild || IsBranchChild(node)) {
            if (joins)
                Connect(node, continuation);
            continue;
        }
        if (!IsIfOrCaseHead(parent))
            continue;
        if (joins)
            Connect(node, continuation);
        if (parent == head)
            break;
        while (!IsBranchChild(parent) && IsIfOrCaseHead(parent->parent))
            parent = parent->parent;
        if (parent == head)
            break;
        next = outlineLines.PositionOf(parent);
        jumped = true;
    }
    // The path that takes no branch.
    if (IsIfHead(head) && head->IsExpanded() && CountBranchChildren(head) <= 1)
        Connect(head, continuation);
}
