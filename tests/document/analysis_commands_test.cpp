// The document's analysis commands: when each is offered, the mode switch,
// and the manual walk from its start to a saved path.
#include "sample_diagram.h"
#include "analysis/analysis_engine.h"
#include "analysis/stop_request.h"
#include "document/analysis_commands.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "settings/app_settings.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

using namespace kvtest;

namespace {

class RecordingCmdUI : public CmdUI {
public:
    void Enable(BOOL on) override
    {
        enabled = on;
        CmdUI::Enable(on);
    }
    BOOL enabled = FALSE;
};

class AnalysisCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        settings.MakeCurrent();
        GetProgramPreferences().analysis.showNavigatorOnWalk = 0;
        TypeDiagram(document);
        SetMessageBoxScript([](const MessageBoxRequest &) { return IDNO; });
    }
    void TearDown() override
    {
        SetMessageBoxScript({});
        STOP_REQUEST = 0;
    }
    bool Offered(UINT id)
    {
        RecordingCmdUI cmdUI;
        cmdUI.id = id;
        cmdUI.DoUpdate(&document, TRUE);
        return cmdUI.enabled;
    }
    void Command(UINT id) { document.OnCmdMsg(id, 0, nullptr, nullptr); }
    BOX *Box(const std::string &text)
    {
        for (BOX *box : document.model.Boxes())
            if (const char *own = box->GetText(); own && std::string(own).ends_with(text))
                return box;
        return nullptr;
    }

    App app{"Kestrova"};
    APP_SETTINGS settings;
    VANTO_DOC document;
};

// The commands through the states a document goes through: each state
// sets the document up, then the commands it offers and refuses.
TEST_F(AnalysisCommandsTest, EachCommandIsOfferedWhenItsStateAllows)
{
    struct STATE {
        const char *name;
        std::function<void()> setUp;
        std::vector<UINT> offered;
        std::vector<UINT> refused;
    };
    const std::vector<STATE> states = {
        {"analysis mode", [&] { Command(ID_TO_ANALYSIS_MODE); },
         {ID_TO_ANALYSIS_MODE, ID_TO_FLOW_CHART_MODE, ID_ANALYZE_PROCESS, ID_SIMULATE_PROCESS, ID_START_NEW_PATH},
         {ID_PLAY_PATH, ID_EDIT_PATH, ID_END_EDIT_PATH, ID_SAVE_PATH, ID_NEXT_STEP, ID_CANCEL_PREV_STEP}},
        {"a simulation pending", [&] { document.simulationRunning = true; },
         {ID_START_NEW_PATH},
         {ID_TO_FLOW_CHART_MODE, ID_ANALYZE_PROCESS, ID_SIMULATE_PROCESS}},
        {"a new walk", [&] { document.simulationRunning = false; Command(ID_START_NEW_PATH); },
         {ID_END_EDIT_PATH},
         {ID_TO_FLOW_CHART_MODE, ID_ANALYZE_PROCESS, ID_START_NEW_PATH, ID_NEXT_STEP, ID_CLEAR_PATH, ID_SAVE_PATH}},
        {"a walk with a step", [&] { document.WalkTo(Box("Take the order")); },
         {ID_NEXT_STEP, ID_CANCEL_PREV_STEP, ID_CLEAR_PATH},
         {ID_PLAY_PATH, ID_EDIT_PATH}},
        {"a walk at the end", [&] { document.WalkTo(Box("Send the invoice")); },
         {ID_CANCEL_PREV_STEP},
         {ID_NEXT_STEP}},
        {"an analysis made", [&] { Command(ID_END_EDIT_PATH); Command(ID_ANALYZE_PROCESS); },
         {ID_PLAY_PATH, ID_EDIT_PATH, ID_TO_FLOW_CHART_MODE},
         {ID_END_EDIT_PATH, ID_CANCEL_PREV_STEP}},
        {"a saved path edited", [&] { Command(ID_EDIT_PATH); },
         {ID_SAVE_PATH, ID_SAVE_PATH_AS_NEW, ID_END_EDIT_PATH, ID_CANCEL_PREV_STEP},
         {ID_PLAY_PATH, ID_EDIT_PATH, ID_ANALYZE_PROCESS, ID_NEXT_STEP}}, // it ends at the last box
    };
    EXPECT_TRUE(Offered(ID_TO_ANALYSIS_MODE));
    EXPECT_FALSE(Offered(ID_START_NEW_PATH)); // diagram mode
    for (const STATE &state : states) {
        SCOPED_TRACE(state.name);
        state.setUp();
        for (UINT id : state.offered)
            EXPECT_TRUE(Offered(id)) << id;
        for (UINT id : state.refused)
            EXPECT_FALSE(Offered(id)) << id;
    }
}

// Entering analysis mode builds the engine's nodes and leaving it drops
// them; no undo step crosses the switch.
TEST_F(AnalysisCommandsTest, TheModeSwitchBuildsAndDropsTheEngine)
{
    document.SaveUndoFull();
    ASSERT_TRUE(document.CanUndo());
    Command(ID_TO_ANALYSIS_MODE);
    EXPECT_EQ(document.analysisMode, 1);
    EXPECT_TRUE(document.model.analysisMode);
    EXPECT_TRUE(ANALYSIS_ENGINE::Of(document.model).HasNodes());
    EXPECT_FALSE(document.CanUndo());
    Command(ID_TO_FLOW_CHART_MODE);
    EXPECT_EQ(document.analysisMode, 0);
    EXPECT_FALSE(ANALYSIS_ENGINE::Of(document.model).HasNodes());
}

// A walk through the decision saved by End Edit Path's Yes, then edited:
// the saved path holds the boxes walked, the edit loads them again, Undo
// takes one back and Save keeps the shorter path under its id.
TEST_F(AnalysisCommandsTest, AWalkBecomesASavedPathAndIsEdited)
{
    SetMessageBoxScript([](const MessageBoxRequest &) { return IDYES; });
    Command(ID_TO_ANALYSIS_MODE);
    Command(ID_START_NEW_PATH);
    document.WalkTo(Box("Take the order"));
    Command(ID_NEXT_STEP); // the first line: In stock?
    document.WalkTo(Box("Reorder"));
    Command(ID_END_EDIT_PATH);
    ASSERT_EQ(document.model.paths.GetCount(), 1);
    const PATH_RECORD *saved = static_cast<PATH_RECORD *>(document.model.paths.GetHead());
    EXPECT_EQ(saved->type, PATH_MANUAL);
    EXPECT_EQ(saved->boxes, (std::vector<BOX *>{Box("Take the order"), Box("In stock?"), Box("Reorder")}));
    EXPECT_EQ(document.walkState, WALK_NONE);
    EXPECT_TRUE(document.model.pathTrace.IsEmpty());

    Command(ID_EDIT_PATH);
    EXPECT_EQ(document.walkState, WALK_EDIT_PATH);
    EXPECT_EQ(document.model.pathTrace.GetCount(), 3);
    Command(ID_CANCEL_PREV_STEP);
    Command(ID_SAVE_PATH);
    EXPECT_EQ(document.model.paths.GetCount(), 1);
    EXPECT_EQ(saved->boxes.size(), 2u);
    EXPECT_EQ(document.walkState, WALK_EDIT_PATH); // Save ends in Edit Path
    Command(ID_END_EDIT_PATH);
    EXPECT_EQ(document.walkState, WALK_NONE);
    EXPECT_EQ(document.editedPathId, -1);
}

// A saved path played on the canvas marks its boxes and leaves nothing
// counted; the progress window was never made without the program's
// windows, and the stop request stays down.
TEST_F(AnalysisCommandsTest, PlayPathMarksTheBoxesOfThePath)
{
    Command(ID_TO_ANALYSIS_MODE);
    Command(ID_ANALYZE_PROCESS);
    ASSERT_EQ(document.model.paths.GetCount(), 2);
    const PATH_RECORD *first = static_cast<PATH_RECORD *>(document.model.paths.GetHead());
    EXPECT_EQ(document.SelectedPathId(), first->id);
    Command(ID_PLAY_PATH);
    for (BOX *box : document.model.Boxes()) {
        const bool onPath = std::find(first->boxes.begin(), first->boxes.end(), box) != first->boxes.end();
        EXPECT_EQ((box->stateByte & 1) != 0, onPath);
        EXPECT_EQ(box->visitCount, 0);
    }
    EXPECT_EQ(STOP_REQUEST, 0);
}

} // namespace

// Every "Ctrl+key" an analysis-mode menu entry names runs that entry's
// command; diagram mode keeps the template's keys.
TEST_F(AnalysisCommandsTest, AnalysisMenuKeysRunTheirEntries)
{
    EXPECT_EQ(document.GetDefaultAccelerator(), nullptr);
    document.SetAnalysisMode(1);
    Menu *menu = document.GetDefaultMenu();
    HACCEL keys = document.GetDefaultAccelerator();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(keys, nullptr);
    int named = 0;
    const std::function<void(Menu &)> walk = [&](Menu &each) {
        for (int i = 0; i < each.GetMenuItemCount(); ++i) {
            if (Menu *sub = each.GetSubMenu(i)) {
                walk(*sub);
                continue;
            }
            std::string text;
            each.GetMenuString(UINT(i), text, MF_BYPOSITION);
            const size_t at = text.find("\tCtrl+");
            if (at == std::string::npos)
                continue;
            ++named;
            const WORD key = WORD(text[at + 6]);
            const UINT id = each.GetMenuItemID(i);
            const bool found = std::any_of(keys->entries.begin(), keys->entries.end(), [&](const ACCEL &entry) {
                return entry.key == key && (entry.fVirt & FCONTROL) && entry.cmd == id;
            });
            EXPECT_TRUE(found) << text;
        }
    };
    walk(*menu);
    EXPECT_GE(named, 10);
    document.SetAnalysisMode(0);
}
