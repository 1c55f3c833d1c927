#include "flow_line_index.h"
#include "model/box.h"
#include "model/connection_line.h"

static constexpr size_t PREFETCH_AHEAD = 8;

size_t FLOW_LINE_INDEX::PAIR_HASH::operator()(const std::pair<const BOX *, const BOX *> &p) const
{
    const size_t a = std::hash<const BOX *>()(p.first);
    return a ^ (std::hash<const BOX *>()(p.second) + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
}

int FLOW_LINE_INDEX::PositionOf(const BOX *box) const
{
    return box ? NumberIn(boxes, box) : -1;
}

void FLOW_LINE_INDEX::Renumber()
{
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->index = int(i);
    renumbered = true;
}

// The lines and their from-boxes lie far apart: each line is asked for
// two steps of the prefetch distance ahead of its turn (both cache lines
// its boxes stand in), its from-box one step ahead, so that the pass waits
// for memory once rather than twice per line. Each line is read once: its
// to-box is kept for the placing pass.
void FLOW_LINE_INDEX::Build(std::span<BOX *const> boxList, std::span<CONNECTION_LINE *const> lines)
{
    Clear();
    boxes = boxList;
    renumbered = false;
    // Counted first, then placed: each box's lines stay in list order.
    const size_t n = lines.size();
    std::vector<int32_t> from(n);
    std::vector<const BOX *> to(n);
    start.assign(boxes.size() + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        if (i + 2 * PREFETCH_AHEAD < n) {
            const char *line = reinterpret_cast<const char *>(lines[i + 2 * PREFETCH_AHEAD]);
            __builtin_prefetch(line);
            __builtin_prefetch(line + 64);
        }
        if (i + PREFETCH_AHEAD < n)
            if (const BOX *ahead = lines[i + PREFETCH_AHEAD]->GetFromBox())
                __builtin_prefetch(&ahead->index);
        const BOX *box = lines[i]->GetFromBox();
        to[i] = lines[i]->GetToBox();
        from[i] = PositionOf(box);
        if (from[i] < 0 && box && !renumbered) {
            Renumber();
            from[i] = PositionOf(box);
        }
        if (from[i] >= 0)
            ++start[size_t(from[i]) + 1];
    }
    for (size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    entries.resize(size_t(start.back()));
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        if (from[i] >= 0)
            entries[size_t(fill[size_t(from[i])]++)] = {to[i], lines[i]};
        else
            others.emplace(std::make_pair(lines[i]->GetFromBox(), to[i]), lines[i]);
    }
}

CONNECTION_LINE *FLOW_LINE_INDEX::Find(const BOX *from, const BOX *to) const
{
    const int k = PositionOf(from);
    if (k >= 0)
        for (int32_t e = start[size_t(k)]; e < start[size_t(k) + 1]; ++e)
            if (entries[size_t(e)].to == to)
                return entries[size_t(e)].line;
    if (others.empty())
        return nullptr;
    const auto found = others.find({from, to});
    return found != others.end() ? found->second : nullptr;
}

void FLOW_LINE_INDEX::Add(CONNECTION_LINE *line)
{
    others.emplace(std::make_pair(line->GetFromBox(), line->GetToBox()), line);
}

void FLOW_LINE_INDEX::Clear()
{
    boxes = {};
    start.clear();
    entries.clear();
    others.clear();
}
