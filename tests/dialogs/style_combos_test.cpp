// The owner-drawn style lists: their items, the choice by keyboard reaching
// the bound selection, and what each item shows (in the page's colours and
// width; grey on light grey while disabled).
#include "dialog_fixture.h"
#include "dialogs/style_combos.h"
#include "model/program_shapes.h"
#include "platform/gdi/color_palette.h"
#include "shapes/draw_globals.h"
#include "shapes/shape_library.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdlib>

namespace {

constexpr UINT IDC_LIST = 310;
constexpr int RED = 8, BLUE = 28; // palette entries

void Key(QWidget *target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

bool IsColour(const QImage &image, int x, int y, COLORREF color)
{
    return image.pixelColor(x, y) == QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// The columns of the image's middle row that show the colour.
std::vector<int> ColumnsOf(const QImage &image, COLORREF color)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (IsColour(image, x, image.height() / 2, color))
            columns.push_back(x);
    return columns;
}

class StyleCombosTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        saved = g_shapeLibrary;
        g_shapeLibrary = nullptr;
        const char *programDir = std::getenv("KV_PROGRAM_DIR");
        ASSERT_NE(programDir, nullptr);
        ASSERT_NE(LoadProgramShapes(std::string(programDir) + "/shapes"), nullptr);
        ASSERT_GT(g_shapeLibrary->arrows.GetArrayCount(), 2);
        ASSERT_TRUE(owner.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        FreeProgramShapes();
        g_shapeLibrary = saved;
        DialogTest::TearDown();
    }
    void Make(STYLE_COMBO &combo)
    {
        ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP,
                                 RECT{10, 10, 170, 150}, &owner, IDC_LIST));
    }
    // The closed list: the selected item in its field.
    static QImage Field(STYLE_COMBO &combo) { return combo.Widget()->grab().toImage(); }

    SHAPE_LIBRARY *saved = nullptr;
    Window owner;
};

// "none" and one item per arrowhead; the keys move the choice, which
// reaches the bound selection. Each sample is a line drawn left to right
// with the head pointing outward: a start arrow at the left end pointing
// left, an end arrow at the right end pointing right.
TEST_F(StyleCombosTest, ArrowListOffersNoneAndEveryArrowhead)
{
    int32_t brush = RED, pen = BLUE, selected = 0;
    ARROW_COMBO combo;
    Make(combo);
    combo.Init(&brush, &selected, &pen);
    EXPECT_EQ(combo.GetCount(), 1 + g_shapeLibrary->arrows.GetArrayCount());
    EXPECT_EQ(combo.GetCurSel(), 0);
    Key(combo.Widget(), Qt::Key_Down);
    EXPECT_EQ(selected, 1);
    const QImage startField = Field(combo);
    const std::vector<int> start = ColumnsOf(startField, COLOR_PALETTE[RED]);
    const std::vector<int> startLine = ColumnsOf(startField, COLOR_PALETTE[BLUE]);
    ASSERT_FALSE(start.empty()) << "the filled head in the brush colour";
    ASSERT_FALSE(startLine.empty()) << "the line in the pen colour";

    ARROW_COMBO endArrows;
    int32_t endSelected = 1;
    Make(endArrows);
    endArrows.Init(&brush, &endSelected, &pen, 3);
    const QImage endField = Field(endArrows);
    const std::vector<int> end = ColumnsOf(endField, COLOR_PALETTE[RED]);
    const std::vector<int> endLine = ColumnsOf(endField, COLOR_PALETTE[BLUE]);
    ASSERT_FALSE(end.empty());
    ASSERT_FALSE(endLine.empty());

    EXPECT_LT(start.back(), end.front()) << "the start head on the left, the end head on the right";
    EXPECT_GT(startLine.back(), start.back()) << "the line runs on to the right of the start head";
    EXPECT_LT(endLine.front(), end.front()) << "the line comes from the left of the end head";
    EXPECT_EQ(start.back() - start.front(), end.back() - end.front()) << "the same head, mirrored";
    // A head is tallest at its base and narrows to its tip: the tip of the
    // start head is on the left, that of the end head on the right.
    auto height = [](const QImage &field, int x) {
        int n = 0;
        for (int y = 0; y < field.height(); ++y)
            n += IsColour(field, x, y, COLOR_PALETTE[RED]);
        return n;
    };
    EXPECT_LT(height(startField, start.front() + 1), height(startField, start.back() - 1)) << "start points left";
    EXPECT_GT(height(endField, end.front() + 1), height(endField, end.back() - 1)) << "end points right";

    Key(combo.Widget(), Qt::Key_Home);
    EXPECT_EQ(selected, 0);
}

// Five pen styles and "None". Styled pens wider than one pixel draw solid,
// yet the style chosen is still the item's.
TEST_F(StyleCombosTest, PenStyleListDrawsEachStyleInTheBoundWidth)
{
    int32_t colour = BLUE, width = 1, style = 1;
    PEN_STYLE_COMBO combo;
    Make(combo);
    combo.Init(&colour, &width, &style);
    EXPECT_EQ(combo.GetCount(), 6);
    EXPECT_EQ(combo.GetCurSel(), 1);
    const size_t dashed = ColumnsOf(Field(combo), COLOR_PALETTE[BLUE]).size();
    width = 3;
    const size_t wide = ColumnsOf(Field(combo), COLOR_PALETTE[BLUE]).size();
    EXPECT_GT(wide, dashed + 10) << "a wide dashed pen draws solid";

    Key(combo.Widget(), Qt::Key_End);
    EXPECT_EQ(style, 5);
    EXPECT_TRUE(ColumnsOf(Field(combo), COLOR_PALETTE[BLUE]).empty()) << "\"None\" draws no line";
}

// Disabled: light grey items, every colour grey.
TEST_F(StyleCombosTest, DisabledListsAreGrey)
{
    int32_t colour = RED, width = 2, style = 0;
    PEN_STYLE_COMBO combo;
    Make(combo);
    combo.Init(&colour, &width, &style);
    combo.EnableWindow(FALSE);
    const QImage image = Field(combo);
    EXPECT_TRUE(ColumnsOf(image, COLOR_PALETTE[RED]).empty());
    EXPECT_GT(ColumnsOf(image, COLOR_PALETTE[43]).size(), 50u);
    EXPECT_TRUE(IsColour(image, 6, 3, RGB(192, 192, 192)));
}

// One item per connector type (four shapes each), filled in the fill colour.
TEST_F(StyleCombosTest, ConnectorListShowsEveryFourthShape)
{
    int32_t type = 1, fill = RED, text = BLUE;
    CONNECTOR_SHAPE_COMBO combo;
    Make(combo);
    combo.Init(&type, &fill, &text);
    EXPECT_EQ(combo.GetCount(), g_shapeLibrary->connectors.GetArrayCount() / 4);
    EXPECT_FALSE(ColumnsOf(Field(combo), COLOR_PALETTE[RED]).empty());
    Key(combo.Widget(), Qt::Key_Up);
    EXPECT_EQ(type, 0);
}

} // namespace
