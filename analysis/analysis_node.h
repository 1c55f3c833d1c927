// One box of the diagram as the analysis sees it: its usable outgoing lines
// (the shown flow lines in box-tree order, then the shown goto lines), the
// node each of them leads to, how many lines end at the box, and flags.
// The engine owns one node per box.
#pragma once
#include "analysis_run.h"
#include <cstdint>
#include <unordered_map>
#include <vector>

class ANALYSIS_ENGINE;
class BOX;
class BOX_NODE;
class CONNECTION_LINE;

class ANALYSIS_NODE {
public:
    static constexpr uint8_t UNBALANCED = 0x01;       // flag bit 0: the percentages do not add up
    static constexpr uint8_t HIDDEN_FLOW_LINE = 0x02; // bit 1: a hidden flow line leaves the box
    static constexpr uint8_t SHOWN_GOTO_LINE = 0x04;  // bit 2: a shown goto line leaves the box

    ANALYSIS_NODE(ANALYSIS_ENGINE *owner, BOX *nodeBox) : box(nodeBox), engine(owner) {}

    // Takes the box's lines from the diagram, orders them, counts the lines
    // that end at the box and balances the percentages.
    void Build();
    // The line to the k-th child of the box's tree node goes to place k;
    // lines to other boxes fill the remaining places.
    void SortLinesByTree();
    // Shares out the percentages of lines that are not set (100), by the
    // integer rules of the analysis; a node whose shares stay unbalanced
    // keeps them and gets its unbalanced flag.
    void Balance();
    // Whether a path that ends here, recursive or not, is saved.
    int IncludePath(int recursive) const;
    // The node is one of the user's end boxes and the run uses them.
    int IsEndNode() const;
    // 1 when one of the node's lines ends at the box; a node without lines
    // answers 1 when no flow line at all leaves its box.
    int HasLineTo(const BOX *to) const;
    // Every path from this node, depth first (analysis_process.cpp): each
    // path that ends (a node without lines, an end box, or a box reached
    // again over a goto line) is saved when IncludePath says so, with the
    // probability of its value. Steps its paths took are removed again.
    RUN_STATUS Analyze();
    // The most likely path from this node into the trace: at each box the
    // line with the highest percentage, until a box without lines or a box
    // reached again over a goto line.
    void FollowMostLikely();
    // A simulation visit: counted on the box, then the next nodes chosen.
    void Visit(std::vector<ANALYSIS_NODE *> &next);
    // Appends the node(s) the walk goes on to: one line drawn with the
    // lines' shares as weights, so that shares that do not add up to 100
    // keep their proportions and a 0 % line is never taken (no line when
    // every share is 0); the lines of the chosen line's group go together.
    // A replay of a path saved with the earlier draw draws 0 to 100
    // against the running total and takes the first line that reaches it
    // (the last when none does).
    void ChooseNext(std::vector<ANALYSIS_NODE *> &next);

    bool IsGotoLine(size_t i) const { return i >= flowLineCount; }

    BOX *box;                             // null in a reset node
    std::vector<CONNECTION_LINE *> lines; // not owned
    std::vector<ANALYSIS_NODE *> targets; // the node of each line's to-box; null when it has none
    ANALYSIS_ENGINE *engine;
    int32_t incoming = 0;   // flow and goto lines, shown or hidden, that end at the box
    uint8_t flags = 0;      // bits 3-7 are left as they are
    bool userEnd = false;   // one of the engine's user end nodes
    size_t flowLineCount = 0; // the first lines are flow lines, the rest goto lines

private:
    // The index of the line drawn, lines.size() for none.
    size_t DrawInProportion() const;
    size_t DrawByRunningTotal() const;
    // The box-tree place of a line's to-box among the children of this
    // box's node, or -1.
    static int TreePlace(const CONNECTION_LINE *line, const std::unordered_map<const BOX_NODE *, int> &places);
};
