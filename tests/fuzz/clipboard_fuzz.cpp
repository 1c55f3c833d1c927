// The diagram clipboard's private format: an input that starts with the
// pack's "KVPIECE" mark is pasted as it stands (its header checked); any
// other is taken as a piece's payload in the document file's format and
// given a sound header first, so that the reader behind the checksum is
// reached. A piece that pastes is made into its text and picture, drawn,
// and packed again: what the holder packs, it must paste.
#include "diagram_drawing.h"
#include "fuzz_support.h"
#include "document/diagram_clipboard.h"
#include "model/diagram_model.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr char MARK[8] = {'K', 'V', 'P', 'I', 'E', 'C', 'E', 0};

void PutU32(std::vector<uint8_t> &out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

uint32_t Fnv1a(const uint8_t *data, size_t size)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 16777619u;
    }
    return hash;
}

std::vector<uint8_t> Packed(const uint8_t *data, size_t size)
{
    if (size >= sizeof MARK && std::memcmp(data, MARK, sizeof MARK) == 0)
        return std::vector<uint8_t>(data, data + size);
    std::vector<uint8_t> out(MARK, MARK + sizeof MARK);
    PutU32(out, 1);
    PutU32(out, uint32_t(size));
    PutU32(out, Fnv1a(data, size));
    out.insert(out.end(), data, data + size);
    return out;
}

void UsePiece(DIAGRAM_CLIPBOARD &holder)
{
    (void)holder.IsEmpty();
    (void)holder.Lines();
    holder.MakeOutlineText();
    holder.MakePicture();
    kvfuzz::DrawDiagram(holder.Piece());
    const std::vector<uint8_t> again = holder.Pack();
    DIAGRAM_CLIPBOARD other;
    if (!other.Unpack(again)) {
        std::fprintf(stderr, "a piece the clipboard packed does not paste\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::LoadProgramShapesOnce();
    {
        DIAGRAM_CLIPBOARD holder;
        if (holder.Unpack(Packed(data, size)))
            UsePiece(holder);
    }
    kvfuzz::ResetDiagramState();
    return 0;
}
