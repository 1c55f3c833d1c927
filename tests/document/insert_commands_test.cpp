// The insert commands build their items from the shipped macro file's
// templates and put them into the outline.
#include "common/outline_text.h"
#include "common/test_util.h"
#include "document/macro_library.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/box_text_fitter.h"
#include "model/program_shapes.h"
#include "platform/gdi/device_context.h"
#include "model/connection_line.h"
#include "platform/ui/cmd_ui.h"
#include "model/outline_item.h"
#include "platform/folders.h"
#include "platform/ui/message_box.h"
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class InsertCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(VANTO_DOC::MacroLibrary().LoadFile(JoinPath(std::getenv("KV_PROGRAM_DIR"), "macro001.tml")), 0);
        doc.undoFilePath = folder.File("undo1.und");
        kvtest::WriteBytes(doc.undoFilePath, {});
        Load("Plan\n  Take the order\n  Close\n");
    }

    void Load(const char *outline)
    {
        doc.model.outline.DeleteAll();
        kvtest::FillOutline(doc.model.outline, outline);
        doc.model.outline.SyncGotoLines();
        doc.model.outline.BuildBoxArray();
        doc.model.outline.BuildTree();
        doc.model.Rebuild(0);
    }

    OUTLINE_ITEM *Line(const std::string &text)
    {
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(doc.model.outline))
            if (text == line->GetText())
                return line;
        return nullptr;
    }

    void MakeCurrent(const char *text) { doc.currentObject.Set(0, Line(text)->GetBox()); }

    // The lines below the line, as "level:construct type" of their boxes.
    std::string Below(const char *text)
    {
        std::string out;
        OUTLINE_ITEM *head = Line(text);
        for (OUTLINE_ITEM *line = head->NextLine(); line && line->level > head->level; line = line->NextLine())
            out += std::to_string(line->level) + ":" +
                   (line->GetBox() ? std::to_string(line->GetBox()->attributes.constructType) : "-") + " ";
        return out;
    }

    // The outline, two blanks a level, with "|" after a box with the
    // branch mark.
    std::string Outline()
    {
        std::string out;
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(doc.model.outline)) {
            out += std::string(size_t(line->level) * 2, ' ') + line->GetText();
            if (line->GetBox() && line->GetBox()->attributes.IsBranchChild())
                out += "|";
            out += "\n";
        }
        return out;
    }

    kvtest::TempFolder folder;
    VANTO_DOC doc;
};

const char *const WITH_CASE = "Plan\n  Take the order\n  Pick:\n    (A) First\n    (B) Second\n  Close\n";
const char *const WITH_IF = "Plan\n  Take the order\n  In stock?\n    (Yes) Ship it\n    (No) Reorder\n  Close\n";

// Each macro marks the head's text and puts its template's items below it;
// undo takes them back.
TEST_F(InsertCommandsTest, MacrosInsertTheirTemplatesBelowTheCurrentLine)
{
    const struct {
        UINT command;
        const char *marker;
        int headType;
    } cases[] = {
        {32773, "\\", BOX_TREE},
        {32774, "?", BOX_IF},
        {32775, ":", BOX_CASE},
        {32776, ";", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const int boxes = doc.model.GetCount();
        MakeCurrent("Take the order");
        doc.OnInsertCommand(c.command);
        OUTLINE_ITEM *head = Line(std::string("Take the order") + c.marker);
        ASSERT_NE(head, nullptr);
        EXPECT_GT(doc.model.GetCount(), boxes);
        EXPECT_NE(Below(head->GetText()), "");
        if (c.headType >= 0) {
            EXPECT_EQ(head->GetBox()->attributes.constructType, c.headType);
        }
        doc.OnEditUndo();
        EXPECT_EQ(doc.model.GetCount(), boxes);
        ASSERT_NE(Line("Take the order"), nullptr);
    }
}

TEST_F(InsertCommandsTest, NewItemAndNewStartsGoAfterTheLineAndAtTheEnd)
{
    MakeCurrent("Take the order");
    doc.OnInsertCommand(32770);
    EXPECT_EQ(doc.model.GetCount(), 3);
    OUTLINE_ITEM *added = Line("Take the order")->NextLine();
    EXPECT_EQ(added->level, 1);
    EXPECT_NE(added, Line("Close"));
    EXPECT_EQ(doc.currentObject.Get(), added->GetBox());

    doc.OnInsertCommand(32771);
    OUTLINE_ITEM *last = doc.model.outline.LastLine();
    EXPECT_STREQ(last->GetText(), "New start.");
    EXPECT_EQ(doc.model.GetCount(), 4);
}

// The line editor's request after a typed If head.
TEST_F(InsertCommandsTest, MacroAfterATypedHeadInsertsItsTemplate)
{
    OUTLINE_ITEM *line = Line("Take the order");
    EXPECT_EQ(doc.InsertItemFromOutline(line, BOX_IF), 1);
    EXPECT_NE(Below("Take the order"), "");
    EXPECT_EQ(doc.InsertItemFromOutline(nullptr, BOX_IF), 0);
    EXPECT_EQ(doc.InsertItemFromOutline(line, 5), 0);
}

// A step line typed over as a decision takes the decision's shape from the
// template; its box was fitted to the old shape, and grows to show its
// whole text in the new one once the diagram is laid out.
TEST_F(InsertCommandsTest, AStepTypedOverAsADecisionShowsItsWholeText)
{
    LoadProgramShapes(JoinPath(std::getenv("KV_PROGRAM_DIR"), "shapes"));
    for (const char *text : {"Check stock?", "Credit OK?", "Address valid?"}) {
        SCOPED_TRACE(text);
        Load("Plan\n  Take the order\n  Close\n");
        OUTLINE_ITEM *line = Line("Take the order");
        line->SetTextFromEdit(text);
        ASSERT_EQ(doc.InsertItemFromOutline(line, BOX_IF), 1);
        doc.model.Rebuild(0);
        BOX *box = line->GetBox();
        EXPECT_EQ(box->attributes.shape, doc.model.settings.boxShapes[SLOT_IF_HEAD]);
        DeviceContext dc;
        dc.CreateCompatibleDC(nullptr);
        BOX_TEXT_FITTER(dc, *box).Fit();
        EXPECT_TRUE(box->attributes.TextFits());
        std::string shown;
        for (const BOX_TEXT_LINE &fitted : box->textLines)
            shown += (shown.empty() ? "" : " ") + fitted.text;
        EXPECT_EQ(shown, text);
    }
    FreeProgramShapes();
}

// The settings' counts: an If gets its steps in the Yes branch, a Case its
// choices, each a copy of the template's repeatable box.
TEST_F(InsertCommandsTest, MacroCountsRepeatTheTemplatesRepeatableBox)
{
    doc.model.settings.ifCount = 3;
    doc.model.settings.caseCount = 4;
    MakeCurrent("Take the order");
    doc.OnInsertCommand(32774);
    EXPECT_EQ(Outline(), "Plan\n  Take the order?\n    (Yes) Step|\n    Step\n    Step\n    (No) Step|\n  Close\n");
    doc.OnEditUndo();
    MakeCurrent("Take the order");
    doc.OnInsertCommand(32775);
    EXPECT_EQ(Outline(), "Plan\n  Take the order:\n    (Choice) Step|\n    (Choice) Step|\n    (Choice) Step|\n"
                         "    (Choice) Step|\n  Close\n");
    // The head takes the template head's look and the settings' layout.
    const BOX *head = Line("Take the order:")->GetBox();
    EXPECT_EQ(head->attributes.constructType, BOX_CASE);
    EXPECT_EQ(head->attributes.shape, doc.model.settings.boxShapes[SLOT_CASE_HEAD]);
    EXPECT_EQ(head->attributes.GetClusterKind(), doc.model.settings.caseLayout);
}

// The Loop's first step gets a goto back to the head, with its goto and
// label lines.
TEST_F(InsertCommandsTest, LoopMacroConnectsItsFirstStepBackToTheHead)
{
    MakeCurrent("Take the order");
    doc.OnInsertCommand(32776);
    ASSERT_EQ(doc.model.gotoConnections.GetCount(), 1);
    const auto *loop = static_cast<CONNECTION_LINE *>(doc.model.gotoConnections.GetHead());
    EXPECT_STREQ(loop->GetToBox()->GetText(), "Take the order;");
    EXPECT_STREQ(loop->GetFromBox()->GetText(), "(Yes) Step");
    const std::string outline = Outline();
    EXPECT_NE(outline.find("  -L"), std::string::npos) << outline;
    EXPECT_NE(outline.find("    >L"), std::string::npos) << outline;

    // The first step goes back only; the Stop ends its flow: neither joins
    // the step after the loop.
    doc.model.outline.SyncGotoLines();
    doc.model.outline.BuildBoxArray();
    doc.model.outline.BuildTree();
    doc.model.Rebuild(0);
    for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(doc.model.flowConnections))
        EXPECT_STRNE(line->GetToBox()->GetText(), "Close") << line->GetFromBox()->GetText() << "\n" << outline;
}

// New items under an If head become its new choices; Close If Case puts a
// step at the head's level after the construct and is offered only on an
// If or Case head.
TEST_F(InsertCommandsTest, ItemsUnderAnIfHeadAreChoicesAndCloseEndsTheConstruct)
{
    Load(WITH_IF);
    MakeCurrent("In stock?");
    doc.OnInsertCommand(32770);
    OUTLINE_ITEM *added = Line("In stock?")->NextLine();
    EXPECT_EQ(added->level, 2);
    EXPECT_TRUE(added->GetBox()->attributes.IsBranchChild());

    doc.OnEditUndo();
    MakeCurrent("In stock?");
    doc.OnInsertCommand(32777);
    OUTLINE_ITEM *closing = Line("(No) Reorder")->NextLine();
    ASSERT_NE(closing->GetBox(), nullptr) << Outline();
    EXPECT_EQ(closing->level, 1) << Outline();
    EXPECT_FALSE(closing->GetBox()->attributes.IsBranchChild());
    EXPECT_EQ(closing->NextLine(), Line("Close"));

    struct : CmdUI {
        void Enable(BOOL on) override { enabled = on; }
        BOOL enabled = FALSE;
    } ui;
    ui.id = 32777;
    MakeCurrent("Take the order");
    doc.OnUpdateInsertCommand(&ui);
    EXPECT_FALSE(ui.enabled);
    MakeCurrent("In stock?");
    doc.OnUpdateInsertCommand(&ui);
    EXPECT_TRUE(ui.enabled);
}

// A palette drop arms the request (as the palette does) and lands on the
// current object: after a box, as a Shift-drop's new head, the closing step
// on an If head, a new first step on a line into a branch.
TEST_F(InsertCommandsTest, PaletteDropsGoWhereTheyWereDropped)
{
    struct Case {
        const char *name;
        const char *on;    // the box dropped on; null: the line into "(No) Reorder"
        int family, index, mode;
        WPARAM flags;
        const char *expected;
    } const cases[] = {
        {"step after a box", "Take the order", 0, 0, 1, 1,
         "Plan\n  Take the order\n  Step\n  In stock?\n    (Yes) Ship it|\n    (No) Reorder|\n  Close\n"},
        {"Shift: the box heads the If", "Take the order", 1, 0, 8, 4,
         "Plan\n  Take the order\n    (Yes) Step|\n    (No) Step|\n  In stock?\n    (Yes) Ship it|\n    (No) Reorder|\n"
         "  Close\n"},
        {"closing an If", "In stock?", 1, 2, 4, 1,
         "Plan\n  Take the order\n  In stock?\n    (Yes) Ship it|\n    (No) Reorder|\n  Next step\n  Close\n"},
        {"a choice added to a Case", "Pick:", 2, 1, 2, 1,
         "Plan\n  Take the order\n  Pick:\n    (Choice) Step|\n    (A) First|\n    (B) Second|\n  Close\n"},
        {"on the line into a branch", nullptr, 0, 0, 1, 1,
         "Plan\n  Take the order\n  In stock?\n    (Yes) Ship it|\n    (No) Step|\n    Reorder\n  Close\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Load(std::string(c.name).find("Case") != std::string::npos ? WITH_CASE : WITH_IF);
        if (c.on) {
            MakeCurrent(c.on);
        } else {
            const BOX *to = Line("(No) Reorder")->GetBox();
            for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(doc.model.flowConnections))
                if (line->GetToBox() == to)
                    doc.currentObject.Set(0, line);
        }
        INSERT_REQUEST &request = VANTO_DOC::MacroLibrary().request;
        request.Reset();
        request.family = c.family;
        request.index = c.index;
        request.mode = c.mode;
        request.count = 1;
        doc.DropPaletteItem(c.flags, 0, 0);
        EXPECT_EQ(Outline(), c.expected);
    }
}

// A drop on an outline line goes after that line's box, or after the
// construct it heads when the item closes one; Shift makes a plain box the
// head of the new items.
TEST_F(InsertCommandsTest, OutlineDropsGoAfterTheLineDroppedOn)
{
    struct Case {
        const char *name;
        const char *on;
        int family, index, mode;
        WPARAM flags;
        const char *expected;
    } const cases[] = {
        {"step after a box", "Take the order", 0, 0, 1, 0,
         "Plan\n  Take the order\n  Step\n  In stock?\n    (Yes) Ship it|\n    (No) Reorder|\n  Close\n"},
        {"step after a branch box", "(Yes) Ship it", 0, 0, 1, 0,
         "Plan\n  Take the order\n  In stock?\n    (Yes) Ship it|\n    Step\n    (No) Reorder|\n  Close\n"},
        {"Shift: the box heads the If", "Take the order", 1, 0, 8, 4,
         "Plan\n  Take the order\n    (Yes) Step|\n    (No) Step|\n  In stock?\n    (Yes) Ship it|\n    (No) Reorder|\n"
         "  Close\n"},
        {"closing an If", "In stock?", 1, 2, 4, 0,
         "Plan\n  Take the order\n  In stock?\n    (Yes) Ship it|\n    (No) Reorder|\n  Next step\n  Close\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Load(WITH_IF);
        INSERT_REQUEST &request = VANTO_DOC::MacroLibrary().request;
        request.Reset();
        request.family = c.family;
        request.index = c.index;
        request.mode = c.mode;
        request.count = 1;
        doc.DropOnOutline(Line(c.on), c.flags);
        EXPECT_EQ(Outline(), c.expected);
    }
}

// A Ctrl drop on the canvas puts the new items at the end of the outline
// and their first box at the drop point, kept a unit inside the corner.
TEST_F(InsertCommandsTest, CtrlDropPlacesTheNewBoxAtThePoint)
{
    const struct {
        POINT at, expected;
    } cases[] = {{{500, 400}, {500, 400}}, {{5, 5}, {0, 0}}};
    for (const auto &c : cases) {
        INSERT_REQUEST &request = VANTO_DOC::MacroLibrary().request;
        request.Reset();
        request.family = 1;
        request.count = 1;
        request.placement = 3;
        doc.currentObject.Set(0, nullptr);
        const int boxes = doc.model.GetCount();
        doc.DropPaletteItem(8, c.at.x, c.at.y);
        ASSERT_GT(doc.model.GetCount(), boxes);
        const BOX *box = doc.model.GetArray()[boxes];
        const POINT expected = c.expected.x ? c.expected : POINT{box->width + 1, box->height + 1};
        EXPECT_EQ(box->x, expected.x);
        EXPECT_EQ(box->y, expected.y);
        EXPECT_EQ(Line("Decision?")->level, 0);
        doc.OnEditUndo();
    }
}

// The menu of a right-button drop follows the object under it and what is
// dropped; New Start puts the items at the outline's end.
TEST_F(InsertCommandsTest, InsertionPlaceMenuFollowsTheTarget)
{
    Load(WITH_IF);
    INSERT_REQUEST &request = VANTO_DOC::MacroLibrary().request;
    const struct {
        const char *on;
        int mode;
        UINT menu;
    } cases[] = {
        {"Take the order", 1, 154}, {"In stock?", 8, 162}, {"In stock?", 4, 170}, {nullptr, 8, 163},
    };
    for (const auto &c : cases) {
        request.Reset();
        request.mode = c.mode;
        doc.currentObject.Set(0, c.on ? Line(c.on)->GetBox() : nullptr);
        EXPECT_EQ(doc.InsertMenuFor(), c.menu) << (c.on ? c.on : "nothing");
    }
    request.Reset();
    request.family = 0;
    request.mode = 1;
    request.count = 1;
    MakeCurrent("Take the order");
    doc.OnInsertPlaceCommand(34176);
    EXPECT_EQ(doc.model.outline.LastLine()->level, 0);
    EXPECT_NE(doc.model.outline.LastLine()->GetBox(), nullptr);
}

// The keyboard macros' requests: the document's counts, the defaults
// without a document, nothing for a kind without a macro.
TEST(InsertRequest, FromDocumentTakesTheDocumentsCounts)
{
    DIAGRAM_MODEL model;
    model.settings.ifCount = 2;
    model.settings.caseCount = 5;
    model.settings.treeCount = 4;
    const struct {
        int kind;
        bool document;
        int filled, family, mode, count, index;
    } cases[] = {
        {BOX_IF, true, 1, 1, 8, 2, 0},    {BOX_CASE, true, 1, 2, 8, 5, 0},  {BOX_TREE, true, 1, 3, 8, 4, 0},
        {BOX_IF, false, 1, 1, 8, 1, 0},   {BOX_CASE, false, 1, 2, 8, 3, 0}, {BOX_TREE, false, 1, 3, 8, 3, 0},
        {BOX_LOOP, true, 1, 1, 7, 1, 12}, {BOX_FLOW_STEP, true, 0, 4, 8, 0, 0},
    };
    for (const auto &c : cases) {
        INSERT_REQUEST request;
        EXPECT_EQ(request.FromDocument(c.kind, c.document ? &model : nullptr), c.filled) << c.kind;
        if (!c.filled)
            continue;
        EXPECT_EQ(request.family, c.family) << c.kind;
        EXPECT_EQ(request.mode, c.mode) << c.kind;
        EXPECT_EQ(request.count, c.count) << c.kind << (c.document ? " with" : " without") << " a document";
        EXPECT_EQ(request.index, c.index) << c.kind;
        EXPECT_EQ(request.placement, 1);
    }
}

} // namespace
