/*
 * Turns one box and its connection lines into a node that a walk can follow, and carries out a
 * simulation visit to it. Build gathers the shown lines, sorts the flow lines, evens out the
 * percentages and then resolves each line to its target node. Visit counts the box and hands over
 * to ChooseNext, which picks a line by its percentage and appends the next nodes to the caller's
 * list. Nodes share the engine's settings, counters and scratch map, and Balance writes its
 * percentages into the diagram's own lines.
 */
#include "analysis_node.h"
#include "analysis_engine.h"
#include "model/analysis_link.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "model/diagram_model.h"
#include "simulation_rng.h"
#include <algorithm>

namespace {

constexpr uint8_t NOT_SET = 100; // a line's percentage before anyone sets it

} // namespace

void ANALYSIS_NODE::Build()
{
    lines.clear();
    targets.clear();
    flowLineCount = 0;
    incoming = 0;
    flags &= uint8_t(~(UNBALANCED | HIDDEN_FLOW_LINE | SHOWN_GOTO_LINE));
    if (!box || !engine->diagram)
        return;
    DIAGRAM_MODEL &diagram = *engine->diagram;
    for (CONNECTION_LINE *line : diagram.flowConnections.LinesStartingAt(box)) {
        if (line->attrs.IsVisible())
            lines.push_back(line);
        else
            flags |= HIDDEN_FLOW_LINE;
    }
    incoming += int32_t(diagram.flowConnections.LinesEndingAt(box).size());
    // Sorting has to come before the goto lines are added: flowLineCount marks the border between
    // the two kinds, and IsGotoLine relies on it.
    SortLinesByTree();
    flowLineCount = lines.size();
    for (CONNECTION_LINE *line : diagram.gotoConnections.LinesStartingAt(box)) {
        if (!line->attrs.IsVisible())
            continue;
        lines.push_back(line);
        flags |= SHOWN_GOTO_LINE;
    }
    incoming += int32_t(diagram.gotoConnections.LinesEndingAt(box).size());
    // Percentages are shared over flow and goto lines together, so both kinds must be in the list
    // by now.
    Balance();
    // Filled last, because targets[i] must belong to lines[i] and the sort moves lines about.
    for (const CONNECTION_LINE *line : lines)
        targets.push_back(engine->NodeOf(line->GetToBox()));
}

int ANALYSIS_NODE::TreePlace(const CONNECTION_LINE *line, const std::unordered_map<const BOX_NODE *, int> &places)
{
    const BOX *to = line->GetToBox();
    const auto found = to ? places.find(to->treeNode) : places.end();
    return found != places.end() ? found->second : -1;
}

// A cycle sort by the children's places. Two lines to the same child would
// swap for ever; the second of them stays where it is.
void ANALYSIS_NODE::SortLinesByTree()
{
    const BOX_NODE *treeNode = box ? box->treeNode : nullptr;
    if (!treeNode || !treeNode->firstChild)
        return;
    // The map is scratch space shared by the engine's nodes, so it is emptied and filled again for
    // each sort.
    std::unordered_map<const BOX_NODE *, int> &places = engine->treePlaces;
    places.clear();
    int place = 0;
    for (const BOX_NODE *child = treeNode->firstChild; child; child = child->nextSibling)
        places[child] = place++;
    const int count = int(lines.size());
    for (int i = 0; i < count; ++i) {
        int a = TreePlace(lines[size_t(i)], places);
        // Each swap puts one line into its final place. With children A, B, C and lines to C, A,
        // B, the first swap gives B, A, C and the second A, B, C. A line whose child's place is
        // beyond the number of lines has no slot to go to and is not placed.
        while (a != i && a >= 0 && a < count) {
            if (TreePlace(lines[size_t(a)], places) == a)
                break;
            std::swap(lines[size_t(i)], lines[size_t(a)]);
            a = TreePlace(lines[size_t(i)], places);
        }
    }
}

// Integer arithmetic on the percentage bytes, as the stored percentages
// have always been shared out. The lines that are not set take the rest
// only when a hidden flow line and a shown goto line leave the box; a rest
// below 0 gives them 0 rather than a wrapped byte.
void ANALYSIS_NODE::Balance()
{
    const int n = int(lines.size());
    if (n == 0)
        return;
    int sum = 0, notSet = 0, rest = 0, least = NOT_SET;
    for (const CONNECTION_LINE *line : lines) {
        // An unset line adds its 100 to sum but not to rest, so two unset lines give a sum of 200
        // and cannot pass as balanced.
        const int p = line->branchPercent;
        sum += p;
        least = std::min(least, p);
        if (p == NOT_SET)
            ++notSet;
        else
            rest += p;
    }
    const bool allEqual = std::all_of(lines.begin(), lines.end(), [least](const CONNECTION_LINE *line) {
        return line->branchPercent == NOT_SET || line->branchPercent == least;
    });
    // The lower bound allows for integer division: three lines at 33 add up to 99, which equals
    // (100 / 3) * 3, and are left alone on the next Build.
    if (sum <= 100 && sum >= (100 / n) * n)
        return;
    const uint8_t bothBits = HIDDEN_FLOW_LINE | SHOWN_GOTO_LINE;
    if (n > 1 && (flags & bothBits) == bothBits && notSet > 0) {
        // With one line at 30 and two unset, each unset line gets (100 - 30) / 2 = 35.
        const uint8_t share = uint8_t(std::max(0, (100 - rest) / notSet));
        for (CONNECTION_LINE *line : lines)
            if (line->branchPercent == NOT_SET)
                line->branchPercent = share;
    } else if (allEqual) {
        // Set values are replaced here as well: 60 and 60 become 50 and 50, and so do 30 and one
        // unset line.
        for (CONNECTION_LINE *line : lines)
            line->branchPercent = uint8_t(100 / n);
    } else {
        flags |= UNBALANCED;
    }
}

int ANALYSIS_NODE::IncludePath(int recursive) const
{
    // Once end boxes are in use, the include setting no longer counts; a path is kept if it ends
    // on one of them, recursive or not.
    if (engine->useEndBoxes && !engine->userEndNodes.empty())
        return IsEndNode();
    const int include = engine->includeSetting;
    return recursive ? include == 0 || include == 2 : include == 0 || include == 1;
}

int ANALYSIS_NODE::IsEndNode() const
{
    return engine->useEndBoxes && userEnd;
}

int ANALYSIS_NODE::HasLineTo(const BOX *to) const
{
    if (!box)
        return 0;
    // The answer in this case does not depend on the box asked about.
    if (lines.empty())
        return engine->diagram && !engine->diagram->flowConnections.FindFirstFrom(box) ? 1 : 0;
    return std::any_of(lines.begin(), lines.end(), [to](const CONNECTION_LINE *line) { return line->GetToBox() == to; });
}

void ANALYSIS_NODE::Visit(std::vector<ANALYSIS_NODE *> &next)
{
    if (box) {
        ++engine->stepCounter;
        // Marking on the first visit is enough, as the bit stays set until the visited boxes are
        // taken.
        if (++box->visitCount == 1)
            engine->MarkVisited(this);
        box->stateByte |= 0x01;
        if (AnalysisLink *link = engine->diagram->analysisLink) {
            // With 2 incoming lines and 10 cycles the limit is 30, so the 31st visit warns. The
            // product is formed in 64 bits to avoid overflow, and the visit carries on after the
            // warning.
            const int64_t expected = (int64_t(incoming) + 1) * engine->diagram->pathTrace.cycles;
            if (!engine->loopWarned && expected < box->visitCount) {
                engine->loopWarned = true;
                link->WarnInfiniteLoop();
            }
            if (engine->conditionSwitch)
                link->RaisePathCounter(*box);
        }
    }
    ChooseNext(next);
}

size_t ANALYSIS_NODE::DrawInProportion() const
{
    int weight = 0;
    for (const CONNECTION_LINE *line : lines)
        weight += line->branchPercent;
    // The line count serves as "no line", which ChooseNext checks before it uses the index.
    if (weight == 0)
        return lines.size();
    const int draw = int(g_simulationRng.Next() * double(weight)); // 0 to weight - 1
    int total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        total += lines[i]->branchPercent;
        // Shares of 30 and 50 give draws 0 to 79: 0 to 29 take the first line, 30 to 79 the
        // second. The strict comparison keeps a 0 % line from being taken on a draw of 0.
        if (total > draw)
            return i;
    }
    return lines.size() - 1; // not reached: the draw lies below the weight
}

size_t ANALYSIS_NODE::DrawByRunningTotal() const
{
    const int draw = g_simulationRng.Draw();
    int total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        total += lines[i]->branchPercent;
        // Two shares of 50 split as 0 to 50 and 51 to 100. Replays of older paths depend on this
        // comparison and on using Draw.
        if (total >= draw)
            return i;
    }
    return lines.size() - 1;
}

void ANALYSIS_NODE::ChooseNext(std::vector<ANALYSIS_NODE *> &next)
{
    const size_t n = lines.size();
    if (n == 0 || (userEnd && engine->useEndBoxes)) // IsEndNode
        return;
    size_t chosen = 0;
    // A single line uses up no random number; drawing one anyway would shift the sequence that a
    // replay from a seed relies on.
    if (n > 1)
        chosen = engine->proportionalDraw ? DrawInProportion() : DrawByRunningTotal();
    if (chosen >= n)
        return;
    const uint8_t group = lines[chosen]->branchGroup;
    if (group == 0 || n == 1) {
        if (targets[chosen])
            next.push_back(targets[chosen]);
        return;
    }
    // With groups 0, 2, 2, drawing either of the last two lines appends both targets. A node can
    // be appended twice if two lines of the group lead to it.
    for (size_t i = 0; i < n; ++i)
        if (lines[i]->branchGroup == group && targets[i])
            next.push_back(targets[i]);
}
