// The document's diagram commands on a typed flowchart: which are enabled
// for what is current, what each changes, that Undo takes the change back,
// and the optional warnings that come first.
#include "document/diagram_command_ids.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "document/warning_once.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "model/deploy_table.h"
#include "model/line_attrs.h"
#include "model/line_fixture.h"
#include "model/outline_item.h"
#include "platform/folders.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/framework_ids.h"
#include "settings/preferences.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kvtest;

namespace {

// Runs menu commands against a freshly typed flowchart without windows and checks the model, the
// enabling and the undo history afterwards. Commands go in through the document's message routing
// or directly through its On and Set methods, and enabling is read back through a command-state
// object. SetUp replaces the warning dialog with a recorder whose answer and tick a test can
// change between commands. These hooks and the warning flags live outside the fixture, so SetUp
// sets them for each test and TearDown unhooks the callbacks. Box pointers are looked up by text,
// again after Undo where a test goes on using the box.
class DiagramCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        TypeDiagram(document);
        active = &document.model;
        // The lambda captures nothing and so reads the static pointer, which has to be set before
        // a command asks for the active diagram.
        COMMAND_FLAGS::SetActiveDiagramQuery([] { return active; });
        // Typing the sample must not count as a step: several tests start from CanUndo() being
        // false.
        document.ResetUndoHistory();
        // The preferences are reached through a global accessor, so a "don't show again" ticked in
        // one test would otherwise silence the warnings of a later test in the same process.
        GetProgramPreferences().warnings = WARNING_FLAGS();
        SetWarningPrompt([this](const std::string &text, int32_t &dontShow) {
            warnings.push_back(text);
            // Both answers are read from the fixture when the prompt is called, not when it is
            // installed, so a test can cancel one command and accept the next.
            dontShow = tickDontShow;
            return warningAnswer;
        });
    }
    void TearDown() override
    {
        // The prompt holds this fixture's pointer and would dangle once the fixture is destroyed.
        SetWarningPrompt(nullptr);
        COMMAND_FLAGS::SetActiveDiagramQuery(nullptr);
        active = nullptr;
    }
    static inline DIAGRAM_MODEL *active = nullptr; // the main frame's active diagram

    // Compares the whole text and takes the first match, so a test must give the text as it
    // currently stands, markers such as '!' included. A miss records a failure and returns null,
    // but the test itself goes on.
    BOX *Box(const std::string &text)
    {
        for (BOX *box : document.model.Boxes())
            if (box && box->GetText() && text == box->GetText())
                return box;
        ADD_FAILURE() << "no box " << text;
        return nullptr;
    }
    void Command(UINT id) { document.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Starts from a new state object on each call, so enabled and checked come from this update
    // alone.
    StateCmdUI Update(UINT id)
    {
        StateCmdUI state;
        state.id = id;
        state.DoUpdate(&document, TRUE);
        return state;
    }
    // A failed ASSERT leaves just this helper, not the calling test; the undo is then skipped and
    // the test's later checks run on the unchanged document.
    void Undo()
    {
        ASSERT_TRUE(document.CanUndo());
        document.OnEditUndo();
    }

    // Declared before the document, so it is constructed first and destroyed last.
    App app{"Commands"};
    VANTO_DOC document;
    std::vector<std::string> warnings;
    int warningAnswer = IDOK;
    int32_t tickDontShow = 0;
};

// What is current decides the enabling: nothing, a box, a connection line.
TEST_F(DiagramCommandsTest, EnablingFollowsTheCurrentObject)
{
    struct CASE {
        const char *name;
        UINT id;
        bool nothing, box, line;
    };
    const CASE cases[] = {
        {"If", ID_BOX_TYPE_IF, false, true, false},
        {"Stop", ID_BOX_STOP, false, true, false},
        {"Rebuild", ID_REBUILD, true, true, false}, // a line only when routed by hand
        {"Connect", ID_CONNECT_RIGHT_ANGLED, false, false, false}, // needs two boxes
        {"Select Boxes", ID_SELECT_BOXES, true, true, true},
        {"Unglue", ID_UNGLUE, false, false, false},
        {"Preset 3", ID_PRESET_FIRST + 2, true, true, true},
        {"Hide '.'", ID_HIDE_PERIOD, true, true, true},
    };
    CONNECTION_LINE *line = document.model.flowConnections.GoTo(0);
    ASSERT_NE(line, nullptr);
    // Round 0 has nothing current, round 1 a box, round 2 a flow line. Clearing first keeps the
    // object of the previous round from remaining current.
    for (int selection = 0; selection < 3; ++selection) {
        document.currentObject.Set(0, nullptr);
        if (selection == 1)
            document.currentObject.Set(0, Box("Take the order"));
        if (selection == 2)
            document.currentObject.Set(0, line);
        for (const CASE &c : cases) {
            const bool expected = selection == 0 ? c.nothing : selection == 1 ? c.box : c.line;
            EXPECT_EQ(Update(c.id).enabled, expected) << c.name << " with selection " << selection;
        }
    }
    // A flow step is checked as one, and only the stored preset is checked.
    document.currentObject.Set(0, Box("Take the order"));
    EXPECT_EQ(Update(ID_BOX_TYPE_FLOW).checked, 1);
    EXPECT_EQ(Update(ID_BOX_TYPE_IF).checked, 0);
    // The stored preset counts from zero: 4 belongs to ID_PRESET_FIRST + 4, just as "Preset 3"
    // above is ID_PRESET_FIRST + 2.
    document.model.settings.stylePreset = 4;
    for (UINT id = ID_PRESET_FIRST; id <= ID_PRESET_LAST; ++id)
        EXPECT_EQ(Update(id).checked, id == ID_PRESET_FIRST + 4 ? 1 : 0) << id;
}

TEST_F(DiagramCommandsTest, AnAssociatedTableAllowsOnlyTheCurrentOrientation)
{
    auto *table = new DEPLOY_TABLE({0, 0}, {300, 300}, DEPLOY_TABLE_SETTINGS{});
    table->Bind(&document.model);
    document.model.deployTables.AddTail(table);
    EXPECT_TRUE(Update(ID_ORIENT_LEFT_TO_RIGHT).enabled);
    // The heading box is what associates the table. The table was already in the model for the
    // check above and did not restrict the orientation.
    table->headingBox = Box("Take the order");
    EXPECT_FALSE(Update(ID_ORIENT_LEFT_TO_RIGHT).enabled);
    const StateCmdUI current = Update(ID_ORIENT_TOP_TO_BOTTOM);
    EXPECT_TRUE(current.enabled);
    EXPECT_EQ(current.checked, 1);
}

TEST_F(DiagramCommandsTest, UndoNeedsAStepAndNoTextBeingEdited)
{
    EXPECT_FALSE(Update(ID_EDIT_UNDO).enabled);
    // Any undoable command would do here; this one simply provides a step.
    Command(ID_ORIENT_LEFT_TO_RIGHT);
    EXPECT_TRUE(Update(ID_EDIT_UNDO).enabled);
    // The step is still in the history, so the flag by itself must disable Undo.
    document.model.commandFlags.Set(COMMAND_FLAGS::TEXT_EDITING, 1);
    EXPECT_FALSE(Update(ID_EDIT_UNDO).enabled);
}

TEST_F(DiagramCommandsTest, BoxTypeKeepsTheTextAndUndoes)
{
    BOX *box = Box("Take the order");
    document.currentObject.Set(0, box);
    const uint16_t flagsBefore = box->attributes.flagWord;
    Command(ID_BOX_TYPE_IF);
    EXPECT_EQ(box->attributes.constructType, BOX_IF);
    EXPECT_EQ(box->attributes.GetClusterKind(), 9);
    // The mask 0x03F0 leaves bits 4 to 9 out of the comparison, since the command may change
    // those; the remaining flag bits must come through untouched.
    EXPECT_EQ(box->attributes.flagWord & ~0x03F0, flagsBefore & ~0x03F0);
    EXPECT_STREQ(box->GetText(), "Take the order");
    EXPECT_EQ(document.model.outline.needsRebuild, 1);
    Undo();
    box = Box("Take the order");
    EXPECT_EQ(box->attributes.constructType, BOX_FLOW_STEP);
}

// Stop puts a '!' in front and sets the mark; Stop again strips the trailing
// and then the leading '!'.
TEST_F(DiagramCommandsTest, StopTogglesItsMarkAndMarker)
{
    BOX *box = Box("Take the order");
    OUTLINE_ITEM *line = document.model.outline.FindItemOfObject(box);
    ASSERT_NE(line, nullptr);
    // The trailing '!' shows that the toggle is not a pure inverse: "Take the order!" becomes
    // "!Take the order!" and then "Take the order", without the mark it began with.
    line->SetText("Take the order!");
    document.currentObject.Set(0, box);
    Command(ID_BOX_STOP);
    EXPECT_TRUE(box->attributes.IsStop());
    EXPECT_STREQ(box->GetText(), "!Take the order!");
    Command(ID_BOX_STOP);
    EXPECT_FALSE(box->attributes.IsStop());
    EXPECT_STREQ(box->GetText(), "Take the order");
    // A text that begins with the marker already keeps it.
    line->SetText("!Halt");
    Command(ID_BOX_STOP);
    EXPECT_TRUE(box->attributes.IsStop());
    EXPECT_STREQ(box->GetText(), "!Halt");
}

TEST_F(DiagramCommandsTest, OrientationRebuildsOnceAndUndoes)
{
    Command(ID_ORIENT_TOP_TO_BOTTOM); // the one it has: no step
    EXPECT_FALSE(document.CanUndo());
    Command(ID_ORIENT_LEFT_TO_RIGHT);
    // Orientation is stored as a number: 3 for left to right, 0 for top to bottom.
    EXPECT_EQ(document.model.settings.orientation, 3);
    EXPECT_TRUE(document.IsModified());
    Undo();
    EXPECT_EQ(document.model.settings.orientation, 0);
}

TEST_F(DiagramCommandsTest, StylePresetsSetHeadKindsAfterTheWarning)
{
    BOX *decision = Box("In stock?");
    // The box is made an If head by hand, with kind 9, so that the preset has a head to change and
    // the result, 10, differs from the start.
    decision->attributes.constructType = BOX_IF;
    decision->attributes.SetClusterKind(9);
    warningAnswer = IDCANCEL;
    Command(ID_PRESET_FIRST + 2);
    // The prompt came up, but Cancel must leave the preset at 0.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(document.model.settings.stylePreset, 0);

    warningAnswer = IDOK;
    tickDontShow = 1;
    Command(ID_PRESET_FIRST + 2); // "1,0,3": If heads get 1 + 9
    EXPECT_EQ(document.model.settings.stylePreset, 2);
    EXPECT_EQ(Box("In stock?")->attributes.GetClusterKind(), 10);
    // The warning is switched off now; the next preset after 10 is 0.
    document.model.settings.stylePreset = 10;
    Command(ID_NEXT_PRESET);
    // Two prompts so far, the cancelled one and the accepted one; the ticked box keeps this third
    // command from adding another.
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(document.model.settings.stylePreset, 0);
}

// With a line current a fit command works on every box, after the warning,
// and leaves nothing current.
TEST_F(DiagramCommandsTest, FitWithoutACurrentBoxFitsEveryBoxAfterTheWarning)
{
    SHAPE_LIBRARY shapes;
    // Needs KV_PROGRAM_DIR to name the folder that holds the shapes.
    shapes.LoadShapes(JoinPath(std::getenv("KV_PROGRAM_DIR"), "shapes/shape001.shp"));
    // Declared after the library, so the scope ends while the library still exists.
    LibraryScope scope(&shapes);
    document.model.fonts.AddDefaultFonts();
    document.currentObject.Set(0, document.model.flowConnections.GoTo(0));
    warningAnswer = IDCANCEL;
    EXPECT_EQ(document.OnFitCommand(ID_GROW_PROPORTIONALLY + 3), -1);
    EXPECT_FALSE(document.CanUndo());
    warningAnswer = IDOK;
    // The sizes are written straight into the boxes, which makes no undo step. They are far larger
    // than the texts need, so a fit has to reduce the height, and the Undo below must return to
    // 100, the height when the command started.
    for (BOX *box : document.model.Boxes()) {
        box->width = 200;
        box->height = 100;
    }
    EXPECT_EQ(document.OnFitCommand(ID_GROW_PROPORTIONALLY + 3), 0);
    EXPECT_EQ(document.currentObject.Get(), nullptr);
    for (BOX *box : document.model.Boxes())
        EXPECT_LT(box->height, 100) << box->GetText();
    Undo();
    for (BOX *box : document.model.Boxes())
        EXPECT_EQ(box->height, 100) << box->GetText();
}

TEST_F(DiagramCommandsTest, ClusterLayoutRefusesNumbersOutOfRange)
{
    // A refused number returns -1 and leaves the stored layout as it was.
    EXPECT_EQ(document.SetClusterLayout(33), -1);
    EXPECT_EQ(document.model.settings.clusterLayout, 0);
    EXPECT_EQ(document.SetClusterLayout(5), 0);
    EXPECT_EQ(document.model.settings.clusterLayout, 5);
}

TEST_F(DiagramCommandsTest, RebuildOfEverythingAsksFirstAndUndoes)
{
    // With nothing current the rebuild covers the whole diagram; Cancel returns -1 before any undo
    // step is stored.
    warningAnswer = IDCANCEL;
    EXPECT_EQ(document.OnRebuild(), -1);
    EXPECT_FALSE(document.CanUndo());
    warningAnswer = IDOK;
    EXPECT_EQ(document.OnRebuild(), 0);
    EXPECT_TRUE(document.CanUndo());
}

TEST_F(DiagramCommandsTest, AlignMovesTheSelectedBoxesToTheirUnion)
{
    BOX *a = Box("(Yes) Ship it");
    BOX *b = Box("(No) Reorder");
    document.currentObject.Set(0, a);
    // Selects the second box while the first stays the current one.
    b->Select(1);
    a->MoveWithSubtree(0, -20, 1); // moved up by hand, so that there is something to align
    document.model.Rebuild(0);
    // Makes sure the offset survived the rebuild. Y grows downwards, so b is the lower box and its
    // bottom is the bottom of the union.
    ASSERT_EQ(a->GetRect().bottom + 20, b->GetRect().bottom);
    const int bottom = b->GetRect().bottom;
    Command(ID_ALIGN_BOTTOM);
    EXPECT_EQ(Box("(Yes) Ship it")->GetRect().bottom, bottom);
    EXPECT_EQ(Box("(No) Reorder")->GetRect().bottom, bottom);
    Undo();
    // Undo takes back the alignment but not the move by hand, so the gap of 20 is there again.
    EXPECT_EQ(Box("(Yes) Ship it")->GetRect().bottom + 20, bottom);
}

TEST_F(DiagramCommandsTest, ConnectJoinsTheOtherSelectedBoxToTheCurrentOne)
{
    BOX *from = Box("(Yes) Ship it");
    BOX *to = Box("Send the invoice");
    const int before = document.model.gotoConnections.GetArrayCount();
    document.currentObject.Set(0, from);
    // Toggling adds the box to the selection and makes it current, while the first stays selected.
    // That order gives the direction: the line runs from the other selected box to the current
    // one.
    document.currentObject.Set(CURRENT_OBJECT::TOGGLE, to);
    ASSERT_EQ(document.currentObject.Get(), to);
    ASSERT_TRUE(from->selected);
    EXPECT_TRUE(Update(ID_CONNECT_CURVED).enabled);
    Command(ID_CONNECT_CURVED);
    ASSERT_EQ(document.model.gotoConnections.GetArrayCount(), before + 1);
    // Positions count from zero, so the old count is the position of the line just appended.
    CONNECTION_LINE *line = document.model.gotoConnections.GoTo(before);
    EXPECT_EQ(line->GetFromBox(), from);
    EXPECT_EQ(line->GetToBox(), to);
    EXPECT_EQ(line->attrs.LineType(), 3);
    EXPECT_EQ(document.currentObject.Get(), line);
}

// A new look given to a selected flow line and a goto line together is
// one undo step that brings both back.
TEST_F(DiagramCommandsTest, LineFormatOverFlowAndGotoLinesUndoesBoth)
{
    document.currentObject.Set(0, Box("(Yes) Ship it"));
    document.currentObject.Set(CURRENT_OBJECT::TOGGLE, Box("Send the invoice"));
    Command(ID_CONNECT_CURVED);
    CONNECTION_LINE *gotoLine = document.model.gotoConnections.GoTo(document.model.gotoConnections.GetArrayCount() - 1);
    CONNECTION_LINE *flowLine = document.model.flowConnections.GoTo(0);
    ASSERT_TRUE(gotoLine && flowLine);
    document.currentObject.Set(0, gotoLine);
    document.currentObject.Set(CURRENT_OBJECT::TOGGLE, flowLine);
    ASSERT_TRUE(gotoLine->selected && flowLine->selected);
    // Kept as values, because the line pointers are fetched again after the format and after the
    // undo.
    const uint8_t gotoColor = gotoLine->attrs.lineColor, flowColor = flowLine->attrs.lineColor;
    // Counted after the connect command, whose own step must not be mistaken for the format's.
    const int steps = document.undoSteps.GetCount();
    LINE_ATTR_SET set;
    // The set starts from the flow line's own attributes, and then entry 0, the line colour,
    // becomes 12. Applied to the selection, it has to reach the goto line as well.
    set.Unpack(flowLine->attrs);
    set.values[0] = 12;
    ASSERT_EQ(document.ApplyLineFormat(set), 1);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    flowLine = document.model.flowConnections.GoTo(0);
    gotoLine = document.model.gotoConnections.GoTo(document.model.gotoConnections.GetArrayCount() - 1);
    EXPECT_EQ(flowLine->attrs.lineColor, 12);
    EXPECT_EQ(gotoLine->attrs.lineColor, 12);
    Undo();
    flowLine = document.model.flowConnections.GoTo(0);
    gotoLine = document.model.gotoConnections.GoTo(document.model.gotoConnections.GetArrayCount() - 1);
    EXPECT_EQ(flowLine->attrs.lineColor, flowColor);
    EXPECT_EQ(gotoLine->attrs.lineColor, gotoColor);
}

TEST_F(DiagramCommandsTest, SelectCommandsPickTheirItems)
{
    Command(ID_SELECT_BOXES);
    int selected = 0;
    for (BOX *box : document.model.Boxes())
        selected += box->selected;
    // The sum equals the number of boxes when each selected flag is 1.
    EXPECT_EQ(selected, int(document.model.Boxes().size()));
    ASSERT_NE(document.currentObject.Get(), nullptr);
    EXPECT_EQ(document.currentObject.Get()->kind, ITEM_BOX);

    // Only the boxes whose text does not fit.
    for (BOX *box : document.model.Boxes())
        box->attributes.SetTextFits(true);
    Box("(No) Reorder")->attributes.SetTextFits(false);
    Command(ID_SELECT_UNFITTED);
    // All boxes were selected by the command before, so this also checks that the old selection is
    // dropped.
    for (BOX *box : document.model.Boxes())
        EXPECT_EQ(box->selected != 0, std::string(box->GetText()) == "(No) Reorder") << box->GetText();

    Command(ID_SELECT_LINES);
    ASSERT_NE(document.currentObject.Get(), nullptr);
    EXPECT_EQ(document.currentObject.Get()->kind, ITEM_CONNECTION);
}

TEST_F(DiagramCommandsTest, HidePunctuationTogglesItsSwitchAndCheck)
{
    // The punctuation commands have consecutive ids: one after the period is the question mark.
    Command(ID_HIDE_PERIOD + 1);
    EXPECT_EQ(document.model.markerDisplay.hideQuestionMarks, 1);
    EXPECT_EQ(Update(ID_HIDE_PERIOD + 1).checked, 1);
    Command(ID_HIDE_SEMICOLON);
    EXPECT_EQ(document.model.markerDisplay.hideSemicolons, 1);
    EXPECT_EQ(Update(ID_HIDE_SEMICOLON).checked, 1);
    Command(ID_HIDE_PERIOD + 1);
    EXPECT_EQ(document.model.markerDisplay.hideQuestionMarks, 0);
}

TEST_F(DiagramCommandsTest, HideLineTogglesTheLine)
{
    CONNECTION_LINE *line = document.model.flowConnections.GoTo(0);
    document.currentObject.Set(0, line);
    ASSERT_TRUE(line->attrs.IsVisible());
    Command(ID_HIDE_LINE);
    EXPECT_FALSE(line->attrs.IsVisible());
    Command(ID_HIDE_LINE);
    EXPECT_TRUE(line->attrs.IsVisible());
}

TEST_F(DiagramCommandsTest, WarningsKeepTheirOwnFlags)
{
    // An unknown warning number returns -1 without a prompt; the count of 1 below leaves no room
    // for one.
    EXPECT_EQ(ShowWarningOnce(999, 1), -1);
    tickDontShow = 1;
    EXPECT_EQ(ShowWarningOnce(WARNING_DIFFERENT_OBJECTS, 1), 0);
    // The tick given with the first answer makes this call return 0 without asking.
    EXPECT_EQ(ShowWarningOnce(WARNING_DIFFERENT_OBJECTS, 1), 0);
    EXPECT_EQ(warnings.size(), 1u);
    warningAnswer = IDCANCEL;
    // This warning still prompts although the other is switched off. The tick is still set here,
    // so the check below shows that it counts only together with OK.
    EXPECT_EQ(ShowWarningOnce(WARNING_NO_DATA_FIELDS, 1), -1);
    EXPECT_EQ(GetProgramPreferences().warnings[10], 0); // a Cancel leaves the flag alone
    EXPECT_EQ(warnings.size(), 2u);
}

} // namespace
