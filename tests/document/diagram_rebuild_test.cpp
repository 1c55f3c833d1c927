// The rebuild of a document's diagram after an edit.
#include "document/wmu_messages.h"
#include "document/vanto_doc.h"
#include "model/line_fixture.h"
#include "model/outline_item.h"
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

} // namespace
