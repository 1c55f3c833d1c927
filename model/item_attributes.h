// The look of a box or free object (ITEM_ATTRIBUTES, stored raw in files)
// and its unpacked change set for edits of a multiple selection.
#pragma once
#include <cstdint>

class Archive;
struct ATTRIBUTE_CHANGES;

// Construct types, kept in byte 8 of the attributes.
enum BOX_TYPE : uint8_t {
    BOX_IF = 0,
    BOX_FLOW_STEP = 1,
    BOX_CASE = 2,
    BOX_STOP = 5,
    BOX_LOOP = 6,
    BOX_ASSISTANT = 7,
    BOX_TREE = 8,
};

// An edited value that each object keeps as its own.
constexpr int32_t ATTR_UNCHANGED = 32000;

// 17 bytes, packed, little-endian: shape (2), fill colour (1), line colour
// (1), shadow colour (1), font index (1), text colour (1), palette (1),
// construct type (1), line word (2), box flag word (2), state word (2),
// spare word (2).
struct ITEM_ATTRIBUTES {
    static constexpr int STORED_SIZE = 17;

    uint16_t shape = 0;        // index into the shape library's box shapes
    uint8_t fillColor = 1;     // palette indexes
    uint8_t lineColor = 40;
    uint8_t shadowColor = 43;  // shadow and frame colour
    uint8_t fontIndex = 0;     // into the diagram's font table
    uint8_t textColor = 40;
    uint8_t palette = 0;       // edited and stored; box painting does not read it
    uint8_t constructType = BOX_FLOW_STEP; // BOX_TYPE; free objects ignore it
    // Bits 0-3 pen width, 4-6 pen style, 7-9 shadow depth, 10 shadow,
    // 11 stacked copies, 12-15 shadow direction left, up, right, down.
    uint16_t lineWord = 0xC401;
    // Bit 0 assistant, 1 visible, 2 placeholder, 3 Stop, 4-9 CLUSTER_KIND,
    // 10 branch child, 11-15 fill pattern.
    uint16_t flagWord = 2;
    // Bits 0-1 text setting, 2 subtree mark, 3 fixed size, 4-7 placement
    // mode, 8 text fits, 9 move mark (in files: the node's expanded state),
    // 11 and 12 marks of whole-diagram passes.
    uint16_t stateWord = 1;
    uint16_t spareWord = 0;

    // Flag word.
    bool IsAssistant() const { return flagWord & 0x0001; }
    bool IsVisible() const { return flagWord & 0x0002; }
    void SetVisible(bool on) { SetBit(flagWord, 1, on); }
    bool IsPlaceholder() const { return flagWord & 0x0004; }
    bool IsStop() const { return flagWord & 0x0008; }
    // The stored CLUSTER_KIND (six bits) and the one the layout uses, for
    // which a value above 32 acts as 0.
    int GetClusterKind() const { return (flagWord >> 4) & 0x3F; }
    int GetLayoutClusterKind() const { return GetClusterKind() <= 32 ? GetClusterKind() : 0; }
    void SetClusterKind(int kind) { SetField(flagWord, 4, 6, kind); }
    bool IsBranchChild() const { return flagWord & 0x0400; }
    int GetFillPattern() const { return flagWord >> 11; }
    // State word.
    int GetTextSetting() const { return stateWord & 0x3; }
    bool HasSubtreeMark() const { return stateWord & 0x0004; }
    void SetSubtreeMark(bool on) { SetBit(stateWord, 2, on); }
    bool IsFixedSize() const { return stateWord & 0x0008; }
    void SetFixedSize(bool on) { SetBit(stateWord, 3, on); }
    int GetPlacementMode() const { return (stateWord >> 4) & 0xF; }
    void SetPlacementMode(int mode) { SetField(stateWord, 4, 4, mode); }
    bool TextFits() const { return stateWord & 0x0100; }
    void SetTextFits(bool on) { SetBit(stateWord, 8, on); }
    bool HasMoveMark() const { return stateWord & 0x0200; }
    void SetMoveMark(bool on) { SetBit(stateWord, 9, on); }

    // A title's look: visible, no shape, colours 0, font 1, text black, no
    // outline, no shadow and no stacked copies.
    void ApplyTitlePreset();
    // What a change of the construct type brings: If and Case their cluster
    // layouts, Assistant its flag.
    void ApplyConstructPreset(int type);
    // Stores every value that is not ATTR_UNCHANGED, masked to its field;
    // true when the shape, the font or the text setting was given, which
    // calls for a new text fit.
    bool ApplyChanges(const ATTRIBUTE_CHANGES &changes);

    friend bool operator==(const ITEM_ATTRIBUTES &, const ITEM_ATTRIBUTES &) = default;

    static void SetBit(uint16_t &word, int bit, bool on);
    static void SetField(uint16_t &word, int first, int width, int value);
};

void WriteItemAttributes(Archive &ar, const ITEM_ATTRIBUTES &attributes);
void ReadItemAttributes(Archive &ar, ITEM_ATTRIBUTES &attributes);

// Eighteen values, one per editable field: 0 shape, 1 fill colour, 2 line
// colour, 3 shadow colour, 4 font index, 5 text colour, 6 palette, 7 pen
// width, 8 pen style, 9 shadow depth, 10 to 15 the line word's bits 10 to 15,
// 16 the text setting, 17 the fill pattern.
struct ATTRIBUTE_CHANGES {
    static constexpr int COUNT = 18;
    int32_t values[COUNT] = {};

    void Reset();
    void FromAttributes(const ITEM_ATTRIBUTES &attributes);
    // ATTR_UNCHANGED where the other set holds the same value, else the
    // other set's value.
    void KeepDifferences(const ATTRIBUTE_CHANGES &other);
};
