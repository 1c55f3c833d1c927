// What a box shows under its text, in order: codes below 10 are built-in
// items, 10 + n is data field n.
#pragma once
#include <cstdint>
#include <vector>

class Archive;

struct SHOW_ITEMS {
    static constexpr uint8_t FIRST_FIELD_CODE = 10;

    // Sets the count to n with n zeroed codes; 0 or less leaves none.
    void SetLength(int n);
    // Stores the code when the position is below the count.
    void SetAt(int position, uint8_t code);
    void Copy(const SHOW_ITEMS &other);
    bool IsEqual(const SHOW_ITEMS &other) const;
    // Takes the other list over; true when the box must be recalculated.
    bool Assign(const SHOW_ITEMS &other);
    void Free() { codes.clear(); }
    int GetLength() const { return static_cast<int>(codes.size()); }

    std::vector<uint8_t> codes{2}; // a new list shows one item, code 2
    uint8_t flag = 1;              // "Show Field Names"
};

// In a box record: flag byte, int16 count, then the codes.
void WriteShowItems(Archive &ar, const SHOW_ITEMS &items);
void ReadShowItems(Archive &ar, SHOW_ITEMS &items);
