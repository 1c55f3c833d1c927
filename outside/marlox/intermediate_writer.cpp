/*
 * Builds each result file whole in a byte string and then writes it in one go. A number goes out
 * as four bytes, low byte first, and a text as its byte count followed by its bytes, with no
 * terminator.
 */
#include "intermediate_writer.h"
#include <fstream>

namespace {

// A source outline gives its boxes no shape: the document's style for each
// box's role gives it on reading.
constexpr int32_t NO_ELEMENT = 0xFFFF;

void PutInt(std::string &out, int32_t value)
{
    // NO_ELEMENT goes out as FF FF 00 00.
    for (int i = 0; i < 4; ++i)
        out += char(uint32_t(value) >> (8 * i));
}

void PutText(std::string &out, const std::string &text)
{
    PutInt(out, int32_t(text.size()));
    out += text;
}

bool WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open leaves the stream in a failed state, in which the write does nothing, so this
    // one test reports it too.
    return bool(file);
}

} // namespace

bool WriteBoxesFile(const std::string &path, int32_t kindCode, const std::string &title,
                   const std::vector<OUTLINE_SOURCE_BOX> &boxes)
{
    std::string out;
    if (!boxes.empty()) {
        PutText(out, "Version 4.0.1");
        PutInt(out, kindCode);
        PutText(out, title);
        PutInt(out, int32_t(boxes.size()));
        for (const OUTLINE_SOURCE_BOX &box : boxes) {
            PutInt(out, box.type);
            PutInt(out, NO_ELEMENT);
            PutText(out, box.text);
            PutInt(out, box.level);
            PutText(out, box.label);
            PutInt(out, int32_t(box.gotos.size()));
            for (const std::string &text : box.gotos)
                PutText(out, text);
        }
    }
    return WriteFile(path, out);
}

bool WriteLinksFile(const std::string &path)
{
    std::string out;
    PutInt(out, 0);
    return WriteFile(path, out);
}
