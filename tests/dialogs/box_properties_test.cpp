// The Box Properties window over a typed diagram: its pages show the
// current box, Apply gives the selected boxes only what changed, as one
// undo step, and the size and content pages keep their rules.
#include "dialog_fixture.h"
#include "document/sample_diagram.h"
#include "dialogs/box_properties_dlg.h"
#include "dialogs/box_size_page.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/effects_page.h"
#include "dialogs/shape_palette_page.h"
#include "dialogs/show_items_page.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "platform/folders.h"
#include "shapes/draw_globals.h"
#include "shapes/shape_globals.h"
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include "shapes/shape_library.h"

using namespace kvtest;

namespace {

class BoxPropertiesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        TypeDiagram(document);
        frame.document = &document;
        Select({0});
        window = new BOX_PROPERTIES_DLG;
        ASSERT_TRUE(window->Create(BOX_PROPERTIES_DLG::IDD, &frame));
        toolWindows.Add(window, BOX_PROPERTIES_DLG::TOOL_ID);
        Pump();
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        frame.document = nullptr;
    }
    BOX *Box(int i) { return document.model.Boxes()[static_cast<size_t>(i)]; }
    // The boxes selected, the first of them current, and the window told.
    void Select(std::initializer_list<int> indexes)
    {
        for (BOX *box : document.model.Boxes())
            box->selected = false;
        for (int i : indexes)
            Box(i)->selected = true;
        document.currentObject.Set(0, Box(*indexes.begin()));
        if (window)
            window->SendMessage(WMU_REFRESH_FROM_SELECTION, 0, reinterpret_cast<LPARAM>(Box(*indexes.begin())));
        Pump();
    }
    void Apply()
    {
        window->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED),
                            reinterpret_cast<LPARAM>(window->GetDlgItem(IDC_APPLY)->GetSafeHwnd()));
        Pump();
    }
    template <typename PAGE>
    PAGE *Page(int index)
    {
        return static_cast<PAGE *>(window->GetBoxPage(index));
    }

    VANTO_DOC document;
    BOX_PROPERTIES_DLG *window = nullptr;
};

// The size presets: only exact presets select their radio button.
TEST(BoxSizeChoice, OnlyExactPresetsAreChosen)
{
    const struct {
        int width, height, choice;
    } cases[] = {{96, 48, 0}, {144, 72, 1}, {192, 96, 2}, {96, 50, 3}, {100, 50, 3}, {48, 24, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(BOX_SIZE_PAGE::ChoiceOf(c.width, c.height), c.choice) << c.width << " x " << c.height;
}

// Every page shows the current box; the effects page reads the set's
// shadow, directions and depth (shown one higher).
TEST_F(BoxPropertiesTest, ThePagesShowTheCurrentBox)
{
    Box(0)->attributes.lineColor = 12;
    Box(0)->attributes.lineWord = static_cast<uint16_t>(3 | (2 << 4) | (4 << 7) | (1 << 10) | (1 << 13) | (1 << 15));
    Select({0});
    int32_t id = 0;
    window->SendMessage(WMU_GET_TOOL_ID, 0, reinterpret_cast<LPARAM>(&id));
    EXPECT_EQ(id, 344);
    EXPECT_EQ(TextOf(window), "Box Properties");
    EXPECT_FALSE(window->IsModified()) << "loading is no change";
    EXPECT_EQ(TextOf(window->GetDlgItem(IDCANCEL)), "Close");
    auto *effects = Page<EFFECTS_PAGE>(BOX_PROPERTIES_DLG::PAGE_EFFECTS);
    EXPECT_EQ(effects->borderWeight, 3);
    EXPECT_EQ(effects->borderStyle, 2);
    EXPECT_EQ(effects->borderColor, 12);
    EXPECT_EQ(effects->effect, EFFECTS_PAGE::EFFECT_SHADOW);
    EXPECT_EQ(effects->depthShown, 5);
    EXPECT_EQ(effects->up, 1);
    EXPECT_EQ(effects->down, 1);
    EXPECT_EQ(effects->left, 0);
    EXPECT_EQ(window->values.width, Box(0)->width * 2);
    EXPECT_EQ(window->values.height, Box(0)->height * 2);
}

// Two boxes with different fills; only the border colour changes: both
// keep their fills and both get the border, as one undo step.
TEST_F(BoxPropertiesTest, ApplyGivesTheSelectionOnlyWhatChanged)
{
    Box(0)->attributes.fillColor = 5;
    Box(1)->attributes.fillColor = 9;
    Select({0, 1});
    auto *effects = Page<EFFECTS_PAGE>(BOX_PROPERTIES_DLG::PAGE_EFFECTS);
    effects->borderColor = 28;
    effects->ShowValues();
    window->SetModified();
    const int steps = document.undoSteps.GetCount();
    const int width0 = Box(0)->width, width1 = Box(1)->width;
    Apply();
    EXPECT_EQ(Box(0)->attributes.lineColor, 28);
    EXPECT_EQ(Box(1)->attributes.lineColor, 28);
    EXPECT_EQ(Box(0)->attributes.fillColor, 5);
    EXPECT_EQ(Box(1)->attributes.fillColor, 9);
    EXPECT_EQ(Box(0)->width, width0);
    EXPECT_EQ(Box(1)->width, width1);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    document.OnEditUndo();
    EXPECT_NE(document.GetCurrentBox(), nullptr);
    EXPECT_EQ(document.model.Boxes()[1]->attributes.lineColor, 40);
}

// Only the size changes: every selected box gets it, their looks stay,
// and the whole Apply is one undo step that Undo takes back.
TEST_F(BoxPropertiesTest, ANewSizeGoesToEverySelectedBox)
{
    Box(0)->attributes.fillColor = 5;
    Box(2)->attributes.fillColor = 9;
    Select({0, 2});
    window->SelectPage(BOX_PROPERTIES_DLG::PAGE_SIZE);
    auto *size = Page<BOX_SIZE_PAGE>(BOX_PROPERTIES_DLG::PAGE_SIZE);
    size->CheckRadioButton(200, 203, 202); // "Large"
    size->SendMessage(WM_COMMAND, MAKEWPARAM(202, BN_CLICKED), 0);
    Pump();
    EXPECT_EQ(size->width, 192);
    EXPECT_EQ(size->height, 96);
    const int steps = document.undoSteps.GetCount();
    const int oldHalfWidth = Box(1)->width;
    Apply();
    for (int i : {0, 2}) {
        EXPECT_EQ(Box(i)->width, 96) << i;
        EXPECT_EQ(Box(i)->height, 48) << i;
    }
    EXPECT_EQ(Box(1)->width, oldHalfWidth) << "not selected";
    EXPECT_EQ(Box(0)->attributes.fillColor, 5);
    EXPECT_EQ(Box(2)->attributes.fillColor, 9);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    EXPECT_EQ(window->values.loadedWidth, 192);
    document.OnEditUndo();
    EXPECT_NE(document.model.Boxes()[0]->width, 96);
}

// "Small" loads with locked fields; with proportions kept, a typed width
// of 201 gives a height of 100.
TEST_F(BoxPropertiesTest, TheSizePageKeepsProportions)
{
    Box(0)->width = 48;
    Box(0)->height = 24;
    Select({0});
    window->SelectPage(BOX_PROPERTIES_DLG::PAGE_SIZE);
    auto *size = Page<BOX_SIZE_PAGE>(BOX_PROPERTIES_DLG::PAGE_SIZE);
    EXPECT_EQ(size->choice, BOX_SIZE_PAGE::SMALL);
    EXPECT_EQ(size->IsDlgButtonChecked(200), BST_CHECKED);
    EXPECT_TRUE(size->GetSpinner(1)->GetEdit().GetStyle() & ES_READONLY);

    size->CheckRadioButton(200, 203, 203);
    size->SendMessage(WM_COMMAND, MAKEWPARAM(203, BN_CLICKED), 0);
    Pump();
    EXPECT_FALSE(size->GetSpinner(1)->GetEdit().GetStyle() & ES_READONLY);
    BOX_SIZE_PAGE::maintainProportions = 1;
    const int32_t unit = size->GetSpinner(1)->GetUnit();
    size->GetSpinner(1)->Show(ToShownUnit(201, unit)); // as typed
    size->SendMessage(WMU_SPINNER_CHANGED, BOX_SIZE_PAGE::IDC_WIDTH);
    Pump();
    EXPECT_EQ(size->height, 100);
    EXPECT_TRUE(window->IsModified());
}

// The content page: codes stored in order, "New Line" always available
// and dropped when removed, buttons following the selection.
TEST_F(BoxPropertiesTest, TheContentPageEditsTheShownItems)
{
    window->SelectPage(BOX_PROPERTIES_DLG::PAGE_CONTENT);
    auto *content = Page<SHOW_ITEMS_PAGE>(BOX_PROPERTIES_DLG::PAGE_CONTENT);
    window->values.items.SetLength(3);
    window->values.items.SetAt(0, 2);
    window->values.items.SetAt(1, 5);
    window->values.items.SetAt(2, 3);
    content->SetValues();
    ListBox &shown = content->GetShownList();
    ListBox &available = content->GetAvailableList();
    ASSERT_EQ(shown.GetCount(), 3);
    std::string text;
    shown.GetText(1, text);
    EXPECT_EQ(text, "New Line");
    auto countNewLines = [&] {
        int n = 0;
        for (int i = 0; i < available.GetCount(); ++i)
            n += available.GetItemData(i) == SHOW_ITEMS_PAGE::CODE_NEW_LINE;
        return n;
    };
    EXPECT_EQ(countNewLines(), 1);
    EXPECT_EQ(available.GetCount(), 3); // line numbers, box ID, new line

    content->GetValues();
    EXPECT_EQ(window->values.items.codes, (std::vector<uint8_t>{2, 5, 3}));

    shown.SetCurSel(1);
    content->Remove();
    EXPECT_EQ(countNewLines(), 1);
    EXPECT_EQ(shown.GetCurSel(), 1) << "the entry now at its place";
    content->Move(-1); // "Notes" up
    content->GetValues();
    EXPECT_EQ(window->values.items.codes, (std::vector<uint8_t>{3, 2}));
    EXPECT_FALSE(content->GetDlgItem(SHOW_ITEMS_PAGE::IDC_UP)->IsWindowEnabled());
    EXPECT_TRUE(content->GetDlgItem(SHOW_ITEMS_PAGE::IDC_DOWN)->IsWindowEnabled());
    shown.SetCurSel(1);
    content->Remove();
    content->Remove();
    EXPECT_EQ(shown.GetCount(), 0);
    EXPECT_FALSE(content->GetDlgItem(SHOW_ITEMS_PAGE::IDC_REMOVE)->IsWindowEnabled());
}

// Shown items applied to two boxes as one step.
TEST_F(BoxPropertiesTest, ShownItemsReachEverySelectedBox)
{
    Select({1, 2});
    window->values.items.SetLength(2);
    window->values.items.SetAt(0, 2);
    window->values.items.SetAt(1, 3);
    Page<SHOW_ITEMS_PAGE>(BOX_PROPERTIES_DLG::PAGE_CONTENT)->SetValues();
    const int steps = document.undoSteps.GetCount();
    Apply();
    for (int i : {1, 2})
        EXPECT_EQ(Box(i)->showItems.codes, (std::vector<uint8_t>{2, 3})) << i;
    EXPECT_EQ(Box(0)->showItems.codes, (std::vector<uint8_t>{2}));
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
}

// Without a current box, or in analysis mode, the pages are disabled and
// Apply changes nothing; "Get Default" loads the defaults with the
// flow-step slot's shape whatever the box is.
TEST_F(BoxPropertiesTest, FollowsTheSelectionAndGetsDefaults)
{
    auto *effects = Page<EFFECTS_PAGE>(BOX_PROPERTIES_DLG::PAGE_EFFECTS);
    document.currentObject.Set(0, nullptr);
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_FALSE(effects->GetDlgItem(242)->IsWindowEnabled());
    EXPECT_FALSE(window->GetDlgItem(IDC_GET_DEFAULT)->IsWindowEnabled());
    Select({2});
    EXPECT_TRUE(effects->GetDlgItem(242)->IsWindowEnabled());
    EXPECT_TRUE(window->GetDlgItem(IDC_GET_DEFAULT)->IsWindowEnabled());

    document.model.settings.boxShapes[SLOT_FLOW_STEP] = 7;
    document.model.settings.boxShapes[SLOT_IF_HEAD] = 1;
    document.model.itemDefaults.halfWidth = 60;
    window->GetDefault();
    EXPECT_EQ(window->values.set.values[0], 7);
    EXPECT_EQ(window->values.width, 120);
    EXPECT_TRUE(window->IsModified());
    EXPECT_NE(Box(2)->attributes.shape, 7) << "nothing before Apply";
}

// The shape grid over a library of two palettes (10 and 9 shapes): rows,
// columns and hits by the palette shown; the current shape clicked again
// is no change; a palette beyond the library's shows "All Shapes".
class ShapeGridTest : public BoxPropertiesTest {
protected:
    void SetUp() override
    {
        saved = g_shapeLibrary;
        for (int count : {10, 9}) {
            auto *palette = new PALETTE;
            palette->number = library.palettes.NextFreeNumber();
            palette->SetName(count == 10 ? "Ten" : "Nine");
            for (int n = 0; n < count; ++n)
                palette->AddShape(20 + n);
            library.palettes.AddTail(palette);
        }
        g_shapeLibrary = &library;
        BoxPropertiesTest::SetUp();
        page = Page<SHAPE_PALETTE_PAGE>(BOX_PROPERTIES_DLG::PAGE_SHAPE);
    }
    void TearDown() override
    {
        BoxPropertiesTest::TearDown();
        g_shapeLibrary = saved;
    }
    // The grid's client area made clientWidth wide.
    void ShowPalette(int palette, int clientWidth)
    {
        page->palette = palette;
        SHAPE_GRID &grid = page->GetGrid();
        RECT r, client;
        grid.GetWindowRect(&r);
        grid.GetClientRect(&client);
        page->ScreenToClient(&r);
        const int frame = (r.right - r.left) - (client.right - client.left);
        grid.MoveWindow(r.left, r.top, clientWidth + frame, r.bottom - r.top);
        grid.SendMessage(SHAPE_GRID::WMU_PALETTE_CHANGED);
    }

    SHAPE_LIBRARY library;
    SHAPE_LIBRARY *saved = nullptr;
    SHAPE_PALETTE_PAGE *page = nullptr;
};

TEST_F(ShapeGridTest, RowsFollowThePaletteAndTheWidth)
{
    const struct {
        int palette, width, columns, lastRow;
    } cases[] = {{1, 140, 3, 3}, {2, 140, 3, 2}, {1, 30, 1, 9}};
    for (const auto &c : cases) {
        ShowPalette(c.palette, c.width);
        EXPECT_EQ(page->GetGrid().GetColumns(), c.columns) << c.palette << " " << c.width;
        EXPECT_EQ(page->GetGrid().GetLastRow(), c.lastRow) << c.palette << " " << c.width;
    }
    ShowPalette(2, 140);
    page->GetGrid().ScrollToRow(7);
    EXPECT_EQ(page->GetGrid().GetFirstRow(), 2) << "held at the last row";
    page->GetGrid().ScrollToRow(0);
    EXPECT_EQ(page->GetGrid().HitTest(POINT{2 * 42 + 5, 2 * 24 + 5}), 8);
    EXPECT_EQ(page->GetGrid().HitTest(POINT{2 * 42 + 5, 3 * 24 + 5}), -1) << "past the last shape";
}

// A box drawn on a canvas leaves its frame colour and width with the shape
// library; the grid frames its shapes as its own pen all the same.
TEST_F(ShapeGridTest, ShapesKeepTheirFrameWhateverBoxWasDrawnLast)
{
    library.LoadShapes(JoinPath(std::getenv("KV_PROGRAM_DIR"), "shapes/shape001.shp"));
    ASSERT_GT(library.shapes.GetArrayCount(), 10);
    ShowPalette(-1, 200);
    SHAPE_GRID &grid = page->GetGrid();
    const QImage plain = grid.Widget()->grab().toImage();
    g_frameColor = RGB(255, 0, 0);
    g_frameWidth = 6;
    grid.Invalidate();
    const QImage after = grid.Widget()->grab().toImage();
    g_frameColor = RGB(0, 0, 0);
    g_frameWidth = 1;
    EXPECT_TRUE(plain == after);
}

TEST_F(ShapeGridTest, ClicksPickShapesOfThePalette)
{
    ShowPalette(1, 140);
    page->shape = 20;
    window->SendMessage(WMU_PAGE_MODIFIED, 0);
    page->GetGrid().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5)); // the current shape again
    Pump();
    EXPECT_FALSE(window->IsModified());
    page->GetGrid().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(42 + 5, 24 + 5)); // cell 4
    Pump();
    EXPECT_EQ(page->shape, 24);
    EXPECT_TRUE(window->IsModified());
    page->GetValues();
    EXPECT_EQ(window->values.set.values[0], 24);
    EXPECT_EQ(window->values.set.values[6], 1);

    EXPECT_EQ(page->ShapeAt(3), 23);
    page->palette = 5; // beyond the library's two
    EXPECT_EQ(page->GetShapeCount(), 0) << "All Shapes of a library without shapes";
    EXPECT_EQ(page->palette, 0);
}

} // namespace
