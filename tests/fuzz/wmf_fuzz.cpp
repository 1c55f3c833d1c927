// Windows metafiles: the input is a metafile's bits. A picture that is
// accepted is played onto a small device through a recording context,
// recorded again into a Windows and an enhanced metafile, copied, and
// converted to an enhanced metafile (in its own window and in a picture
// size the input's first bytes give), which is played and converted back.
#include "fuzz_support.h"
#include "platform/metafile/enh_metafile.h"
#include "platform/metafile/enh_metafile_dc.h"
#include "platform/metafile/win_metafile.h"
#include "platform/metafile/win_metafile_dc.h"
#include <cstring>
#include <memory>
#include <vector>

namespace {

void PlayOnCanvas(HMETAFILE picture)
{
    kvfuzz::Canvas canvas;
    for (const RECT &rect : {RECT{0, 0, 300, 200}, RECT{5, 5, 6, 6}, RECT{250, 150, 20, 10}})
        PlayMetaFile(&canvas.DC(), picture, &rect);
    POINT origin{};
    SIZE extent{};
    picture->Window(&origin, &extent);
}

void RecordAgain(HMETAFILE picture)
{
    const RECT rect{0, 0, 1000, 800};
    MetaFileDC windows;
    PlayMetaFile(&windows, picture, &rect);
    std::unique_ptr<MetaFile> copy(windows.Close());
    EnhMetaFileDC enhanced;
    PlayMetaFile(&enhanced, picture, &rect);
    std::unique_ptr<EnhMetaFile> converted(enhanced.Close());
    std::unique_ptr<MetaFile> duplicate(CopyMetaFile(picture, nullptr));
}

void ConvertToEnhanced(const uint8_t *data, size_t size, const METAFILEPICT *picture)
{
    std::unique_ptr<EnhMetaFile> enhanced(SetWinMetaFileBits(UINT(size), data, nullptr, picture));
    if (!enhanced)
        return;
    kvfuzz::Canvas canvas;
    const RECT rect{0, 0, 300, 200};
    PlayEnhMetaFile(&canvas.DC(), enhanced.get(), &rect);
    const UINT back = GetWinMetaFileBits(enhanced.get(), 0, nullptr, MM_ANISOTROPIC, nullptr);
    if (back == 0 || back > (64u << 20))
        return;
    std::vector<BYTE> bits(back);
    GetWinMetaFileBits(enhanced.get(), back, bits.data(), MM_ANISOTROPIC, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::unique_ptr<MetaFile> picture(SetMetaFileBitsEx(UINT(size), data));
    if (!picture)
        return 0;
    PlayOnCanvas(picture.get());
    RecordAgain(picture.get());
    ConvertToEnhanced(data, size, nullptr);
    // A picture size from the metafile's own header bytes 6 to 13: any mode
    // and extents an embedded picture may claim.
    METAFILEPICT pict;
    if (size >= 14) {
        int32_t extents[2];
        std::memcpy(extents, data + 6, sizeof extents);
        pict.mm = 1 + data[6] % 8;
        pict.xExt = extents[0];
        pict.yExt = extents[1];
    }
    pict.hMF = picture.get();
    ConvertToEnhanced(data, size, &pict);
    return 0;
}
