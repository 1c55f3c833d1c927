// Image lists: images cut from a bitmap resource and masked by a colour,
// drawn transparently, over the list's background, as their mask and
// blended with the highlight colour (checked pixel by pixel); a destroyed
// list draws nothing; the drag image follows the positions it is given.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/qt_device.h"
#include "platform/ui/controls.h"
#include "platform/ui/icons.h"
#include "platform/ui/image_list_data.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window.h"
#include "sample_ids.h"
#include <QTabBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0), BLUE = RGB(0, 0, 255),
                   GREEN = RGB(0, 128, 0), GREY = RGB(192, 192, 192), RED = RGB(255, 0, 0);

// A white surface, 16 by 16, to draw on.
struct Surface {
    Surface() : image(16, 16, QImage::Format_RGB32), dc(&image) { image.fill(Qt::white); }
    COLORREF At(int x, int y) const
    {
        const QRgb p = image.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }
    QImage image;
    SurfaceDC dc;
};

int Mix(int a, int b, int percent)
{
    return (a * (100 - percent) + b * percent) / 100;
}

COLORREF Blended(COLORREF image, COLORREF blend, int percent)
{
    return RGB(Mix(GetRValue(image), GetRValue(blend), percent), Mix(GetGValue(image), GetGValue(blend), percent),
               Mix(GetBValue(image), GetBValue(blend), percent));
}

// The strip resource: image 0 blue with a grey top row, image 1 green with
// a grey left column; grey is the mask colour.
class ImageListTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(list.Create(IDB_STRIP, 4, 1, GREY)); }
    ImageList list;
};

TEST_F(ImageListTest, ImagesFromABitmapResourceAreMaskedByColour)
{
    EXPECT_EQ(list.GetImageCount(), 2);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 4);
    EXPECT_EQ(list.GetBkColor(), CLR_NONE);

    struct Case {
        const char *name;
        int image;
        UINT style;
        COLORREF background; // of the list
        COLORREF masked, shown; // a masked pixel and an unmasked one after drawing
    };
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const Case cases[] = {
        {"normal without background is transparent", 0, ILD_NORMAL, CLR_NONE, WHITE, BLUE},
        {"normal over the list's background", 0, ILD_NORMAL, BLACK, BLACK, BLUE},
        {"transparent whatever the background", 0, ILD_TRANSPARENT, BLACK, WHITE, BLUE},
        {"the mask", 0, ILD_MASK, CLR_NONE, WHITE, BLACK},
        {"blended by half with the highlight", 0, ILD_TRANSPARENT | ILD_BLEND50, CLR_NONE, WHITE,
         Blended(BLUE, highlight, 50)},
        {"blended by a quarter", 1, ILD_TRANSPARENT | ILD_BLEND25, CLR_NONE, WHITE, Blended(GREEN, highlight, 25)},
    };
    for (const Case &c : cases) {
        Surface surface;
        list.SetBkColor(c.background);
        ASSERT_TRUE(list.Draw(&surface.dc, c.image, POINT{5, 6}, c.style)) << c.name;
        // Image 0 is masked along its top row, image 1 along its left column.
        const POINT masked = c.image == 0 ? POINT{6, 6} : POINT{5, 7};
        EXPECT_EQ(surface.At(masked.x, masked.y), c.masked) << c.name;
        EXPECT_EQ(surface.At(7, 8), c.shown) << c.name;
        EXPECT_EQ(surface.At(9, 8), WHITE) << c.name; // right of the image: untouched
        EXPECT_EQ(surface.At(7, 10), WHITE) << c.name; // below it
    }
    // An explicit blend colour.
    Surface surface;
    list.SetBkColor(CLR_NONE);
    ASSERT_TRUE(ImageList_DrawEx(list, 0, &surface.dc, 0, 0, 0, 0, CLR_DEFAULT, RED, ILD_BLEND50));
    EXPECT_EQ(surface.At(1, 2), Blended(BLUE, RED, 50));
    EXPECT_EQ(surface.At(1, 0), WHITE);
}

TEST_F(ImageListTest, ImagesAreAddedReplacedAndRemoved)
{
    Bitmap red;
    const std::vector<uint32_t> bits(8 * 4, 0x00FF0000); // two red images in one bitmap
    ASSERT_TRUE(red.CreateBitmap(8, 4, 1, 32, bits.data()));
    EXPECT_EQ(list.Add(&red, GREY), 2);
    EXPECT_EQ(list.GetImageCount(), 4);
    ASSERT_TRUE(list.Replace(0, &red, RED)); // the whole image masked
    Surface surface;
    list.Draw(&surface.dc, 0, POINT{0, 0}, ILD_TRANSPARENT);
    EXPECT_EQ(surface.At(2, 2), WHITE);
    list.Draw(&surface.dc, 3, POINT{8, 8}, ILD_TRANSPARENT);
    EXPECT_EQ(surface.At(10, 10), RED);
    EXPECT_FALSE(list.Replace(4, &red, RED));
    ASSERT_TRUE(list.Remove(1));
    EXPECT_EQ(list.GetImageCount(), 3);

    // A destroyed list is gone for good: its handle draws nothing.
    const HIMAGELIST handle = list.GetSafeHandle();
    list.DeleteImageList();
    EXPECT_EQ(ImageList_GetImageCount(handle), 0);
    EXPECT_FALSE(ImageList_Draw(handle, 0, &surface.dc, 0, 0, ILD_NORMAL));
}

TEST_F(ImageListTest, IconsAreScaledAndMaskedWhereTransparent)
{
    const HICON icon = LoadIcon(nullptr, IDI_SAMPLE);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, 9999), nullptr);
    ImageList icons;
    ASSERT_TRUE(icons.Create(16, 16, ILC_MASK | ILC_COLOR32, 1, 1));
    EXPECT_EQ(icons.Add(icon), 0);
    const QImage scaled = IconImage(icon)->scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Surface surface;
    ASSERT_TRUE(icons.Draw(&surface.dc, 0, POINT{0, 0}, ILD_TRANSPARENT));
    int transparent = 0, shown = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = scaled.pixel(x, y);
            if (qAlpha(p) == 0) {
                ++transparent;
                EXPECT_EQ(surface.At(x, y), WHITE) << x << "," << y;
            } else if (qAlpha(p) == 255) {
                ++shown;
                EXPECT_EQ(surface.At(x, y), RGB(qRed(p), qGreen(p), qBlue(p))) << x << "," << y;
            }
        }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(shown, 0);
}

TEST_F(ImageListTest, DragImageFollowsThePositionsItIsGiven)
{
    Window lock;
    ASSERT_TRUE(lock.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{100, 120, 300, 300}, nullptr, 0));
    RECT frame;
    lock.GetWindowRect(&frame);

    ASSERT_TRUE(list.BeginDrag(1, POINT{2, 3}));
    EXPECT_EQ(DragImageWindow(), nullptr); // not shown before it enters
    ASSERT_TRUE(ImageList::DragEnter(&lock, POINT{10, 20}));
    QWidget *window = DragImageWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pos(), QPoint(frame.left + 10 - 2, frame.top + 20 - 3));
    EXPECT_EQ(window->size(), QSize(4, 4));
    ImageList::DragMove(POINT{30, 40});
    EXPECT_EQ(window->pos(), QPoint(frame.left + 30 - 2, frame.top + 40 - 3));
    ImageList::DragLeave(&lock);
    EXPECT_EQ(DragImageWindow(), nullptr);
    ImageList::DragShowNolock(TRUE);
    EXPECT_NE(DragImageWindow(), nullptr);
    ImageList::EndDrag();
    EXPECT_EQ(DragImageWindow(), nullptr);

    // Without a lock window the positions are the screen's.
    ASSERT_TRUE(list.BeginDrag(0, POINT{0, 0}));
    ImageList::DragEnter(nullptr, POINT{50, 60});
    ASSERT_NE(DragImageWindow(), nullptr);
    EXPECT_EQ(DragImageWindow()->pos(), QPoint(50, 60));
    ImageList::EndDrag();
    lock.DestroyWindow();
}

TEST_F(ImageListTest, TabsShowImagesOfTheirList)
{
    Window parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP, RECT{0, 0, 200, 100}, nullptr, 0));
    TabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, RECT{0, 0, 200, 100}, &parent, 290));
    EXPECT_EQ(tabs.SetImageList(list), nullptr);
    EXPECT_EQ(tabs.GetImageList(), list.GetSafeHandle());
    TCITEM item;
    item.mask = TCIF_IMAGE;
    for (int image : {1, 0}) {
        item.iImage = image;
        tabs.InsertItem(tabs.GetItemCount(), &item);
    }
    TCITEM read;
    read.mask = TCIF_IMAGE;
    ASSERT_TRUE(tabs.GetItem(0, &read));
    EXPECT_EQ(read.iImage, 1);
    auto *bar = tabs.Widget()->findChild<QTabBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->tabIcon(1).isNull());
    EXPECT_EQ(bar->tabIcon(0).pixmap(4, 4).toImage().pixel(2, 2), qRgb(0, 128, 0)); // image 1 is green
    tabs.DestroyWindow();
    parent.DestroyWindow();
}

// A set item size gives every tab its height, and its width too when the
// tabs have a fixed width; the answer is the size set before.
TEST_F(ImageListTest, TabsTakeTheItemSizeSet)
{
    Window parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP, RECT{0, 0, 300, 100}, nullptr, 0));
    for (DWORD style : {DWORD(0), TCS_FIXEDWIDTH}) {
        TabCtrl tabs;
        ASSERT_TRUE(tabs.Create(WS_VISIBLE | style, RECT{0, 0, 300, 100}, &parent, 290));
        tabs.SetImageList(list);
        EXPECT_EQ(tabs.SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(26, 20)), 0);
        tabs.InsertItem(0, "A much longer caption");
        RECT r{};
        ASSERT_TRUE(tabs.GetItemRect(0, &r));
        EXPECT_EQ(r.bottom - r.top, 20) << style;
        if (style == TCS_FIXEDWIDTH)
            EXPECT_EQ(r.right - r.left, 26);
        else
            EXPECT_GT(r.right - r.left, 26);
        EXPECT_EQ(tabs.SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(40, 24)), MAKELONG(26, 20));
        tabs.DestroyWindow();
    }
    parent.DestroyWindow();
}

} // namespace
