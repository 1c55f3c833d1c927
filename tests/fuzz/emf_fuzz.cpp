// Enhanced metafiles: the input is a metafile's bits, as a free object or
// an embedded item stores them. A picture that is accepted is played onto
// a small device through a recording context (into a small rectangle, its
// own bounds, one pixel and an inverted rectangle), recorded again into an
// enhanced and a Windows metafile, copied, and converted to Windows
// metafile bits, which are played in turn.
#include "fuzz_support.h"
#include "platform/metafile/enh_metafile.h"
#include "platform/metafile/enh_metafile_dc.h"
#include "platform/metafile/win_metafile.h"
#include "platform/metafile/win_metafile_dc.h"
#include <memory>
#include <vector>

namespace {

void PlayOnCanvas(HENHMETAFILE picture)
{
    kvfuzz::Canvas canvas;
    const RECT bounds = picture->Header().rclBounds;
    for (const RECT &rect : {RECT{0, 0, 300, 200}, bounds, RECT{5, 5, 6, 6}, RECT{250, 150, 20, 10}})
        PlayEnhMetaFile(&canvas.DC(), picture, &rect);
}

void RecordAgain(HENHMETAFILE picture)
{
    const RECT rect{0, 0, 1000, 800};
    EnhMetaFileDC enhanced;
    PlayEnhMetaFile(&enhanced, picture, &rect);
    std::unique_ptr<EnhMetaFile> copy(enhanced.Close());
    MetaFileDC windows;
    PlayEnhMetaFile(&windows, picture, &rect);
    std::unique_ptr<MetaFile> old(windows.Close());
    std::unique_ptr<EnhMetaFile> duplicate(CopyEnhMetaFile(picture, nullptr));
}

void ConvertToWindowsMetafile(HENHMETAFILE picture)
{
    const UINT size = GetWinMetaFileBits(picture, 0, nullptr, MM_ANISOTROPIC, nullptr);
    if (size == 0 || size > (64u << 20))
        return;
    std::vector<BYTE> bits(size);
    if (GetWinMetaFileBits(picture, size, bits.data(), MM_ANISOTROPIC, nullptr) == 0)
        return;
    std::unique_ptr<MetaFile> converted(SetMetaFileBitsEx(size, bits.data()));
    if (!converted)
        return;
    kvfuzz::Canvas canvas;
    const RECT rect{0, 0, 300, 200};
    PlayMetaFile(&canvas.DC(), converted.get(), &rect);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::unique_ptr<EnhMetaFile> picture(SetEnhMetaFileBits(UINT(size), data));
    if (!picture)
        return 0;
    picture->Description();
    PlayOnCanvas(picture.get());
    RecordAgain(picture.get());
    ConvertToWindowsMetafile(picture.get());
    return 0;
}
