// The small modal dialogs: Grid Definition's choices and spacings, the
// Goto dialogs' range, and the Start & End Boxes window's lists.
#include "dialog_fixture.h"
#include "analysis/analysis_engine.h"
#include "document/sample_diagram.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/goto_number_dlg.h"
#include "dialogs/grid_definition_dlg.h"
#include "dialogs/start_end_boxes_dlg.h"
#include "document/wmu_messages.h"
#include "model/box.h"

using namespace kvtest;

namespace {

using GridDefinitionTest = DialogTest;

// Custom 50 across and Coarse down store choices 3 and 2 and spacings 50
// and 96; the background passes through.
TEST_F(GridDefinitionTest, StoresChoicesAndSpacings)
{
    GRID_DEFINITION_DLG dialog(&frame);
    GRID_SETTINGS grid;
    grid.fillColor = 12;
    dialog.SetGrid(grid);
    ASSERT_TRUE(dialog.Create(GRID_DEFINITION_DLG::IDD, &frame));
    dialog.CheckRadioButton(200, 203, 203);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(203, BN_CLICKED), 0);
    dialog.CheckRadioButton(204, 207, 206);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(206, BN_CLICKED), 0);
    dialog.SendDlgItemMessage(260, WMU_SPINNER_SET, 50);
    dialog.OnOK();
    const GRID_SETTINGS out = dialog.GetGrid();
    EXPECT_EQ(out.horizontalChoice, 3);
    EXPECT_EQ(out.verticalChoice, 2);
    EXPECT_EQ(out.customHorizontal, 50);
    EXPECT_EQ(out.customVertical, 96);
    EXPECT_EQ(out.fillColor, 12);
}

// A record with Fine shows it and locks the horizontal field, which holds
// the stored spacing.
TEST_F(GridDefinitionTest, OpensOnTheStoredChoice)
{
    GRID_DEFINITION_DLG dialog(&frame);
    GRID_SETTINGS grid;
    grid.horizontalChoice = 0;
    grid.customHorizontal = 24;
    dialog.SetGrid(grid);
    ASSERT_TRUE(dialog.Create(GRID_DEFINITION_DLG::IDD, &frame));
    EXPECT_EQ(dialog.IsDlgButtonChecked(200), BST_CHECKED);
    EXPECT_TRUE(dialog.GetDlgItem(250)->GetStyle() & ES_READONLY);
    EXPECT_TRUE(dialog.GetDlgItem(251)->GetStyle() & ES_READONLY) << "Normal is not custom either";
}

using GotoNumberTest = DialogTest;

// With a limit of 12, 1 to 11 are taken; 0, 12, "abc" are refused with
// the range message and the dialog stays. A limit of 1 takes nothing.
TEST_F(GotoNumberTest, AcceptsOnlyNumbersInRange)
{
    const struct {
        const char *text;
        int limit;
        bool accepted;
    } cases[] = {{"1", 12, true},    {"11", 12, true},  {"  7x", 12, true}, {"0", 12, false},
                 {"12", 12, false},  {"abc", 12, false}, {"-3", 12, false}, {"1", 1, false},
                 {"99999999999", 12, false}};
    for (const auto &c : cases) {
        boxes.clear();
        GOTO_NUMBER_DLG dialog(GOTO_NUMBER_DLG::IDD_BOX, &frame);
        dialog.SetLimit(c.limit);
        ASSERT_TRUE(dialog.Create(GOTO_NUMBER_DLG::IDD_BOX, &frame));
        dialog.SetDlgItemText(GOTO_NUMBER_DLG::IDC_NUMBER, c.text);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetNumber() != 0, c.accepted) << c.text;
        EXPECT_EQ(boxes.size(), c.accepted ? 0u : 1u) << c.text;
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0], "Number not in the valid range.");
        }
        dialog.DestroyWindow();
    }
}

// Goto Page Number takes every page of the grid, the last one included.
TEST_F(GotoNumberTest, EveryPageCanBeGoneTo)
{
    const struct {
        const char *text;
        int pages;
        bool accepted;
    } cases[] = {{"4", 4, true}, {"1", 4, true}, {"5", 4, false}, {"1", 1, true}, {"2", 1, false}};
    for (const auto &c : cases) {
        GOTO_NUMBER_DLG dialog(GOTO_NUMBER_DLG::IDD_PAGE, &frame);
        dialog.SetPageCount(c.pages);
        ASSERT_TRUE(dialog.Create(GOTO_NUMBER_DLG::IDD_PAGE, &frame));
        dialog.SetDlgItemText(GOTO_NUMBER_DLG::IDC_NUMBER, c.text);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetNumber() != 0, c.accepted) << c.text << " of " << c.pages;
        dialog.DestroyWindow();
    }
}

// Both Goto dialogs open with their whole body: the client area holds the
// edit box and the buttons at the size the template gives.
TEST_F(GotoNumberTest, ClientAreaHoldsEveryControl)
{
    for (const UINT id : {GOTO_NUMBER_DLG::IDD_BOX, GOTO_NUMBER_DLG::IDD_PAGE}) {
        GOTO_NUMBER_DLG dialog(id, &frame);
        ASSERT_TRUE(dialog.Create(id, &frame));
        EXPECT_TRUE(dialog.IsExpanded()) << id;
        RECT client;
        dialog.GetClientRect(&client);
        EXPECT_GT(client.bottom, 40) << id;
        const std::vector<Window *> controls = dialog.GetChildren();
        ASSERT_EQ(controls.size(), 4u) << id;
        for (Window *control : controls) {
            RECT rect;
            control->GetWindowRect(&rect);
            dialog.ScreenToClient(&rect);
            EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= client.right && rect.bottom <= client.bottom)
                << id << " control " << control->GetDlgCtrlID() << " at " << rect.left << "," << rect.top << "-"
                << rect.right << "," << rect.bottom << " outside " << client.right << "x" << client.bottom;
        }
        dialog.DestroyWindow();
    }
}

class StartEndBoxesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        TypeDiagram(document);
        frame.document = &document;
        document.analysisMode = 1;
        ANALYSIS_ENGINE::Of(document.model).Rebuild();
        window = new START_END_BOXES_DLG;
        ASSERT_TRUE(window->Create(START_END_BOXES_DLG::IDD, &frame));
        toolWindows.Add(window, START_END_BOXES_DLG::TOOL_ID);
        Pump();
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        frame.document = nullptr;
    }
    void MakeCurrent(int i)
    {
        document.currentObject.Set(0, document.model.Boxes()[static_cast<size_t>(i)]);
        window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    }
    bool Enabled(int id) { return window->GetDlgItem(id)->IsWindowEnabled(); }

    VANTO_DOC document;
    START_END_BOXES_DLG *window = nullptr;
};

// The same box may start and end, but not twice in one list; removing the
// last of three entries selects the new last; Apply hands the lists over.
TEST_F(StartEndBoxesTest, EditsTheListsAndAppliesThem)
{
    MakeCurrent(1);
    EXPECT_TRUE(Enabled(START_END_BOXES_DLG::IDC_ADD_START));
    window->AddCurrentBox(0);
    EXPECT_FALSE(Enabled(START_END_BOXES_DLG::IDC_ADD_START));
    EXPECT_TRUE(Enabled(START_END_BOXES_DLG::IDC_ADD_END));
    window->AddCurrentBox(0); // refused
    window->AddCurrentBox(1);
    EXPECT_EQ(window->GetList(0).GetCount(), 1);
    EXPECT_EQ(window->GetList(1).GetCount(), 1);
    MakeCurrent(2);
    window->AddCurrentBox(0);
    MakeCurrent(3);
    window->AddCurrentBox(0);
    ListBox &starts = window->GetList(0);
    ASSERT_EQ(starts.GetCount(), 3);
    starts.SetCurSel(2);
    window->RemoveSelected(0);
    EXPECT_EQ(starts.GetCurSel(), 1);
    EXPECT_TRUE(window->IsModified());

    window->Apply();
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(document.model);
    ASSERT_EQ(engine.userStartNodes.size(), 2u);
    EXPECT_EQ(engine.userStartNodes[0]->box, document.model.Boxes()[1]);
    EXPECT_EQ(engine.userStartNodes[1]->box, document.model.Boxes()[2]);
    ASSERT_EQ(engine.userEndNodes.size(), 1u);

    // Empty lists applied remove every user start and end box.
    starts.SetCurSel(0);
    window->RemoveSelected(0);
    window->RemoveSelected(0);
    window->GetList(1).SetCurSel(0);
    window->RemoveSelected(1);
    window->Apply();
    EXPECT_TRUE(engine.userStartNodes.empty());
    EXPECT_TRUE(engine.userEndNodes.empty());
}

// Leaving analysis mode empties and disables the window; entering it again
// refills the lists from the engine.
TEST_F(StartEndBoxesTest, FollowsTheAnalysisMode)
{
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(document.model);
    engine.AddUserEnd(2);
    window->SendMessage(WMU_REFRESH_FROM_SELECTION, 1);
    EXPECT_EQ(window->GetList(1).GetCount(), 1);
    document.analysisMode = 0;
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_EQ(window->GetList(1).GetCount(), 0);
    EXPECT_FALSE(Enabled(START_END_BOXES_DLG::IDC_END_LIST));
    document.analysisMode = 1;
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_EQ(window->GetList(1).GetCount(), 1);
    EXPECT_TRUE(Enabled(START_END_BOXES_DLG::IDC_END_LIST));
}

} // namespace
