/*
 * Rewrites the field codes of a show list after the field columns change, keeping the order of the
 * codes that remain. Insert, delete and remap each supply only a rule from old code to new;
 * RewriteFieldCodes applies it and leaves codes below the first field code as they are.
 */
#include "show_item_renumber.h"
#include "show_items.h"
#include <algorithm>

namespace {

constexpr int FIRST = SHOW_ITEMS::FIRST_FIELD_CODE;
constexpr uint8_t TEXT_CODE = 2;

bool HasFieldCode(const SHOW_ITEMS &items)
{
    return std::any_of(items.codes.begin(), items.codes.end(), [](uint8_t c) { return c >= FIRST; });
}

// Rewrites the field codes: `map` gives the new code, or -1 to drop it.
template <typename Map> void RewriteFieldCodes(SHOW_ITEMS &items, Map &&map)
{
    // A list without field codes, even an empty one, is left untouched and gets no fallback code.
    if (!HasFieldCode(items))
        return;
    std::vector<uint8_t> kept;
    kept.reserve(items.codes.size());
    for (const uint8_t code : items.codes) {
        if (code < FIRST) {
            kept.push_back(code);
            continue;
        }
        const int next = map(static_cast<int>(code));
        // Codes are single bytes, so one pushed from 255 to 256 is dropped instead of wrapping
        // round.
        if (next >= FIRST && next <= 255)
            kept.push_back(static_cast<uint8_t>(next));
    }
    if (kept.empty())
        kept.push_back(TEXT_CODE);
    items.codes = std::move(kept);
}

} // namespace

void RenumberShowItemsForInsert(SHOW_ITEMS &items, int after)
{
    // After field 1, code 11 stays and 12 becomes 13; with -1 even code 10 moves.
    RewriteFieldCodes(items, [after](int code) { return code > FIRST + after ? code + 1 : code; });
}

void RenumberShowItemsForDelete(SHOW_ITEMS &items, int field)
{
    const int gone = FIRST + field;
    RewriteFieldCodes(items, [gone](int code) { return code == gone ? -1 : code > gone ? code - 1 : code; });
}

std::vector<int> NewIndexOfOldFields(const std::vector<int> &oldIndexOfNew, int oldCount)
{
    // Old fields that no new one names keep -1: {1, -1, 0} with three old fields gives {2, 0, -1}.
    std::vector<int> map(static_cast<size_t>(std::max(oldCount, 0)), -1);
    for (size_t m = 0; m < oldIndexOfNew.size(); ++m) {
        const int k = oldIndexOfNew[m];
        if (k >= 0 && k < oldCount)
            map[static_cast<size_t>(k)] = static_cast<int>(m);
    }
    return map;
}

void RemapShowItems(SHOW_ITEMS &items, const std::vector<int> &newIndexOfOld)
{
    RewriteFieldCodes(items, [&newIndexOfOld](int code) {
        const size_t k = static_cast<size_t>(code - FIRST);
        return k < newIndexOfOld.size() && newIndexOfOld[k] >= 0 ? FIRST + newIndexOfOld[k] : -1;
    });
}
