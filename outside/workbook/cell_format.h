// The look of a cell: number format, font, fill, borders, alignment and
// protection. A book keeps each distinct format once in its FormatTable and
// cells refer to it by index.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum : uint8_t {
    FONT_BOLD = 1,
    FONT_ITALIC = 2,
    FONT_UNDERLINE = 4,
    FONT_STRIKEOUT = 8,
};

enum : uint8_t { ALIGN_GENERAL = 0, ALIGN_LEFT = 1, ALIGN_CENTER = 2, ALIGN_RIGHT = 3 };
enum : uint8_t { VALIGN_TOP = 0, VALIGN_CENTER = 1, VALIGN_BOTTOM = 2 };

// Border sides in the order the border operations take them.
enum BorderSide { BORDER_LEFT, BORDER_RIGHT, BORDER_TOP, BORDER_BOTTOM, BORDER_SIDES };

struct CellBorder {
    uint8_t style = 0;      // 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double
    uint32_t color = 0;     // COLORREF
    friend bool operator==(const CellBorder &, const CellBorder &) = default;
};

struct CellFormat {
    std::string numberFormat = "General";
    std::string fontName = "Arial";
    int32_t fontSize = 200;           // twips (10 points)
    uint8_t fontStyle = 0;            // FONT_ bits
    uint32_t fontColor = 0;           // COLORREF
    uint8_t fontCharSet = 0;
    uint8_t fillPattern = 0;          // 0 none, 1 solid, 2.. hatches
    uint32_t fillForeground = 0xFFFFFF;
    uint32_t fillBackground = 0xFFFFFF;
    CellBorder borders[BORDER_SIDES];
    uint8_t alignHorizontal = ALIGN_GENERAL;
    uint8_t alignVertical = VALIGN_BOTTOM;
    uint8_t wordWrap = 0;
    uint8_t locked = 1;               // protection
    uint8_t hidden = 0;
    friend bool operator==(const CellFormat &, const CellFormat &) = default;
};

// The distinct formats of a book; index 0 is the default format and always
// exists. Formats are never removed while the book lives (a handful per book).
class FormatTable {
public:
    FormatTable();
    uint32_t Intern(const CellFormat &format);     // index of an equal format, added when new
    const CellFormat &At(uint32_t index) const;    // the default format for an unknown index
    uint32_t Count() const { return static_cast<uint32_t>(formats.size()); }
    void Clear();

private:
    std::vector<CellFormat> formats;
};
