/*
 * Builds palette documents in memory and reads their shapes and palettes back as plain vectors.
 * MakeDocument writes a shape's identity into its rectangle and ShapeId reads it out, so the two
 * must change together. SetUp and TearDown reset what outlives a test: the static authoring switch
 * and the message box script.
 */
#include "palette_fixture.h"
#include "shapes/rect_area.h"
#include "platform/ui/window_messages.h"

std::unique_ptr<VANTO_DOC> MakeDocument(int shapes, const std::vector<PALETTE_DATA> &palettes)
{
    auto doc = std::make_unique<VANTO_DOC>();
    for (int i = 0; i < shapes; ++i) {
        auto *shape = new SHAPE;
        shape->Areas().AddTail(new RECTANGLE_AREA(RECT{0, 0, i + 1, 10}));
        doc->AppendShape(shape);
    }
    int number = 1;
    for (const PALETTE_DATA &data : palettes) {
        auto *palette = new PALETTE;
        palette->name = data.name;
        palette->indexes = data.indexes;
        palette->number = number++;
        doc->library.palettes.AddTail(palette);
    }
    doc->LayoutThumbnails();
    // Cleared last, so IsModified reports only the test's own edits.
    doc->SetModifiedFlag(FALSE);
    return doc;
}

int ShapeId(VANTO_DOC &doc, int i)
{
    SHAPE *shape = doc.library.shapes.GetAt(i);
    if (!shape || !shape->areas || shape->areas->IsEmpty())
        return 0;
    // The cast is unchecked: the first area must be a rectangle. Left is 0, so right is the width.
    return static_cast<RECT_AREA *>(shape->areas->GetHead())->rect.right;
}

std::vector<int> ShapeIds(VANTO_DOC &doc)
{
    std::vector<int> ids;
    for (int i = 0; i < doc.ShapeCount(); ++i)
        ids.push_back(ShapeId(doc, i));
    return ids;
}

std::vector<int32_t> PaletteIndexes(VANTO_DOC &doc, int position)
{
    PALETTE *palette = doc.GetPalette(position);
    return palette ? palette->indexes : std::vector<int32_t>{};
}

std::vector<int32_t> PaletteNumbers(VANTO_DOC &doc)
{
    std::vector<int32_t> numbers;
    for (PALETTE *palette : Elements<PALETTE>(doc.library.palettes))
        numbers.push_back(palette->number);
    return numbers;
}

void PaletteTest::SetUp()
{
    VANTO_DOC::authoring = false;
    // The script reads answer at each box, so a test may change it midway.
    SetMessageBoxScript([this](const MessageBoxRequest &request) {
        boxes.push_back(request);
        return answer ? answer : DefaultMessageBoxAnswer(request.type);
    });
}

void PaletteTest::TearDown()
{
    // The script captures this, so it must go before the fixture does.
    SetMessageBoxScript({});
    VANTO_DOC::authoring = false;
}

void PaletteTest::Pick(VANTO_DOC &doc, const std::vector<int> &positions)
{
    // A plain first click drops any earlier selection; {1, 4} clicks 1, then Shift-clicks 4.
    // Repeating a position would unpick it.
    bool first = true;
    for (int position : positions) {
        doc.ClickThumbnail(doc.thumbnails.GetAt(position), first ? 0 : MK_SHIFT);
        first = false;
    }
}
