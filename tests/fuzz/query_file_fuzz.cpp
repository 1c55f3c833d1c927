// Query files (.kmq): the input is read as a query file. A query that reads
// builds its command text and variable labels, and is written again; what
// the library writes, it must read back.
#include "fuzz_support.h"
#include "platform/exceptions.h"
#include "querywizard/database_open.h"
#include "querywizard/message_box.h"
#include "querywizard/query_file.h"
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SetMessageHandler([](std::string_view, std::string_view, QwBoxIcon) {});
    const std::string path = kvfuzz::WriteFile("input.kmq", data, size);
    try {
        std::unique_ptr<CDatabaseOpen> query = ReadQueryFile(path);
        query->GetSyntax();
        query->GetLabelsText();
        const std::string again = kvfuzz::PrivateFolder() + "/again.kmq";
        WriteQueryFile(*query, again);
        try {
            ReadQueryFile(again);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "a query file the library wrote does not read back: %s\n", error.what());
            std::abort();
        }
    } catch (const ArchiveException &) {
    } catch (const FileException &) {
    }
    SetMessageHandler({});
    return 0;
}
