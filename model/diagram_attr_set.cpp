/*
 * Moves the diagram's properties between the settings records and change sets, so that an edit
 * writes back just the fields it altered. CopyFrom fills a set, MarkUnchanged compares it with
 * another, and ApplyTo writes the values that remain. For the diagram set, a table of pointers
 * into the settings record gives each field an index, and copying and applying both walk that
 * table. The two MarkUnchanged methods work in opposite directions.
 */
#include "diagram_attr_set.h"
#include "diagram_settings.h"
#include "page_layout.h"

namespace {

// The settings record's fields in the set's order. The unsigned 16-bit
// fields are reached as int16: the set compares them so.
struct SETTINGS_FIELDS {
    int32_t *orientation;
    int32_t *ints[DIAGRAM_ATTR_SET::INT_COUNT];
    int16_t *words[DIAGRAM_ATTR_SET::WORD_COUNT];
};

int16_t *Word(uint16_t &value)
{
    // The bits stay as they are; 65535 in the record reads as -1 through this pointer.
    return reinterpret_cast<int16_t *>(&value);
}

SETTINGS_FIELDS FieldsOf(DIAGRAM_SETTINGS &s)
{
    SETTINGS_FIELDS f{&s.orientation,
                      {&s.levelRule, &s.boxDistanceX, &s.boxDistanceY, &s.lineDistanceX, &s.lineDistanceY},
                      {}};
    int n = 0;
    // Four arrays of 8 slots fill words 0 to 31, so palette slot 2 is word 10. The eight single
    // fields follow from 32 on and must keep the order of the WORD_ constants.
    for (int16_t *array : {s.boxShapes, s.boxPalettes, s.boxFillColors, s.boxFillPatterns})
        for (int slot = 0; slot < BOX_SLOT_COUNT; ++slot)
            f.words[n++] = &array[slot];
    for (uint16_t *value : {&s.insertionMode, &s.avoidPageBreaks, &s.ifLayout, &s.caseLayout, &s.treeLayout,
                            &s.ifCount, &s.caseCount, &s.treeCount})
        f.words[n++] = Word(*value);
    return f;
}

template <typename T>
void MarkIfEqual(T &value, T other)
{
    if (value == other)
        value = static_cast<T>(ATTR_UNCHANGED);
}

template <typename T>
void ApplyIfChanged(T value, T &target)
{
    // The marker is narrowed to the field's type just as in MarkIfEqual and MarkAllUnchanged;
    // without the same cast a 16-bit field might not match it.
    if (value != static_cast<T>(ATTR_UNCHANGED))
        target = value;
}

} // namespace

void DIAGRAM_ATTR_SET::CopyFrom(const DIAGRAM_ATTR_SET &other)
{
    orientation = other.orientation;
    for (int i = 0; i < INT_COUNT; ++i)
        ints[i] = other.ints[i];
    for (int i = 0; i < WORD_COUNT; ++i)
        words[i] = other.words[i];
}

void DIAGRAM_ATTR_SET::CopyFrom(const DIAGRAM_SETTINGS &settings)
{
    // FieldsOf hands out writable pointers, but they are only read here, so the const record is
    // not changed.
    const SETTINGS_FIELDS f = FieldsOf(const_cast<DIAGRAM_SETTINGS &>(settings));
    orientation = *f.orientation;
    for (int i = 0; i < INT_COUNT; ++i)
        ints[i] = *f.ints[i];
    for (int i = 0; i < WORD_COUNT; ++i)
        words[i] = *f.words[i];
}

void DIAGRAM_ATTR_SET::MarkUnchanged(const DIAGRAM_ATTR_SET &other)
{
    // This set holds the edited values and the other the original ones: 30 against 20 stays 30, 20
    // against 20 becomes ATTR_UNCHANGED.
    MarkIfEqual(orientation, other.orientation);
    for (int i = 0; i < INT_COUNT; ++i)
        MarkIfEqual(ints[i], other.ints[i]);
    for (int i = 0; i < WORD_COUNT; ++i)
        MarkIfEqual(words[i], other.words[i]);
}

void DIAGRAM_ATTR_SET::ApplyTo(DIAGRAM_ATTR_SET &target) const
{
    ApplyIfChanged(orientation, target.orientation);
    for (int i = 0; i < INT_COUNT; ++i)
        ApplyIfChanged(ints[i], target.ints[i]);
    for (int i = 0; i < WORD_COUNT; ++i)
        ApplyIfChanged(words[i], target.words[i]);
}

void DIAGRAM_ATTR_SET::ApplyTo(DIAGRAM_SETTINGS &target) const
{
    const SETTINGS_FIELDS f = FieldsOf(target);
    ApplyIfChanged(orientation, *f.orientation);
    for (int i = 0; i < INT_COUNT; ++i)
        ApplyIfChanged(ints[i], *f.ints[i]);
    for (int i = 0; i < WORD_COUNT; ++i)
        ApplyIfChanged(words[i], *f.words[i]);
}

void DIAGRAM_ATTR_SET::MarkAllUnchanged()
{
    orientation = ATTR_UNCHANGED;
    for (int32_t &value : ints)
        value = ATTR_UNCHANGED;
    for (int16_t &value : words)
        value = static_cast<int16_t>(ATTR_UNCHANGED);
}

void PAIR_ATTR_SET::CopyFrom(const PAIR_ATTR_SET &other)
{
    first = other.first;
    second = other.second;
}

void PAIR_ATTR_SET::CopyFrom(const GRID_SETTINGS &grid)
{
    first = grid.fillColor;
    second = grid.fillPattern;
}

void PAIR_ATTR_SET::MarkUnchanged(const PAIR_ATTR_SET &other)
{
    // The roles are reversed from DIAGRAM_ATTR_SET: this set holds the old pair and ends up with
    // the new values. Old (9, 1) against new (9, 4) gives (ATTR_UNCHANGED, 4).
    first = first == other.first ? ATTR_UNCHANGED : other.first;
    second = second == other.second ? ATTR_UNCHANGED : other.second;
}

void PAIR_ATTR_SET::ApplyTo(PAIR_ATTR_SET &target) const
{
    ApplyIfChanged(first, target.first);
    ApplyIfChanged(second, target.second);
}

void PAIR_ATTR_SET::ApplyTo(GRID_SETTINGS &grid) const
{
    ApplyIfChanged(first, grid.fillColor);
    ApplyIfChanged(second, grid.fillPattern);
}
