/*
 * Keeps a table of analysis nodes that mirrors the diagram's box list, together with the user's
 * chosen start and end boxes. Rebuild fills the table and turns saved box numbers into node
 * pointers; SaveStartEndBoxes turns them back, and has to run before ClearStartEndBoxes or
 * DeleteNodes, which drop the pointers without saving them. A node's place in the table equals its
 * box's number, and the lookups depend on that. The other functions answer questions from the
 * table, keep the display going during a run and supply the text for a run that hit a limit.
 */
#include "analysis_engine.h"
#include "model/analysis_link.h"
#include "model/box.h"
#include "model/canvas_link.h"
#include "model/connection_line.h"
#include "model/diagram_model.h"
#include "stop_request.h"
#include <algorithm>

ANALYSIS_ENGINE &ANALYSIS_ENGINE::Of(DIAGRAM_MODEL &diagram)
{
    // A missing engine and one of another type both give null here, and the new engine then takes
    // the place of whatever was held.
    if (auto *engine = dynamic_cast<ANALYSIS_ENGINE *>(diagram.engine.get()))
        return *engine;
    diagram.engine = std::make_unique<ANALYSIS_ENGINE>(&diagram);
    return static_cast<ANALYSIS_ENGINE &>(*diagram.engine);
}

void ANALYSIS_ENGINE::Rebuild()
{
    ClearStartEndBoxes();
    DeleteNodes();
    // Returning here leaves the saved numbers untouched, so the user's choices wait for a later
    // call that finds boxes.
    if (!diagram || !diagram->treeRoot.firstChild)
        return;
    diagram->Renumber();
    const std::span<BOX *const> boxes = diagram->Boxes();
    nodes.reserve(boxes.size());
    // Hidden boxes get a node too, which keeps position and box number equal. The table must be
    // complete before the first Build, because Build looks up the nodes its lines lead to and
    // keeps pointers into this vector, which later growth could invalidate.
    for (BOX *box : boxes)
        nodes.emplace_back(this, box);
    gotoLineCount = 0;
    for (ANALYSIS_NODE &node : nodes) {
        if (!node.box->attributes.IsVisible())
            continue;
        node.Build();
        gotoLineCount += int32_t(node.lines.size() - node.flowLineCount);
    }
    treePlaces.clear();
    for (BOX_NODE *child = diagram->treeRoot.firstChild; child; child = child->nextSibling)
        if (ANALYSIS_NODE *node = NodeOf(child->box))
            startNodes.push_back(node);
    for (uint32_t number : savedStartNumbers)
        AddUserStart(int32_t(number));
    for (uint32_t number : savedEndNumbers)
        AddUserEnd(int32_t(number));
    savedStartNumbers.clear();
    savedEndNumbers.clear();
    if (!nodes.empty())
        diagram->paths.CheckAllSync(this);
}

void ANALYSIS_ENGINE::SaveStartEndBoxes()
{
    savedStartNumbers.clear();
    savedEndNumbers.clear();
    for (const ANALYSIS_NODE *node : userStartNodes)
        savedStartNumbers.push_back(uint32_t(node->box->index));
    for (const ANALYSIS_NODE *node : userEndNodes)
        savedEndNumbers.push_back(uint32_t(node->box->index));
}

void ANALYSIS_ENGINE::ClearStartEndBoxes()
{
    userStartNodes.clear();
    userEndNodes.clear();
    MarkUserEnds();
}

void ANALYSIS_ENGINE::DeleteNodes()
{
    userStartNodes.clear();
    userEndNodes.clear();
    startNodes.clear();
    nodes.clear();
    visitedNodes.clear();
    gotoLineCount = 0;
}

void ANALYSIS_ENGINE::AddUserStart(int32_t boxNumber)
{
    if (ANALYSIS_NODE *node = GetNode(boxNumber))
        userStartNodes.push_back(node);
}

void ANALYSIS_ENGINE::AddUserEnd(int32_t boxNumber)
{
    if (ANALYSIS_NODE *node = GetNode(boxNumber)) {
        userEndNodes.push_back(node);
        node->userEnd = true;
    }
}

void ANALYSIS_ENGINE::MarkUserEnds()
{
    for (ANALYSIS_NODE &node : nodes)
        node.userEnd = false;
    for (ANALYSIS_NODE *node : userEndNodes)
        node->userEnd = true;
}

void ANALYSIS_ENGINE::OnBoxDeleted(uint32_t boxNumber)
{
    // Without nodes the saved lists already hold the current choice, and saving then would
    // overwrite them with empty ones.
    if (HasNodes()) {
        SaveStartEndBoxes();
        DeleteNodes();
    }
    for (std::vector<uint32_t> *numbers : {&savedStartNumbers, &savedEndNumbers}) {
        // The entry goes before the others are lowered: with box 3 deleted, 1, 3, 5 becomes 1, 5
        // and then 1, 4. In the other order a 4 lowered to 3 could be taken for the deleted box.
        const auto found = std::find(numbers->begin(), numbers->end(), boxNumber);
        if (found != numbers->end())
            numbers->erase(found);
        for (uint32_t &number : *numbers)
            if (number > boxNumber)
                --number;
    }
}

ANALYSIS_NODE *ANALYSIS_ENGINE::GetNode(int32_t boxNumber)
{
    return boxNumber >= 0 && size_t(boxNumber) < nodes.size() ? &nodes[size_t(boxNumber)] : nullptr;
}

ANALYSIS_NODE *ANALYSIS_ENGINE::FindNodeByBoxNumber(int32_t boxNumber)
{
    for (ANALYSIS_NODE &node : nodes)
        if (node.box && node.box->index == boxNumber)
            return &node;
    return nullptr;
}

ANALYSIS_NODE *ANALYSIS_ENGINE::NodeOf(const BOX *box)
{
    if (!box)
        return nullptr;
    ANALYSIS_NODE *node = GetNode(box->index);
    // The index alone is no proof, since it may point at the node of a different box; such a box
    // gets null.
    return node && node->box == box ? node : nullptr;
}

int ANALYSIS_ENGINE::IsLineBetween(const BOX *from, const BOX *to)
{
    if (!from || !to)
        return 0;
    const ANALYSIS_NODE *node = NodeOf(from);
    return node ? node->HasLineTo(to) : 0;
}

int ANALYSIS_ENGINE::CanStepOn()
{
    const ANALYSIS_NODE *node = diagram ? NodeOf(diagram->pathTrace.LastBox()) : nullptr;
    return node && !node->lines.empty();
}

BOX *ANALYSIS_ENGINE::FirstStepTarget()
{
    const ANALYSIS_NODE *node = diagram ? NodeOf(diagram->pathTrace.LastBox()) : nullptr;
    // Build puts flow lines ahead of goto lines, so a goto line is followed here only when the box
    // has no shown flow line.
    return node && !node->lines.empty() ? node->lines.front()->GetToBox() : nullptr;
}

int ANALYSIS_ENGINE::AnyUnbalanced() const
{
    return std::any_of(nodes.begin(), nodes.end(),
                       [](const ANALYSIS_NODE &node) { return node.flags & ANALYSIS_NODE::UNBALANCED; });
}

void ANALYSIS_ENGINE::PumpLink(int stepsShown)
{
    // Pump has already checked the diagram and its link, so neither is tested here.
    diagram->analysisLink->ShowStepsProcessed(stepsShown);
    diagram->analysisLink->PumpMessages();
}

void ANALYSIS_ENGINE::RepaintCanvas()
{
    if (!diagram || !diagram->canvas)
        return;
    diagram->canvas->InvalidateRect(nullptr, TRUE);
    diagram->canvas->UpdateWindow();
}

const char *RunLimitText(RUN_STATUS status)
{
    switch (status) {
    case RUN_PATH_LIMIT:
        return "The analysis stopped: it made as many paths as the Analysis sheet can hold.";
    case RUN_STEP_LIMIT:
        return "The run stopped: it took as many steps as a run may take.";
    case RUN_FRONTIER_LIMIT:
        return "The simulation stopped: the boxes visited at once grew beyond what a run may hold.";
    case RUN_CONDITION_ERROR:
        return "The simulation stopped: the termination condition's formula gives an error.\n"
               "Correct it with Condition for Termination.";
    // RUN_COMPLETED and RUN_STOPPED end up here. A new limit status needs its own case, or its run
    // would end without a message.
    default:
        return nullptr;
    }
}
