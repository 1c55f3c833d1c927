/*
 * Holds an editable copy of a node's outgoing percentages and groups. Fill copies them out,
 * Equalize and the setters change only that copy, and Apply writes it back. Rows and lines are
 * matched by position alone, so Apply needs the node Fill read, with its lines in the same order.
 * The static searches use no rows and walk the engine's node array directly.
 */
#include "probability_rows.h"
#include "analysis_engine.h"
#include "model/connection_line.h"
#include <algorithm>
#include <cmath>

namespace {

bool HasChoice(const ANALYSIS_NODE &node)
{
    return node.box && node.lines.size() > 1;
}

} // namespace

size_t PROBABILITY_ROWS::Fill(const ANALYSIS_NODE &node)
{
    rows.clear();
    for (const CONNECTION_LINE *line : node.lines)
        rows.push_back({double(line->branchPercent), int32_t(line->branchGroup), false});
    return rows.size();
}

void PROBABILITY_ROWS::Equalize()
{
    if (rows.size() < 2)
        return;
    for (Row &row : rows)
        row = {MAX_PERCENTAGE / double(rows.size()), row.group, false};
}

bool PROBABILITY_ROWS::SetPercentage(size_t r, double value, bool balance)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (r >= rows.size() || !(value >= 0 && value <= MAX_PERCENTAGE) || rows[r].percentage == value)
        return false;
    rows[r].percentage = value;
    if (balance) {
        rows[r].edited = true;
        BalanceAround(r);
    }
    return true;
}

bool PROBABILITY_ROWS::SetGroup(size_t r, int32_t group)
{
    if (r >= rows.size() || group < 0 || group > MAX_GROUP || rows[r].group == group)
        return false;
    rows[r].group = group;
    return true;
}

// The rows not typed share what the typed ones leave. When every row was
// typed, the others give up their marks and share what row r leaves; so
// they do when the typed rows already exceed 100, so that the rows always
// add up to 100 and the value just typed stands.
void PROBABILITY_ROWS::BalanceAround(size_t r)
{
    const size_t n = rows.size();
    if (n < 2)
        return;
    double editedSum = 0;
    size_t edited = 0;
    for (const Row &row : rows)
        if (row.edited) {
            editedSum += row.percentage;
            ++edited;
        }
    // With three rows, 50 typed earlier and 70 typed now make 120, so the 50 loses its mark and
    // both other rows get (100 - 70) / 2 = 15.
    const bool others = edited == n || editedSum > MAX_PERCENTAGE;
    // Neither divisor can be 0: n is at least 2, and the second form is reached only when some row
    // is unmarked. With 40 and 30 typed among four rows, the other two get 15 each.
    const double rest = others ? (MAX_PERCENTAGE - rows[r].percentage) / double(n - 1)
                               : (MAX_PERCENTAGE - editedSum) / double(n - edited);
    for (size_t k = 0; k < n; ++k) {
        if (k == r)
            continue;
        if (others)
            rows[k].edited = false;
        if (!rows[k].edited)
            rows[k].percentage = rest;
    }
}

bool PROBABILITY_ROWS::Apply(ANALYSIS_NODE &node) const
{
    if (node.lines.size() != rows.size())
        return false;
    int sum = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Clamping first keeps the cast to a byte in range.
        const double clamped = std::fmin(std::fmax(rows[i].percentage, 0.0), MAX_PERCENTAGE);
        node.lines[i]->branchPercent = uint8_t(std::trunc(clamped));
        node.lines[i]->branchGroup = uint8_t(rows[i].group & 0xFF);
        sum += node.lines[i]->branchPercent;
    }
    // Truncation can lose a percent: three rows of 33.33 are stored as 33 each and sum to 99. A
    // single line is never flagged.
    if (rows.size() > 1 && (sum < 99 || sum > 100))
        node.flags |= ANALYSIS_NODE::UNBALANCED;
    else
        node.flags &= uint8_t(~ANALYSIS_NODE::UNBALANCED);
    return true;
}

int32_t PROBABILITY_ROWS::PrevChoiceNode(const ANALYSIS_ENGINE &engine, int32_t from)
{
    const int32_t count = int32_t(engine.nodes.size());
    // A `from` beyond the end is pulled back, so the search then starts at the last node.
    for (int32_t i = std::min(from, count) - 1; i >= 0; --i)
        if (HasChoice(engine.nodes[size_t(i)]))
            return i;
    return -1;
}

int32_t PROBABILITY_ROWS::NextChoiceNode(const ANALYSIS_ENGINE &engine, int32_t from)
{
    const int32_t count = int32_t(engine.nodes.size());
    for (int32_t i = std::max(from + 1, 0); i < count; ++i)
        if (HasChoice(engine.nodes[size_t(i)]))
            return i;
    return -1;
}

int32_t PROBABILITY_ROWS::NextUnbalancedNode(const ANALYSIS_ENGINE &engine, int32_t from)
{
    const int32_t count = int32_t(engine.nodes.size());
    for (int32_t step = 1; step < count; ++step) {
        // The double remainder keeps the index in 0 to count - 1: after node 4 of 5 comes node 0.
        // With no nodes the loop body never runs, so count is not 0 here.
        const int32_t i = ((from + step) % count + count) % count;
        const ANALYSIS_NODE &node = engine.nodes[size_t(i)];
        if (i != from && HasChoice(node) && (node.flags & ANALYSIS_NODE::UNBALANCED))
            return i;
    }
    return -1;
}
