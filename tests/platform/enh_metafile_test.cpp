// Enhanced metafiles: a drawing recorded, stored as bits, read back and
// played gives the pixels of the same drawing made directly; the header
// describes the picture; the handle calls keep the bits as they are.
#include "metafile_bytes.h"
#include "metafile_drawings.h"
#include "pixel_probe.h"
#include "common/test_util.h"
#include "platform/gdi/qt_device.h"
#include "platform/metafile/enh_metafile.h"
#include "platform/metafile/enh_metafile_dc.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace metafile_test;

struct Deleter {
    void operator()(EnhMetaFile *m) const { DeleteEnhMetaFile(m); }
};
using Picture = std::unique_ptr<EnhMetaFile, Deleter>;

QImage Direct(const Drawing &draw, int width = 120, int height = 90)
{
    QImage image = Canvas(width, height);
    SurfaceDC dc(&image);
    draw(dc);
    return image;
}

Picture Record(const Drawing &draw, const RECT *frame = nullptr)
{
    EnhMetaFileDC recorder(nullptr, nullptr, frame, std::string_view("Dorvin\0Test", 11));
    draw(recorder);
    return Picture(recorder.Close());
}

// Through the bits, played at the picture's own size where its bounds lie.
QImage Played(const Drawing &draw, int width = 120, int height = 90)
{
    Picture recorded = Record(draw);
    std::vector<BYTE> bits(GetEnhMetaFileBits(recorded.get(), 0, nullptr));
    GetEnhMetaFileBits(recorded.get(), static_cast<UINT>(bits.size()), bits.data());
    Picture read(SetEnhMetaFileBits(static_cast<UINT>(bits.size()), bits.data()));
    EXPECT_TRUE(read);
    QImage image = Canvas(width, height);
    if (!read)
        return image;
    const RECT b = read->Header().rclBounds;
    const RECT rect{b.left, b.top, b.right + 1, b.bottom + 1};
    SurfaceDC dc(&image);
    PlayEnhMetaFile(&dc, read.get(), &rect);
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

// Each drawing, played back from its bits, matches the direct drawing pixel for pixel.
TEST(EnhMetaFile, PlayedDrawingMatchesDirectDrawing)
{
    for (const NamedDrawing &c : Drawings()) {
        const QImage direct = Direct(c.draw), played = Played(c.draw);
        EXPECT_GT(InkCount(direct), 0) << c.name;
        EXPECT_EQ(Differences(direct, played), 0) << c.name;
    }
}

// Bounds are the device pixels drawn, inclusive; without a frame of its own
// the picture's frame is those pixels, edge to edge, in 0.01 mm.
TEST(EnhMetaFile, HeaderDescribesThePicture)
{
    Picture picture = Record([](DeviceContext &dc) {
        dc.Rectangle(10, 10, 30, 20);
        dc.Ellipse(20, 15, 41, 31);
    });
    ASSERT_TRUE(picture);
    ENHMETAHEADER h;
    ASSERT_EQ(GetEnhMetaFileHeader(picture.get(), sizeof h, &h), sizeof h);
    EXPECT_EQ(h.rclBounds, (RECT{10, 10, 40, 30}));
    const double k = 100.0 * h.szlMillimeters.cx / h.szlDevice.cx; // 0.01 mm per pixel
    EXPECT_NEAR(h.rclFrame.left, 10 * k, 1);
    EXPECT_NEAR(h.rclFrame.right, 41 * k, 1);
    EXPECT_EQ(h.nBytes, picture->Bits().size());
    EXPECT_EQ(h.nRecords, 4u); // header, two figures, end
    EXPECT_EQ(picture->Description(), std::string("Dorvin\0Test\0\0", 13));

    // A frame given is kept as it is, and an empty picture has empty bounds.
    const RECT frame{0, 0, 2540, 1270};
    Picture framed = Record([](DeviceContext &) {}, &frame);
    EXPECT_EQ(framed->Header().rclFrame, frame);
    EXPECT_EQ(framed->Header().rclBounds, (RECT{0, 0, -1, -1}));

    // The bounds hold only what the clip lets through; a figure wholly
    // clipped away adds nothing.
    Picture clipped = Record([](DeviceContext &dc) {
        dc.IntersectClipRect(20, 15, 35, 60);
        dc.Rectangle(10, 10, 30, 20);
        dc.Ellipse(100, 100, 120, 120);
    });
    EXPECT_EQ(clipped->Header().rclBounds, (RECT{20, 15, 29, 19}));
}

// Objects are made once per value and selected by index; stock objects by
// their stock index; the handle count covers every index used.
TEST(EnhMetaFile, ObjectsAreMadeOncePerValue)
{
    Picture picture = Record([](DeviceContext &dc) {
        for (int i = 0; i < 3; ++i) {
            Pen red(PS_SOLID, 2, RGB(255, 0, 0));
            dc.SelectObject(&red);
            dc.SelectStockObject(BLACK_PEN);
        }
        Brush blue(RGB(0, 0, 255));
        dc.SelectObject(&blue);
    });
    EXPECT_EQ(picture->Header().nHandles, 3); // index 0 is reserved, then the pen and the brush
}

TEST(EnhMetaFile, HandleCallsKeepTheBits)
{
    kvtest::TempFolder folder;
    Picture picture = Record([](DeviceContext &dc) { dc.Ellipse(0, 0, 40, 30); });
    const std::vector<uint8_t> bits = picture->Bits();

    EXPECT_EQ(GetEnhMetaFileBits(picture.get(), 0, nullptr), bits.size());
    std::vector<BYTE> small(bits.size() - 1);
    EXPECT_EQ(GetEnhMetaFileBits(picture.get(), static_cast<UINT>(small.size()), small.data()), 0u);

    const std::string path = folder.File("picture.emf");
    kvtest::WriteBytes(path, {1, 2, 3});
    Picture copy(CopyEnhMetaFile(picture.get(), path.c_str()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(kvtest::ReadBytes(path), bits);
    Picture read(GetEnhMetaFile(path.c_str()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Bits(), bits);
    Picture memory(CopyEnhMetaFile(picture.get(), nullptr));
    EXPECT_EQ(memory->Bits(), bits);

    EXPECT_EQ(GetEnhMetaFile(folder.File("missing.emf").c_str()), nullptr);
    kvtest::WriteBytes(folder.File("text.emf"), std::vector<uint8_t>(200, 'x'));
    EXPECT_EQ(GetEnhMetaFile(folder.File("text.emf").c_str()), nullptr);
    EXPECT_FALSE(DeleteEnhMetaFile(nullptr));
    EXPECT_FALSE(PlayEnhMetaFile(nullptr, picture.get(), nullptr));
}

// The frame maps onto the rectangle: twice the rectangle, twice the picture,
// wherever the context's own mapping puts it; the context keeps its state.
TEST(EnhMetaFile, PlaysScaledIntoTheRectangle)
{
    Picture picture = Record([](DeviceContext &dc) {
        dc.SelectStockObject(BLACK_BRUSH);
        dc.Rectangle(0, 0, 20, 10);
    });
    QImage image = Canvas(120, 90);
    SurfaceDC dc(&image);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    dc.SetViewportOrg(10, 10);
    Pen pen(PS_SOLID, 1, RGB(0, 255, 0));
    dc.SelectObject(&pen);
    dc.IntersectClipRect(0, 0, 50, 40);
    const RECT rect{5, 5, 45, 25}; // 40 by 20 logical: 80 by 40 pixels at (20, 20)
    EXPECT_TRUE(PlayEnhMetaFile(&dc, picture.get(), &rect));
    EXPECT_EQ(InkBounds(image), QRect(20, 20, 80, 40));
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetViewportOrg(), (POINT{10, 10}));
    EXPECT_EQ(dc.CurrentLogPen().lopnColor, RGB(0, 255, 0));
    RECT clip;
    dc.GetClipBox(&clip);
    EXPECT_EQ(clip, (RECT{0, 0, 50, 40}));
}

// A picture played into another recording keeps its look when that one plays.
TEST(EnhMetaFile, PictureInsideAPicture)
{
    Picture inner = Record(Drawings()[0].draw);
    const RECT b = inner->Header().rclBounds;
    const RECT place{b.left, b.top, b.right + 1, b.bottom + 1};
    const Drawing outer = [&](DeviceContext &dc) { PlayEnhMetaFile(&dc, inner.get(), &place); };
    EXPECT_EQ(Differences(Direct(Drawings()[0].draw), Played(outer)), 0);
}

// Records other programs write: the world transform, the y-up mapping
// modes, 16-bit polygons, pens by index, text in single bytes. The picture
// is framed as 100 by 100 pixels and played at that size.
TEST(EnhMetaFile, RecordsOfOtherPrograms)
{
    auto play = [](std::vector<Bytes> records) {
        Bytes bits = Emf(records);
        // The frame: 100 by 100 pixels of the reference device, in 0.01 mm.
        auto at = [&](size_t offset) { return int32_t(bits[offset] | bits[offset + 1] << 8 | bits[offset + 2] << 16 | bits[offset + 3] << 24); };
        const int32_t frame[4] = {0, 0, 10000 * at(80) / at(72), 10000 * at(84) / at(76)};
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k)
                bits[24 + 4 * i + k] = static_cast<uint8_t>(frame[i] >> (8 * k));
        std::unique_ptr<EnhMetaFile> picture(SetEnhMetaFileBits(static_cast<UINT>(bits.size()), bits.data()));
        QImage image = Canvas(100, 100);
        SurfaceDC dc(&image);
        const RECT rect{0, 0, 100, 100};
        PlayEnhMetaFile(&dc, picture.get(), &rect);
        return image;
    };
    const uint32_t one = 0x3F800000, two = 0x40000000, minusOne = 0xBF800000;
    const Bytes fill = Emr(EMR_SELECTOBJECT, {ENHMETA_STOCK_OBJECT | BLACK_BRUSH});
    // Doubled by the world transform, then moved by (10, 20).
    EXPECT_EQ(InkBounds(play({fill, Emr(EMR_SETWORLDTRANSFORM, {two, 0, 0, two, 0x41200000, 0x41A00000}),
                              Emr(EMR_RECTANGLE, {0, 0, 10, 5})})),
              QRect(10, 20, 20, 10));
    // A quarter turn: x runs down, y runs left.
    EXPECT_EQ(InkBounds(play({fill, Emr(EMR_SETWORLDTRANSFORM, {0, one, minusOne, 0, 0x42480000, 0}),
                              Emr(EMR_RECTANGLE, {0, 0, 30, 10})})),
              QRect(40, 0, 11, 31));
    // MM_LOMETRIC: tenths of a millimetre, y up from the viewport origin.
    const QRect metric = InkBounds(play({fill, Emr(EMR_SETMAPMODE, {MM_LOMETRIC}), Emr(EMR_SETVIEWPORTORGEX, {0, 100}),
                                         Emr(EMR_RECTANGLE, {0, 0, 100, 100})}));
    DeviceContext screen;
    EXPECT_NEAR(metric.width(), 10.0 * screen.GetDeviceCaps(HORZRES) / screen.GetDeviceCaps(HORZSIZE), 1); // 10 mm
    EXPECT_EQ(metric.bottom(), 99);
    // A red pen made by index and a 16-bit polygon.
    const QImage pen = play({Emr(EMR_CREATEPEN, {1, PS_SOLID, 0, 0, RGB(255, 0, 0)}), Emr(EMR_SELECTOBJECT, {1}),
                             Emr(EMR_POLYGON16, {0, 0, 0, 0, 3, (10u << 16) | 10u, (10u << 16) | 60u, (50u << 16) | 35u})});
    EXPECT_EQ(pen.pixel(30, 10), qRgb(255, 0, 0));
    EXPECT_EQ(InkBounds(pen), QRect(10, 10, 51, 41));
    // Single-byte text at (5, 5): the glyphs land to the right of and below it.
    const QRect text = InkBounds(play({Emr(EMR_EXTTEXTOUTA, {0, 0, 0, 0, GM_COMPATIBLE, 0, 0, 5, 5, 3, 76, 0, 0, 0, 0, 0, 0,
                                                              0x00434241})}));
    EXPECT_GE(text.left(), 5);
    EXPECT_GE(text.top(), 5);
    EXPECT_GT(text.width(), 10);
}
