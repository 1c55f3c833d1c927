/*
 * Checks how a font table numbers, matches, stores and loads its fonts. Each test fills a
 * FONT_TABLE from LOGFONTs made by Font or from section bytes, then compares what GetFont,
 * FindFont or the written section give. The section tests hand ReadFontTable and WriteFontTable to
 * Loaded and Stored as callbacks, so that a table can be written, read into another one and
 * written again.
 */
#include "archive_bytes.h"
#include "model/font_table.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace kvtest;

namespace {

// Starts from the default LOGFONT, so fonts made here differ in face and height alone. The face is
// copied with its terminating zero and must be shorter than LF_FACESIZE.
LOGFONT Font(const char *face, int height)
{
    LOGFONT logFont;
    InitDefaultLogFont(&logFont);
    std::strcpy(logFont.lfFaceName, face);
    logFont.lfHeight = height;
    return logFont;
}

TEST(FontTable, LookupByIndexRule)
{
    FONT_TABLE table;
    EXPECT_EQ(table.GetFont(0), nullptr);
    const LOGFONT a = Font("Arial", -11), b = Font("Courier New", -13);
    EXPECT_EQ(table.AddFont(&a), 0);
    EXPECT_EQ(table.AddFont(&b), 1);
    EXPECT_EQ(table.AddFont(nullptr), -1);
    // The indexes -1, 2 and 1000 lie outside the two fonts and give height -11, that of font 0.
    // Only the empty table above gives null.
    struct Case { int index; LONG height; } cases[] = {{0, -11}, {1, -13}, {-1, -11}, {2, -11}, {1000, -11}};
    for (const Case &k : cases)
        EXPECT_EQ(table.GetFont(k.index)->Value().lfHeight, k.height) << k.index;
}

TEST(FontTable, FindComparesTheDescribingFieldsOnly)
{
    FONT_TABLE table;
    const LOGFONT base = Font("Arial", -11);
    table.AddFont(&base);
    LOGFONT quality = base;
    // Quality and pitch do not tell fonts apart, so adding this one returns the index 0 of the
    // font already there. Italic does, so the next search ends in -1.
    quality.lfQuality = 4;
    quality.lfPitchAndFamily = 0x22;
    EXPECT_EQ(table.AddFont(&quality), 0);
    LOGFONT italic = base;
    italic.lfItalic = 1;
    EXPECT_EQ(table.FindFont(&italic), -1);
    LOGFONT lower = Font("arial", -11); // face names compare case-sensitively
    EXPECT_EQ(table.AddFont(&lower), 1);
    EXPECT_EQ(table.FindFont(nullptr), -1);
}

TEST(FontTable, EmptySectionGivesTheDefaultFonts)
{
    const Bytes empty{0, 0, 0, 0};
    FONT_TABLE table;
    Loaded(empty, [&](Archive &ar) { ReadFontTable(ar, table); });
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_STREQ(table.GetFont(0)->Value().lfFaceName, "Arial");
    EXPECT_EQ(table.GetFont(0)->Value().lfHeight, -11);
    EXPECT_EQ(table.GetFont(1)->Value().lfHeight, -24);
    EXPECT_EQ(table.GetFont(1)->Value().lfWeight, FW_NORMAL);
    EXPECT_EQ(table.GetFont(1)->Value().lfQuality, 1);

    // The writer stores a table without fonts as a bare count of 0; the default fonts are put in
    // by the reader.
    FONT_TABLE none;
    EXPECT_EQ(Stored([&](Archive &ar) { WriteFontTable(ar, none); }), empty);
}

TEST(FontTable, SectionRoundTripIsByteIdentical)
{
    FONT_TABLE table;
    table.AddDefaultFonts();
    LOGFONT bold = Font("Times New Roman", -16);
    bold.lfWeight = FW_BOLD;
    bold.lfUnderline = 1;
    bold.lfOutPrecision = 3;
    table.AddFont(&bold);
    const Bytes bytes = Stored([&](Archive &ar) { WriteFontTable(ar, table); });
    // The count takes 4 bytes and each of the three fonts 60, which makes 184.
    ASSERT_EQ(bytes.size(), 4u + 3 * 60);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), (Bytes{0xF5, 0xFF, 0xFF, 0xFF})); // -11

    FONT_TABLE back;
    EXPECT_EQ(Loaded(bytes, [&](Archive &ar) { ReadFontTable(ar, back); }), 0u);
    EXPECT_EQ(Stored([&](Archive &ar) { WriteFontTable(ar, back); }), bytes);
}

TEST(FontTable, DamagedSections)
{
    FONT_TABLE table;
    // Read with the low byte first this is a count of 268,435,455, with no record behind it.
    Bytes huge{0xFF, 0xFF, 0xFF, 0x0F};
    EXPECT_THROW(Loaded(huge, [&](Archive &ar) { ReadFontTable(ar, table); }), ArchiveException);

    // A face name without its terminating zero ends inside the field.
    Bytes oneFont = Stored([&](Archive &ar) {
        ar << int32_t(1);
        LOGFONT full = Font("", -11);
        // All LF_FACESIZE bytes become 'A', which leaves no room for a zero. The reader gives up
        // the last one, so 31 letters of 32 remain.
        std::memset(full.lfFaceName, 'A', LF_FACESIZE);
        WriteLogFont(ar, full);
    });
    FONT_TABLE back;
    Loaded(oneFont, [&](Archive &ar) { ReadFontTable(ar, back); });
    EXPECT_EQ(std::strlen(back.GetFont(0)->Value().lfFaceName), size_t(LF_FACESIZE - 1));
}

TEST(FontTable, SetFaceNameAll)
{
    FONT_TABLE table;
    table.AddDefaultFonts();
    table.SetFaceNameAll("");
    EXPECT_STREQ(table.GetFont(1)->Value().lfFaceName, "Arial");
    table.SetFaceNameAll("Tahoma");
    EXPECT_STREQ(table.GetFont(0)->Value().lfFaceName, "Tahoma");
    EXPECT_STREQ(table.GetFont(1)->Value().lfFaceName, "Tahoma");
    EXPECT_EQ(table.GetFont(1)->Value().lfHeight, -24);
}

} // namespace
