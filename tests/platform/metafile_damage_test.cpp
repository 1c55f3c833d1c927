// Damaged and hostile metafiles: a header that cannot be right is refused;
// records with sizes or counts that do not fit are skipped or end the
// playing, and what came before them is drawn. Nothing crashes or hangs.
#include "metafile_bytes.h"
#include "metafile_drawings.h"
#include "pixel_probe.h"
#include "platform/gdi/qt_device.h"
#include "platform/metafile/enh_metafile.h"
#include "platform/metafile/enh_metafile_dc.h"
#include "platform/metafile/metafile_records.h"
#include "platform/metafile/win_metafile.h"
#include "platform/metafile/win_metafile_dc.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <random>

namespace {

using namespace metafile_test;

// The sound records frame a damaged one. The point (10, 20) lies on the left edge of the rectangle
// and (50, 25) is the leftmost point of the ellipse, so two pixels tell what was played before and
// after the damage.
const Bytes goodEmfRectangle = Emr(EMR_RECTANGLE, {10, 10, 30, 30});
const Bytes goodEmfEllipse = Emr(EMR_ELLIPSE, {50, 10, 80, 40});
// Windows metafiles store the arguments backwards: bottom, right, top, left. These are the same
// two figures as above, so the same pixels serve.
const Bytes goodWmfRectangle = Meta(META_RECTANGLE, {30, 30, 10, 10});
const Bytes goodWmfEllipse = Meta(META_ELLIPSE, {40, 80, 10, 50});

// Refused bits leave the canvas blank, and so may an accepted picture, so callers that care ask
// through accepted.
QImage PlayEmfBits(const Bytes &bits, bool *accepted = nullptr)
{
    QImage image = Canvas(100, 60);
    std::unique_ptr<EnhMetaFile> picture(SetEnhMetaFileBits(static_cast<UINT>(bits.size()), bits.data()));
    if (accepted)
        *accepted = picture != nullptr;
    if (picture) {
        // The device context draws on image and ends with this block, before the image is
        // returned.
        SurfaceDC dc(&image);
        const RECT b = picture->Header().rclBounds, rect{0, 0, 100, 60};
        (void)b;
        PlayEnhMetaFile(&dc, picture.get(), &rect);
    }
    return image;
}

QImage PlayWmfBits(const Bytes &bits, bool *accepted = nullptr)
{
    QImage image = Canvas(100, 60);
    std::unique_ptr<MetaFile> picture(SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data()));
    if (accepted)
        *accepted = picture != nullptr;
    if (picture) {
        SurfaceDC dc(&image);
        const RECT rect{0, 0, 100, 60};
        PlayMetaFile(&dc, picture.get(), &rect);
    }
    return image;
}

bool InkAt(const QImage &image, int x, int y)
{
    return Inked(image, x, y);
}

} // namespace

TEST(MetafileDamage, UnusableHeadersAreRefused)
{
    Bytes good = Emf({goodEmfRectangle});
    // Sixty bytes end inside the header.
    Bytes shortHeader(good.begin(), good.begin() + 60);
    Bytes badSignature = good;
    // Byte 40 is where the signature of an enhanced metafile begins.
    badSignature[40] = 'X';
    Bytes hugeHeader = good;
    // Bytes 4 to 7 hold the size of the header record, low byte first. This makes it 0x00FFFFFF,
    // far more than the bits supplied.
    hugeHeader[4] = 0xFF, hugeHeader[5] = 0xFF, hugeHeader[6] = 0xFF;
    for (const Bytes *bits : {&shortHeader, &badSignature, &hugeHeader}) {
        // Starts as true, so the check fails if the flag is not written.
        bool accepted = true;
        PlayEmfBits(*bits, &accepted);
        EXPECT_FALSE(accepted);
    }
    EXPECT_EQ(SetEnhMetaFileBits(0, nullptr), nullptr);
    const Bytes wmfHeader = {1, 0, 9, 0, 0, 3};
    EXPECT_EQ(SetMetaFileBitsEx(static_cast<UINT>(wmfHeader.size()), wmfHeader.data()), nullptr);
    // Long enough for the 18-byte header, but its type is 7 where the format has only 1 and 2.
    const Bytes notWmf = {7, 0, 9, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(SetMetaFileBitsEx(static_cast<UINT>(notWmf.size()), notWmf.data()), nullptr);
}

// A record whose size cannot be right ends the picture; one whose counts or
// offsets do not fit inside it is skipped, and the next record plays.
TEST(MetafileDamage, EnhancedRecordsThatDoNotFit)
{
    // Chosen to overflow: 0x40000000 points of 4 or 8 bytes wrap to 0 in 32 bits, so a size check
    // done in 32 bits would let the count pass.
    const uint32_t huge = 0x40000000;
    // A size of 0 or one past the end gives no place to look for the next record, so those rows
    // stop the picture. The other rows have a true size and can be stepped over. In "counts not
    // adding up" the polygons claim 5 + 3 points against a total of 2; "huge bitmap" claims 100000
    // by 100000 pixels at 24 bits, about 30 GB, with 4 bytes of data.
    const struct {
        const char *name;
        Bytes record;
        bool continues; // the record after it still plays
    } cases[] = {
        {"size 0", Emr(EMR_RECTANGLE, {0, 0, 5, 5}, 0), false},
        {"size past the end", Emr(EMR_RECTANGLE, {0, 0, 5, 5}, huge), false},
        {"huge point count", Emr(EMR_POLYLINE, {0, 0, 0, 0, huge, 1, 1, 2, 2}), true},
        {"huge 16-bit count", Emr(EMR_POLYGON16, {0, 0, 0, 0, huge, 0x00010001}), true},
        {"huge polygon count", Emr(EMR_POLYPOLYGON, {0, 0, 0, 0, huge, 2, 2, 0, 0, 9, 9}), true},
        {"counts not adding up", Emr(EMR_POLYPOLYGON16, {0, 0, 0, 0, 2, 2, 5, 3, 0x00010001, 0x00020002}), true},
        {"short record", Emr(EMR_ROUNDRECT, {0, 0}), true},
        {"text past the record", Emr(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 5, 5, huge, 76, 0, 0, 0, 0, 0, 0}), true},
        {"text offset past the record", Emr(EMR_EXTTEXTOUTA, {0, 0, 0, 0, 1, 0, 0, 5, 5, 4, 0xFFFFFFF0, 0, 0, 0, 0, 0, 0}), true},
        {"bitmap past the record", Emr(EMR_STRETCHDIBITS, {0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 80, 40, 120, huge, 0, SRCCOPY, 10, 10}), true},
        {"huge bitmap", Emr(EMR_STRETCHDIBITS, {0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 80, 40, 120, 4, 0, SRCCOPY, 10, 10,
                                                40, 100000, 100000, 0x00180001, 0, 0, 0, 0, 0, 0, 0}), true},
        {"huge region", Emr(EMR_EXTSELECTCLIPRGN, {48, RGN_COPY, 32, 1, huge, 0, 0, 0, 0, 0}), true},
        {"object index out of the table", Emr(EMR_CREATEPEN, {5000, PS_SOLID, 1, 0, 0}), true},
        {"unknown record", Emr(0x7777, {1, 2, 3}), true},
        {"restore past the saves", Emr(EMR_RESTOREDC, {static_cast<uint32_t>(-1000000)}), true},
    };
    for (const auto &c : cases) {
        const QImage image = PlayEmfBits(Emf({goodEmfRectangle, c.record, goodEmfEllipse}));
        EXPECT_TRUE(InkAt(image, 10, 20)) << c.name;
        // Compared with the expected value and not just required, so a row that should stop the
        // picture fails if the ellipse still appears.
        EXPECT_EQ(InkAt(image, 50, 25), c.continues) << c.name;
    }
}

TEST(MetafileDamage, WindowsRecordsThatDoNotFit)
{
    // Sizes here count 16-bit words, so 0x7FFFFFFF no longer fits a signed 32-bit number once
    // doubled to bytes. A count of 0xFFFF reads as 65535 or as -1, depending on the type it is
    // read into. Slot 9 is the last of the 10 that the header in Wmf declares, and nothing has
    // been created in it.
    const struct {
        const char *name;
        Bytes record;
        bool continues;
    } cases[] = {
        {"size 0", Meta(META_RECTANGLE, {5, 5, 0, 0}, 0), false},
        {"size past the end", Meta(META_RECTANGLE, {5, 5, 0, 0}, 0x7FFFFFFF), false},
        {"huge point count", Meta(META_POLYLINE, {0xFFFF, 1, 1, 2, 2}), true},
        {"huge polygon count", Meta(META_POLYPOLYGON, {0xFFFF, 2, 2}), true},
        {"short text", Meta(META_EXTTEXTOUT, {5, 5, 0xFFFF, 0}), true},
        {"huge region", Meta(META_CREATEREGION, {0, 6, 0, 0, 0, 1, 0, 0, 0, 10, 10, 0xFFFE, 0, 10}), true},
        {"huge bitmap", Meta(META_STRETCHDIB, {SRCCOPY & 0xFFFF, SRCCOPY >> 16, 0, 10, 10, 0, 0, 10, 10, 0, 0,
                                               40, 0, 0xFFFF, 0x7FFF, 0xFFFF, 0x7FFF, 1, 24, 0, 0}), true},
        {"select of an empty slot", Meta(META_SELECTOBJECT, {9}), true},
        {"unknown record", Meta(0x0999, {1, 2}), true},
    };
    for (const auto &c : cases) {
        const QImage image = PlayWmfBits(Wmf({goodWmfRectangle, c.record, goodWmfEllipse}));
        EXPECT_TRUE(InkAt(image, 10, 20)) << c.name;
        EXPECT_EQ(InkAt(image, 50, 25), c.continues) << c.name;
    }
}

// Deep saves, coordinates at the limits of the types and a giant font play
// without harm.
TEST(MetafileDamage, ExtremeValues)
{
    std::vector<Bytes> records;
    // The picture never restores these levels, so the player is left with 5000 open saves at its
    // end.
    for (int i = 0; i < 5000; ++i)
        records.push_back(Emr(EMR_SAVEDC, {}));
    // The width is 0x7FFFFFFF minus -0x80000000, which overflows a signed 32-bit subtraction.
    records.push_back(Emr(EMR_ELLIPSE, {0x80000000, 0x80000000, 0x7FFFFFFF, 0x7FFFFFFF}));
    records.push_back(Emr(EMR_SETWORLDTRANSFORM, {0x7F800000, 0, 0, 0x7F800000, 0, 0})); // infinities
    Bytes font = Emr(EMR_EXTCREATEFONTINDIRECTW, std::vector<uint32_t>(24, 0));
    font[12] = 1;                                // object 1
    font[16] = 0, font[17] = 0, font[18] = 0, font[19] = 0x40; // height 2^30
    records.push_back(font);
    records.push_back(Emr(EMR_SELECTOBJECT, {1}));
    // The single character sits at offset 76, straight after the 8 bytes of type and size and 17
    // values of 4 bytes.
    records.push_back(Emr(EMR_EXTTEXTOUTA, {0, 0, 0, 0, 1, 0, 0, 5, 5, 1, 76, 0, 0, 0, 0, 0, 0, 'A'}));
    // MWT_SET replaces the infinite transform, where multiplying would keep it. The new one turns
    // by 45 degrees and enlarges: the corner (30, 10) goes to (20, 40).
    records.push_back(Emr(EMR_MODIFYWORLDTRANSFORM, {0x3F800000, 0x3F800000, 0xBF800000, 0x3F800000, 0, 0, MWT_SET}));
    records.push_back(goodEmfRectangle);
    const QImage image = PlayEmfBits(Emf(records));
    EXPECT_GT(InkCount(image), 0);
}

// Every cut of a sound picture, and many with bytes changed, play or are
// refused without harm.
TEST(MetafileDamage, CutAndScrambledPictures)
{
    // Declared outside the block so that the pictures outlive the contexts that recorded them.
    std::unique_ptr<EnhMetaFile> emf;
    std::unique_ptr<MetaFile> wmf;
    {
        EnhMetaFileDC e;
        MetaFileDC w;
        for (const auto &d : metafile_test::Drawings()) {
            d.draw(e);
            d.draw(w);
        }
        emf.reset(e.Close());
        wmf.reset(w.Close());
    }
    const Bytes emfBits = emf->Bits(), wmfBits = wmf->Bits();
    // Enhanced records are multiples of 4 bytes and Windows records of 2, so these steps reach
    // every record boundary as well as places inside records. The first cut is empty, and the
    // whole picture is not among them.
    for (size_t cut = 0; cut < emfBits.size(); cut += 4)
        PlayEmfBits(Bytes(emfBits.begin(), emfBits.begin() + cut));
    for (size_t cut = 0; cut < wmfBits.size(); cut += 2)
        PlayWmfBits(Bytes(wmfBits.begin(), wmfBits.begin() + cut));
    // A fixed seed gives the same changes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        // Fresh copies each round keep the damage to at most 8 bytes per picture.
        Bytes e = emfBits, w = wmfBits;
        for (int k = 0; k < 8; ++k) {
            // The header, 108 bytes here and 18 below, is left alone, so the changes reach the
            // code that plays records and are not turned away at the start.
            e[108 + random() % (e.size() - 108)] = static_cast<uint8_t>(random());
            w[18 + random() % (w.size() - 18)] = static_cast<uint8_t>(random());
        }
        PlayEmfBits(e);
        PlayWmfBits(w);
    }
    SUCCEED();
}
