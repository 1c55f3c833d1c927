// The edits of the palette view and the palette tree on the document:
// picking thumbnails, copying, deleting, pasting and moving shapes, adding
// them to palettes, and adding, copying, deleting and renaming palettes.
#include "palette_fixture.h"
#include "gorva_window_stub.h"
#include "shapes/text_area.h"
#include "platform/ui/window_messages.h"

namespace {

std::vector<int> Selected(VANTO_DOC &doc)
{
    std::vector<int> positions;
    int i = 0;
    for (THUMBNAIL *item : Elements<THUMBNAIL>(doc.thumbnails)) {
        if (item->selected)
            positions.push_back(i);
        ++i;
    }
    return positions;
}

} // namespace

using PaletteEditTest = PaletteTest;

// Clicks pick one thumbnail, Shift adds and removes; removing the last one
// empties the shape clipboard.
TEST_F(PaletteEditTest, ClicksAndShiftClicksPickThumbnails)
{
    auto doc = MakeDocument(6);
    Pick(*doc, {1, 4});
    EXPECT_EQ(Selected(*doc), (std::vector<int>{1, 4}));
    EXPECT_EQ(doc->clipboard.current, doc->thumbnails.GetAt(4));

    doc->ClickThumbnail(doc->thumbnails.GetAt(4), MK_SHIFT);
    EXPECT_EQ(Selected(*doc), (std::vector<int>{1}));
    EXPECT_EQ(doc->clipboard.current, doc->thumbnails.GetAt(1));

    doc->CopySelection();
    EXPECT_EQ(doc->clipboard.Count(), 1);
    doc->ClickThumbnail(doc->thumbnails.GetAt(1), MK_SHIFT);
    EXPECT_TRUE(Selected(*doc).empty());
    EXPECT_EQ(doc->clipboard.current, nullptr);
    EXPECT_EQ(doc->clipboard.Count(), 0);

    Pick(*doc, {2, 3});
    doc->ClickThumbnail(doc->thumbnails.GetAt(5), 0);
    EXPECT_EQ(Selected(*doc), (std::vector<int>{5}));
    doc->ClickThumbnail(nullptr, 0);
    EXPECT_TRUE(Selected(*doc).empty());

    doc->SelectAllThumbnails();
    EXPECT_EQ(Selected(*doc).size(), 6u);
    EXPECT_EQ(doc->clipboard.current, doc->thumbnails.GetAt(5));
}

// The filter shows a palette's shapes in its order, and only those are hit.
TEST_F(PaletteEditTest, PaletteShownFiltersTheThumbnails)
{
    auto doc = MakeDocument(14, {{"Two", {12, 3, 99}}});
    doc->ShowPalette(0);
    const std::vector<THUMBNAIL *> shown = doc->thumbnails.Visible();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->shapeNumber, 12);
    EXPECT_EQ(shown[0]->x, 96);
    EXPECT_EQ(shown[1]->shapeNumber, 3);
    EXPECT_EQ(shown[1]->x, 240);
    EXPECT_EQ(doc->thumbnails.FindAt(POINT{96, 48}), shown[0]);
    EXPECT_EQ(doc->thumbnails.FindAt(POINT{384, 48}), nullptr); // shape 2's place, hidden
    doc->ShowPalette(-1);
    EXPECT_EQ(doc->thumbnails.FindAt(POINT{384, 48}), doc->thumbnails.GetAt(2));
}

// Delivered shapes are refused outside authoring mode; with all shapes
// shown the shapes go and the palettes close up their indexes.
TEST_F(PaletteEditTest, DeletingShapes)
{
    struct Case {
        std::vector<int> picked;
        bool authoring;
        bool deleted;
    };
    const Case cases[] = {{{380}, false, false}, {{381, 400}, false, true}, {{2, 5}, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picked[0]);
        VANTO_DOC::authoring = c.authoring;
        boxes.clear();
        auto doc = MakeDocument(401, {{"Mixed", {1, 2, 6, 381, 399, 400}}});
        Pick(*doc, c.picked);
        EXPECT_EQ(doc->DeleteSelection(-1), c.deleted);
        EXPECT_EQ(doc->ShapeCount(), 401 - (c.deleted ? 2 : 0));
        EXPECT_EQ(doc->thumbnails.GetCount(), doc->ShapeCount());
        EXPECT_EQ(boxes.size(), c.deleted ? 0u : 1u);
        if (!c.deleted) {
            EXPECT_EQ(boxes[0].text, "Deletion of original shapes is not allowed.");
            continue;
        }
        for (int i = 0; i < doc->ShapeCount(); ++i) {
            ASSERT_EQ(doc->thumbnails.GetAt(i)->shapeNumber, i);
            ASSERT_EQ(doc->library.shapes.GetAt(i)->number, i);
        }
        EXPECT_TRUE(Selected(*doc).empty());
    }
    // The last case: shapes 2 and 5 went.
    auto doc = MakeDocument(8, {{"P", {1, 2, 6}}});
    VANTO_DOC::authoring = true;
    Pick(*doc, {2, 5});
    ASSERT_TRUE(doc->DeleteSelection(-1));
    EXPECT_EQ(ShapeIds(*doc), (std::vector<int>{1, 2, 4, 5, 7, 8}));
    EXPECT_EQ(PaletteIndexes(*doc, 0), (std::vector<int32_t>{1, 4}));
}

// With a palette shown, its shapes leave that palette only: the shapes and
// the other palettes keep them.
TEST_F(PaletteEditTest, DeletingFromAShownPaletteKeepsTheShapes)
{
    VANTO_DOC::authoring = true;
    auto doc = MakeDocument(5, {{"A", {1, 3, 4}}, {"B", {3, 0}}});
    doc->ShowPalette(0);
    Pick(*doc, {3});
    ASSERT_TRUE(doc->DeleteSelection(0));
    EXPECT_EQ(doc->ShapeCount(), 5);
    EXPECT_EQ(PaletteIndexes(*doc, 0), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(PaletteIndexes(*doc, 1), (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(doc->thumbnails.Visible().size(), 2u);
}

// While a shape editor is open its shape's index must not change: shapes
// are neither deleted nor moved then.
TEST_F(PaletteEditTest, OpenEditorsKeepShapesInPlace)
{
    VANTO_DOC::authoring = true;
    auto doc = MakeDocument(6);
    EDITOR_STUB editor(IDYES);
    doc->AddEditor(&editor, 4);
    Pick(*doc, {1});
    EXPECT_FALSE(doc->DeleteSelection(-1));
    EXPECT_FALSE(doc->MoveShape(1, 3));
    EXPECT_EQ(ShapeIds(*doc), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(boxes.size(), 2u);
    doc->RemoveEditor(&editor);
    EXPECT_TRUE(doc->MoveShape(1, 3));
}

// A shape dragged onto another lands in front of it; the palettes follow.
TEST_F(PaletteEditTest, MovingAShape)
{
    struct Case {
        int from, to;
        std::vector<int> ids;
        std::vector<int32_t> palette;
    };
    const Case cases[] = {{2, 6, {1, 2, 4, 5, 6, 3, 7, 8}, {5, 1, 6}},
                          {6, 2, {1, 2, 7, 3, 4, 5, 6, 8}, {3, 1, 2}}};
    for (const Case &c : cases) {
        auto doc = MakeDocument(8, {{"P", {2, 1, 6}}});
        ASSERT_TRUE(doc->MoveShape(c.from, c.to));
        EXPECT_EQ(ShapeIds(*doc), c.ids);
        EXPECT_EQ(PaletteIndexes(*doc, 0), c.palette);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(doc->library.shapes.GetAt(i)->number, i);
    }
}

// Copied shapes are pasted as new shapes at the end, text areas and all,
// in no palette; the library's shapes keep their show-text-areas value.
TEST_F(PaletteEditTest, CopyAndPasteShapes)
{
    auto doc = MakeDocument(4, {{"P", {0}}});
    SHAPE *source = doc->library.shapes.GetAt(2);
    source->TextAreas().AddTail(new TEXT_AREA(AREA_POINTS({{0, 0}, {10, 0}, {10, 10}}, POINTS_POLYGON)));
    source->showTextAreas = 0;
    source->flags = 0;
    Pick(*doc, {2, 0});
    doc->CopySelection();
    EXPECT_EQ(doc->clipboard.indexes, (std::vector<int>{0, 2}));
    EXPECT_EQ(source->showTextAreas, 0);

    doc->PasteShapes();
    EXPECT_EQ(ShapeIds(*doc), (std::vector<int>{1, 2, 3, 4, 1, 3}));
    EXPECT_EQ(doc->thumbnails.GetCount(), 6);
    EXPECT_EQ(doc->thumbnails.GetAt(5)->shapeNumber, 5);
    SHAPE *pasted = doc->library.shapes.GetAt(5);
    EXPECT_EQ(pasted->number, 5);
    ASSERT_TRUE(pasted->textAreas);
    EXPECT_EQ(pasted->textAreas->GetCount(), 1);
    EXPECT_TRUE(pasted->flags & SHAPE_NEW);
    EXPECT_EQ(PaletteIndexes(*doc, 0), (std::vector<int32_t>{0}));
    EXPECT_TRUE(doc->IsModified());

    // A second paste adds them again.
    doc->PasteShapes();
    EXPECT_EQ(doc->ShapeCount(), 8);
}

// Thumbnails dropped on a palette add the shapes it lacks, in list order.
TEST_F(PaletteEditTest, DropOnAPaletteAddsWhatItLacks)
{
    auto doc = MakeDocument(8, {{"P", {5}}});
    Pick(*doc, {6, 1, 5});
    EXPECT_TRUE(doc->AddSelectionToPalette(0));
    EXPECT_EQ(PaletteIndexes(*doc, 0), (std::vector<int32_t>{5, 1, 6}));
    EXPECT_TRUE(doc->thumbnails.IsFiltered());
    EXPECT_FALSE(doc->AddSelectionToPalette(0));
    EXPECT_FALSE(doc->AddSelectionToPalette(3));
}

TEST_F(PaletteEditTest, EditableMarkInAuthoringMode)
{
    auto doc = MakeDocument(3);
    for (SHAPE *shape : Elements<SHAPE>(doc->library.shapes))
        shape->flags = 0;
    Pick(*doc, {0, 2});
    doc->MarkSelectionEditable(true);
    EXPECT_TRUE(doc->library.shapes.GetAt(0)->flags & SHAPE_NEW);
    EXPECT_FALSE(doc->library.shapes.GetAt(1)->flags & SHAPE_NEW);
    EXPECT_TRUE(doc->library.shapes.GetAt(2)->flags & SHAPE_NEW);
    EXPECT_EQ(doc->clipboard.Count(), 0);
}

// Palettes: numbers stay 1 to n; a palette inserted after a deletion takes
// the next number; copies paste with a number of their own.
TEST_F(PaletteEditTest, PaletteTreeEdits)
{
    auto doc = MakeDocument(4, {{"One", {0}}, {"Two", {1}}, {"Three", {2, 3}}});
    ASSERT_TRUE(doc->DeletePalette(1));
    EXPECT_EQ(PaletteNumbers(*doc), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(*doc->GetPalette(1)->name, "Three");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->InsertPalette()->number, 3);
    EXPECT_EQ(*doc->GetPalette(2)->name, "New Palette");

    doc->CopyPalette(1);
    PALETTE *pasted = doc->PastePalette();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->number, 4);
    EXPECT_EQ(*pasted->name, "Three");
    EXPECT_EQ(pasted->indexes, (std::vector<int32_t>{2, 3}));

    EXPECT_FALSE(doc->RenamePalette(0, ""));
    EXPECT_FALSE(doc->RenamePalette(0, nullptr));
    EXPECT_FALSE(doc->RenamePalette(9, "x"));
    EXPECT_TRUE(doc->RenamePalette(0, "Uno"));
    EXPECT_EQ(*doc->GetPalette(0)->name, "Uno");

    auto empty = MakeDocument(1);
    EXPECT_EQ(empty->PastePalette(), nullptr);
}
