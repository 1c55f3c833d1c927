// Inserting a deployment table: the insert dialog's styles and counts, the
// table the document makes from them (sides shown, forced count, place
// beside the hierarchy), and the look kept as the stored defaults.
#include "dialog_fixture.h"
#include "common/test_util.h"
#include "document/sample_diagram.h"
#include "dialogs/deploy_insert_dlg.h"
#include "dialogs/deploy_table_dialog.h"
#include "dialogs/deploy_table_pages.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/lane_properties_dialog.h"
#include "model/lane_label.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/deploy_insert_style.h"
#include "model/deploy_table_list.h"
#include "platform/registry.h"
#include "platform/win_math.h"
#include <cstdlib>
#include <functional>

using namespace kvtest;

namespace {

class DeployInsertTest : public DialogTest {
protected:
    void SetUp() override
    {
        ::setenv("KV_CONFIG_DIR", config.Path().c_str(), 1);
        ResetRegistryState();
        DialogTest::SetUp();
        settings.SetProgramKey("HALVERN\\KESTROVA", "Kestrova 5.1");
        frame.document = &document;
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        frame.document = nullptr;
        ResetRegistryState();
        ::unsetenv("KV_CONFIG_DIR");
    }

    // Runs the dialog over the settings; the script acts once it is ready.
    DEPLOY_TABLE_SETTINGS RunDialog(const DEPLOY_TABLE_SETTINGS &initial,
                                    std::function<void(DEPLOY_INSERT_DLG &)> script, INT_PTR expected = IDOK)
    {
        struct Scripted : DEPLOY_INSERT_DLG {
            Scripted(const DEPLOY_TABLE_SETTINGS &s, Window *parent, std::function<void(DEPLOY_INSERT_DLG &)> body)
                : DEPLOY_INSERT_DLG(s, parent), body(std::move(body))
            {
            }
            BOOL OnInitDialog() override
            {
                DEPLOY_INSERT_DLG::OnInitDialog();
                body(*this);
                return TRUE;
            }
            std::function<void(DEPLOY_INSERT_DLG &)> body;
        } dialog(initial, &frame, std::move(script));
        EXPECT_EQ(dialog.DoModal(), expected);
        return dialog.settings;
    }

    TempFolder config;
    VANTO_DOC document;
};

// Each style shows the labels of its sides; styles 4 to 9 force one row or
// one column.
TEST_F(DeployInsertTest, InsertStylesShowTheirSidesAndForceTheirCount)
{
    struct Case {
        int style;
        int rowStart, rowEnd, columnStart, columnEnd, rows, columns;
    };
    const Case cases[] = {
        {1, 1, 0, 1, 0, 4, 5}, {2, 1, 1, 1, 1, 4, 5}, {3, 0, 1, 0, 1, 4, 5},
        {4, 0, 0, 1, 0, 1, 5}, {5, 0, 0, 1, 1, 1, 5}, {6, 0, 0, 0, 1, 1, 5},
        {7, 1, 0, 0, 0, 4, 1}, {8, 1, 1, 0, 0, 4, 1}, {9, 0, 1, 0, 0, 4, 1},
    };
    for (const Case &c : cases) {
        DEPLOY_TABLE_SETTINGS s;
        s.rows = 4;
        s.columns = 5;
        s.insertStyle = static_cast<uint8_t>(c.style);
        ApplyDeployInsertStyle(s);
        EXPECT_EQ(s.rowSlot.Get(LABEL_ATTRIBUTES::SHOWN_AT_START), c.rowStart) << "style " << c.style;
        EXPECT_EQ(s.rowSlot.Get(LABEL_ATTRIBUTES::SHOWN_AT_END), c.rowEnd) << "style " << c.style;
        EXPECT_EQ(s.columnSlot.Get(LABEL_ATTRIBUTES::SHOWN_AT_START), c.columnStart) << "style " << c.style;
        EXPECT_EQ(s.columnSlot.Get(LABEL_ATTRIBUTES::SHOWN_AT_END), c.columnEnd) << "style " << c.style;
        EXPECT_EQ(s.rows, c.rows) << "style " << c.style;
        EXPECT_EQ(s.columns, c.columns) << "style " << c.style;
    }
}

// The dialog opens on the settings' style and counts; a style that forces
// a count shows it read-only; OK stores the counts and the style.
TEST_F(DeployInsertTest, TheDialogStoresStyleAndCounts)
{
    DEPLOY_TABLE_SETTINGS initial;
    const DEPLOY_TABLE_SETTINGS chosen = RunDialog(initial, [](DEPLOY_INSERT_DLG &d) {
        EXPECT_EQ(d.IsDlgButtonChecked(201), BST_CHECKED) << "style 2 by default";
        std::string rows;
        d.GetDlgItemText(11, rows);
        EXPECT_EQ(rows, "3");
        d.SetDlgItemText(12, "6");
        d.SendDlgItemMessage(204, BM_CLICK); // style 5: one row
        d.GetDlgItemText(11, rows);
        EXPECT_EQ(rows, "1");
        EXPECT_TRUE(d.GetDlgItem(11)->GetStyle() & ES_READONLY);
        d.PostMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(chosen.insertStyle, 5);
    EXPECT_EQ(chosen.rows, 1);
    EXPECT_EQ(chosen.columns, 6);

    const DEPLOY_TABLE_SETTINGS cancelled = RunDialog(
        initial, [](DEPLOY_INSERT_DLG &d) { d.PostMessage(WM_COMMAND, IDCANCEL); }, IDCANCEL);
    EXPECT_EQ(cancelled, initial);
}

// Style 5 with four rows asked for: one row, no row labels, column labels
// on both sides; one undo step, the table current; a second insert is
// refused while the table exists.
TEST_F(DeployInsertTest, InsertingMakesOneTableAsOneUndoStep)
{
    DEPLOY_TABLE_SETTINGS s;
    s.rows = 4;
    s.columns = 3;
    s.insertStyle = 5;
    const int steps = document.undoSteps.GetCount();
    DEPLOY_TABLE *table = document.InsertDeployTable(s);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RowCount(), 1);
    EXPECT_EQ(table->ColumnCount(), 3);
    EXPECT_FALSE(table->IsSideShown(LABEL_LEFT));
    EXPECT_FALSE(table->IsSideShown(LABEL_RIGHT));
    EXPECT_TRUE(table->IsSideShown(LABEL_TOP));
    EXPECT_TRUE(table->IsSideShown(LABEL_BOTTOM));
    EXPECT_EQ(document.currentObject.Get(), table);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.InsertDeployTable(s), nullptr);
    EXPECT_EQ(document.model.deployTables.GetCount(), 1);

    document.OnEditUndo();
    EXPECT_TRUE(document.model.deployTables.IsEmpty());
}

// A hierarchy that starts 20 from the left leaves the table's left edge at
// 10, so that its labels stay clear of the boxes; the table takes the
// hierarchy into its lanes at once, and one Undo takes both back.
TEST_F(DeployInsertTest, TheHierarchyMovesClearOfTheLabelsAndIsAssociated)
{
    TypeDiagram(document);
    BOX_NODE *top = document.model.treeRoot.firstChild;
    ASSERT_TRUE(top && top->box);
    const RECT before = top->GetSubtreeRect();
    top->box->MoveWithBranch(20 - before.left, 0, 2);
    const RECT s = top->GetSubtreeRect();
    ASSERT_EQ(s.left, 20);
    DEPLOY_TABLE *table = document.InsertDeployTable(DEPLOY_TABLE_SETTINGS{});
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->OuterRect().left, 10);
    EXPECT_GE(table->OuterRect().right - table->OuterRect().left, s.right - s.left + 96);
    EXPECT_EQ(table->headingBox, top->box);
    const RECT lanes = table->GetLaneArea(), held = top->GetSubtreeRect();
    RECT both{};
    UnionRect(&both, &lanes, &held);
    EXPECT_TRUE(EqualRect(&both, &lanes)) << "the hierarchy lies in the lanes";

    document.OnEditUndo();
    EXPECT_TRUE(document.model.deployTables.IsEmpty());
    EXPECT_EQ(document.model.treeRoot.firstChild->GetSubtreeRect().left, 20);
}

// The new table's look is kept in the settings hive and the next table
// takes its styles (but not its counts) from there; a damaged stored value
// leaves the dialog's own.
TEST_F(DeployInsertTest, TheLookIsKeptAsTheStoredDefault)
{
    DEPLOY_TABLE_SETTINGS look;
    look.rowSlot.fillColor = 12;
    look.columnSlot.borderColor = 9;
    look.borderSlot.borderColor = 36;
    look.rows = 7;
    uint8_t bytes[DEPLOY_TABLE_SETTINGS::STORED_SIZE];
    DeployTableSettingsToBytes(look, bytes);
    ASSERT_TRUE(settings.SaveDeployTableDefaults(bytes));
    ResetRegistryState(); // a new run reads the hive again

    DEPLOY_TABLE *table = document.InsertDeployTable(DEPLOY_TABLE_SETTINGS{});
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->settings.rowSlot.fillColor, 12);
    EXPECT_EQ(table->settings.columnSlot.borderColor, 9);
    EXPECT_EQ(table->settings.borderSlot.borderColor, 36);
    EXPECT_EQ(table->RowCount(), 3) << "the counts are the dialog's";

    uint8_t stored[DEPLOY_TABLE_SETTINGS::STORED_SIZE] = {};
    ASSERT_TRUE(settings.LoadDeployTableDefaults(stored));
    DEPLOY_TABLE_SETTINGS back;
    ASSERT_TRUE(DeployTableSettingsFromBytes(stored, sizeof stored, back));
    EXPECT_EQ(back, table->settings);

    // Zero rows stored: the value is refused and the default look stays.
    back.rows = 0;
    back.rowSlot.fillColor = 3;
    DeployTableSettingsToBytes(back, stored);
    settings.SaveDeployTableDefaults(stored);
    VANTO_DOC other;
    DEPLOY_TABLE *plain = other.InsertDeployTable(DEPLOY_TABLE_SETTINGS{});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->settings.rowSlot.fillColor, DEPLOY_TABLE_SETTINGS{}.rowSlot.fillColor);
}

// The table window shows the current table's look; a new row fill and the
// right row labels hidden reach the table as one undo step, and the next
// table inserted has the same look. Apply with nothing changed records
// nothing; with a box current the pages are disabled.
TEST_F(DeployInsertTest, TheTableWindowEditsTheLookAndKeepsItAsDefault)
{
    TypeDiagram(document);
    DEPLOY_TABLE *table = document.InsertDeployTable(DEPLOY_TABLE_SETTINGS{});
    ASSERT_NE(table, nullptr);
    auto *window = new DEPLOY_TABLE_DIALOG;
    ASSERT_TRUE(window->Create(DEPLOY_TABLE_DIALOG::IDD, &frame));
    toolWindows.Add(window, DEPLOY_TABLE_DIALOG::TOOL_ID);
    Pump();
    EXPECT_EQ(TextOf(window), "Deployment Table Properties");
    auto *rowStyle = static_cast<LABEL_STYLE_PAGE *>(window->GetPage(DEPLOY_TABLE_DIALOG::PAGE_ROW_STYLE));
    ASSERT_NE(rowStyle, nullptr);
    EXPECT_EQ(rowStyle->IsDlgButtonChecked(241), BST_CHECKED);
    EXPECT_EQ(*rowStyle->GetColorButton(0)->GetBoundValue(), table->settings.rowSlot.fillColor);

    const int steps = document.undoSteps.GetCount();
    window->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED));
    Pump();
    EXPECT_EQ(document.undoSteps.GetCount(), steps) << "nothing changed, nothing applied";

    *rowStyle->GetColorButton(0)->GetBoundValue() = 12;
    rowStyle->SendMessage(WMU_COLOR_CHOSEN, 270);
    rowStyle->SendDlgItemMessage(241, BM_CLICK);
    Pump();
    window->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED));
    Pump();
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    EXPECT_EQ(table->settings.rowSlot.fillColor, 12);
    EXPECT_FALSE(table->IsSideShown(LABEL_RIGHT));
    EXPECT_TRUE(table->IsSideShown(LABEL_LEFT));

    VANTO_DOC next;
    DEPLOY_TABLE *copy = next.InsertDeployTable(DEPLOY_TABLE_SETTINGS{});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->settings.rowSlot.fillColor, 12);
    EXPECT_EQ(copy->settings.columnSlot, table->settings.columnSlot);
    EXPECT_TRUE(copy->IsSideShown(LABEL_RIGHT)) << "the insert style decides the sides shown";

    document.OnEditUndo();
    DEPLOY_TABLE *restored = document.model.deployTables.First();
    ASSERT_NE(restored, nullptr);
    EXPECT_NE(restored->settings.rowSlot.fillColor, 12);

    document.currentObject.Set(0, document.model.Boxes()[0]);
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_FALSE(rowStyle->GetDlgItem(241)->IsWindowEnabled());
}

// The row/column window shows the current lane's look; a new fill reaches
// that lane's labels only, as one undo step, and never hides a side.
TEST_F(DeployInsertTest, TheLaneWindowRestylesTheSelectedLane)
{
    DEPLOY_TABLE *table = document.InsertDeployTable(DEPLOY_TABLE_SETTINGS{});
    ASSERT_NE(table, nullptr);
    LANE_LABEL *second = table->leftLabels.At(1);
    ASSERT_NE(second, nullptr);
    document.currentObject.Set(0, second);
    auto *window = new LANE_PROPERTIES_DIALOG;
    ASSERT_TRUE(window->Create(LANE_PROPERTIES_DIALOG::IDD, &frame));
    toolWindows.Add(window, LANE_PROPERTIES_DIALOG::TOOL_ID);
    Pump();
    EXPECT_EQ(TextOf(window), "Row Properties");
    auto *style = static_cast<LABEL_STYLE_PAGE *>(window->GetPage(LANE_PROPERTIES_DIALOG::PAGE_STYLE));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(*style->GetColorButton(0)->GetBoundValue(), second->attributes.fillColor);
    EXPECT_EQ(style->GetDlgItem(240), nullptr) << "a lane has no shown-side boxes";

    const int steps = document.undoSteps.GetCount();
    *style->GetColorButton(0)->GetBoundValue() = 36;
    style->SendMessage(WMU_COLOR_CHOSEN, 270);
    Pump();
    window->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED));
    Pump();
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    EXPECT_EQ(second->attributes.fillColor, 36);
    EXPECT_EQ(table->rightLabels.At(1)->attributes.fillColor, 36) << "the lane's other label";
    EXPECT_NE(table->leftLabels.At(0)->attributes.fillColor, 36);
    EXPECT_TRUE(table->IsSideShown(LABEL_LEFT));
    EXPECT_TRUE(table->IsSideShown(LABEL_RIGHT));

    document.currentObject.Set(0, table);
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_FALSE(style->GetDlgItem(311)->IsWindowEnabled());
}

// The table page's association box: unchecking it and Apply lets the
// hierarchy go, checking it again takes it back, each as one undo step; in
// a diagram without a hierarchy inside the table the box will not stay checked.
TEST_F(DeployInsertTest, TheTableWindowTogglesTheAssociation)
{
    TypeDiagram(document);
    DEPLOY_TABLE *table = document.InsertDeployTable(DEPLOY_TABLE_SETTINGS{});
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->headingBox, nullptr);
    auto *window = new DEPLOY_TABLE_DIALOG;
    ASSERT_TRUE(window->Create(DEPLOY_TABLE_DIALOG::IDD, &frame));
    toolWindows.Add(window, DEPLOY_TABLE_DIALOG::TOOL_ID);
    Pump();
    Window *page = window->GetPage(DEPLOY_TABLE_DIALOG::PAGE_TABLE);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetDlgItem(DEPLOY_TABLE_PAGE::IDC_ASSOCIATE)->IsWindowEnabled());
    EXPECT_EQ(page->IsDlgButtonChecked(DEPLOY_TABLE_PAGE::IDC_ASSOCIATE), BST_CHECKED);

    const int steps = document.undoSteps.GetCount();
    for (bool associated : {false, true}) {
        page->SendDlgItemMessage(DEPLOY_TABLE_PAGE::IDC_ASSOCIATE, BM_CLICK);
        Pump();
        window->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED));
        Pump();
        EXPECT_EQ(table->headingBox != nullptr, associated);
        EXPECT_EQ(page->IsDlgButtonChecked(DEPLOY_TABLE_PAGE::IDC_ASSOCIATE), associated ? BST_CHECKED : BST_UNCHECKED);
    }
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 2);

    document.OnEditUndo();
    ASSERT_NE(document.model.deployTables.First(), nullptr);
    EXPECT_EQ(document.model.deployTables.First()->headingBox, nullptr);

    VANTO_DOC empty;
    frame.document = &empty;
    DEPLOY_TABLE *alone = empty.InsertDeployTable(DEPLOY_TABLE_SETTINGS{});
    ASSERT_NE(alone, nullptr);
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    page->SendDlgItemMessage(DEPLOY_TABLE_PAGE::IDC_ASSOCIATE, BM_CLICK);
    EXPECT_EQ(page->IsDlgButtonChecked(DEPLOY_TABLE_PAGE::IDC_ASSOCIATE), BST_UNCHECKED);
    frame.document = &document;
}

} // namespace
