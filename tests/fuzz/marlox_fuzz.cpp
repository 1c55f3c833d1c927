// The older-format converter's sources: the input's first byte says which
// ('x' an .xls workbook, anything else a .txt outline), the rest is the
// source. The converter writes its two result files, which are read into
// a diagram as the import reads them.
#include "fuzz_support.h"
#include "document/kvo_reader.h"
#include "document/vanto_doc.h"
#include "outside/marlox/converter.h"
#include "platform/ui/message_box.h"
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string &folder = kvfuzz::PrivateFolder();
    const std::string source = kvfuzz::WriteFile(data[0] == 'x' ? "source.xls" : "source.txt", data + 1, size - 1);
    std::vector<std::string> options{"marlox", "-1", "-*" + folder, "-o" + folder + "/KVO.1",
                                     "-x" + folder + "/KVO.2", "-(3", "-u" + source, "-q{}"};
    std::vector<char *> argv;
    for (std::string &option : options)
        argv.push_back(option.data());
    argv.push_back(nullptr);
    if (RunConversion(int32_t(options.size()), argv.data()) == 0) {
        SetMessageBoxScript([](const MessageBoxRequest &) { return IDOK; });
        {
            VANTO_DOC document;
            document.model.fonts.AddDefaultFonts();
            KVO_READER reader(&document.model, (folder + "/source.kvo").c_str(), folder);
            reader.Read();
        }
        SetMessageBoxScript({});
    }
    return 0;
}
