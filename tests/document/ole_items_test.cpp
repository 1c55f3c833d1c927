// The embedded items' geometry: the server item's drawing area and extent,
// the client item's place in the canvas window.
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "document/vt_olesrv_item.h"
#include "model/canvas_link.h"
#include "model/free_object.h"
#include "platform/metafile/win_metafile_dc.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// A canvas at a zoom, scrolled: window units are canvas x zoom / 100.
class FakeCanvas : public CanvasLink {
public:
    FakeCanvas(int zoom, POINT scroll) : zoom(zoom), scroll(scroll) {}
    int GetZoom() const override { return zoom; }
    RECT RectToDevice(const RECT &r) const override
    {
        auto d = [this](LONG v) { return LONG((v * zoom + 50) / 100); };
        return {d(r.left), d(r.top), d(r.right), d(r.bottom)};
    }
    POINT GetScrollPosition() const override { return scroll; }
    void InvalidateRect(const RECT *, BOOL) override {}
    void UpdateWindow() override {}
    DeviceContext *GetDC() override { return nullptr; }
    void ReleaseDC(DeviceContext *) override {}

private:
    int zoom;
    POINT scroll;
};

// The page grid of 2 columns and 3 rows of 816 by 1056 is the window and
// the viewport; the diagram is drawn into the container's context.
TEST(OleServerItem, DrawsTheWholePageGrid)
{
    VANTO_DOC document;
    ASSERT_TRUE(document.OnNewDocument());
    kvtest::TypeDiagram(document);
    PAGE_BREAKS &pages = document.model.pageBreaks;
    pages.pagesAcross = 2;
    pages.pagesDown = 3;
    pages.pageWidth = 816;
    pages.pageHeight = 1056;
    VT_OLESRV_ITEM item(document);
    MetaFileDC dc;
    dc.SetMapMode(MM_ANISOTROPIC); // as the container's metafile context is
    SIZE size{};
    EXPECT_TRUE(item.OnDraw(dc, size));
    EXPECT_EQ(dc.GetWindowOrg(), (POINT{0, 0}));
    EXPECT_EQ(dc.GetWindowExt(), (SIZE{1632, 3168}));
    EXPECT_EQ(dc.GetViewportExt(), (SIZE{1632, 3168}));
    EXPECT_EQ(size, VT_OLESRV_ITEM::DEFAULT_EXTENT);
    HMETAFILE drawn = dc.Close();
    ASSERT_NE(drawn, nullptr);
    EXPECT_GT(drawn->Header().mtSize, 200u); // the boxes and lines are in it
    DeleteMetaFile(drawn);
    EXPECT_EQ(document.metafileExporter.pictureKind, METAFILE_EXPORTER::PICTURE_NONE);
}

TEST(OleServerItem, ExtentOfTheContainer)
{
    VANTO_DOC document;
    VT_OLESRV_ITEM item(document);
    const struct {
        SIZE set;
        SIZE reported;
    } cases[] = {
        {{0, 0}, {12700, 7620}},
        {{10, 10}, {12700, 7620}},
        {{11, 5}, {11, 5}},
        {{5000, 3000}, {5000, 3000}},
    };
    for (const auto &c : cases) {
        item.OnSetExtent(VT_OLESRV_ITEM::DVASPECT_CONTENT, c.set);
        SIZE size{};
        EXPECT_TRUE(item.OnGetExtent(VT_OLESRV_ITEM::DVASPECT_CONTENT, size));
        EXPECT_EQ(size, c.reported);
    }
    SIZE size{};
    EXPECT_FALSE(item.OnGetExtent(4, size)); // another aspect is the framework's
}

// The linked object's rectangle in the zoomed, scrolled window, and back.
TEST(OleClientItem, PositionInTheCanvasWindow)
{
    const FakeCanvas canvas(50, POINT{20, 30});
    VT_OLECLT_ITEM loose;
    EXPECT_EQ(loose.OnGetItemPosition(&canvas), (RECT{10, 10, 210, 210}));
    EXPECT_FALSE(loose.OnChangeItemPosition(RECT{0, 0, 5, 5}, &canvas));

    FREE_OBJECT object(std::make_unique<VT_OLECLT_ITEM>());
    VT_OLECLT_ITEM &item = *object.GetOleItem();
    object.SetRect(RECT{100, 200, 300, 260});
    EXPECT_EQ(item.OnGetItemPosition(&canvas), (RECT{30, 70, 130, 100}));
    EXPECT_EQ(item.OnGetItemPosition(nullptr), (RECT{10, 10, 210, 210}));
    EXPECT_TRUE(item.OnChangeItemPosition(RECT{40, 70, 140, 100}, &canvas));
    EXPECT_EQ(object.GetRect(), (RECT{120, 200, 320, 260}));
    EXPECT_EQ(VT_OLECLT_ITEM::DeviceToHimetric(SIZE{96, 48}), (SIZE{2540, 1270}));
}

} // namespace
