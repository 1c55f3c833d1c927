// The path dialogs: Sort Paths' keys, Identify Paths' lists, choices and
// Run rule, the results window, Path Statistics' texts and Save Path As
// New, each opened and answered as a user would.
#include "dialog_fixture.h"
#include "common/test_util.h"
#include "dialogs/identify_paths_dlg.h"
#include "dialogs/path_dialogs.h"
#include "dialogs/path_results_dlg.h"
#include "dialogs/path_stats_dlg.h"
#include "dialogs/save_path_as_dlg.h"
#include "dialogs/sort_paths_dlg.h"
#include "document/wmu_messages.h"
#include "platform/ui/controls.h"
#include "model/box.h"
#include "model/path_record.h"
#include "model/path_trace.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/registry.h"
#include <cstdlib>

namespace {

// The settings in a folder of the test's own, so that the Identify Paths
// choices are stored and read back.
class PathDialogsTest : public DialogTest {
protected:
    // The folder is named in the environment before the registry state is reset and before the
    // base fixture starts, so whatever either of them reads from then on comes from the test's own
    // folder. The final 1 makes setenv overwrite a value that is already set.
    void SetUp() override
    {
        ::setenv("KV_CONFIG_DIR", config.Path().c_str(), 1);
        ResetRegistryState();
        DialogTest::SetUp();
        // The program key is set last, after the base fixture's set-up has run, and stays in force
        // for the whole test.
        settings.SetProgramKey("HALVERN\\KESTROVA", "Kestrova 5.1");
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the base fixture closes down while the variable still points at
        // the test's folder, then the state is reset, and only then is the variable removed.
        DialogTest::TearDown();
        ResetRegistryState();
        ::unsetenv("KV_CONFIG_DIR");
    }
    // As a member it outlives TearDown, so the folder object still exists while the base fixture
    // closes down.
    kvtest::TempFolder config;
};

// The first four headings are fixed and the last two are the data fields. A sort key is the
// one-based position here, so Cost is key 5, while a combo box row is zero-based, so Cost is row
// 4.
const std::vector<std::string> HEADINGS = {"Path ID", "In Sync", "Path Name", "Description", "Cost", "Time"};

// The dialog must already be created and id must name one of its combo boxes, because the result
// of the cast is dereferenced directly. The reference lasts only as long as the control.
ComboBox &Combo(Window &dialog, int id)
{
    return *dynamic_cast<ComboBox *>(dialog.GetDlgItem(id));
}

ListBox &List(Window &dialog, int id)
{
    return *dynamic_cast<ListBox *>(dialog.GetDlgItem(id));
}

// Copies the rows in list order, so a comparison checks the order as well as the contents. An
// empty list gives an empty vector.
std::vector<std::string> Entries(ListBox &list)
{
    std::vector<std::string> texts(size_t(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i)
        list.GetText(i, texts[size_t(i)]);
    return texts;
}

// A control's notice to its dialog, as the control sends it.
void Notify(Window &dialog, int id, UINT code)
{
    // Packs the message as Win32 does: control id in the low word, notice code in the high word,
    // and the control's handle in the second parameter. Setting a selection or a check mark from
    // code sends no such notice, so the tests follow each change with one when the dialog has to
    // react.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->GetSafeHwnd()));
}

void Click(Window &dialog, int id)
{
    Notify(dialog, id, BN_CLICKED);
}

} // namespace

// With two data fields the keys start 5, 6, 1, 2, 3, 4; a reference chosen
// for Key1 stays with Key1 when the user looks at Key2 and back; descending
// negates every key.
TEST_F(PathDialogsTest, SortPathsKeysFollowTheChosenReferences)
{
    // References are given before the default keys are set, since the defaults depend on how many
    // data fields there are: with six headings the fields are 5 and 6, and the four fixed columns
    // follow.
    SORT_PATHS_DLG dialog(&frame);
    dialog.SetReferences(HEADINGS);
    dialog.SetDefaultKeys();
    EXPECT_EQ(dialog.keys, (std::vector<int32_t>{5, 6, 1, 2, 3, 4}));
    ASSERT_TRUE(dialog.Create(SORT_PATHS_DLG::IDD, &frame));
    ComboBox &key = Combo(dialog, SORT_PATHS_DLG::IDC_KEY);
    ComboBox &reference = Combo(dialog, SORT_PATHS_DLG::IDC_REFERENCE);
    EXPECT_EQ(key.GetCount(), 6);
    EXPECT_EQ(reference.GetCurSel(), 4) << "Key1 shows Cost";
    EXPECT_FALSE(dialog.GetDlgItem(SORT_PATHS_DLG::IDC_COLUMNS)->IsWindowEnabled());

    // Row 2 is Path Name, which is key value 3. Key1 therefore changes from 5 to 3.
    reference.SetCurSel(2);
    Notify(dialog, SORT_PATHS_DLG::IDC_REFERENCE, CBN_SELCHANGE);
    key.SetCurSel(1);
    Notify(dialog, SORT_PATHS_DLG::IDC_KEY, CBN_SELCHANGE);
    // Key2 still has its default 6, which is row 5, so the choice made for Key1 did not leak into
    // it.
    EXPECT_EQ(reference.GetCurSel(), 5);
    key.SetCurSel(0);
    Notify(dialog, SORT_PATHS_DLG::IDC_KEY, CBN_SELCHANGE);
    EXPECT_EQ(reference.GetCurSel(), 2);

    dialog.CheckRadioButton(SORT_PATHS_DLG::IDC_ASCENDING, SORT_PATHS_DLG::IDC_DESCENDING,
                            SORT_PATHS_DLG::IDC_DESCENDING);
    dialog.OnOK();
    // The keys were 3, 6, 1, 2, 3, 4 before the negation. Value 3 appears twice because choosing
    // it for Key1 leaves the default 3 of Key5 alone; duplicates are kept.
    EXPECT_EQ(dialog.SortKeys(), (std::vector<int>{-3, -6, -1, -2, -3, -4}));
}

// The first field starts in "Compare Paths By:"; a field moved back goes to
// its place; a type without paths is off and disabled, and Most Likely and
// Normalized go with Analysis Paths. Run needs something to find.
TEST_F(PathDialogsTest, IdentifyPathsListsScopeAndRun)
{
    const bool onlySimulation[3] = {false, false, true};
    // The number beside each field name is the index that goes into the request, not a list
    // position. Risk has 3 although it is the third entry, so a mix-up of the two would show.
    IDENTIFY_PATHS_DLG dialog({{"Cost", 0}, {"Time", 1}, {"Risk", 3}}, onlySimulation, &frame);
    ASSERT_TRUE(dialog.Create(IDENTIFY_PATHS_DLG::IDD, &frame));
    ListBox &fields = List(dialog, IDENTIFY_PATHS_DLG::IDC_FIELDS);
    ListBox &compare = List(dialog, IDENTIFY_PATHS_DLG::IDC_COMPARE);
    EXPECT_EQ(Entries(compare), (std::vector<std::string>{"Cost"}));
    // Cost has already moved to the compare list, which leaves Time in row 0 and Risk in row 1.
    fields.SetCurSel(1);
    Click(dialog, IDENTIFY_PATHS_DLG::IDC_ADD); // Risk
    // The compare list now holds Cost and Risk in that order, so row 0 is Cost.
    compare.SetCurSel(0);
    Click(dialog, IDENTIFY_PATHS_DLG::IDC_REMOVE); // Cost goes back first
    EXPECT_EQ(Entries(fields), (std::vector<std::string>{"Cost", "Time"}));
    EXPECT_EQ(Entries(compare), (std::vector<std::string>{"Risk"}));

    for (int id : {IDENTIFY_PATHS_DLG::IDC_ANALYSIS, IDENTIFY_PATHS_DLG::IDC_MANUAL,
                   IDENTIFY_PATHS_DLG::IDC_MOST_LIKELY, IDENTIFY_PATHS_DLG::IDC_NORMALIZED})
        EXPECT_FALSE(dialog.GetDlgItem(id)->IsWindowEnabled()) << id;
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDENTIFY_PATHS_DLG::IDC_ANALYSIS), BST_UNCHECKED);
    EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());

    // Unchecking alone does not tell the dialog anything; the click that follows makes it work out
    // again whether Run is allowed. After both are off, only Most Likely and Normalized could
    // remain, and they are disabled.
    dialog.CheckDlgButton(IDENTIFY_PATHS_DLG::IDC_OPTIMAL, BST_UNCHECKED);
    Click(dialog, IDENTIFY_PATHS_DLG::IDC_OPTIMAL);
    dialog.CheckDlgButton(IDENTIFY_PATHS_DLG::IDC_CRITICAL, BST_UNCHECKED);
    Click(dialog, IDENTIFY_PATHS_DLG::IDC_CRITICAL);
    EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled()) << "the remaining finds need analysis paths";

    dialog.CheckDlgButton(IDENTIFY_PATHS_DLG::IDC_CRITICAL, BST_CHECKED);
    Click(dialog, IDENTIFY_PATHS_DLG::IDC_CRITICAL);
    dialog.OnOK();
    const IDENTIFY_REQUEST &request = dialog.request;
    ASSERT_EQ(request.criteria.size(), 1u);
    // The request carries Risk's own index 3, not its row 0 in the compare list.
    EXPECT_EQ(request.criteria[0].index, 3);
    EXPECT_TRUE(request.find[IDENTIFY_REQUEST::CRITICAL]);
    EXPECT_FALSE(request.find[IDENTIFY_REQUEST::OPTIMAL]);
    EXPECT_FALSE(request.find[IDENTIFY_REQUEST::NORMALIZED]);
    EXPECT_TRUE(request.scope[PATH_SIMULATION]);
    EXPECT_FALSE(request.scope[PATH_ANALYSIS]);

    // The choices come back at the next opening.
    const bool all[3] = {true, true, true};
    // No fields are passed this time, as only the stored check marks matter. They were written by
    // the OnOK above and are read back from the test's folder.
    IDENTIFY_PATHS_DLG again({}, all, &frame);
    ASSERT_TRUE(again.Create(IDENTIFY_PATHS_DLG::IDD, &frame));
    EXPECT_EQ(again.IsDlgButtonChecked(IDENTIFY_PATHS_DLG::IDC_OPTIMAL), BST_UNCHECKED);
    EXPECT_EQ(again.IsDlgButtonChecked(IDENTIFY_PATHS_DLG::IDC_CRITICAL), BST_CHECKED);
    // All three path types have paths now, so the box is enabled, yet it keeps the stored
    // unchecked state.
    EXPECT_EQ(again.IsDlgButtonChecked(IDENTIFY_PATHS_DLG::IDC_ANALYSIS), BST_UNCHECKED);
    EXPECT_TRUE(again.GetDlgItem(IDENTIFY_PATHS_DLG::IDC_ANALYSIS)->IsWindowEnabled());
}

// One results window: a second request replaces the first in it.
TEST_F(PathDialogsTest, ResultsWindowShowsEachRequestInOneWindow)
{
    PATH_DIALOGS dialogs;
    IDENTIFY_REQUEST request;
    request.criteriaText = "Cost";
    request.names[IDENTIFY_REQUEST::CRITICAL] = {"P1", "P2"};
    request.result[IDENTIFY_REQUEST::CRITICAL] = 1;
    dialogs.ShowIdentifyResults(request);
    auto *window = dynamic_cast<PATH_RESULTS_DLG *>(toolWindows.Find(PATH_RESULTS_DLG::TOOL_ID));
    ASSERT_NE(window, nullptr);
    // The reference is used again after the second request, which works because that request fills
    // the same window and list.
    auto &list = *dynamic_cast<ListCtrl *>(window->GetDlgItem(PATH_RESULTS_DLG::IDC_LIST));
    EXPECT_EQ(list.GetItemCount(), 2);
    // Row 1 is the second name found, and column 2 repeats the criteria text on its row.
    EXPECT_EQ(list.GetItemText(1, 1), "P2");
    EXPECT_EQ(list.GetItemText(1, 2), "Cost");
    EXPECT_EQ(TextOf(window->GetDlgItem(PATH_RESULTS_DLG::IDC_WARNINGS)), "More than one Critical Path found.\r\n");

    request.Reset();
    // With these finds off and the names reset, the second request has nothing to list. The rows
    // P1 and P2 and the old warning must therefore disappear instead of staying below new content.
    request.find[IDENTIFY_REQUEST::CRITICAL] = request.find[IDENTIFY_REQUEST::OPTIMAL] = false;
    dialogs.ShowIdentifyResults(request);
    EXPECT_EQ(toolWindows.Find(PATH_RESULTS_DLG::TOOL_ID), window);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(TextOf(window->GetDlgItem(PATH_RESULTS_DLG::IDC_WARNINGS)), "");
}

TEST_F(PathDialogsTest, PathStatisticsTextsByPathType)
{
    BOX first, last;
    first.boxId = 12;
    last.boxId = 40;
    PATH_RECORD simulation;
    simulation.type = PATH_SIMULATION;
    simulation.termination = 2;
    simulation.cycles = 25;
    // A null entry stands for a box that no longer exists. It keeps its place in the path, so the
    // first box reads "No" while the last still reads 40.
    simulation.boxes = {nullptr, &last}; // the first box was deleted
    PATH_STATS_DLG::Texts texts = PATH_STATS_DLG::TextsOf(simulation);
    EXPECT_EQ(texts[0], "Simulation Path");
    EXPECT_EQ(texts[1], "Terminated on Condition");
    EXPECT_EQ(texts[3], "No");
    EXPECT_EQ(texts[4], "40");
    // A simulation path has a cycle count but no probability; the analysis path below is the
    // reverse, with "N/A" in the cycles text.
    EXPECT_EQ(texts[5], "N/A");
    EXPECT_EQ(texts[6], "25");

    PATH_RECORD analysis;
    // 0.25 is exact in binary, so the six-decimal text carries no rounding error. The type is left
    // at its default, which gives an analysis path.
    analysis.probability = 0.25f;
    analysis.termination = 7;
    analysis.boxes = {&first};
    texts = PATH_STATS_DLG::TextsOf(analysis);
    EXPECT_EQ(texts[0], "Analysis Path");
    EXPECT_EQ(texts[1], "Termination Type Unknown");
    EXPECT_EQ(texts[3], "12");
    EXPECT_EQ(texts[5], "0.250000");
    EXPECT_EQ(texts[6], "N/A");
    PATH_RECORD empty;
    empty.type = 9;
    texts = PATH_STATS_DLG::TextsOf(empty);
    EXPECT_EQ(texts[0], "Path Type Unknown");
    // A path with no boxes at all gives the same text as one whose first box is null.
    EXPECT_EQ(texts[3], "No");

    PATH_STATS_DLG dialog(&analysis, "Shortest", "made today", &frame);
    ASSERT_TRUE(dialog.Create(PATH_STATS_DLG::IDD, &frame));
    EXPECT_EQ(TextOf(dialog.GetDlgItem(PATH_STATS_DLG::IDC_NAME)), "Shortest");
    EXPECT_EQ(TextOf(dialog.GetDlgItem(PATH_STATS_DLG::IDC_CORRELATION)), "0.250000");
    // A null record is accepted by the constructor and reported through noRecord, before the
    // dialog is created.
    EXPECT_TRUE(PATH_STATS_DLG(nullptr, "", "", &frame).noRecord);
}

TEST_F(PathDialogsTest, SavePathAsNewReturnsTheTypedTexts)
{
    SAVE_PATH_AS_DLG dialog(&frame);
    dialog.name = "Old";
    ASSERT_TRUE(dialog.Create(SAVE_PATH_AS_DLG::IDD, &frame));
    EXPECT_EQ(TextOf(dialog.GetDlgItem(SAVE_PATH_AS_DLG::IDC_NAME)), "Old");
    // The offered name is selected: typing replaces it.
    int start = -1, end = -1;
    // Both ends start at -1, so a call that left them untouched would fail the checks. The
    // selection 0 to 3 covers the three letters of "Old".
    static_cast<Edit *>(dialog.GetDlgItem(SAVE_PATH_AS_DLG::IDC_NAME))->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    dialog.SetDlgItemText(SAVE_PATH_AS_DLG::IDC_NAME, "Express");
    dialog.SetDlgItemText(SAVE_PATH_AS_DLG::IDC_DESCRIPTION, "two boxes");
    // The typed texts reach the public members through OnOK; until then name still holds what the
    // caller offered.
    dialog.OnOK();
    EXPECT_EQ(dialog.name, "Express");
    EXPECT_EQ(dialog.description, "two boxes");
}
