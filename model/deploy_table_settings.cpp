/*
 * Turns the 10-byte style record and the settings block into bytes and back, and applies partial
 * style edits to a record. A change set numbers its values; two helpers map each number to a plain
 * byte or to a bit range of the packed word, and Unpack, ApplyTo and PackLaneLabelStyle all go
 * through them. Unpack fills a set, KeepDifferences reduces it to what differs from another, and
 * ApplyTo stores what is left. The archive functions fix the stored order, which the byte-array
 * functions reuse through a memory file.
 */
#include "deploy_table_settings.h"
#include "item_attributes.h"
#include "item_kind.h"
#include "platform/archive.h"
#include "platform/mem_file.h"
#include <algorithm>

bool g_disableVerticalFont = false;

namespace {

struct BIT_FIELD {
    int first;
    int width;
};

// By LABEL_ATTRIBUTES::FIELD.
constexpr BIT_FIELD FIELDS[LABEL_ATTRIBUTES::FIELD_COUNT] = {
    {0, 5}, {5, 4}, {9, 3}, {12, 3}, {15, 4}, {19, 2}, {21, 1}, {22, 1}, {23, 1}, {24, 5},
};

uint32_t FieldMask(LABEL_ATTRIBUTES::FIELD field)
{
    // BORDER_WEIGHT starts at bit 5 and is 4 wide, so its mask is (16 - 1) << 5 = 0x1E0.
    return ((1u << FIELDS[field].width) - 1u) << FIELDS[field].first;
}

// The bit field of each change value from PATTERN to SHOWN_AT_END, and the
// carried bits.
LABEL_ATTRIBUTES::FIELD FieldOfValue(int value)
{
    using C = LABEL_ATTRIBUTE_CHANGES;
    // CARRIED_BITS is 14, and 14 - PATTERN (4) would give 10, one past the last field, because
    // CARRIED_COLOR sits between. The subtraction below holds for values 4 to 12, where both enums
    // run in step.
    if (value == C::CARRIED_BITS)
        return LABEL_ATTRIBUTES::CARRIED;
    return static_cast<LABEL_ATTRIBUTES::FIELD>(value - C::PATTERN);
}

// The byte of each byte-sized change value, or null.
uint8_t *ByteOfValue(LABEL_ATTRIBUTES &a, int value)
{
    using C = LABEL_ATTRIBUTE_CHANGES;
    switch (value) {
    case C::BORDER_COLOR: return &a.borderColor;
    case C::FILL_COLOR: return &a.fillColor;
    case C::TEXT_COLOR: return &a.textColor;
    case C::GRID_COLOR: return &a.gridColor;
    case C::CARRIED_COLOR: return &a.carriedColor;
    case C::FONT_INDEX: return &a.fontIndex;
    default: return nullptr;
    }
}

void StoreValue(LABEL_ATTRIBUTES &a, int value, int32_t newValue, LABEL_ATTRIBUTES *mask)
{
    // Bytes must be tried first: FieldOfValue gives no valid field for a colour or the font index.
    if (uint8_t *byte = ByteOfValue(a, value)) {
        *byte = static_cast<uint8_t>(newValue);
        if (mask)
            *ByteOfValue(*mask, value) = 1;
        return;
    }
    const LABEL_ATTRIBUTES::FIELD field = FieldOfValue(value);
    a.Set(field, newValue);
    if (mask)
        mask->bits |= FieldMask(field);
}

} // namespace

int DeployKindSlot(int kind)
{
    return kind >= ITEM_ROW_LABEL_LEFT && kind <= ITEM_GRID_LINE_V ? kind - ITEM_ROW_LABEL_LEFT : -1;
}

int LABEL_ATTRIBUTES::Get(FIELD field) const
{
    return static_cast<int>((bits & FieldMask(field)) >> FIELDS[field].first);
}

void LABEL_ATTRIBUTES::Set(FIELD field, int value)
{
    // High bits that do not fit are cut off, not clamped: 17 in the 4-bit border weight is stored
    // as 1. The mask keeps them out of the neighbouring fields.
    bits = (bits & ~FieldMask(field)) | ((static_cast<uint32_t>(value) << FIELDS[field].first) & FieldMask(field));
}

void WriteLabelAttributes(Archive &ar, const LABEL_ATTRIBUTES &a)
{
    ar << a.borderColor << a.fillColor << a.textColor << a.gridColor << a.fontIndex << a.carriedColor << a.bits;
}

void ReadLabelAttributes(Archive &ar, LABEL_ATTRIBUTES &a)
{
    ar >> a.borderColor >> a.fillColor >> a.textColor >> a.gridColor >> a.fontIndex >> a.carriedColor >> a.bits;
}

void LABEL_ATTRIBUTE_CHANGES::Unpack(const LABEL_ATTRIBUTES &a)
{
    // ByteOfValue wants a writable record, so it gets a copy, which is only read.
    LABEL_ATTRIBUTES copy = a;
    for (int i = 0; i < COUNT; ++i) {
        const uint8_t *byte = ByteOfValue(copy, i);
        values[i] = byte ? *byte : a.Get(FieldOfValue(i));
    }
}

void LABEL_ATTRIBUTE_CHANGES::KeepDifferences(const LABEL_ATTRIBUTE_CHANGES &other)
{
    // This set holds the old values and the other the new ones: 2 against 2 becomes
    // ATTR_UNCHANGED, 2 against 5 becomes 5.
    for (int i = 0; i < COUNT; ++i)
        values[i] = values[i] == other.values[i] ? ATTR_UNCHANGED : other.values[i];
}

void LABEL_ATTRIBUTE_CHANGES::ApplyTo(LABEL_ATTRIBUTES &attributes, LABEL_ATTRIBUTES *mask) const
{
    for (int i = 0; i < COUNT; ++i)
        if (values[i] != ATTR_UNCHANGED)
            StoreValue(attributes, i, values[i], mask);
}

void PackLaneLabelStyle(const LABEL_ATTRIBUTE_CHANGES &changes, LABEL_ATTRIBUTES &attributes)
{
    // Unlike ApplyTo, this stores each value without testing for ATTR_UNCHANGED, so the set must
    // hold real values up to VERTICAL.
    for (int i = 0; i <= LABEL_ATTRIBUTE_CHANGES::VERTICAL; ++i)
        StoreValue(attributes, i, changes.values[i], nullptr);
}

DEPLOY_TABLE_SETTINGS::DEPLOY_TABLE_SETTINGS()
{
    // The default bits leave the vertical flag clear in all four slots, so the row slot alone
    // differs from the others here.
    if (!g_disableVerticalFont)
        rowSlot.Set(LABEL_ATTRIBUTES::VERTICAL, 1);
}

LABEL_ATTRIBUTES &DEPLOY_TABLE_SETTINGS::Slot(int slot)
{
    switch (slot) {
    case STYLE_SLOT_SELECTION: return selectionSlot;
    case STYLE_SLOT_COLUMNS: return columnSlot;
    case STYLE_SLOT_BORDER: return borderSlot;
    default: return rowSlot;
    }
}

const LABEL_ATTRIBUTES &DEPLOY_TABLE_SETTINGS::Slot(int slot) const
{
    return const_cast<DEPLOY_TABLE_SETTINGS *>(this)->Slot(slot);
}

void WriteDeployTableSettings(Archive &ar, const DEPLOY_TABLE_SETTINGS &s)
{
    ar << s.rows << s.columns << s.minWidth << s.minHeight;
    ar << s.leftWidth << s.leftHeight << s.rightWidth << s.rightHeight;
    ar << s.topWidth << s.topHeight << s.bottomWidth << s.bottomHeight;
    ar << s.insertStyle;
    // The slots are stored as rows, columns, selection, border, which is not the order of their
    // slot numbers.
    WriteLabelAttributes(ar, s.rowSlot);
    WriteLabelAttributes(ar, s.columnSlot);
    WriteLabelAttributes(ar, s.selectionSlot);
    WriteLabelAttributes(ar, s.borderSlot);
    ar << s.verticalPadding << s.horizontalPadding;
}

void ReadDeployTableSettings(Archive &ar, DEPLOY_TABLE_SETTINGS &s, bool oldForm)
{
    ar >> s.rows >> s.columns >> s.minWidth >> s.minHeight;
    ar >> s.leftWidth >> s.leftHeight >> s.rightWidth >> s.rightHeight;
    ar >> s.topWidth >> s.topHeight >> s.bottomWidth >> s.bottomHeight;
    ar >> s.insertStyle;
    ReadLabelAttributes(ar, s.rowSlot);
    ReadLabelAttributes(ar, s.columnSlot);
    ReadLabelAttributes(ar, s.selectionSlot);
    // The old form ends here: 48 bytes of counts and sizes, 1 of insert style and three 10-byte
    // slots make 79. Reading on would take bytes that belong to whatever follows the block.
    if (oldForm)
        return;
    ReadLabelAttributes(ar, s.borderSlot);
    ar >> s.verticalPadding >> s.horizontalPadding;
}

void DeployTableSettingsToBytes(const DEPLOY_TABLE_SETTINGS &settings,
                                uint8_t bytes[DEPLOY_TABLE_SETTINGS::STORED_SIZE])
{
    MemFile file;
    {
        Archive ar(file, Archive::store);
        WriteDeployTableSettings(ar, settings);
        ar.Close();
    }
    // The copy takes exactly STORED_SIZE bytes, so a field added to the writer needs the constant
    // changed with it.
    std::copy_n(file.Data().begin(), DEPLOY_TABLE_SETTINGS::STORED_SIZE, bytes);
}

bool DeployTableSettingsFromBytes(const uint8_t *bytes, size_t size, DEPLOY_TABLE_SETTINGS &settings)
{
    if (!bytes || size != size_t(DEPLOY_TABLE_SETTINGS::STORED_SIZE))
        return false;
    MemFile file(std::vector<uint8_t>(bytes, bytes + size));
    Archive ar(file, Archive::load);
    // Reading goes into a copy, so a refusal by HasLanes, say for 0 rows, or an exception while
    // loading leaves the caller's settings untouched.
    DEPLOY_TABLE_SETTINGS read = settings;
    ReadDeployTableSettings(ar, read, false);
    if (!read.HasLanes())
        return false;
    settings = read;
    return true;
}
