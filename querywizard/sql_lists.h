// Lists of fields and of tables. Neither list owns what it holds: a table
// owns its fields, the session owns its tables.
#pragma once
#include <cstddef>
#include <vector>

class CSQLField;
class CSQLTable;
class StringMap;

template <typename T>
class SQLList {
public:
    using iterator = typename std::vector<T *>::const_iterator;

    void Add(T *item) { items.push_back(item); }
    void InsertAt(size_t position, T *item) { items.insert(items.begin() + static_cast<std::ptrdiff_t>(position), item); }
    // Takes the item out; false when it is not in the list.
    bool Remove(const T *item);
    void RemoveAt(size_t position) { items.erase(items.begin() + static_cast<std::ptrdiff_t>(position)); }
    void RemoveAll() { items.clear(); }

    size_t GetCount() const { return items.size(); }
    bool IsEmpty() const { return items.empty(); }
    T *GetAt(size_t position) const { return items[position]; }
    iterator begin() const { return items.begin(); }
    iterator end() const { return items.end(); }

private:
    std::vector<T *> items;
};

template <typename T>
bool SQLList<T>::Remove(const T *item)
{
    for (auto at = items.begin(); at != items.end(); ++at) {
        if (*at == item) {
            items.erase(at);
            return true;
        }
    }
    return false;
}

class CSQLFields : public SQLList<CSQLField> {
public:
    // Gives every field a unique variable name (compared without regard to
    // case): its own, made unique with a counter, or a default from its name;
    // and enters each name in the map under the field's qualified name.
    void AssignVariableNames(StringMap &names) const;
};

class CSQLTables : public SQLList<CSQLTable> {};
