#include "box_line_index.h"
#include "box.h"

void BOX_LINE_INDEX::Clear()
{
    byPointer.Clear();
    grouped.clear();
    byNumber.clear();
}

void BOX_LINE_INDEX::Build(std::span<CONNECTION_LINE *const> lines, std::span<const void *const> keys,
                           std::span<BOX *const> numbered)
{
    byPointer.Build(keys);
    const std::span<const int> positions = byPointer.Grouped();
    grouped.resize(positions.size());
    for (size_t k = 0; k < positions.size(); ++k)
        grouped[k] = lines[size_t(positions[k])];
    NumberKeys(numbered);
}

// A key box whose number names it in the box array gets an entry under
// that number. The entry names the box, so that a box numbered otherwise
// later never reads another box's lines.
void BOX_LINE_INDEX::NumberKeys(std::span<BOX *const> numbered)
{
    byNumber.assign(numbered.size(), ENTRY{});
    byPointer.ForEachKey([&](const void *key, int start, int count) {
        const BOX *box = static_cast<const BOX *>(key);
        const size_t n = size_t(unsigned(box->index));
        if (n < numbered.size() && numbered[n] == box)
            byNumber[n] = {box, uint32_t(start), uint32_t(count)};
    });
}

BOX_LINE_INDEX::RUN BOX_LINE_INDEX::RunAt(size_t start, size_t count) const
{
    return {byPointer.Grouped().subspan(start, count), std::span<CONNECTION_LINE *const>(grouped).subspan(start, count)};
}

// An entry under the box's number that names the box holds all its lines
// (the index is built again whenever a line or its boxes change); without
// one the box may have been numbered otherwise since the build, and the
// pointer index answers.
BOX_LINE_INDEX::RUN BOX_LINE_INDEX::Of(const BOX *box) const
{
    if (box) {
        const size_t n = size_t(unsigned(box->index));
        if (n < byNumber.size() && byNumber[n].box == box)
            return RunAt(byNumber[n].start, byNumber[n].count);
    }
    const std::span<const int> run = byPointer.Of(box);
    if (run.empty())
        return {};
    return RunAt(size_t(run.data() - byPointer.Grouped().data()), run.size());
}
