/*
 * Keeps named groups of shape numbers and adjusts them when shapes are deleted or moved. The list
 * passes such changes on to every palette, because an index left as it was would then point to a
 * different shape.
 */
#include "palette.h"
#include <algorithm>

void PALETTE::SetName(const char *text)
{
    if (text)
        name = std::string(text);
}

bool PALETTE::Contains(int n) const
{
    return std::find(indexes.begin(), indexes.end(), n) != indexes.end();
}

void PALETTE::AddShape(int n)
{
    // Room grows by 10 entries at a time. A number already present is added again; Contains can
    // tell beforehand.
    if (indexes.size() == indexes.capacity())
        indexes.reserve(indexes.size() + 10);
    indexes.push_back(n);
}

void PALETTE::CopyFrom(const PALETTE &other, bool renumber)
{
    // The owner is taken to be a PALETTE_LIST. Without renumber, or without an owner, this palette
    // keeps its number.
    if (renumber && other.GetOwner())
        number = static_cast<const PALETTE_LIST *>(other.GetOwner())->NextFreeNumber();
    name = other.name;
    indexes = other.indexes;
    indexes.shrink_to_fit();
}

void PALETTE::RemoveShapes(const int *numbers, int k, bool renumber)
{
    const int *end = numbers + std::max(k, 0);
    std::vector<int32_t> kept;
    kept.reserve(indexes.size());
    for (int32_t index : indexes) {
        if (std::binary_search(numbers, end, index))
            continue;
        // With 2 and 5 deleted, the indexes 1, 2, 4, 7 become 1, 3, 5, or 1, 4, 7 without
        // renumber.
        const auto below = std::lower_bound(numbers, end, index) - numbers;
        kept.push_back(renumber ? index - static_cast<int32_t>(below) : index);
    }
    indexes = std::move(kept);
    if (renumber)
        indexes.shrink_to_fit();
}

void PALETTE::MoveShapeIndex(int a, int b)
{
    if (a < 0 || b < 0)
        return;
    for (int32_t &index : indexes) {
        // Moving 5 to 2 turns 5 into 2 and shifts 2, 3, 4 up by one.
        if (b < a) {
            if (index == a)
                index = b;
            else if (index >= b && index < a)
                ++index;
        } else {
            // Here b counts the position before the shape is taken out: moving 2 to 5 turns 2 into
            // 4, shifts 3 and 4 down and leaves 5.
            if (index == a)
                index = b - 1;
            else if (index > a && index < b)
                --index;
        }
    }
}

void PALETTE_LIST::DeleteAll()
{
    while (LIST_LINK *head = GetHead())
        delete static_cast<PALETTE *>(head);
    array.Free();
}

int PALETTE_LIST::NextFreeNumber() const
{
    int value = 1;
    for (PALETTE *palette : Elements<PALETTE>(*this)) {
        // Numbers 1, 2, 4 give 3, and an empty list gives 1.
        if (palette->number == value)
            ++value;
    }
    return value;
}

int PALETTE_LIST::FindByNumber(int n) const
{
    int found = -1, position = 0;
    for (PALETTE *palette : Elements<PALETTE>(*this)) {
        if (palette->number == n)
            found = position;
        ++position;
    }
    return found;
}

PALETTE *PALETTE_LIST::GetAt(int i)
{
    // GetArray must come first, since the count is read from the array it provides.
    PALETTE *const *palettes = GetArray();
    return palettes && i >= 0 && i < array.Count() ? palettes[i] : nullptr;
}

void PALETTE_LIST::RemoveShapes(const int *numbers, int k, bool renumber)
{
    for (PALETTE *palette : Elements<PALETTE>(*this))
        palette->RemoveShapes(numbers, k, renumber);
}

void PALETTE_LIST::MoveShapeIndex(int a, int b)
{
    for (PALETTE *palette : Elements<PALETTE>(*this))
        palette->MoveShapeIndex(a, b);
}
