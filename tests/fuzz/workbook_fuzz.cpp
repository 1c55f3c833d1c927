// The workbook block a document stores and the ".vts" workbook file (the
// same bytes): the input is read as a block and as a file. A book that reads
// is recalculated, asked for every cell, edited and written back.
#include "fuzz_support.h"
#include "workbook_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CF1Book block;
    try {
        block.ReadFromBlock(data, size);
        kvfuzz::ExerciseBook(block);
    } catch (const WorkbookError &) {
    }
    const std::string path = kvfuzz::WriteFile("input.vts", data, size);
    CF1Book file;
    try {
        file.ReadFile(path, WB_FILE_NATIVE);
    } catch (const WorkbookError &) {
    }
    return 0;
}
