// Worksheet and table sources of the older-format converter and .xlsx
// workbooks: the input is written as an .xlsx, .xls, Lotus and dBASE file
// and converted into the intermediate files, and read as a workbook.
#include "fuzz_support.h"
#include "outside/marlox/converter.h"
#include "outside/workbook/cf1book.h"
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &folder = kvfuzz::PrivateFolder();
    for (const char *name : {"source.xlsx", "source.xls", "source.wk1", "source.dbf"}) {
        const std::string path = kvfuzz::WriteFile(name, data, size);
        std::vector<std::string> texts = {"fuzz", "-9", "-*" + folder, "-o" + folder + "/KVO.1",
                                          "-x" + folder + "/KVO.2", "-(3", "-u" + path, "-q{}"};
        std::vector<char *> arguments;
        for (std::string &text : texts)
            arguments.push_back(text.data());
        arguments.push_back(nullptr);
        RunConversion(int32_t(texts.size()), arguments.data());
    }
    CF1Book book;
    try {
        book.ReadFile(folder + "/source.xlsx", WB_FILE_AUTO);
        book.WriteToBlock();
    } catch (const WorkbookError &) {
    }
    return 0;
}
