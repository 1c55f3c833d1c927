// The branch percentages and groups of one box's outgoing lines while the
// Probabilities & Groups window edits them: one row per line of the box's
// node, in the node's line order, with the balancing rules of the window
// and the walk from box to box among the nodes that have a choice.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class ANALYSIS_ENGINE;
class ANALYSIS_NODE;

class PROBABILITY_ROWS {
public:
    struct Row {
        double percentage = 0; // 0 to 100
        int32_t group = 0;     // 0 to 255
        bool edited = false;   // typed by the user while balancing was on
    };

    static constexpr double MAX_PERCENTAGE = 100;
    static constexpr int32_t MAX_GROUP = 255;

    // One row per line of the node, from the lines' percentage and group
    // bytes; returns the number of rows.
    size_t Fill(const ANALYSIS_NODE &node);
    // Every row gets 100 / n and loses its mark (with more than one row).
    void Equalize();
    // A percentage typed into row r (0-based). With balance on, the row is
    // marked and the others share what it leaves so that the rows add up to
    // 100. False (nothing changed) when the value is out of range, the row
    // does not exist or the value is the row's own.
    bool SetPercentage(size_t r, double value, bool balance);
    // A group typed into row r: false when out of range or unchanged.
    bool SetGroup(size_t r, int32_t group);
    // The rows go into the node's lines (percentage truncated toward zero)
    // and the node's unbalanced bit follows the new sum (99 to 100 counts as
    // balanced). False, with nothing written, when the node no longer has
    // as many lines as there are rows.
    bool Apply(ANALYSIS_NODE &node) const;

    // The nearest node before (after) number `from` with more than one
    // line, or -1.
    static int32_t PrevChoiceNode(const ANALYSIS_ENGINE &engine, int32_t from);
    static int32_t NextChoiceNode(const ANALYSIS_ENGINE &engine, int32_t from);
    // The next unbalanced node with more than one line after `from`,
    // wrapping; `from` itself is no candidate. -1 for none.
    static int32_t NextUnbalancedNode(const ANALYSIS_ENGINE &engine, int32_t from);

    std::vector<Row> rows;

private:
    void BalanceAround(size_t r);
};
