// The older-format intermediate files and a style file: the input holds,
// after two little-endian 32-bit lengths, the first result file, the second
// and then the style file (what is left). They are read into a diagram,
// which is laid out and painted.
#include "diagram_drawing.h"
#include "fuzz_support.h"
#include "document/kvo_reader.h"
#include "document/vanto_doc.h"
#include "platform/ui/message_box.h"
#include <algorithm>

namespace {

uint32_t LengthAt(const uint8_t *data, size_t size, size_t at)
{
    if (at + 4 > size)
        return 0;
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 | uint32_t(data[at + 3]) << 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::LoadProgramShapesOnce();
    SetMessageBoxScript([](const MessageBoxRequest &) { return IDOK; });
    const size_t start = std::min<size_t>(size, 8);
    const size_t first = std::min<size_t>(LengthAt(data, size, 0), size - start);
    const size_t second = std::min<size_t>(LengthAt(data, size, 4), size - start - first);
    const std::string &folder = kvfuzz::PrivateFolder();
    kvfuzz::WriteFile("KVO.1", data + start, first);
    kvfuzz::WriteFile("KVO.2", data + start + first, second);
    kvfuzz::WriteFile("older.sty", data + start + first + second, size - start - first - second);
    {
        VANTO_DOC document;
        document.model.fonts.AddDefaultFonts();
        KVO_READER reader(&document.model, (folder + "/older.kvo").c_str(), folder);
        reader.Read();
        kvfuzz::DrawDiagram(document.model);
    }
    SetMessageBoxScript({});
    kvfuzz::ResetDiagramState();
    return 0;
}
