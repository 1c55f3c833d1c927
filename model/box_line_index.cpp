#include "box_line_index.h"
#include "box.h"

void BOX_LINE_INDEX::Clear()
{
    byNumber.clear();
    grouped.clear();
    positions.clear();
    groupedEnds.clear();
    allLines = {};
    allKeys.clear();
    allEnds.clear();
    pointerIndexBuilt = false;
    byPointer.Clear();
    groupedByPointer.clear();
    groupedEndsByPointer.clear();
}

// Counts the lines of each numbered key box in its entry and answers how
// many lines have a key without a number. When every key has its number,
// each box of the array gets its entry (with no lines for a box that is no
// key), so that a box without lines is answered by its number too.
size_t BOX_LINE_INDEX::CountByNumber(std::span<const BOX *const> keys, std::span<BOX *const> numbered)
{
    byNumber.assign(numbered.size(), ENTRY{});
    size_t unnumbered = 0;
    for (const BOX *box : keys) {
        if (!box || NumberIn(numbered, box) < 0) {
            ++unnumbered;
            continue;
        }
        ENTRY &entry = byNumber[size_t(box->index)];
        entry.box = box;
        ++entry.count;
    }
    uint32_t start = 0;
    for (size_t n = 0; n < byNumber.size(); ++n) {
        if (unnumbered == 0)
            byNumber[n].box = numbered[n];
        byNumber[n].start = start;
        start += byNumber[n].count;
    }
    return unnumbered;
}

// Counted first, then placed in list order from each entry's start.
void BOX_LINE_INDEX::Build(std::span<CONNECTION_LINE *const> lines, std::vector<const BOX *> boxes,
                           std::span<const BOX *const> ends, std::span<BOX *const> numbered)
{
    Clear();
    allLines = lines;
    allKeys = std::move(boxes);
    allEnds.assign(ends.begin(), ends.end());
    const std::span<const BOX *const> keys = allKeys;
    const size_t placed = keys.size() - CountByNumber(keys, numbered);
    grouped.resize(placed);
    positions.resize(placed);
    groupedEnds.resize(placed);
    std::vector<uint32_t> next(byNumber.size());
    for (size_t n = 0; n < byNumber.size(); ++n)
        next[n] = byNumber[n].start;
    for (size_t i = 0; i < keys.size(); ++i) {
        const BOX *box = keys[i];
        if (!box || NumberIn(numbered, box) < 0)
            continue;
        const uint32_t at = next[size_t(box->index)]++;
        grouped[at] = lines[i];
        positions[at] = int(i);
        groupedEnds[at] = ends[i];
    }
}

// An entry under the box's number that names the box holds all its lines:
// the box had that number when the index was built, and the index is built
// again whenever a line or its boxes change. Without one, the box had no
// number then or was numbered otherwise since.
BOX_LINE_INDEX::RUN BOX_LINE_INDEX::Of(const BOX *box)
{
    if (box) {
        const size_t n = size_t(unsigned(box->index));
        if (n < byNumber.size() && byNumber[n].box == box) {
            const ENTRY &entry = byNumber[n];
            return {std::span<const int>(positions).subspan(entry.start, entry.count),
                    std::span<CONNECTION_LINE *const>(grouped).subspan(entry.start, entry.count),
                    std::span<const BOX *const>(groupedEnds).subspan(entry.start, entry.count)};
        }
    }
    return ByPointer(box);
}

void BOX_LINE_INDEX::Prefetch(const BOX *box) const
{
    if (!box)
        return;
    const size_t n = size_t(unsigned(box->index));
    if (n < byNumber.size())
        __builtin_prefetch(&byNumber[n]);
}

BOX_LINE_INDEX::RUN BOX_LINE_INDEX::ByPointer(const BOX *box)
{
    if (!pointerIndexBuilt) {
        const std::vector<const void *> keys(allKeys.begin(), allKeys.end());
        byPointer.Build(keys);
        const std::span<const int> all = byPointer.Grouped();
        groupedByPointer.resize(all.size());
        groupedEndsByPointer.resize(all.size());
        for (size_t k = 0; k < all.size(); ++k) {
            groupedByPointer[k] = allLines[size_t(all[k])];
            groupedEndsByPointer[k] = allEnds[size_t(all[k])];
        }
        pointerIndexBuilt = true;
    }
    const std::span<const int> run = byPointer.Of(box);
    if (run.empty())
        return {};
    const size_t start = size_t(run.data() - byPointer.Grouped().data());
    return {run, std::span<CONNECTION_LINE *const>(groupedByPointer).subspan(start, run.size()),
            std::span<const BOX *const>(groupedEndsByPointer).subspan(start, run.size())};
}
