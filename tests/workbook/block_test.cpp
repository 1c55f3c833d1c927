// The workbook block: round trips byte for byte, and damaged blocks fail
// with WorkbookError and leave the book as it was.
#include "outside/workbook/cf1book.h"
#include <algorithm>
#include <set>
#include <gtest/gtest.h>

namespace {

// Setters without a sheet argument work on the current sheet, and formatting calls work on the
// current selection, so the order of the calls here matters.
void Fill(CF1Book &b)
{
    b.SetSheetCount(3);
    b.SetSheetName(1, "Data");
    b.SetSheetName(3, "It's mine");
    b.SetText(1, 1, "Line #");
    b.SetNumber(5, 4, 12.25);
    b.SetEntry(6, 4, "1/2/05");
    b.SetEntry(7, 4, "TRUE");
    // D5 holds 12.25, so the IF takes its first branch. B2 of the third sheet is still empty at
    // this point; the 21 written to it further down makes this cell 42.
    b.SetFormula(3, 3, "IF(ISNUMBER(Data!$D$5),'It''s mine'!B2*2,0)");
    b.SetFormula(4, 3, "1/0");
    b.Select(4, 4, 4, 4);
    b.SetProtection(true, true);
    b.SetFont("Arial", 12, true, false, true, false, 0x0000FF);
    b.SetFill(1, 0x00FF00, 0x00FF00);
    b.SetBorder(1, -1, -1, -1, -1, 0, 0, 0, 0, 0);
    // A row of -1 selects the whole column, so the percent format also reaches cells that were
    // never written, such as row 100.
    b.Select(-1, 5, -1, 5);
    b.SetNumberFormat("0.00%");
    b.SetColWidth(3, 3, 3000);
    b.SetRowHeight(2, 2, 0);
    b.SetRowHidden(2, true);
    b.SetColHeading(4, "Cost");
    b.SetDefinedName("KestrovaRangeName_1", "Data!$A$1:$C$4");
    b.SetSelectionText("$B$2:$C$3,$E$9");
    b.SetFrozenRows(1);
    b.SetZoom(75);
    b.SetPrintArea("$A$1:$D$9");
    b.SetCurrentSheet(3);
    b.SetNumber(2, 2, 21);
    b.SetRowsInUse(40);
    // The block records the current sheet. Going back to sheet 1 lets the tests read their cells
    // after loading without choosing a sheet first.
    b.SetCurrentSheet(1);
}

TEST(Block, RoundTripIsByteIdentical)
{
    CF1Book a;
    Fill(a);
    const std::vector<uint8_t> block = a.WriteToBlock();
    // The first four bytes are a little-endian count of the bytes that follow them, hence the 4
    // added in the comparison.
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<uint32_t>(block[static_cast<size_t>(i)]) << (8 * i);
    EXPECT_EQ(n + 4, block.size());

    CF1Book b;
    b.ReadFromBlock(block.data(), block.size());
    // This has to come before the edits at the end of the test, which change what the book would
    // write.
    EXPECT_EQ(b.WriteToBlock(), block);
    EXPECT_EQ(b.Number(3, 3), 42);
    EXPECT_EQ(b.Text(4, 3), "#DIV/0!");
    EXPECT_EQ(b.FormattedText(6, 4), "1/2/05");
    // The name is looked up in lower case on purpose: defined names match without regard to case.
    EXPECT_EQ(b.DefinedName("kestrovarangename_1"), "Data!$A$1:$C$4");
    EXPECT_EQ(b.SelectionText(), "$B$2:$C$3,$E$9");
    EXPECT_EQ(b.ColHeading(4), "Cost");
    EXPECT_TRUE(b.RowHidden(2));
    EXPECT_EQ(b.FormatOf(4, 4).fontStyle, FONT_BOLD | FONT_UNDERLINE);
    EXPECT_EQ(b.FormatOf(100, 5).numberFormat, "0.00%");
    b.SetCurrentSheet(3);
    EXPECT_EQ(b.RowsInUse(), 40);
    b.SetNumber(2, 2, 1); // dependencies work after reading
    b.SetCurrentSheet(1);
    EXPECT_EQ(b.Number(3, 3), 2);
}

// Page breaks make a version 3 block that reads back the same; without
// them the block stays at its older version.
TEST(Block, PageBreaksRoundTrip)
{
    CF1Book a;
    Fill(a);
    const std::vector<uint8_t> plain = a.WriteToBlock();
    // The version is a 16-bit little-endian number at offset 8, after the length word and the
    // signature.
    EXPECT_EQ(plain[8] | plain[9] << 8, 1);
    a.MakeActive(5, 3);
    a.InsertPageBreak();
    // A break goes above and to the left of the active cell. Column 1 has nothing to its left, so
    // this one adds only row 9, while the cell at 5, 3 gave both a row and a column break.
    a.MakeActive(9, 1);
    a.InsertPageBreak();
    const std::vector<uint8_t> block = a.WriteToBlock();
    EXPECT_EQ(block[8] | block[9] << 8, 3);
    CF1Book b;
    b.ReadFromBlock(block.data(), block.size());
    EXPECT_EQ(b.WriteToBlock(), block);
    EXPECT_EQ(b.RowPageBreaks(), (std::set<int>{5, 9}));
    EXPECT_EQ(b.ColPageBreaks(), (std::set<int>{3}));
    // Damaged breaks are refused: cut short, or out of order.
    for (size_t cut = 1; cut <= 12; ++cut) {
        std::vector<uint8_t> shorter(block.begin(), block.end() - static_cast<long>(cut));
        // The length word is rewritten to suit the shorter block, so that the refusal comes from
        // the missing data and not from a wrong length.
        const uint32_t n = static_cast<uint32_t>(shorter.size() - 4);
        for (int i = 0; i < 4; ++i)
            shorter[static_cast<size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
        CF1Book c;
        EXPECT_THROW(c.ReadFromBlock(shorter.data(), shorter.size()), WorkbookError) << cut;
    }
}

TEST(Block, ReferencesToRemovedSheetsRoundTripAsErrors)
{
    CF1Book a;
    a.SetSheetCount(2);
    a.SetFormula(1, 1, "Sheet2!A1+1");
    // Removing the sheet turns the reference inside the formula into #REF!, so reading the block
    // must accept that error as part of a formula's text.
    a.SetSheetCount(1);
    EXPECT_EQ(a.Formula(1, 1), "#REF!+1");
    EXPECT_EQ(a.Text(1, 1), "#REF!");
    const std::vector<uint8_t> block = a.WriteToBlock();
    CF1Book b;
    b.ReadFromBlock(block.data(), block.size());
    EXPECT_EQ(b.Formula(1, 1), "#REF!+1");
}

// The target is a new book with one sheet and its own text in A1. Blocks made from Fill have three
// sheets and "Line #" in A1, so a partly applied read would show up in one of the two checks.
void ExpectRefusedAndUnchanged(const std::vector<uint8_t> &bytes, const char *what)
{
    CF1Book b;
    b.SetText(1, 1, "kept");
    EXPECT_THROW(b.ReadFromBlock(bytes.data(), bytes.size()), WorkbookError) << what;
    EXPECT_EQ(b.Text(1, 1), "kept") << what;
    EXPECT_EQ(b.SheetCount(), 1) << what;
}

// Needs at least 4 bytes: with fewer, the subtraction wraps and the loop writes past the end. A
// block of 10 bytes gets 6, 0, 0, 0.
void SetLength(std::vector<uint8_t> &bytes)
{
    const uint32_t n = static_cast<uint32_t>(bytes.size() - 4);
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
}

TEST(Block, EveryTruncationIsRefused)
{
    CF1Book a;
    Fill(a);
    const std::vector<uint8_t> block = a.WriteToBlock();
    // Stops one byte short of the full size, because the whole block is valid and would be read.
    for (size_t size = 0; size < block.size(); ++size) {
        std::vector<uint8_t> cut(block.begin(), block.begin() + static_cast<long>(size));
        if (size >= 4)
            SetLength(cut); // a consistent length word, so the reader has to find the gap itself
        ExpectRefusedAndUnchanged(cut, "truncated");
    }
}

TEST(Block, DamagedFieldsAreRefused)
{
    CF1Book a;
    Fill(a);
    const std::vector<uint8_t> block = a.WriteToBlock();
    // Overwrites bytes in a copy and keeps the size, so the length word stays right unless it is
    // the field being damaged. The offset plus the new bytes must fit in the block.
    const auto damaged = [&](size_t offset, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> d = block;
        std::copy(bytes.begin(), bytes.end(), d.begin() + static_cast<long>(offset));
        return d;
    };
    ExpectRefusedAndUnchanged(damaged(0, {0xFF, 0xFF, 0xFF, 0x7F}), "length");
    ExpectRefusedAndUnchanged(damaged(4, {'X'}), "signature");
    // Version 3 promises page breaks, which this version 1 block does not carry.
    ExpectRefusedAndUnchanged(damaged(8, {3, 0}), "version");
    ExpectRefusedAndUnchanged(damaged(10, {0, 0}), "no sheets");
    ExpectRefusedAndUnchanged(damaged(12, {9, 0}), "current sheet");
    ExpectRefusedAndUnchanged(damaged(18, {0xFF, 0xFF, 0xFF, 0xFF}), "format count");
    // Little-endian 0xFFFFFFF0: adding 16 to it in 32 bits gives 0, so a bounds check that adds
    // before comparing could be fooled.
    ExpectRefusedAndUnchanged(damaged(22, {0xF0, 0xFF, 0xFF, 0xFF}), "string length");
}

// A stored formula longer than the program now takes (20,000 terms, as
// an import once let in) keeps its text as the cell's text; the rest of the
// book opens and calculates.
TEST(Block, AFormulaNoLongerTakenKeepsItsText)
{
    CF1Book a;
    a.SetNumber(1, 1, 4);
    a.SetFormula(2, 1, "1+1");
    a.SetFormula(3, 1, "A1*2");
    std::vector<uint8_t> block = a.WriteToBlock();
    // One term plus 19,999 times "+1" makes 20,000 terms in 39,999 characters.
    std::string chain = "1";
    for (int i = 1; i < 20000; ++i)
        chain += "+1";
    // A formula is stored as a four-byte length and its text without the equals sign; this is the
    // 1+1 of A2.
    const uint8_t stored[] = {3, 0, 0, 0, '1', '+', '1'};
    const auto at = std::search(block.begin(), block.end(), std::begin(stored), std::end(stored));
    ASSERT_NE(at, block.end());
    // 39,999 is 0x9C3F, so the length bytes are 3F 9C 00 00; two bytes are enough below 65,536.
    std::vector<uint8_t> text = {uint8_t(chain.size()), uint8_t(chain.size() >> 8), 0, 0};
    text.insert(text.end(), chain.begin(), chain.end());
    block.insert(block.erase(at, at + sizeof stored), text.begin(), text.end());
    // The block has grown by 39,996 bytes, 40,003 put in for 7 taken out, and the length word must
    // follow.
    const uint32_t follows = static_cast<uint32_t>(block.size() - 4);
    for (int i = 0; i < 4; ++i)
        block[static_cast<size_t>(i)] = static_cast<uint8_t>(follows >> (8 * i));

    CF1Book b;
    b.ReadFromBlock(block.data(), block.size());
    EXPECT_EQ(b.Formula(2, 1), "");
    EXPECT_EQ(b.Text(2, 1), "=" + chain);
    EXPECT_EQ(b.Number(3, 1), 8);
}

// Each byte gets its lowest bit, its highest bit, then all its bits flipped. Nothing is asserted
// about the result, since some damage still leaves a readable block; a crash or an exception other
// than WorkbookError fails the test.
TEST(Block, NoSingleByteDamageCrashes)
{
    CF1Book a;
    Fill(a);
    const std::vector<uint8_t> block = a.WriteToBlock();
    // Starts after the length word, so the damage reaches the parsing of the fields.
    for (size_t i = 4; i < block.size(); ++i) {
        for (uint8_t x : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> d = block;
            d[i] ^= x;
            CF1Book b;
            try {
                b.ReadFromBlock(d.data(), d.size());
                // Writing the book back walks through what was loaded, which brings out bad values
                // that reading let through.
                b.WriteToBlock();
            } catch (const WorkbookError &) {
            }
        }
    }
}

} // namespace
