// Named palettes that group shapes by number for the user, and their list.
#pragma once
#include "platform/cached_array.h"
#include "platform/linked_list.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PALETTE : public LIST_LINK {
public:
    PALETTE() = default;
    PALETTE(const PALETTE &) = delete;
    PALETTE &operator=(const PALETTE &) = delete;
    ~PALETTE() = default;

    // An absent text leaves the name as it is.
    void SetName(const char *text);
    bool Contains(int n) const;
    void AddShape(int n);
    // Copies name and indexes; with renumber the palette takes the first
    // free number of the other palette's list.
    void CopyFrom(const PALETTE &other, bool renumber);
    // numbers: k deleted shape numbers in ascending order. They are dropped;
    // with renumber every other index falls by the deleted numbers below it.
    void RemoveShapes(const int *numbers, int k, bool renumber);
    // Rewrites the indexes after the shape at list position a moved to b.
    void MoveShapeIndex(int a, int b);

    int Count() const { return static_cast<int>(indexes.size()); }

    int32_t number = 0; // 1-based, unique in its list
    std::optional<std::string> name;
    std::vector<int32_t> indexes; // shape numbers in display order
};

class PALETTE_LIST : public LINKED_LIST {
public:
    ~PALETTE_LIST() override { DeleteAll(); }

    PALETTE *const *GetArray() { return array.Get(*this); }
    void DeleteAll();
    // From 1, walking the palettes in list order, the value rises whenever a
    // palette holds it: the first free number of a list sorted by number.
    int NextFreeNumber() const;
    // Position of the last palette numbered n, or -1.
    int FindByNumber(int n) const;
    PALETTE *GetAt(int i);
    void RemoveShapes(const int *numbers, int k, bool renumber);
    void MoveShapeIndex(int a, int b);

private:
    CACHED_ARRAY<PALETTE> array;
};
