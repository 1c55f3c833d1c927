#include "flow_line_index.h"
#include "model/box.h"
#include "model/connection_line.h"

size_t FLOW_LINE_INDEX::PAIR_HASH::operator()(const std::pair<const BOX *, const BOX *> &p) const
{
    const size_t a = std::hash<const BOX *>()(p.first);
    return a ^ (std::hash<const BOX *>()(p.second) + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
}

int FLOW_LINE_INDEX::PositionOf(const BOX *box) const
{
    if (!box || box->index < 0 || size_t(box->index) >= boxes.size() || boxes[size_t(box->index)] != box)
        return -1;
    return box->index;
}

void FLOW_LINE_INDEX::Renumber()
{
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->index = int(i);
    renumbered = true;
}

void FLOW_LINE_INDEX::Build(std::span<BOX *const> boxList, std::span<CONNECTION_LINE *const> lines)
{
    Clear();
    boxes = boxList;
    renumbered = false;
    // Counted first, then placed: each box's lines stay in list order.
    std::vector<int32_t> from(lines.size());
    start.assign(boxes.size() + 1, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const BOX *box = lines[i]->GetFromBox();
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
    for (size_t i = 0; i < lines.size(); ++i) {
        if (from[i] >= 0)
            entries[size_t(fill[size_t(from[i])]++)] = {lines[i]->GetToBox(), lines[i]};
        else
            others.emplace(std::make_pair(lines[i]->GetFromBox(), lines[i]->GetToBox()), lines[i]);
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
