// The look of a connection line (LINE_ATTRS, stored raw in files and undo
// records) and its unpacked change set for the line property windows and
// edits of a multiple selection.
#pragma once
#include <cstdint>

class Archive;
struct LINE_ATTR_SET;

// Line types, style word bits 8-11.
enum LINE_TYPE {
    LINE_RIGHT_ANGLED = 1, // through the point array
    LINE_SLANTED = 2,      // first to fourth control point
    LINE_CURVED = 3,       // cubic Bezier through the four control points
    LINE_POLYGON = 6,      // drawing-tool lines only
};

// 10 bytes, packed, little-endian: line colour (1), arrow fill colour (1),
// font index (1), text colour (1), style word (2), start word (2), end
// word (2).
struct LINE_ATTRS {
    static constexpr int STORED_SIZE = 10;

    uint8_t lineColor = 40;   // palette indexes
    uint8_t arrowColor = 40;
    uint8_t fontIndex = 0;    // into the diagram's font table
    uint8_t textColor = 40;
    // Bits 0-3 pen style (5 none), 4-7 pen width, 8-11 LINE_TYPE,
    // 12-15 arrowhead size (0 small, 1 medium, 2 large).
    uint16_t styleWord = 0x0110;
    // Bits 0-7 start arrowhead (n: arrow shape n - 1), 8 pass mark,
    // 9-10 text alignment, 11-12 text position, 13 text at line end,
    // 14 start fitted, 15 visible.
    uint16_t startWord = 0x8000;
    // Bits 0-7 end arrowhead, 8 shown by the user, 9 manual route,
    // 10-11 corners (0 square, 1 arched, 2 slanted).
    uint16_t endWord = 0x0101;

    int PenStyle() const { return styleWord & 0xF; }
    int PenWidth() const { return (styleWord >> 4) & 0xF; }
    int LineType() const { return (styleWord >> 8) & 0xF; }
    int ArrowSize() const { return styleWord >> 12; }
    int StartArrow() const { return startWord & 0xFF; }
    bool HasPassMark() const { return startWord & 0x0100; }
    int TextAlignment() const { return (startWord >> 9) & 0x3; }
    int TextPosition() const { return (startWord >> 11) & 0x3; }
    bool TextAtEnd() const { return startWord & 0x2000; }
    bool IsStartFitted() const { return startWord & 0x4000; }
    bool IsVisible() const { return startWord & 0x8000; }
    int EndArrow() const { return endWord & 0xFF; }
    bool IsShownByUser() const { return endWord & 0x0100; }
    bool IsManualRoute() const { return endWord & 0x0200; }
    int Corners() const { return (endWord >> 10) & 0x3; }

    // Each takes the low bits of the value that its field holds.
    void SetPenStyle(int style) { SetField(styleWord, 0, 4, style); }
    void SetLineType(int type) { SetField(styleWord, 8, 4, type); }
    void SetArrowSize(int size) { SetField(styleWord, 12, 4, size); }
    void SetPassMark(bool on) { SetField(startWord, 8, 1, on); }
    void SetStartFitted(bool on) { SetField(startWord, 14, 1, on); }
    void SetVisible(bool on) { SetField(startWord, 15, 1, on); }
    void SetShownByUser(bool on) { SetField(endWord, 8, 1, on); }
    void SetManualRoute(bool on) { SetField(endWord, 9, 1, on); }
    void SetCorners(int corners) { SetField(endWord, 10, 2, corners); }

    // Stores every mapped value of the set that is not ATTR_UNCHANGED,
    // masked to its field's width; the other bits stay.
    void ApplyChanges(const LINE_ATTR_SET &set);

    friend bool operator==(const LINE_ATTRS &, const LINE_ATTRS &) = default;

    // Inline, so that the setters above, which pass constant places, come
    // down to a mask and an or where a pass over every line calls them.
    static void SetField(uint16_t &word, int first, int width, int value)
    {
        const uint16_t mask = static_cast<uint16_t>(((1u << width) - 1) << first);
        word = static_cast<uint16_t>((word & ~mask) | ((static_cast<unsigned>(value) << first) & mask));
    }
};

void WriteLineAttrs(Archive &ar, const LINE_ATTRS &attrs);
void ReadLineAttrs(Archive &ar, LINE_ATTRS &attrs);

// Nineteen values, all 0 when made: 0 line colour, 1 arrow fill colour,
// 2 font, 3 text colour, 4 pen style, 5 pen width, 6 line type, 8 start
// arrowhead, 9 end arrowhead, 10 visible, 11 arrowhead size, 14 text
// alignment, 15 text position, 16 text at line end, 17 corners; 7, 12, 13
// and 18 map to nothing.
struct LINE_ATTR_SET {
    static constexpr int COUNT = 19;
    int32_t values[COUNT] = {};

    // Fills the mapped values; the unmapped ones stay.
    void Unpack(const LINE_ATTRS &attrs);
    // ATTR_UNCHANGED where the other set holds the same value, else the
    // other set's value.
    void KeepDifferences(const LINE_ATTR_SET &other);
};
