// The rebuild of a document's diagram after an edit.
#include "document/wmu_messages.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "model/line_fixture.h"
#include "model/box_text_fitter.h"
#include "model/outline_item.h"
#include "platform/folders.h"
#include "platform/gdi/device_context.h"
#include <cstdlib>
#include <string>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

class ResizeCanvas : public FakeCanvas {
public:
    LRESULT SendMessage(UINT message, WPARAM, LPARAM) override
    {
        messages.push_back(message);
        return 0;
    }
    std::vector<UINT> messages;
};

TEST(DiagramRebuild, LaysOutMarksTheDocumentAndTellsTheCanvas)
{
    VANTO_DOC document;
    DIAGRAM_MODEL &model = document.model;
    ResizeCanvas canvas;
    model.canvas = &canvas;
    for (const char *text : {"A", "B"}) {
        auto *line = new OUTLINE_ITEM;
        line->level = 1;
        model.outline.AddTail(line);
        line->SetTextFromEdit(text);
    }
    model.outline.BuildTree();
    document.SetModifiedFlag(FALSE); // the lines typed are changes of their own

    DIAGRAM_MODEL::SetRebuildOnOff(false);
    model.Rebuild(0);
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(model.flowConnections.IsEmpty());
    DIAGRAM_MODEL::SetRebuildOnOff(true);

    model.Rebuild(0);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(model.flowConnections.GetCount(), 1);
    EXPECT_EQ(canvas.messages, std::vector<UINT>{WMU_DIAGRAM_RESIZED});
    int width = 0, height = 0;
    model.GetExtent(width, height);
    EXPECT_EQ(model.pageBreaks.extent, (SIZE{width, height}));
    // The document centres the diagram across the page (800 wide).
    const RECT a = model.Boxes()[0]->GetRect();
    EXPECT_EQ(a.left, (800 - 96) / 2);
    model.canvas = nullptr;
}

// The document centres the diagram across the page, never down it, unless
// its switch is off, the top-level boxes keep their places or the diagram
// is wider than the page.
TEST(DiagramRebuild, CentresAcrossThePageOnlyWhenItMay)
{
    struct {
        const char *name;
        int centring, keep, halfWidth;
        int left; // of A after the rebuild
    } cases[] = {
        {"centred", 1, 0, 48, (800 - 96) / 2},
        {"switched off", 0, 0, 48, 24},
        {"kept positions", 1, 1, 48, 24},
        {"wider than the page", 1, 0, 401, 24},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VANTO_DOC document;
        DIAGRAM_MODEL &model = document.model;
        auto *line = new OUTLINE_ITEM;
        line->level = 1;
        model.outline.AddTail(line);
        line->SetTextFromEdit("A");
        model.outline.BuildTree();
        document.diagramCentering = c.centring;
        BOX *a = model.Boxes()[0];
        a->width = c.halfWidth;
        model.Rebuild(c.keep);
        EXPECT_EQ(a->GetRect().left, c.left);
        EXPECT_EQ(a->y, 50 + 24);
    }
}

// A typed order process drawn with the delivered shapes: the decision is a
// diamond, the Case head and the Stop have their shapes, every flow line
// ends on the outline of the box it enters with its end arrowhead (so the
// arrowhead shows beside the box, not under it), also after an edit, and
// every box holds its whole text.
TEST(DiagramRebuild, ATypedFlowchartHasItsShapesArrowheadsAndWholeTexts)
{
    SHAPE_LIBRARY shapes;
    const std::string folder = JoinPath(std::getenv("KV_PROGRAM_DIR"), "shapes");
    shapes.LoadShapes(JoinPath(folder, "shape001.shp"));
    shapes.LoadArrows(JoinPath(folder, "arrow001.shp"));
    ASSERT_GT(shapes.shapes.GetCount(), 6);
    LibraryScope scope(&shapes);
    VANTO_DOC document;
    DIAGRAM_MODEL &model = document.model;
    model.fonts.AddDefaultFonts();
    TypeDiagram(document, "Orders\n"
                          "Take the order\n"
                          "  Check stock?\n"
                          "    (Yes) Pack goods\n"
                          "    (No) Reorder from the supplier\n"
                          "  Ship by:\n"
                          "    (Post) Mail it\n"
                          "    (Van) Deliver\n"
                          "  Done!\n");
    auto box = [&](const char *text) {
        for (BOX *b : model.Boxes())
            if (std::string(b->GetText()) == text)
                return b;
        return static_cast<BOX *>(nullptr);
    };
    EXPECT_EQ(box("Take the order")->attributes.shape, 4);
    EXPECT_EQ(box("Check stock?")->attributes.shape, 1);
    EXPECT_EQ(box("Ship by:")->attributes.shape, 6);
    EXPECT_EQ(box("Done!")->attributes.shape, 3);
    auto check = [&] {
        ASSERT_EQ(model.flowConnections.GetCount(), 9);
        for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(model.flowConnections)) {
            const BOX *to = line->GetToBox();
            SCOPED_TRACE(to->GetText());
            EXPECT_EQ(line->attrs.EndArrow(), 1);
            // Every line of this chart enters its box from above.
            ASSERT_GE(line->points.size(), 2u);
            const POINT end = line->points.back(), before = line->points[line->points.size() - 2];
            EXPECT_EQ(end.x, before.x);
            EXPECT_LT(before.y, end.y);
            EXPECT_NEAR(end.y, to->y - to->height, 1);
        }
        DeviceContext dc;
        for (BOX *b : model.Boxes()) {
            BOX_TEXT_FITTER(dc, *b).Fit();
            EXPECT_TRUE(b->attributes.TextFits()) << b->GetText();
        }
    };
    check();
    // An edit routes every line again.
    model.outline.FindItemOfObject(box("(Yes) Pack goods"))->SetTextFromEdit("(Yes) Pack the goods");
    model.outline.BuildTree();
    model.Rebuild(0);
    SCOPED_TRACE("after an edit");
    check();
}

} // namespace
