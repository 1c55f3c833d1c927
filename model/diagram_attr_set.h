// The change sets of the Diagram Properties window. A value of
// ATTR_UNCHANGED in a set means "leave the target's own value".
//
// DIAGRAM_ATTR_SET mirrors the first 108 bytes of DIAGRAM_SETTINGS:
//   0   int32      orientation
//   4   (4 bytes)  not part of the set (the cluster layout last chosen)
//   8   5 x int32  level rule, box distances x and y, line distances x and y
//   28  40 x int16 the four per-slot arrays (shape, palette, fill colour,
//                  fill pattern; 8 slots each), the insertion mode, automatic
//                  paging, the three family layouts and the three box counts
// The 16-bit fields are compared as int16 whatever their type in the record.
//
// PAIR_ATTR_SET holds the page background of GRID_SETTINGS: colour and pattern.
#pragma once
#include "item_attributes.h" // ATTR_UNCHANGED
#include <cstdint>

struct DIAGRAM_SETTINGS;
struct GRID_SETTINGS;

class DIAGRAM_ATTR_SET {
public:
    static constexpr int INT_COUNT = 5;
    static constexpr int WORD_COUNT = 40;
    // Indexes of the 16-bit fields that name one setting.
    static constexpr int WORD_INSERTION_MODE = 32, WORD_AUTOMATIC_PAGING = 33, WORD_IF_LAYOUT = 34,
                         WORD_CASE_LAYOUT = 35, WORD_TREE_LAYOUT = 36, WORD_IF_COUNT = 37, WORD_CASE_COUNT = 38,
                         WORD_TREE_COUNT = 39;

    DIAGRAM_ATTR_SET() = default; // every field 0

    void CopyFrom(const DIAGRAM_ATTR_SET &other); // bytes 4 to 7 are not copied
    // The set of the first 108 bytes of a settings record.
    void CopyFrom(const DIAGRAM_SETTINGS &settings);
    // Fields equal to the other set's become ATTR_UNCHANGED; the others stay.
    void MarkUnchanged(const DIAGRAM_ATTR_SET &other);
    // Copies every field that is not ATTR_UNCHANGED into the target.
    void ApplyTo(DIAGRAM_ATTR_SET &target) const;
    void ApplyTo(DIAGRAM_SETTINGS &target) const;
    // Every field ATTR_UNCHANGED: a set that changes nothing.
    void MarkAllUnchanged();

    int32_t orientation = 0;            // 0
    int32_t notInSet = 0;               // 4: carried, never copied or applied
    int32_t ints[INT_COUNT] = {};       // 8: level rule, box x, box y, line x, line y
    int16_t words[WORD_COUNT] = {};     // 28
};

class PAIR_ATTR_SET {
public:
    PAIR_ATTR_SET() = default; // both 0

    void CopyFrom(const PAIR_ATTR_SET &other);
    void CopyFrom(const GRID_SETTINGS &grid); // its background colour and pattern
    // Each value becomes ATTR_UNCHANGED where the other set's equals it, and
    // otherwise takes the other set's value.
    void MarkUnchanged(const PAIR_ATTR_SET &other);
    void ApplyTo(PAIR_ATTR_SET &target) const;
    void ApplyTo(GRID_SETTINGS &grid) const;

    int32_t first = 0;  // background colour (palette index)
    int32_t second = 0; // background pattern
};
