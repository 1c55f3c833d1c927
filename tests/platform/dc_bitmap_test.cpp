// Memory contexts, bitmaps, blits and the inverting calls.
#include "pixel_probe.h"
#include "platform/gdi/qt_device.h"
#include "platform/gdi/region.h"
#include "platform/gdi/stock_objects.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// A memory context holding a width by height bitmap filled with one colour.
struct MemoryDC {
    // Members are destroyed in reverse order, so the bitmap goes while the context still has it
    // selected. SelectedBitmapOutlivesItsObject covers that situation.
    DeviceContext dc;
    Bitmap bitmap;
    MemoryDC(int width, int height, COLORREF fill)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, height);
        // The fill draws on whichever bitmap is selected, so it has to come after this call.
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, fill);
    }
};

} // namespace

TEST(DcBitmap, MemoryContextDrawsOnItsBitmap)
{
    MemoryDC memory(10, 8, RGB(255, 255, 255));
    BITMAP info;
    ASSERT_EQ(memory.bitmap.GetBitmap(&info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 10);
    EXPECT_EQ(info.bmHeight, 8);
    EXPECT_EQ(info.bmBitsPixel, 32);

    memory.dc.SetPixel(3, 4, RGB(1, 2, 3));
    EXPECT_EQ(memory.dc.GetPixel(3, 4), RGB(1, 2, 3));
    // COLORREF keeps red in the lowest byte and QRgb keeps it above green and blue, so image
    // pixels are compared with qRgb and context pixels with RGB.
    EXPECT_EQ(BitmapImage(memory.bitmap)->pixel(3, 4), qRgb(1, 2, 3));
    // Column 10 is one past the last column, 9.
    EXPECT_EQ(memory.dc.GetPixel(10, 0), CLR_INVALID);
    RECT box;
    memory.dc.GetClipBox(&box);
    EXPECT_EQ(box, (RECT{0, 0, 10, 8}));

    // Selecting another bitmap hands back this one; a bitmap lives in one
    // memory context at a time.
    Bitmap other;
    other.CreateCompatibleBitmap(&memory.dc, 2, 2);
    EXPECT_EQ(memory.dc.SelectObject(&other), &memory.bitmap);
    DeviceContext second;
    second.CreateCompatibleDC(&memory.dc);
    // The first context still holds this bitmap, so selecting it here fails with null. The next
    // one was released when it was replaced, so it can be taken.
    EXPECT_EQ(second.SelectObject(&other), nullptr);
    EXPECT_NE(second.SelectObject(&memory.bitmap), nullptr);
}

TEST(DcBitmap, SelectedBitmapOutlivesItsObject)
{
    DeviceContext dc;
    dc.CreateCompatibleDC(nullptr);
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->CreateCompatibleBitmap(&dc, 4, 4);
    dc.SelectObject(bitmap.get());
    // The context must keep the pixels when the selected Bitmap object is destroyed; it then hands
    // out another Bitmap object for them.
    bitmap.reset();
    dc.SetPixel(1, 1, RGB(9, 8, 7));
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(9, 8, 7));
    Bitmap *stand = dc.GetCurrentBitmap();
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(BitmapImage(*stand)->pixel(1, 1), qRgb(9, 8, 7));
}

TEST(DcBitmap, CreateBitmapReadsBits)
{
    // The highest bit is the leftmost pixel and a set bit is white: 0xA0 starts with 101 and 0x40
    // with 010. The second byte of each row is padding.
    const BYTE mono[] = {0xA0, 0x00, 0x40, 0x00}; // 3 by 2, rows word aligned
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 1, mono));
    // This reference is used only until the bitmap is created anew below; after that the image is
    // fetched again.
    const QImage &image = *BitmapImage(bitmap);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
    // The bytes run blue, green, red, unused.
    const BYTE colour[] = {0x30, 0x20, 0x10, 0};
    ASSERT_TRUE(bitmap.CreateBitmap(1, 1, 1, 32, colour));
    EXPECT_EQ(BitmapImage(bitmap)->pixel(0, 0), qRgb(0x10, 0x20, 0x30));
    EXPECT_FALSE(bitmap.CreateBitmap(2, 2, 1, 8, nullptr));
    // This size would need 100000 * 100000 * 4 bytes, 40 billion, so creation must fail and not
    // wrap to a small size.
    EXPECT_FALSE(bitmap.CreateBitmap(100000, 100000, 1, 32, nullptr));
    EXPECT_FALSE(bitmap.CreateCompatibleBitmap(nullptr, -1, 5));
}

TEST(DcBitmap, BlitOperationsOnOnePixel)
{
    // The colours share some bits and differ in others, so every operation in the table gives a
    // different red: copy F0, paint F9, and 90, invert 69, inverted source 0F, inverted
    // destination 66. The 0xFFFFFF masks below drop the top byte that ~ sets, which is not part of
    // the colour.
    const COLORREF src = RGB(0xF0, 0x0F, 0x55), dst = RGB(0x99, 0x66, 0x33);
    Brush pattern(RGB(0x12, 0x34, 0x56));
    struct Case {
        DWORD rop;
        COLORREF want;
    } cases[] = {
        {SRCCOPY, src},
        {SRCPAINT, src | dst},
        {SRCAND, src & dst},
        {SRCINVERT, src ^ dst},
        {NOTSRCCOPY, ~src & 0xFFFFFF},
        {DSTINVERT, ~dst & 0xFFFFFF},
        {BLACKNESS, 0},
        {WHITENESS, 0xFFFFFF},
        {PATCOPY, RGB(0x12, 0x34, 0x56)},
    };
    for (const Case &c : cases) {
        MemoryDC from(2, 2, src), to(2, 2, dst);
        to.dc.SelectObject(&pattern);
        EXPECT_TRUE(to.dc.BitBlt(0, 0, 1, 1, &from.dc, 0, 0, c.rop));
        EXPECT_EQ(to.dc.GetPixel(0, 0), c.want) << std::hex << c.rop;
        // The blit covers one pixel, so the opposite corner must keep the old colour.
        EXPECT_EQ(to.dc.GetPixel(1, 1), dst) << std::hex << c.rop;
    }
    MemoryDC target(2, 2, dst);
    EXPECT_FALSE(target.dc.BitBlt(0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

TEST(DcBitmap, SourceInvertTwiceRestores)
{
    QImage screen = Canvas(40, 30, qRgb(10, 200, 30));
    screen.setPixel(5, 5, qRgb(1, 2, 3));
    const QImage original = screen;
    MemoryDC sprite(8, 6, RGB(0x55, 0xAA, 0x0F));
    sprite.dc.Ellipse(0, 0, 8, 6);
    SurfaceDC dc(&screen);
    dc.BitBlt(2, 3, 8, 6, &sprite.dc, 0, 0, SRCINVERT);
    // Without this check a blit that did nothing would also pass the final comparison. Red 10
    // becomes 0x0A ^ 0x55 = 0x5F under the sprite's fill colour, and the second pass turns it back
    // into 0x0A.
    EXPECT_NE(screen, original);
    dc.BitBlt(2, 3, 8, 6, &sprite.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(screen, original);
}

TEST(DcBitmap, StretchAndMirror)
{
    MemoryDC source(2, 1, RGB(255, 0, 0));
    source.dc.SetPixel(1, 0, RGB(0, 0, 255));
    QImage image = Canvas(20, 10);
    SurfaceDC dc(&image);
    // Two source pixels over eight columns give four each: red on x 0..3 and blue on 4..7.
    dc.StretchBlt(0, 0, 8, 4, &source.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(InkBounds(image), QRect(0, 0, 8, 4));
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(4, 0), qRgb(0, 0, 255));
    dc.StretchBlt(19, 5, -2, 1, &source.dc, 0, 0, 2, 1, SRCCOPY); // mirrored into x 17..18
    EXPECT_EQ(image.pixel(18, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(17, 5), qRgb(0, 0, 255));
    // A blit within one context reads the pixels as they were.
    dc.BitBlt(1, 0, 8, 4, &dc, 0, 0, SRCCOPY);
    // Pixel 4 takes the old pixel 3 and pixel 5 the old pixel 4. Copying in place from left to
    // right would smear the red of x 0 over the whole row.
    EXPECT_EQ(image.pixel(4, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 0), qRgb(0, 0, 255));
}

// A source rectangle that runs past the source's pixels copies what is
// there onto the part of the destination it covers, and costs no more: a
// metafile asked for a source 30000 pixels square of a 20 by 10 bitmap.
TEST(DcBitmap, SourcePastTheBitmapCopiesWhatIsThere)
{
    MemoryDC source(2, 1, RGB(255, 0, 0));
    QImage image = Canvas(20, 10);
    SurfaceDC dc(&image);
    // Each source column covers two destination columns, so the two that exist fill x 0..3.
    dc.StretchBlt(0, 0, 8, 4, &source.dc, 0, 0, 4, 1, SRCCOPY); // the right half of the source is past it
    EXPECT_EQ(InkBounds(image), QRect(0, 0, 4, 4));
    // Source columns -2 and -1 would land on x 10..13, which stay blank; the real ones land on
    // 14..17.
    dc.StretchBlt(10, 0, 8, 4, &source.dc, -2, 0, 4, 1, SRCCOPY); // the left half is
    EXPECT_EQ(InkBounds(image), QRect(0, 0, 18, 4));
    EXPECT_FALSE(Inked(image, 13, 0));
    dc.StretchBlt(0, 5, 20, 5, &source.dc, 0, 0, 30000, 30000, SRCCOPY); // its 2 by 1 pixels cover no pixel here
    EXPECT_EQ(InkBounds(image), QRect(0, 0, 18, 4));
}

TEST(DcBitmap, InvertingCallsUndoThemselves)
{
    QImage image = Canvas(50, 40, qRgb(200, 100, 50));
    for (int i = 0; i < 40; ++i)
        image.setPixel(i, i, qRgb(0, 0, 0));
    const QImage original = image;
    SurfaceDC dc(&image);
    const RECT rect{5, 5, 30, 25};
    Region region;
    region.CreateEllipticRgn(10, 10, 45, 35);

    dc.InvertRect(&rect);
    // Each channel becomes 255 minus itself: 200, 100, 50 turn into 55, 155, 205. The point lies
    // off the black diagonal.
    EXPECT_EQ(image.pixel(10, 20), qRgb(55, 155, 205));
    dc.InvertRect(&rect);
    EXPECT_EQ(image, original);

    dc.DrawFocusRect(&rect);
    // The focus frame is dotted, so exactly one of two neighbours on the top edge changes. Each is
    // compared with its own original colour because (5, 5) lies on the black diagonal.
    EXPECT_NE(Inked(image, 5, 5, original.pixel(5, 5)), Inked(image, 6, 5, original.pixel(6, 5)));
    EXPECT_EQ(image.pixel(15, 15), original.pixel(15, 15));
    dc.DrawFocusRect(&rect);
    EXPECT_EQ(image, original);

    dc.InvertRgn(&region);
    dc.InvertRgn(&region);
    EXPECT_EQ(image, original);
}

TEST(DcBitmap, RegionFillsAndFrames)
{
    Region region;
    region.CreateRectRgn(10, 10, 40, 30);
    Brush black(RGB(0, 0, 0));

    QImage filled = Canvas(60, 40);
    SurfaceDC fillDc(&filled);
    fillDc.FillRgn(&region, &black);
    EXPECT_EQ(InkBounds(filled), QRect(10, 10, 30, 20));
    EXPECT_EQ(InkCount(filled), 30 * 20);

    QImage framed = Canvas(60, 40);
    SurfaceDC frameDc(&framed);
    // The sides are 3 wide and the top and bottom 2 high, which leaves an interior of 30 - 6 = 24
    // by 20 - 4 = 16. The frame therefore holds 600 - 384 = 216 pixels.
    frameDc.FrameRgn(&region, &black, 3, 2);
    EXPECT_EQ(InkBounds(framed), QRect(10, 10, 30, 20));
    EXPECT_EQ(Row(framed, 20, 8, 42), "..###........................###..");
    EXPECT_EQ(Row(framed, 11, 8, 42), ".." + std::string(30, '#') + "..");
    // Rows 10 and 11 form the top edge, so row 12 is the first with a blank middle.
    EXPECT_FALSE(Inked(framed, 20, 12));
    EXPECT_EQ(InkCount(framed), 30 * 20 - 24 * 16);
}
