// Saving the edited shape into the palette document, the save question and
// closing the editing window.
#include "editor_fixture.h"
#include "shapes/rect_area.h"
#include "shapes/text_area.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/paint_dc.h"

using namespace kvtest;

namespace {
// Builds a shape whose first area is a rectangle, so that FirstRect can read it back. The caller
// owns the result: a test either hands it to Open or release()s it into the palette list, which
// takes a raw pointer.
std::unique_ptr<SHAPE> ShapeWithRect(int number, RECT r)
{
    auto shape = std::make_unique<SHAPE>();
    shape->number = number;
    shape->Areas().AddTail(new RECTANGLE_AREA(r));
    return shape;
}

// The cast is unchecked: the shape needs an area list whose first element is a RECT_AREA. Tests
// tell shapes apart by the right edge of this rectangle.
RECT FirstRect(SHAPE *shape)
{
    return static_cast<RECT_AREA *>(shape->areas->GetArray()[0])->rect;
}

std::string Title(Window *window)
{
    std::string text;
    window->GetWindowText(text);
    return text;
}
} // namespace

using SavingTest = EditorFixture;

TEST_F(SavingTest, ANewShapeIsAppendedOnceThenReplaced)
{
    palette.shapes.AddTail(ShapeWithRect(0, {0, 0, 96, 48}).release());
    palette.shapes.AddTail(ShapeWithRect(1, {0, 0, 48, 48}).release());
    // Index 2 is one past the two shapes in the palette, the place where the new shape will go.
    Open(nullptr, 2, true);
    EXPECT_EQ(Title(editor), "SHAPE#2");
    DrawRect(ID_TOOL_RECTANGLE, {0, 0}, {60, 30});
    Command(ID_FILE_SAVE);
    ASSERT_EQ(palette.shapes.GetArrayCount(), 3);
    SHAPE *saved = palette.shapes.GetArray()[2];
    EXPECT_EQ(saved->number, 2);
    EXPECT_EQ(saved->showTextAreas, 0);
    // The canvas works at six times the design size, so the 60 drawn above is stored as 10.
    EXPECT_EQ(FirstRect(saved).right, 10); // back in design units
    EXPECT_EQ(palette.thumbnails, std::vector<int>{2});
    EXPECT_FALSE(editor->IsNewShape());
    EXPECT_FALSE(editor->IsModified());

    DrawRect(ID_TOOL_RECTANGLE, {0, 0}, {120, 60});
    Command(ID_FILE_SAVE);
    ASSERT_EQ(palette.shapes.GetArrayCount(), 3);
    // Fetched again because the second save replaces the element at index 2. It now holds both
    // drawn rectangles.
    SHAPE *again = palette.shapes.GetArray()[2];
    EXPECT_EQ(again->number, 2);
    EXPECT_EQ(again->areas->GetArrayCount(), 2);
    // Two saves but one thumbnail: a thumbnail is added when a shape is appended, not when it is
    // replaced.
    EXPECT_EQ(palette.thumbnails.size(), 1u);
    EXPECT_EQ(palette.saves, 2);
    EXPECT_EQ(FirstRect(palette.shapes.GetArray()[0]).right, 96); // the others stay
}

TEST_F(SavingTest, ANewShapeTakesItsIndexWhenFirstSaved)
{
    Open(nullptr, 0, true); // opened when the palette was empty
    palette.shapes.AddTail(ShapeWithRect(0, {0, 0, 96, 48}).release()); // another editor saved first
    DrawRect(ID_TOOL_ELLIPSE, {0, 0}, {60, 60});
    Command(ID_FILE_SAVE);
    ASSERT_EQ(palette.shapes.GetArrayCount(), 2);
    EXPECT_EQ(palette.shapes.GetArray()[1]->number, 1);
    // The editor was opened for index 0, which is taken by now. The save appends at 1 and must
    // pass the new index on to the palette window, the shape's number and the title.
    EXPECT_EQ(palette.renamedTo, 1);
    EXPECT_EQ(Title(editor), "SHAPE#1");
    EXPECT_EQ(FirstRect(palette.shapes.GetArray()[0]).right, 96);
}

TEST_F(SavingTest, AShapeWhosePlaceIsGoneIsAppendedNotWrittenOverShapeZero)
{
    palette.shapes.AddTail(ShapeWithRect(0, {0, 0, 96, 48}).release());
    // This shape bypasses EditorCopy, so its 60 already counts as canvas units and is saved as 10.
    Open(ShapeWithRect(5, {0, 0, 60, 60}), 5, false); // shapes before it were deleted
    Command(ID_FILE_SAVE);
    ASSERT_EQ(palette.shapes.GetArrayCount(), 2);
    EXPECT_EQ(FirstRect(palette.shapes.GetArray()[0]).right, 96);
    EXPECT_EQ(FirstRect(palette.shapes.GetArray()[1]).right, 10);
    EXPECT_EQ(palette.renamedTo, 1);
    EXPECT_EQ(Title(editor), "SHAPE#1");
}

TEST_F(SavingTest, AnExistingShapeIsReplacedInPlaceWithItsTextAreas)
{
    // The right edges are 10, 20 and 30, so a save into the wrong place would show in a neighbour.
    for (int i = 0; i < 3; ++i)
        palette.shapes.AddTail(ShapeWithRect(i, {0, 0, 10 * (i + 1), 48}).release());
    SHAPE &source = *palette.shapes.GetArray()[1];
    source.TextAreas().AddTail(new TEXT_AREA(AREA_POINTS({{0, 0}, {40, 0}, {40, 40}}, POINTS_POLYGON)));
    // EditorCopy enlarges a copy by six (20 becomes 120) and leaves the palette's shape alone
    // until the save, which divides by six again.
    Open(EDIT_FRAME::EditorCopy(source), 1, false);
    EXPECT_EQ(FirstRect(&Shape()).right, 120); // six times the design
    EXPECT_EQ(Shape().TextAreas().GetArrayCount(), 1);
    DrawRect(ID_TOOL_RECTANGLE, {0, 0}, {60, 60});
    Command(ID_FILE_SAVE);
    ASSERT_EQ(palette.shapes.GetArrayCount(), 3);
    SHAPE *saved = palette.shapes.GetArray()[1];
    EXPECT_EQ(saved->number, 1);
    EXPECT_EQ(saved->areas->GetArrayCount(), 2);
    EXPECT_EQ(FirstRect(saved).right, 20);
    ASSERT_TRUE(saved->textAreas);
    EXPECT_EQ(saved->textAreas->GetArrayCount(), 1);
    EXPECT_EQ(FirstRect(palette.shapes.GetArray()[0]).right, 10);
    EXPECT_EQ(FirstRect(palette.shapes.GetArray()[2]).right, 30);
    EXPECT_TRUE(palette.thumbnails.empty());
}

// Saves twice with an edit in between: the first save must leave the editor with a shape of its
// own that can still be drawn on.
TEST_F(SavingTest, SavingTheOnlyShapeKeepsTheEditorUsable)
{
    palette.shapes.AddTail(ShapeWithRect(0, {0, 0, 96, 48}).release());
    Open(EDIT_FRAME::EditorCopy(*palette.shapes.GetArray()[0]), 0, false);
    Command(ID_FILE_SAVE);
    DrawRect(ID_TOOL_RECTANGLE, {0, 0}, {60, 60});
    Command(ID_FILE_SAVE);
    ASSERT_EQ(palette.shapes.GetArrayCount(), 1);
    EXPECT_EQ(palette.shapes.GetArray()[0]->areas->GetArrayCount(), 2);
}

TEST_F(SavingTest, TheSaveQuestionAndClosing)
{
    palette.shapes.AddTail(ShapeWithRect(0, {0, 0, 96, 48}).release());
    Open(EDIT_FRAME::EditorCopy(*palette.shapes.GetArray()[0]), 0, false);
    EXPECT_EQ(editor->SendMessage(WMU_QUERY_SAVE_SHAPE), IDYES); // unmodified: nothing asked
    EXPECT_TRUE(boxes.empty());

    DrawRect(ID_TOOL_RECTANGLE, {0, 0}, {60, 60});
    // The message box is replaced by the fixture: it records its text in boxes and returns this
    // answer.
    answer = IDCANCEL;
    // The handle is kept so that IsWindow can still be asked after the window is destroyed.
    const HWND handle = editor->GetSafeHwnd();
    editor->SendMessage(WM_CLOSE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Shape 'SHAPE#0' has been modified.  Save it now?");
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_TRUE(editor->IsModified());

    answer = IDNO;
    editor->SendMessage(WM_CLOSE);
    // Lets messages still waiting in the queue run before the window is expected to be gone.
    PumpWaitingMessages();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(palette.closed, std::vector<HWND>{handle});
    EXPECT_EQ(palette.shapes.GetArray()[0]->areas->GetArrayCount(), 1); // not saved
    EXPECT_EQ(frame->positions.back(), " "); // the position pane is blanked
}

TEST_F(SavingTest, YesSavesANewShapeBeforeClosing)
{
    Open(nullptr, 0, true);
    DrawRect(ID_TOOL_RECTANGLE, {0, 0}, {60, 60});
    answer = IDYES;
    EXPECT_EQ(editor->SendMessage(WMU_QUERY_SAVE_SHAPE), IDYES);
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 matches at the start of the text alone, so this checks the beginning
    // of the question and leaves its ending open.
    EXPECT_EQ(boxes[0].rfind("Shape 'SHAPE#0' has been modified.\nShape with different name", 0), 0u);
    EXPECT_EQ(palette.shapes.GetArrayCount(), 1);
    EXPECT_FALSE(editor->IsModified());
}

TEST_F(SavingTest, TheCanvasShowsTheDesignFrameAndGridOfARectangularShape)
{
    auto shape = std::make_unique<SHAPE>();
    Open(std::move(shape), 0, true);
    // Paints at once, so that the pixels read below are already drawn.
    canvas->UpdateWindow();
    ClientDC dc(canvas);
    const COLORREF red = RGB(255, 0, 0);
    RECT client;
    canvas->GetClientRect(&client);
    // 48 pixels before the frame, 96 * 6 = 576 for the frame, 48 after it and one more make 673.
    EXPECT_EQ(client.right, 673);
    EXPECT_EQ(dc.GetPixel(48, 48), red);             // the frame's corner at the origin
    EXPECT_EQ(dc.GetPixel(48 + 576, 48 + 288), red); // its far corner
    EXPECT_EQ(dc.GetPixel(48 + 288, 48 + 100), red); // the centre line
    EXPECT_EQ(dc.GetPixel(6, 6), red);               // a grid dot
    EXPECT_EQ(dc.GetPixel(9, 10), RGB(255, 255, 255));
}
