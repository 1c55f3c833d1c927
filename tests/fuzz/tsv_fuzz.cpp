// Tab-separated text: the input is imported as a text file and pasted as
// text from the system clipboard; each line's fields become typed entries
// (numbers, dates, formulas, texts). The book is then recalculated, asked
// for every cell, edited and written back, and written as text again.
#include "fuzz_support.h"
#include "workbook_check.h"
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = kvfuzz::WriteFile("input.txt", data, size);
    CF1Book book;
    try {
        book.ReadFile(path, WB_FILE_TEXT_IMPORT);
        kvfuzz::ExerciseBook(book);
        book.WriteFile(kvfuzz::PrivateFolder() + "/output.txt", WB_FILE_TEXT);
    } catch (const WorkbookError &) {
    }
    CF1Book pasted;
    try {
        WorkbookClipboard::PasteText(pasted, 3, 2, std::string(reinterpret_cast<const char *>(data), size));
        kvfuzz::ExerciseBook(pasted);
    } catch (const WorkbookError &) {
    }
    WorkbookClipboard::Clear();
    return 0;
}
