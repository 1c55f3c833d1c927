// A process file (.kvp): its head of section offsets, raw tables copied
// out into work files, and the box, line, title and line-text records
// read into a diagram. The converter program that would turn the work
// files into workbooks is a program that does nothing, so the text table
// is the raw bytes the file held.
#include "fuzz_support.h"
#include "document/kvp_importer.h"
#include "document/vanto_doc.h"
#include "platform/ui/message_box.h"
#include <filesystem>
#include <unistd.h>

namespace {

// A program folder whose converter succeeds at once.
const std::string &ConverterFolder()
{
    static const std::string folder = [] {
        const std::string path = kvfuzz::PrivateFolder() + "/program";
        std::filesystem::create_directories(path);
        const std::string converter = path + "/" + KVP_IMPORTER::CONVERTER_NAME;
        std::error_code ignored;
        std::filesystem::remove(converter, ignored);
        std::filesystem::create_symlink(access("/usr/bin/true", X_OK) == 0 ? "/usr/bin/true" : "/bin/true", converter);
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = kvfuzz::WriteFile("process.kvp", data, size);
    const std::string work = kvfuzz::PrivateFolder() + "/work";
    std::filesystem::create_directories(work);
    SetMessageBoxScript([](const MessageBoxRequest &) { return IDOK; });
    {
        VANTO_DOC document;
        document.model.fonts.AddDefaultFonts();
        KVP_IMPORTER importer(&document.model, path, work, ConverterFolder());
        if (importer.flag == 0)
            importer.Import();
    }
    SetMessageBoxScript({});
    return 0;
}
