/*
 * Stores the entries in a vector, in the order first set, and finds them through a hash index of
 * positions; both must change together.
 */
#include "string_map.h"

void StringMap::SetAt(std::string_view key, std::string_view value)
{
    // For a key already present this inserts nothing and yields its old position.
    const auto [place, inserted] = index.try_emplace(std::string(key), entries.size());
    if (inserted)
        entries.emplace_back(std::string(key), std::string(value));
    else
        entries[place->second].second = value;
}

const std::string *StringMap::Find(std::string_view key) const
{
    const auto found = index.find(std::string(key));
    return found == index.end() ? nullptr : &entries[found->second].second;
}

bool StringMap::RemoveKey(std::string_view key)
{
    const auto found = index.find(std::string(key));
    if (found == index.end())
        return false;
    const size_t at = found->second;
    index.erase(found);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
    // Entries behind the erased one have moved down: after erasing position 1 of four, positions 2
    // and 3 become 1 and 2.
    for (auto &[name, position] : index)
        if (position > at)
            --position;
    return true;
}

void StringMap::RemoveAll()
{
    entries.clear();
    index.clear();
}
