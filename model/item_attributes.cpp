/*
 * Packs the small values of an object's look into 16-bit words and carries edits to many objects.
 * SetField does the packing, and the two field tables tie change numbers to members, so
 * FromAttributes and ApplyChanges agree on the layout. A set filled from the attributes can be
 * reduced by KeepDifferences to what was edited, and ApplyChanges then stores just that.
 */
#include "item_attributes.h"
#include "platform/archive.h"

void ITEM_ATTRIBUTES::SetBit(uint16_t &word, int bit, bool on)
{
    SetField(word, bit, 1, on ? 1 : 0);
}

void ITEM_ATTRIBUTES::SetField(uint16_t &word, int first, int width, int value)
{
    // SetField(word, 4, 6, 21) on 0x0002 has the mask 0x03F0 and gives 0x0152. Higher bits of a
    // value are cut: 70 in six bits is stored as 6.
    const unsigned mask = ((1u << width) - 1u) << first;
    word = static_cast<uint16_t>((word & ~mask) | ((static_cast<unsigned>(value) << first) & mask));
}

void ITEM_ATTRIBUTES::ApplyTitlePreset()
{
    SetVisible(true);
    shape = 0;
    fillColor = 0;
    lineColor = 0;
    shadowColor = 0;
    fontIndex = 1;
    textColor = 40;
    // The default 0xC401 becomes 0xC051: shadow depth and direction bits stay.
    SetField(lineWord, 0, 4, 1);  // pen width
    SetField(lineWord, 4, 3, 5);  // pen style: no outline
    SetBit(lineWord, 10, false);  // shadow
    SetBit(lineWord, 11, false);  // stacked copies
}

void ITEM_ATTRIBUTES::ApplyConstructPreset(int type)
{
    // Other types change nothing here, so an earlier cluster kind stays.
    if (type == BOX_IF)
        SetClusterKind(9);
    else if (type == BOX_CASE)
        SetClusterKind(21);
    else if (type == BOX_ASSISTANT)
        SetBit(flagWord, 0, true);
}

// Where each of the values 7 to 17 lives: word, first bit, width.
struct PackedField {
    uint16_t ITEM_ATTRIBUTES::*word;
    int first;
    int width;
};
// Entry i belongs to value 7 + i, so value 16 is entry 9, the text setting. A new order would send
// edits to the wrong bits.
static const PackedField packedFields[] = {
    {&ITEM_ATTRIBUTES::lineWord, 0, 4},   {&ITEM_ATTRIBUTES::lineWord, 4, 3},
    {&ITEM_ATTRIBUTES::lineWord, 7, 3},   {&ITEM_ATTRIBUTES::lineWord, 10, 1},
    {&ITEM_ATTRIBUTES::lineWord, 11, 1},  {&ITEM_ATTRIBUTES::lineWord, 12, 1},
    {&ITEM_ATTRIBUTES::lineWord, 13, 1},  {&ITEM_ATTRIBUTES::lineWord, 14, 1},
    {&ITEM_ATTRIBUTES::lineWord, 15, 1},  {&ITEM_ATTRIBUTES::stateWord, 0, 2},
    {&ITEM_ATTRIBUTES::flagWord, 11, 5},
};
static uint8_t ITEM_ATTRIBUTES::*const byteFields[] = {
    &ITEM_ATTRIBUTES::fillColor, &ITEM_ATTRIBUTES::lineColor, &ITEM_ATTRIBUTES::shadowColor,
    &ITEM_ATTRIBUTES::fontIndex, &ITEM_ATTRIBUTES::textColor, &ITEM_ATTRIBUTES::palette,
};
constexpr int FIRST_PACKED = 7, FONT_VALUE = 4, TEXT_SETTING_VALUE = 16;

bool ITEM_ATTRIBUTES::ApplyChanges(const ATTRIBUTE_CHANGES &changes)
{
    const int32_t *v = changes.values;
    // 32000 cannot be given as a shape, since it means unchanged.
    if (v[0] != ATTR_UNCHANGED)
        shape = static_cast<uint16_t>(v[0]);
    for (int i = 0; i < 6; ++i)
        if (v[1 + i] != ATTR_UNCHANGED)
            this->*byteFields[i] = static_cast<uint8_t>(v[1 + i]);
    for (int i = FIRST_PACKED; i < ATTRIBUTE_CHANGES::COUNT; ++i) {
        const PackedField &f = packedFields[i - FIRST_PACKED];
        if (v[i] != ATTR_UNCHANGED)
            SetField(this->*f.word, f.first, f.width, v[i]);
    }
    return v[0] != ATTR_UNCHANGED || v[FONT_VALUE] != ATTR_UNCHANGED || v[TEXT_SETTING_VALUE] != ATTR_UNCHANGED;
}

void ATTRIBUTE_CHANGES::Reset()
{
    // Zeros, not ATTR_UNCHANGED: applied as it is, this set would clear the fields.
    for (int32_t &value : values)
        value = 0;
}

void ATTRIBUTE_CHANGES::FromAttributes(const ITEM_ATTRIBUTES &a)
{
    values[0] = a.shape;
    for (int i = 0; i < 6; ++i)
        values[1 + i] = a.*byteFields[i];
    for (int i = FIRST_PACKED; i < COUNT; ++i) {
        const PackedField &f = packedFields[i - FIRST_PACKED];
        values[i] = ((a.*f.word) >> f.first) & ((1 << f.width) - 1);
    }
}

void ATTRIBUTE_CHANGES::KeepDifferences(const ATTRIBUTE_CHANGES &other)
{
    // This set is the state before, the other the state after: 5 and 7 give 7, 5 and 5 give 32000.
    for (int i = 0; i < COUNT; ++i)
        values[i] = values[i] == other.values[i] ? ATTR_UNCHANGED : other.values[i];
}

void WriteItemAttributes(Archive &ar, const ITEM_ATTRIBUTES &a)
{
    // Field by field, since the struct takes 18 bytes in memory: lineWord needs an even offset
    // after nine bytes.
    ar << a.shape << a.fillColor << a.lineColor << a.shadowColor << a.fontIndex << a.textColor << a.palette
       << a.constructType << a.lineWord << a.flagWord << a.stateWord << a.spareWord;
}

void ReadItemAttributes(Archive &ar, ITEM_ATTRIBUTES &a)
{
    ar >> a.shape >> a.fillColor >> a.lineColor >> a.shadowColor >> a.fontIndex >> a.textColor >> a.palette >>
        a.constructType >> a.lineWord >> a.flagWord >> a.stateWord >> a.spareWord;
}
