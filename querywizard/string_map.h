// A map from text to text that keeps its entries in the order they were
// first set, so that a map read from a file is written back in the same
// order. Keys compare exactly.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class StringMap {
public:
    using Entry = std::pair<std::string, std::string>;

    // Sets the value; a key already present keeps its place.
    void SetAt(std::string_view key, std::string_view value);
    // The value of the key, or null.
    const std::string *Find(std::string_view key) const;
    bool RemoveKey(std::string_view key);
    void RemoveAll();

    size_t GetCount() const { return entries.size(); }
    bool IsEmpty() const { return entries.empty(); }
    const std::vector<Entry> &Entries() const { return entries; }

private:
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> index; // key -> entry
};
