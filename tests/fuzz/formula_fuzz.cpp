// The formula parser: the input is a formula typed into a cell of a small
// book (numbers, texts, a logical value, a second sheet and a defined name
// to refer to). A formula that parses is evaluated, printed, and its
// printed text must parse to the same text again; it is then copied down,
// and rows and columns are inserted and deleted around it.
#include "fuzz_support.h"
#include "workbook_check.h"
#include <cstdio>
#include <cstdlib>

namespace {

void FillBook(CF1Book &b)
{
    b.SetSheetCount(2);
    b.SetSheetName(2, "Data");
    b.SetNumber(1, 1, 10);
    b.SetNumber(2, 1, 2.5);
    b.SetText(3, 1, "abc");
    b.SetText(4, 1, "7");
    b.SetEntry(1, 2, "TRUE");
    b.SetNumberOnSheet(2, 7, 4, 4);
    b.SetDefinedName("Rate", "Data!$D$7");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    CF1Book book;
    FillBook(book);
    try {
        book.SetFormula(3, 3, text);
    } catch (const WorkbookError &) {
        return 0;
    }
    book.Text(3, 3);
    const std::string printed = book.Formula(3, 3);
    try {
        book.SetFormula(4, 4, printed);
    } catch (const WorkbookError &error) {
        std::fprintf(stderr, "a printed formula does not parse: %s\n", error.what());
        std::abort();
    }
    if (book.Formula(4, 4) != printed) {
        std::fprintf(stderr, "a printed formula reads back otherwise\n");
        std::abort();
    }
    try {
        book.Select(3, 3, 6, 3);
        book.FillDown();
        book.InsertRange(1, -1, 2, -1, WB_SHIFT_ROWS);
        book.DeleteRange(-1, 1, -1, 1, WB_SHIFT_COLS);
        book.Recalc();
    } catch (const WorkbookError &) {
    }
    kvfuzz::AskEveryCell(book);
    kvfuzz::CheckBlockRoundTrip(book);
    return 0;
}
