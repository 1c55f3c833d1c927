// Windows metafiles: a drawing recorded, stored and played matches the same
// drawing made directly; the placeable header; the conversions to and from
// enhanced metafiles keep the picture.
#include "metafile_drawings.h"
#include "pixel_probe.h"
#include "common/test_util.h"
#include "platform/gdi/qt_device.h"
#include "platform/metafile/placeable_header.h"
#include "platform/metafile/win_metafile.h"
#include "platform/metafile/win_metafile_dc.h"
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

using namespace metafile_test;

struct Deleter {
    void operator()(MetaFile *m) const { DeleteMetaFile(m); }
    void operator()(EnhMetaFile *m) const { DeleteEnhMetaFile(m); }
};
using Wmf = std::unique_ptr<MetaFile, Deleter>;
using Emf = std::unique_ptr<EnhMetaFile, Deleter>;

Wmf Record(const Drawing &draw)
{
    MetaFileDC recorder;
    draw(recorder);
    return Wmf(recorder.Close());
}

QImage Direct(const Drawing &draw)
{
    QImage image = Canvas(120, 90);
    SurfaceDC dc(&image);
    draw(dc);
    return image;
}

QImage PlayWmf(MetaFile *metafile, RECT rect = {0, 0, 120, 90})
{
    QImage image = Canvas(120, 90);
    SurfaceDC dc(&image);
    PlayMetaFile(&dc, metafile, &rect);
    return image;
}

int Differences(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

} // namespace

// Without a window of its own a picture plays one unit to one unit of the
// rectangle; through its bits it matches the direct drawing. (Curves become
// polylines in this format, and mapping-mode changes are the player's to
// make, so those drawings are left out.)
TEST(WinMetaFile, PlayedDrawingMatchesDirectDrawing)
{
    const std::set<std::string> exact = {"figures", "arcs and lines", "text", "fills and pixels",
                                         "clipping and saved levels", "bitmaps"};
    for (const NamedDrawing &c : Drawings()) {
        if (!exact.count(c.name))
            continue;
        Wmf recorded = Record(c.draw);
        std::vector<BYTE> bits(GetMetaFileBitsEx(recorded.get(), 0, nullptr));
        ASSERT_EQ(GetMetaFileBitsEx(recorded.get(), static_cast<UINT>(bits.size()), bits.data()), bits.size());
        Wmf read(SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data()));
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(Differences(Direct(c.draw), PlayWmf(read.get())), 0) << c.name;
    }
}

// The window the picture sets maps onto the rectangle.
TEST(WinMetaFile, WindowMapsOntoTheRectangle)
{
    Wmf picture = Record([](DeviceContext &dc) {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowOrg(100, 100);
        dc.SetWindowExt(1000, 500);
        dc.SelectStockObject(BLACK_BRUSH);
        dc.Rectangle(100, 100, 600, 350);
    });
    EXPECT_EQ(InkBounds(PlayWmf(picture.get(), {10, 20, 110, 70})), QRect(10, 20, 50, 25));
}

// Bounds (0, 0, 96, 48) at 96 units per inch: the words 0xCDD7, 0x9AC6, 0, 0,
// 0, 96, 48, 96, 0, 0 give 0x5721. A placeable file is no plain Windows
// metafile, and its bits after the header play.
TEST(WinMetaFile, PlaceableFile)
{
    PlaceableHeader header;
    header.right = 96;
    header.bottom = 48;
    header.inch = 96;
    EXPECT_EQ(PlaceableChecksum(header), 0x5721);
    const auto bytes = WritePlaceableHeader(header);
    EXPECT_EQ(bytes[0], 0xD7);
    EXPECT_EQ(bytes[3], 0x9A);
    EXPECT_EQ(bytes[20] | (bytes[21] << 8), 0x5721);

    kvtest::TempFolder folder;
    const std::string path = folder.File("page.wmf");
    Wmf picture = Record([](DeviceContext &dc) { dc.Ellipse(0, 0, 96, 48); });
    std::vector<uint8_t> file(bytes.size() + picture->Bits().size());
    std::copy(bytes.begin(), bytes.end(), file.begin());
    std::copy(picture->Bits().begin(), picture->Bits().end(), file.begin() + bytes.size());
    kvtest::WriteBytes(path, file);

    EXPECT_EQ(GetMetaFile(path.c_str()), nullptr);
    PlaceableHeader read;
    ASSERT_TRUE(ReadPlaceableHeader(file.data(), file.size(), &read));
    EXPECT_EQ(read.checksum, 0x5721);
    EXPECT_EQ(read.right, 96);
    Wmf body(SetMetaFileBitsEx(static_cast<UINT>(file.size() - PLACEABLE_HEADER_SIZE), file.data() + PLACEABLE_HEADER_SIZE));
    ASSERT_TRUE(body);
    EXPECT_EQ(InkBounds(PlayWmf(body.get())), QRect(0, 0, 96, 48));
    EXPECT_FALSE(ReadPlaceableHeader(picture->Bits().data(), picture->Bits().size(), &read));

    Wmf copy(CopyMetaFile(picture.get(), folder.File("plain.wmf").c_str()));
    Wmf again(GetMetaFile(folder.File("plain.wmf").c_str()));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Bits(), picture->Bits());
}

// Windows-metafile bits become an enhanced metafile of the size asked for
// (0.01 mm), which plays as the Windows metafile does; and back.
TEST(WinMetaFile, ConversionsKeepThePicture)
{
    const Drawing drawing = Drawings()[0].draw; // figures, within 120 by 90
    Wmf wmf = Record([&](DeviceContext &dc) {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(120, 90);
        drawing(dc);
    });
    METAFILEPICT picture;
    picture.xExt = 3175; // 120 pixels at 96 per inch
    picture.yExt = 2381;
    const std::vector<uint8_t> &bits = wmf->Bits();
    Emf emf(SetWinMetaFileBits(static_cast<UINT>(bits.size()), bits.data(), nullptr, &picture));
    ASSERT_TRUE(emf);
    EXPECT_EQ(emf->Header().rclFrame, (RECT{0, 0, 3175, 2381}));
    const QImage fromWmf = PlayWmf(wmf.get());
    QImage fromEmf = Canvas(120, 90);
    {
        SurfaceDC dc(&fromEmf);
        const RECT rect{0, 0, 120, 90};
        PlayEnhMetaFile(&dc, emf.get(), &rect);
    }
    EXPECT_EQ(Differences(fromWmf, fromEmf), 0);

    std::vector<BYTE> back(GetWinMetaFileBits(emf.get(), 0, nullptr, MM_ANISOTROPIC, nullptr));
    ASSERT_GT(back.size(), 18u);
    ASSERT_EQ(GetWinMetaFileBits(emf.get(), static_cast<UINT>(back.size()), back.data(), MM_ANISOTROPIC, nullptr),
              back.size());
    Wmf roundTrip(SetMetaFileBitsEx(static_cast<UINT>(back.size()), back.data()));
    ASSERT_TRUE(roundTrip);
    // Through 0.01 mm units and back: the same figures, within a pixel of their edges.
    EXPECT_LT(Differences(fromWmf, PlayWmf(roundTrip.get())), InkCount(fromWmf) / 10);
    EXPECT_EQ(SetWinMetaFileBits(3, bits.data(), nullptr, &picture), nullptr);
}
