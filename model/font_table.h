// The fonts of a diagram. Items never hold a font themselves, only an index
// into this table; an index outside the table means the first font.
#pragma once
#include "platform/cached_array.h"
#include "platform/linked_list.h"
#include "platform/gdi/font.h"
#include "platform/win_types.h"

class Archive;

// The default font description: all zero, then 8 points (-11 at 96 canvas
// units per inch), normal weight, the system font's character set, quality 1.
void InitDefaultLogFont(LOGFONT *logFont);

struct FONT_ENTRY : LIST_LINK {
    FONT_ENTRY() = default;
    explicit FONT_ENTRY(const LOGFONT *logFont);
    // Makes the entry's font from the description (nothing for none).
    void CreateFont(const LOGFONT *logFont);
    // The description the font was made from (zeros without a font).
    LOGFONT GetLogFont() const;

    Font font;
};

class FONT_TABLE : public LINKED_LIST {
public:
    FONT_TABLE() = default;
    ~FONT_TABLE() override;

    void DeleteAll();
    // The font for an index by the index rule; null for an empty table,
    // whose users draw with the device context's current font.
    Font *GetFont(int index);
    // Index of the first entry equal in height, width, weight, italic,
    // underline, strike-out, orientation, escapement, character set and face
    // name; -1 for none or no description.
    int FindFont(const LOGFONT *logFont);
    // FindFont, else a new entry at the end; its index, or -1 for none.
    int AddFont(const LOGFONT *logFont);
    // "Arial" at 8 and at 18 points.
    void AddDefaultFonts();
    // Gives every entry the face name and the system font's character set.
    void SetFaceNameAll(const char *faceName);

    FONT_ENTRY *const *GetArray() { return array.Get(*this); }
    int GetArrayCount() const { return array.Count(); }

private:
    CACHED_ARRAY<FONT_ENTRY> array;
};

// File section 6: int32 count (also 0), then one 60-byte LOGFONT per entry.
void WriteFontTable(Archive &ar, FONT_TABLE &table);
// Appends the entries read; a table still empty afterwards gets the defaults.
void ReadFontTable(Archive &ar, FONT_TABLE &table);
void WriteLogFont(Archive &ar, const LOGFONT &logFont);
void ReadLogFont(Archive &ar, LOGFONT &logFont);
