/*
 * Holds the list of item codes a box shows, with a flag beside it, and stores both in the archive
 * as the flag, a 16-bit count and one byte per code.
 */
#include "show_items.h"
#include "platform/archive.h"
#include <algorithm>

void SHOW_ITEMS::SetLength(int n)
{
    // Earlier codes are not kept: every position restarts at 0.
    codes.assign(n > 0 ? static_cast<size_t>(n) : 0, 0);
}

void SHOW_ITEMS::SetAt(int position, uint8_t code)
{
    // A position outside the list is ignored and never extends it, so SetLength must come first.
    if (position >= 0 && position < GetLength())
        codes[static_cast<size_t>(position)] = code;
}

void SHOW_ITEMS::Copy(const SHOW_ITEMS &other)
{
    codes = other.codes;
    flag = other.flag;
}

bool SHOW_ITEMS::IsEqual(const SHOW_ITEMS &other) const
{
    return flag == other.flag && codes == other.codes;
}

bool SHOW_ITEMS::Assign(const SHOW_ITEMS &other)
{
    if (flag == other.flag && codes.empty() && other.codes.empty()) {
        Free();
        return true;
    }
    if (IsEqual(other))
        return false;
    Copy(other);
    return true;
}

void WriteShowItems(Archive &ar, const SHOW_ITEMS &items)
{
    // The count is capped at 32767 to fit its 16 bits; codes past that are not written.
    const int16_t count = static_cast<int16_t>(std::min<size_t>(items.codes.size(), INT16_MAX));
    ar << items.flag << count;
    ar.Write(items.codes.data(), static_cast<size_t>(count));
}

void ReadShowItems(Archive &ar, SHOW_ITEMS &items)
{
    int16_t count = 0;
    ar >> items.flag >> count;
    if (count <= 0) {
        items.Free();
        return;
    }
    // Checked before the list is sized and filled.
    ar.CheckRemaining(static_cast<uint64_t>(count));
    items.SetLength(count);
    ar.Read(items.codes.data(), items.codes.size());
}
