// The look and the sizes of a deployment table: the 10-byte style record of
// its labels and grid lines (LABEL_ATTRIBUTES), its unpacked change set for
// style edits, and the 97-byte settings block every table keeps and stores
// (also the registry value "GlobalProperties").
#pragma once
#include <cstddef>
#include <cstdint>

class Archive;

// The program setting "DisableVerticalFontFlag": non-zero keeps the row
// labels of new tables horizontal. The program settings set it at start.
extern bool g_disableVerticalFont;

// The side a lane label keeps.
enum LABEL_SIDE { LABEL_LEFT = 0, LABEL_RIGHT = 1, LABEL_TOP = 2, LABEL_BOTTOM = 3 };

// The four style slots of the settings, by their number (not their order in
// the block).
enum LABEL_STYLE_SLOT {
    STYLE_SLOT_SELECTION = 0, // the lane selection being edited
    STYLE_SLOT_ROWS = 1,      // row labels and horizontal grid lines
    STYLE_SLOT_COLUMNS = 2,   // column labels and vertical grid lines
    STYLE_SLOT_BORDER = 3,    // the table border
};

// The style slot number 0 to 5 of a label or grid-line kind (17 to 0,
// 18 to 1, 19 to 2, 20 to 3, 21 to 4, 22 to 5), -1 for any other kind.
int DeployKindSlot(int kind);

// 10 bytes, packed: border colour (1), fill colour (1), text colour (1),
// grid-line colour (1), font index (1), a carried palette index (1), then a
// little-endian word of bit fields (4): 0-4 fill pattern, 5-8 border weight,
// 9-11 border pen style, 12-14 grid-line pen style, 15-18 grid-line weight,
// 19-20 alignment, 21 vertical text, 22 shown at the start side, 23 shown
// at the end side, 24-28 a carried value, 29-31 reserved (kept as read).
struct LABEL_ATTRIBUTES {
    static constexpr int STORED_SIZE = 10;

    uint8_t borderColor = 47;
    uint8_t fillColor = 9;
    uint8_t textColor = 40;
    uint8_t gridColor = 8;
    uint8_t fontIndex = 0;
    uint8_t carriedColor = 43; // the dialogs carry it; nothing draws with it
    uint32_t bits = 0x00C89040; // pattern 0, weight 2, grid style 1, grid weight 1, centred, both sides

    // The bit fields, each by its first bit and width.
    enum FIELD : uint8_t {
        PATTERN = 0, BORDER_WEIGHT, BORDER_STYLE, GRID_STYLE, GRID_WEIGHT, ALIGNMENT,
        VERTICAL, SHOWN_AT_START, SHOWN_AT_END, CARRIED, FIELD_COUNT
    };
    int Get(FIELD field) const;
    void Set(FIELD field, int value); // the low bits of value; other bits stay

    friend bool operator==(const LABEL_ATTRIBUTES &, const LABEL_ATTRIBUTES &) = default;
};

void WriteLabelAttributes(Archive &ar, const LABEL_ATTRIBUTES &attributes);
void ReadLabelAttributes(Archive &ar, LABEL_ATTRIBUTES &attributes);

// Sixteen values, each ATTR_UNCHANGED or a new value, in this order.
struct LABEL_ATTRIBUTE_CHANGES {
    enum VALUE {
        BORDER_COLOR = 0, FILL_COLOR, TEXT_COLOR, GRID_COLOR, PATTERN, BORDER_WEIGHT, BORDER_STYLE,
        GRID_STYLE, GRID_WEIGHT, ALIGNMENT, VERTICAL, SHOWN_AT_START, SHOWN_AT_END, CARRIED_COLOR,
        CARRIED_BITS, FONT_INDEX, COUNT
    };
    int32_t values[COUNT] = {};

    void Unpack(const LABEL_ATTRIBUTES &attributes);
    // ATTR_UNCHANGED where the other set holds the same value, else the
    // other set's value.
    void KeepDifferences(const LABEL_ATTRIBUTE_CHANGES &other);
    // Stores every value that is not ATTR_UNCHANGED into its field; with a
    // mask, the same field of the mask is set (1 for a byte, all bits of the
    // field for a bit field).
    void ApplyTo(LABEL_ATTRIBUTES &attributes, LABEL_ATTRIBUTES *mask) const;
};

// Writes the first eleven values (colours, pattern, border and grid-line
// style and weight, alignment, vertical text) into the record; the other
// fields stay.
void PackLaneLabelStyle(const LABEL_ATTRIBUTE_CHANGES &changes, LABEL_ATTRIBUTES &attributes);

// 97 bytes, packed, little-endian: row and column counts, the minimum
// width and height, the eight strip sizes (left, right, top, bottom: width
// then height) (int32 each, bytes 0-47), the insert style (1, byte 48), the
// style slots for rows, columns, the selection and the border (10 each,
// bytes 49-88), the vertical and horizontal cell padding (int32 each).
struct DEPLOY_TABLE_SETTINGS {
    static constexpr int STORED_SIZE = 97;
    static constexpr int OLD_STORED_SIZE = 79; // files before 6274 end after the selection slot

    // The defaults; the row slot gets vertical text unless the program
    // setting forbids it.
    DEPLOY_TABLE_SETTINGS();

    int32_t rows = 3;
    int32_t columns = 3;
    int32_t minWidth = 10;  // of a label strip or a column
    int32_t minHeight = 10; // of a label strip or a row
    int32_t leftWidth = 48, leftHeight = 48;   // the left and right heights are the row height
    int32_t rightWidth = 48, rightHeight = 48;
    int32_t topWidth = 48, topHeight = 48;     // the top and bottom widths are the column width
    int32_t bottomWidth = 48, bottomHeight = 48;
    uint8_t insertStyle = 2; // 1 to 9
    LABEL_ATTRIBUTES rowSlot;
    LABEL_ATTRIBUTES columnSlot;
    LABEL_ATTRIBUTES selectionSlot;
    LABEL_ATTRIBUTES borderSlot; // byte 0 colour, border weight and pen style
    int32_t verticalPadding = 23;
    int32_t horizontalPadding = 23;

    // The slot by its LABEL_STYLE_SLOT number; the row slot for any other.
    LABEL_ATTRIBUTES &Slot(int slot);
    const LABEL_ATTRIBUTES &Slot(int slot) const;
    // At least one row and one column: the sizes are divided by the counts.
    bool HasLanes() const { return rows >= 1 && columns >= 1; }

    friend bool operator==(const DEPLOY_TABLE_SETTINGS &, const DEPLOY_TABLE_SETTINGS &) = default;
};

void WriteDeployTableSettings(Archive &ar, const DEPLOY_TABLE_SETTINGS &settings);
// Reads the whole block, or with oldForm its first 79 bytes, the rest
// keeping what the record held.
void ReadDeployTableSettings(Archive &ar, DEPLOY_TABLE_SETTINGS &settings, bool oldForm);

// The settings as the registry value "GlobalProperties" keeps them: the 97
// bytes of the block.
void DeployTableSettingsToBytes(const DEPLOY_TABLE_SETTINGS &settings,
                                uint8_t bytes[DEPLOY_TABLE_SETTINGS::STORED_SIZE]);
// Takes stored bytes into the settings. A value of another size, or one
// without a row or a column, is refused: false, and the settings stay as
// they were, so that a damaged value never sizes a table.
bool DeployTableSettingsFromBytes(const uint8_t *bytes, size_t size, DEPLOY_TABLE_SETTINGS &settings);
