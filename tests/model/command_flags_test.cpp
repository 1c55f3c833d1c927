/*
 * Checks how the table of command flags follows the current object. UpdateFromSelection works the
 * entries out from the object it is given and from what else is selected in the diagram, and the
 * tests then read single entries or compare the whole set. Two things are shared by all tables and
 * have to be put back after use: the switch set by SetValid and the query for the active diagram.
 * CanPaste combines the entries of the last update with a description of what is to be pasted.
 */
#include "model/command_flags.h"
#include "model/connection_line.h"
#include "model/diagram_title.h"
#include "model/free_object.h"
#include "model/outline_fixture.h"
#include <gtest/gtest.h>
#include <set>

using namespace kvtest;

namespace {

using CF = COMMAND_FLAGS;

// The entries that are 1.
std::set<int> Set(const COMMAND_FLAGS &flags)
{
    // Comparing the whole set also catches an entry that is on unexpectedly, which AllOn and
    // AllOff cannot do.
    std::set<int> on;
    for (int i = 0; i < CF::COUNT; ++i)
        if (flags.Get(i))
            on.insert(i);
    return on;
}

bool AllOn(const COMMAND_FLAGS &flags, std::initializer_list<int> entries)
{
    for (int i : entries)
        if (!flags.Get(i))
            return false;
    return true;
}

// Not the opposite of AllOn: with some of the entries on and some off, both return false.
bool AllOff(const COMMAND_FLAGS &flags, std::initializer_list<int> entries)
{
    for (int i : entries)
        if (flags.Get(i))
            return false;
    return true;
}

// The query lambda captures nothing, so it reaches the model through this variable.
DIAGRAM_MODEL *g_active = nullptr;

struct ActiveScope {
    explicit ActiveScope(DIAGRAM_MODEL &model)
    {
        g_active = &model;
        CF::SetActiveDiagramQuery([] { return g_active; });
    }
    // Takes the query away again, so that later tests do not reach a model that is gone.
    ~ActiveScope() { CF::SetActiveDiagramQuery(nullptr); }
};

// The marks give the box types: a question mark makes an If head, parentheses open its branches, a
// trailing backslash makes a Tree head and an ampersand an assistant. The first line is the title;
// f.Line(1) is the line of the first box.
const char *const OUTLINE = R"(T
  Step
  Check?
    (Yes) Ship
    (No) Drop
  Close
  Org\
    &Aide
    Member)";

TEST(CommandFlags, ANewTableEnablesOnlyRebuild)
{
    COMMAND_FLAGS flags;
    EXPECT_EQ(Set(flags), std::set<int>{CF::REBUILD});
    // Entries past either end read 0 and take nothing.
    EXPECT_EQ(flags.Set(60, 1), 60);
    // A negative index is refused just like one past the end; neither may write outside the table.
    EXPECT_EQ(flags.Set(-1, 1), -1);
    EXPECT_EQ(flags.Get(60), 0);
    EXPECT_EQ(flags.Get(-1), 0);
    EXPECT_EQ(Set(flags), std::set<int>{CF::REBUILD});
}

TEST(CommandFlags, WhileSwitchedOffEveryEntryReadsZero)
{
    COMMAND_FLAGS flags;
    flags.Set(CF::HAS_QUERIES, 1);
    // This is a switch for all tables, not for this one alone. Left at 0, it would make the tests
    // that follow read zeros.
    CF::SetValid(0);
    EXPECT_TRUE(Set(flags).empty());
    CF::SetValid(1);
    // The entry set before switching off is back, so the switch hides the values and does not
    // erase them.
    EXPECT_EQ(Set(flags), (std::set<int>{CF::REBUILD, CF::HAS_QUERIES}));
}

TEST(CommandFlags, TheCurrentBoxDecidesTheBoxEntries)
{
    OutlineFixture f(OUTLINE);
    COMMAND_FLAGS &flags = f.model.commandFlags;
    // Entries named in neither list are not checked for that box.
    struct {
        const char *box;
        std::initializer_list<int> on, off;
    } cases[] = {
        {"Step", {CF::DEMOTE, CF::CUT, CF::COPY, CF::DELETE_ITEM, CF::BOX_TARGET, CF::REBUILD, CF::TYPE_FLOW_STEP,
                  CF::INSERT_ITEM, CF::LOOP_MACRO, CF::HAS_CURRENT, CF::COLLAPSE, CF::MOVE_DOWN, CF::PROMOTE},
         {CF::CLOSE_CONSTRUCT, CF::CLUSTER_HEAD, CF::EXPAND, CF::CONNECT, CF::ALIGN, CF::UNDER_TREE}},
        {"Check?", {CF::CLOSE_CONSTRUCT, CF::TYPE_IF, CF::CLUSTER_HEAD, CF::PROMOTE}, {CF::TYPE_FLOW_STEP}},
        // An assistant under a Tree head: no inserts, no Close or Loop.
        {"&Aide", {CF::ASSISTANT, CF::UNDER_TREE, CF::TYPE_TREE},
         {CF::INSERT_ITEM, CF::TREE_MACRO, CF::IF_MACRO, CF::CASE_MACRO, 11, CF::LOOP_MACRO, CF::CLOSE_CONSTRUCT}},
        {"Member", {CF::UNDER_TREE, CF::ASSISTANT_MACRO, CF::INSERT_ITEM}, {CF::LOOP_MACRO, CF::ASSISTANT}},
    };
    // All cases use one table in turn, so the off lists also show that an update clears what the
    // box before had set: TYPE_FLOW_STEP is on for Step and must be gone for Check?.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        flags.UpdateFromSelection(f.Box(c.box));
        EXPECT_TRUE(AllOn(flags, c.on));
        EXPECT_TRUE(AllOff(flags, c.off));
    }
    // For a head with children, the expand state decides which of the two entries is on, never
    // both.
    f.Box("Check?")->treeNode->SetExpandState(0);
    flags.UpdateFromSelection(f.Box("Check?"));
    EXPECT_TRUE(flags.Get(CF::EXPAND));
    EXPECT_FALSE(flags.Get(CF::COLLAPSE));
}

TEST(CommandFlags, TwoSelectedBoxesConnectAndAlignThreeOnlyAlign)
{
    OutlineFixture f(OUTLINE);
    COMMAND_FLAGS &flags = f.model.commandFlags;
    BOX *step = f.Box("Step");
    // The current object and the selected boxes are separate: step stays current throughout while
    // the number of selected boxes grows from one to three.
    step->selected = 1;
    flags.UpdateFromSelection(step);
    EXPECT_TRUE(AllOff(flags, {CF::CONNECT, CF::ALIGN, CF::MANY_SELECTED}));
    EXPECT_TRUE(AllOn(flags, {CF::MOVE_DOWN}));
    f.Box("Close")->selected = 1;
    flags.UpdateFromSelection(step);
    EXPECT_TRUE(AllOn(flags, {CF::CONNECT, CF::ALIGN, CF::MANY_SELECTED}));
    // Moving up or down works on a single item. Step could move down while it was the only one
    // selected.
    EXPECT_TRUE(AllOff(flags, {CF::MOVE_UP, CF::MOVE_DOWN}));
    f.Box("Member")->selected = 1;
    flags.UpdateFromSelection(step);
    EXPECT_TRUE(AllOn(flags, {CF::ALIGN}));
    // A connection needs exactly two ends, so a third box turns it off, while aligning works with
    // two or more.
    EXPECT_TRUE(AllOff(flags, {CF::CONNECT}));
}

TEST(CommandFlags, OutlineLinesTitlesAndNoCurrentObject)
{
    OutlineFixture f(OUTLINE);
    COMMAND_FLAGS &flags = f.model.commandFlags;
    auto *title = new DIAGRAM_TITLE("T");
    f.model.titles.AddTail(title);
    f.Line(0)->Link(title);

    // The first box line follows the title line: it cannot move up.
    flags.UpdateFromSelection(f.Line(1));
    EXPECT_TRUE(AllOn(flags, {CF::DEMOTE, CF::CUT, CF::COPY, CF::DELETE_ITEM, CF::REBUILD, CF::LINE_TARGET,
                              CF::BOX_TARGET, CF::TYPE_FLOW_STEP, CF::MOVE_DOWN, CF::PROMOTE}));
    EXPECT_FALSE(flags.Get(CF::MOVE_UP));
    EXPECT_TRUE(flags.ItemTargetCondition());
    // This line has no box linked to it, so it is a line target but not a box target. It is the
    // last line and can only move up.
    auto *plain = new OUTLINE_ITEM;
    f.model.outline.AddTail(plain);
    flags.UpdateFromSelection(plain);
    EXPECT_TRUE(AllOn(flags, {CF::LINE_TARGET, CF::MOVE_UP}));
    EXPECT_TRUE(AllOff(flags, {CF::BOX_TARGET, CF::PROMOTE, CF::MOVE_DOWN}));

    flags.UpdateFromSelection(title);
    // A title counts as a current object but brings no box or line commands with it.
    EXPECT_EQ(Set(flags), (std::set<int>{CF::REBUILD, CF::HAS_CURRENT}));
    flags.UpdateFromSelection(nullptr);
    EXPECT_EQ(Set(flags), std::set<int>{CF::REBUILD});
}

TEST(CommandFlags, LinesAndObjectsOfTheActiveDocument)
{
    OutlineFixture f(OUTLINE);
    // Declared after the fixture, so it is destroyed first and the query is gone before the model
    // is.
    ActiveScope active(f.model);
    COMMAND_FLAGS &flags = f.model.commandFlags;
    CONNECTION_LINE *flow = f.model.flowConnections.AddLine(f.Box("Step"), f.Box("Close"));
    CONNECTION_LINE *jump = f.model.gotoConnections.AddLine(f.Box("Step"), f.Box("Close"));
    flags.UpdateFromSelection(flow);
    // The exact set shows that a flow line with an automatic route offers neither DELETE_ITEM nor
    // REBUILD. A manual route turns REBUILD on, and a goto line can be deleted.
    EXPECT_EQ(Set(flags), (std::set<int>{CF::HAS_BOXES, CF::HAS_LINES, CF::HAS_CURRENT}));
    flow->attrs.SetManualRoute(true);
    flags.UpdateFromSelection(flow);
    EXPECT_TRUE(flags.Get(CF::REBUILD));
    flags.UpdateFromSelection(jump);
    EXPECT_TRUE(flags.Get(CF::DELETE_ITEM));

    auto *object = new FREE_OBJECT("note");
    f.model.freeObjects.AddTail(object);
    object->selected = 1;
    flags.UpdateFromSelection(object);
    EXPECT_TRUE(AllOn(flags, {CF::GLUE, CF::CUT, CF::COPY, CF::DELETE_ITEM}));
    EXPECT_FALSE(flags.Get(CF::UNGLUE));
    // Any reference swaps GLUE for UNGLUE; the object itself is otherwise unchanged.
    object->glueRefs.value = 1; // a glue link names it
    flags.UpdateFromSelection(object);
    EXPECT_TRUE(flags.Get(CF::UNGLUE));
    EXPECT_FALSE(flags.Get(CF::GLUE));
    // The count was set by hand with no glue link behind it, so it goes back to 0 before the model
    // and its objects are destroyed.
    object->glueRefs.value = 0;
}

TEST(CommandFlags, PasteRule)
{
    using PS = CF::PASTE_SOURCE;
    // Each case pairs a current object with one kind of content. Pieces and text depend on the box
    // they land on, pictures and free objects do not, and a table depends on whether the document
    // already has one.
    struct {
        const char *name;
        int current; // 0 none, 1 a box alone, 2 a collapsed head
        PS source;
        bool allowed;
    } cases[] = {
        {"a piece onto a box", 1, {.privateFormat = true}, true},
        {"a piece onto a collapsed head", 2, {.privateFormat = true}, false},
        {"free objects anywhere", 2, {.privateFormat = true, .holdsFreeObjects = true}, true},
        {"a table into a document without one", 2, {.privateFormat = true, .holdsTables = true}, true},
        {"a second table", 1, {.privateFormat = true, .holdsTables = true, .documentHasTable = true}, false},
        {"a picture anywhere", 2, {.bitmapOrEnhancedMetafile = true}, true},
        {"text onto nothing", 0, {.text = true}, true},
        {"text onto a collapsed head", 2, {.text = true}, false},
        {"nothing usable", 1, {}, false},
    };
    OutlineFixture f(OUTLINE);
    COMMAND_FLAGS &flags = f.model.commandFlags;
    // Case 2 needs a collapsed head, so this has to come before the updates in the loop.
    f.Box("Check?")->treeNode->SetExpandState(0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        flags.UpdateFromSelection(c.current == 0 ? nullptr : f.Box(c.current == 1 ? "Step" : "Check?"));
        EXPECT_EQ(flags.CanPaste(c.source), c.allowed);
    }
    // The Box Information window takes the paste.
    flags.UpdateFromSelection(f.Box("Step"));
    // Set after the update, which works the table out anew. A picture can be pasted even onto a
    // collapsed head, so the refusal here comes from this entry alone.
    flags.Set(CF::INFO_WINDOW_ACTIVE, 1);
    EXPECT_FALSE(flags.CanPaste({.bitmapOrEnhancedMetafile = true}));
}

} // namespace
