// Room for the texts ("Yes", "No", the Case choices) on the lines from If
// and Case heads into their branches. Where the spacings leave too little
// room between a head and its branch for the text beside the line, the
// level gap below the head, or the gap to a branch beside it, grows by
// what the text needs; where they leave enough, nothing moves.
#include "layout_engine.h"
#include "layout_nodes.h"
#include "line_text_measures.h"
#include "model/diagram_model.h"
#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>
#include <vector>
#include <cstdlib>
#include <optional>

using namespace layout;

namespace {

constexpr int GAP = 4;   // between a line and its text
constexpr int CLEAR = 2; // a text moved off its spot keeps this far from boxes

// The kinds whose lines leave the head sideways: their texts stand beside
// the head, not in the gap below it.
bool LeavesSideways(int kind)
{
    return kind >= 9 && kind <= 12;
}

// The Case kinds whose lines run along a bus half the spacing below the head.
bool RunsOnBus(int kind)
{
    return kind >= 24 && kind <= 26;
}

// What the arrowhead at the line's branch end takes of the room beside
// which its text stands: its length and the text's gap from it.
int ArrowRoom(const CONNECTION_LINE &line)
{
    return line.attrs.EndArrow() != 0 ? CONNECTION_LINE::ArrowheadBox(line.attrs.ArrowSize()).cx + GAP : 0;
}

} // namespace

void LAYOUT_ENGINE::MeasureBranchTexts(int orientation)
{
    branchTexts.clear();
    levelTextRoom.clear();
    const bool turned = orientation == 1 || orientation == 3;
    std::optional<LINE_TEXT_MEASURES> measures;
    for (CONNECTION_LINE *line : model->flowConnections.Lines()) {
        const BOX *from = line->GetFromBox(), *to = line->GetToBox();
        if (!from || !to || (from->attributes.constructType != BOX_IF && from->attributes.constructType != BOX_CASE))
            continue;
        const BOX_NODE *head = from->treeNode, *branch = to->treeNode;
        if (!head || !branch || branch->parent != head || !IsIfOrCaseHead(head) || !IsBranchChild(branch) ||
            !head->IsExpanded() || line->attrs.TextAtEnd())
            continue;
        // The routing takes the text too; taken again, it is not read again.
        line->TakeTextFromBranchBox();
        if (!HasShownText(*line))
            continue;
        if (!measures)
            measures.emplace();
        const SIZE text = measures->SizeOf(*line);
        // Along the frame: the levels run down x when the diagram is turned.
        const SIZE along{turned ? text.cy : text.cx, turned ? text.cx : text.cy};
        const int kind = ClusterKind(head);
        const int arrow = ArrowRoom(*line);
        if (kind >= 11 && kind <= 16) // the kinds with a branch beside the head
            branchTexts[to] = SIZE{along.cx + arrow, along.cy};
        if (branch->depth <= head->depth || LeavesSideways(kind))
            continue;
        // The text stands between the head and the level below, beside the
        // line that drops to it; on a bus, between the bus and the branches.
        NeedLevelGap(head->depth, (RunsOnBus(kind) ? vs / 2 + GAP + along.cy + 2 * CLEAR + 1 : GAP + along.cy + 2) + arrow);
    }
    // A goto line with a text between boxes on two levels in a row crosses
    // the gap between them.
    for (CONNECTION_LINE *line : model->gotoConnections.Lines()) {
        if (!HasShownText(*line) || line->attrs.IsManualRoute())
            continue;
        const BOX_NODE *a = line->GetFromBox()->treeNode, *b = line->GetToBox()->treeNode;
        if (!a || !b || std::abs(a->depth - b->depth) != 1)
            continue;
        if (!measures)
            measures.emplace();
        const SIZE text = measures->SizeOf(*line);
        NeedLevelGap(std::min(a->depth, b->depth), GAP + (turned ? text.cx : text.cy) + 2);
    }
}

// A goto line with a text between two boxes side by side on one level
// crosses the gap between them: where the gap is too narrow for the text,
// every box right of it moves on by what is missing. The cuts are taken
// from the placed boxes first and then applied in one pass, so that the
// boxes keep their order and no two come closer.
void LAYOUT_ENGINE::MakeGotoRoom(int orientation)
{
    const bool turned = orientation == 1 || orientation == 3;
    std::vector<std::pair<int, int>> cuts; // x of the gap's left side, the move
    std::optional<LINE_TEXT_MEASURES> measures;
    for (CONNECTION_LINE *line : model->gotoConnections.Lines()) {
        if (!HasShownText(*line) || line->attrs.IsManualRoute())
            continue;
        const BOX *a = line->GetFromBox(), *b = line->GetToBox();
        if (a == b || a->layoutLevel != b->layoutLevel || a->layoutLevel < 0)
            continue;
        if (a->x > b->x)
            std::swap(a, b);
        const int gap = b->GetBoundingRect().left - a->GetBoundingRect().right;
        if (gap < 0 || gap >= 2 * hs)
            continue; // overlapping, or with room for a box between them
        if (!measures)
            measures.emplace();
        const SIZE text = measures->SizeOf(*line);
        const int need = GAP + (turned ? text.cy : text.cx) + 2;
        if (gap < need)
            cuts.emplace_back(a->GetBoundingRect().right, need - gap);
    }
    if (cuts.empty())
        return;
    std::sort(cuts.begin(), cuts.end());
    // What each cut and the ones left of it add up to.
    for (size_t i = 1; i < cuts.size(); ++i)
        cuts[i].second += cuts[i - 1].second;
    for (BOX *box : model->Boxes()) {
        const int left = box->GetBoundingRect().left;
        const auto past = std::upper_bound(cuts.begin(), cuts.end(), std::pair<int, int>{left, INT_MAX});
        if (past != cuts.begin())
            box->OffsetBy(std::prev(past)->second, 0);
    }
}

void LAYOUT_ENGINE::NeedLevelGap(int level, int need)
{
    if (level < 0)
        return;
    if (size_t(level) >= levelTextRoom.size())
        levelTextRoom.resize(size_t(level) + 1, 0);
    levelTextRoom[size_t(level)] = std::max(levelTextRoom[size_t(level)], need);
}

void LAYOUT_ENGINE::MakeBesideRoom(BOX_NODE *head, BOX_NODE *first, BOX_NODE *second)
{
    if (branchTexts.empty())
        return;
    for (BOX_NODE *branch : {first, second}) {
        if (!branch || !branch->box || branch->depth != head->depth)
            continue;
        const auto text = branchTexts.find(branch->box);
        if (text == branchTexts.end())
            continue;
        const int need = GAP + text->second.cx + 2;
        const RECT h = head->box->GetBoundingRect(), b = branch->box->GetBoundingRect();
        if (b.left >= h.right) {
            if (b.left - h.right < need)
                ShiftSubtree(branch, need - (b.left - h.right));
        } else if (h.left >= b.right && h.left - b.right < need) {
            // The head and whatever of the construct stands right of the
            // branch beside it move on.
            const int dx = need - (h.left - b.right);
            head->box->OffsetBy(dx, 0);
            levels.IncludeNodeAt(head);
            for (BOX_NODE *other : {first, second})
                if (other && other != branch)
                    ShiftSubtree(other, dx);
        }
    }
}
