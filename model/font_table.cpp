/*
 * Keeps the diagram's fonts as a list of entries that items address by position, and stores that
 * list in the document. A LOGFONT description goes in and a Font is made from it; searching,
 * renaming and writing ask the Font for its description again. Lookup by index goes through a
 * cached array of the entries, while searching and writing walk the list itself. Since the
 * positions are the references, entries are added at the end only.
 */
#include "font_table.h"
#include "platform/archive.h"
#include "platform/gdi/stock_objects.h"
#include "platform/ui/resources.h"
#include "platform/win_math.h"
#include <cstring>
#include <string>

// The string of the default font face.
static constexpr UINT IDS_DEFAULT_FONT_FACE = 329;

static BYTE SystemFontCharSet()
{
    LOGFONT system;
    const auto *font = static_cast<const Font *>(GetStockObject(SYSTEM_FONT));
    if (font && font->GetLogFont(&system))
        return system.lfCharSet;
    return ANSI_CHARSET;
}

static void SetFaceName(LOGFONT &logFont, const char *face)
{
    // Clearing the whole field and copying at most 31 characters leaves a zero at the end even
    // when the name is too long, and no old bytes behind a short one.
    std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
    std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
}

void InitDefaultLogFont(LOGFONT *logFont)
{
    if (!logFont)
        return;
    *logFont = LOGFONT{};
    // 8 * 96 / 72 is 10.67, which MulDiv rounds to 11. The minus sign asks for a character height;
    // a positive value would mean the cell height, which includes the internal leading.
    logFont->lfHeight = -MulDiv(8, 96, 72);
    logFont->lfWeight = FW_NORMAL;
    logFont->lfCharSet = SystemFontCharSet();
    logFont->lfQuality = 1;
}

FONT_ENTRY::FONT_ENTRY(const LOGFONT *description)
{
    CreateFont(description);
}

void FONT_ENTRY::CreateFont(const LOGFONT *description)
{
    if (!description)
        return;
    LOGFONT logFont = *description;
    logFont.lfFaceName[LF_FACESIZE - 1] = 0; // a stored name may lack its end
    // The old font goes before the new one is made in the same Font object, so a pointer that
    // GetFont gave out earlier still points to this entry's font afterwards.
    font.DeleteObject();
    font.CreateFontIndirect(&logFont);
}

LOGFONT FONT_ENTRY::GetLogFont() const
{
    LOGFONT logFont;
    if (!font.GetLogFont(&logFont))
        logFont = LOGFONT{};
    return logFont;
}

FONT_TABLE::~FONT_TABLE()
{
    DeleteAll();
}

void FONT_TABLE::DeleteAll()
{
    for (FONT_ENTRY *entry : Elements<FONT_ENTRY>(*this))
        delete entry;
    // The cached array still holds pointers to the entries just deleted, so it has to go with
    // them.
    array.Free();
    GoTo(0);
}

Font *FONT_TABLE::GetFont(int index)
{
    FONT_ENTRY *const *entries = GetArray();
    if (!entries)
        return nullptr;
    // With two entries, index 5 or -1 gives entry 0.
    if (index < 0 || index >= GetArrayCount())
        index = 0;
    return &entries[index]->font;
}

// Precision, quality, pitch and family are not compared, so two descriptions that differ only in
// quality count as one font and AddFont returns the entry already there.
static bool SameFont(const LOGFONT &a, const LOGFONT &b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
           a.lfOrientation == b.lfOrientation && a.lfEscapement == b.lfEscapement &&
           a.lfCharSet == b.lfCharSet && std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

int FONT_TABLE::FindFont(const LOGFONT *logFont)
{
    if (!logFont)
        return -1;
    int index = 0;
    for (const FONT_ENTRY *entry : Elements<FONT_ENTRY>(*this)) {
        if (SameFont(entry->GetLogFont(), *logFont))
            return index;
        ++index;
    }
    return -1;
}

int FONT_TABLE::AddFont(const LOGFONT *logFont)
{
    if (!logFont)
        return -1;
    const int found = FindFont(logFont);
    if (found >= 0)
        return found;
    AddTail(new FONT_ENTRY(logFont));
    // The new entry is the last one: with two entries before the call, the count is now 3 and the
    // index 2. Indexes that items already hold keep their meaning.
    return GetCount() - 1;
}

void FONT_TABLE::AddDefaultFonts()
{
    LOGFONT logFont;
    InitDefaultLogFont(&logFont);
    // The face comes from the string table; without the program's strings
    // (a model on its own) it is the same face.
    const std::string face = LoadResourceString(IDS_DEFAULT_FONT_FACE);
    SetFaceName(logFont, face.empty() ? "Arial" : face.c_str());
    AddTail(new FONT_ENTRY(&logFont));
    // 18 * 96 / 72 gives a height of -24. The description is used again, so face, weight and
    // character set are those of the first entry.
    logFont.lfHeight = -MulDiv(18, 96, 72);
    AddTail(new FONT_ENTRY(&logFont));
}

void FONT_TABLE::SetFaceNameAll(const char *faceName)
{
    if (!faceName || !*faceName)
        return;
    for (FONT_ENTRY *entry : Elements<FONT_ENTRY>(*this)) {
        // Starting from the entry's own description keeps its height, weight and style; only the
        // face and the character set change, and the entry keeps its index.
        LOGFONT logFont = entry->GetLogFont();
        SetFaceName(logFont, faceName);
        logFont.lfCharSet = SystemFontCharSet();
        entry->CreateFont(&logFont);
    }
}

// 60 bytes: five int32, eight bytes, the 32-byte face name.
void WriteLogFont(Archive &ar, const LOGFONT &f)
{
    // ReadLogFont takes the fields in this same order and these widths, so the two must change
    // together.
    ar << f.lfHeight << f.lfWidth << f.lfEscapement << f.lfOrientation << f.lfWeight;
    ar << f.lfItalic << f.lfUnderline << f.lfStrikeOut << f.lfCharSet << f.lfOutPrecision << f.lfClipPrecision
       << f.lfQuality << f.lfPitchAndFamily;
    ar.Write(f.lfFaceName, LF_FACESIZE);
}

void ReadLogFont(Archive &ar, LOGFONT &f)
{
    ar >> f.lfHeight >> f.lfWidth >> f.lfEscapement >> f.lfOrientation >> f.lfWeight;
    ar >> f.lfItalic >> f.lfUnderline >> f.lfStrikeOut >> f.lfCharSet >> f.lfOutPrecision >> f.lfClipPrecision >>
        f.lfQuality >> f.lfPitchAndFamily;
    ar.Read(f.lfFaceName, LF_FACESIZE);
}

void WriteFontTable(Archive &ar, FONT_TABLE &table)
{
    ar << int32_t(table.GetCount());
    for (const FONT_ENTRY *entry : Elements<FONT_ENTRY>(table))
        WriteLogFont(ar, entry->GetLogFont());
}

void ReadFontTable(Archive &ar, FONT_TABLE &table)
{
    const int32_t n = ar.ReadElementCount(sizeof(LOGFONT));
    for (int32_t i = 0; i < n; ++i) {
        LOGFONT logFont;
        ReadLogFont(ar, logFont);
        table.AddTail(new FONT_ENTRY(&logFont));
    }
    // A stored count of 0 read into an empty table thus ends with two entries, and index 0 finds a
    // font.
    if (table.IsEmpty())
        table.AddDefaultFonts();
}
