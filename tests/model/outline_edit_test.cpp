#include "settings/outline_prefs.h"
#include "model/connection_line.h"
#include "model/undo_record.h"
#include "outline_fixture.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// The title is among the texts, so an expected list starts with it.
std::vector<std::string> Texts(const OUTLINE_LIST &outline)
{
    std::vector<std::string> texts;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(outline))
        texts.push_back(line->GetText());
    return texts;
}

std::vector<int> Levels(const OUTLINE_LIST &outline)
{
    std::vector<int> levels;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(outline))
        levels.push_back(line->level);
    return levels;
}

// A new line that becomes a construct head asks for the construct's macro;
// an edited box line asks for the head type's (10 + type).
TEST(OutlineCommit, NewHeadsAskForTheirMacro)
{
    OutlineFixture f(R"(T
  Step
  Approve?
  Repeat;
  Staff\
  Region:
  !Refuse?
  Plain)", false);
    // The seven requests belong to the seven lines below the title, in order: 0 for "Step", 1 for
    // "Approve?", 16 for "Repeat;", 1 each for the Staff and Region heads, 0 for "!Refuse?" and
    // "Plain". A leading '!' thus outweighs the question mark at the end.
    EXPECT_EQ(f.requests, (std::vector<int>{0, 1, 16, 1, 1, 0, 0}));
    EXPECT_EQ(f.Box("Repeat;")->attributes.constructType, BOX_IF);

    EXPECT_EQ(f.Line(1)->SetTextFromEdit("Step?"), 10);
    EXPECT_EQ(f.Box("Step?")->attributes.constructType, BOX_FLOW_STEP); // the macro changes it
    EXPECT_EQ(f.Line(1)->SetTextFromEdit("Step?"), 0);                  // unchanged text

    // The checks up to the reset are EXPECTs, which carry on after a failure, so the shared
    // preference is set back even when one of them fails. An ASSERT here would leave it off for
    // later tests.
    GetOutlinePrefs().activateKeyboardMacros = false;
    EXPECT_EQ(f.Type("  Check?"), 0);
    EXPECT_EQ(f.Line(1)->SetTextFromEdit("Step:"), 0);
    GetOutlinePrefs().activateKeyboardMacros = true;

    // The title takes any text without becoming a box, which the unchanged box count shows.
    const size_t boxes = f.model.Boxes().size();
    EXPECT_EQ(f.Line(0)->SetTextFromEdit("New title"), 0);
    EXPECT_STREQ(f.Line(0)->GetText(), "New title");
    EXPECT_EQ(f.model.Boxes().size(), boxes);
}

TEST(OutlineCommit, EditedBoxLinesKeepTheirBoxUntilTheyStopBeingBoxes)
{
    OutlineFixture f(R"(T
  Step)", false);
    OUTLINE_ITEM *line = f.Line(1);
    BOX *box = line->GetBox();
    ASSERT_NE(box, nullptr);

    // The parentheses stay in the box's text; they also mark the box as a branch child. The box
    // object is the same one as before the edit.
    line->SetTextFromEdit("(Yes) Step");
    EXPECT_EQ(line->GetBox(), box);
    EXPECT_TRUE(box->attributes.IsBranchChild());
    EXPECT_STREQ(box->GetText(), "(Yes) Step");

    // The first number is the shape and the second the fill colour. The new text has no leading
    // parentheses, so the branch mark goes again.
    line->SetTextFromEdit("{*SHAPE 12 3} Step");
    EXPECT_EQ(box->attributes.shape, 12);
    EXPECT_EQ(box->attributes.fillColor, 3);
    EXPECT_FALSE(box->attributes.IsBranchChild());
    // Numbers out of range are dropped, not cut down to size: 70000 forced into 16 bits would give
    // shape 4464, but shape 12 and colour 3 stay.
    line->SetTextFromEdit("{*SHAPE 70000 99} Step"); // beyond what a box holds
    EXPECT_EQ(box->attributes.shape, 12);
    EXPECT_EQ(box->attributes.fillColor, 3);
    line->SetTextFromEdit("{*ATTACH a.doc} Step");
    EXPECT_STREQ(box->GetAttachments(), "a.doc&&& &&& #;");

    // Cleared first, so that the 1 found below can only come from this edit. The line turns into a
    // goto and its box leaves the model, so from here on the box is asked from the line again and
    // the old pointer is not used.
    f.model.outline.needsRebuild = 0;
    line->SetTextFromEdit(">L0000");
    EXPECT_EQ(line->lineType, OUTLINE_GOTO);
    EXPECT_EQ(line->GetBox(), nullptr);
    EXPECT_TRUE(f.model.Boxes().empty());
    EXPECT_EQ(f.model.outline.needsRebuild, 1);

    line->SetTextFromEdit("{only a note}");
    EXPECT_EQ(line->lineType, OUTLINE_COMMENT);
    line->SetTextFromEdit("Aide&"); // a trailing '&' gives no type: a flow step
    ASSERT_NE(line->GetBox(), nullptr);
    EXPECT_EQ(line->GetBox()->attributes.constructType, BOX_FLOW_STEP);
}

// An edit that adds or removes the Stop marker makes the box what a new
// line with the edited text makes: Stop or not, its construct type and its
// look. A branch child keeps its look (a choice, Stop or not), also one the
// user chose.
TEST(OutlineCommit, EditingTheStopMarkerMakesTheBoxANewLineWouldMake)
{
    const struct {
        const char *above; // the line before the edited one
        const char *before;
        const char *after;
    } cases[] = {
        {"Take the order", "  Notify", "  Notify!"},
        {"Take the order", "  Notify", "  !Notify"},
        {"Take the order", "  Finish!", "  Finish"},
        {"Take the order", "  Finish!", "  Finish all!"},
        {"Take the order", "Begin", "Begin!"}, // a start becomes a Stop
        {"Take the order", "Halt!", "Halt"},   // and back
        {"  Check?", "    (No) Cancel order", "    (No) Cancel order!"},
        {"  Check?", "    (No) Cancel order!", "    (No) Cancel order"},
        {"Staff\\", "  Clerk", "  Clerk!"}, // below a Tree box
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        const std::string outline = std::string("T\n") + c.above + "\n" + c.before + "\n" + c.after;
        OutlineFixture f(outline, false);
        const BOX *typed = f.Line(3)->GetBox();
        BOX *edited = f.Line(2)->GetBox();
        ASSERT_TRUE(typed && edited);
        // The indentation is cut off, since an edit passes a line's text alone and the level is
        // kept apart from it. Each case has a character other than a blank, so the search always
        // finds a start.
        const std::string text = std::string(c.after).substr(std::string(c.after).find_first_not_of(' '));
        f.Line(2)->SetTextFromEdit(text.c_str());
        ASSERT_EQ(f.Line(2)->GetBox(), edited);
        EXPECT_EQ(edited->attributes, typed->attributes);
        EXPECT_EQ(edited->width, typed->width);
        EXPECT_EQ(edited->height, typed->height);
    }

    OutlineFixture f("T\n  Check?\n    (No) Cancel order\n  Notify");
    BOX *branch = f.Box("(No) Cancel order");
    // A shape picked by the user: the edit below must set the Stop without replacing it by a
    // default look.
    branch->attributes.shape = 12;
    f.Line(2)->SetTextFromEdit("(No) Cancel order!");
    EXPECT_TRUE(branch->attributes.IsStop());
    EXPECT_EQ(branch->attributes.shape, 12);

    // Without keyboard macros an edit leaves the Stop alone.
    GetOutlinePrefs().activateKeyboardMacros = false;
    // The text itself still changes, as the box is found under its new name; the marker just has
    // no effect on the attributes.
    f.Line(3)->SetTextFromEdit("Notify!");
    GetOutlinePrefs().activateKeyboardMacros = true;
    EXPECT_FALSE(f.Box("Notify!")->attributes.IsStop());
}

TEST(OutlineCommit, TheFlowLineIntoABoxTakesItsConnectionText)
{
    OutlineFixture f(R"(T
  Check?
    Ship)");
    // The flow line has no text of its own at first. Editing the child's outline line carries the
    // words in the leading parentheses over to it, and an edit without them leaves a null text,
    // not an empty one.
    CONNECTION_LINE *line = f.model.flowConnections.AddLine(f.Box("Check?"), f.Box("Ship"));
    f.Line(2)->SetTextFromEdit("(Yes) Ship");
    EXPECT_STREQ(line->GetText(), "Yes");
    f.Line(2)->SetTextFromEdit("Ship");
    EXPECT_EQ(line->GetText(), nullptr);
}

TEST(OutlineEdit, DeletingLines)
{
    OutlineFixture f(R"(T
  A
  Head\
    Kid
    Kid2
B)");
    // The title line cannot go away: deleting it leaves a line with a single blank.
    f.model.outline.DeleteLine(f.Line(0));
    EXPECT_STREQ(f.Line(0)->GetText(), " ");
    EXPECT_EQ(f.model.treeRoot.firstChild, nullptr); // until the next build

    f.Build();
    // Head is collapsed before it is selected, so its hidden lines go with it: of six lines, Head,
    // Kid and Kid2 disappear, and the boxes of A and B remain.
    f.model.ShowItem(f.Line(2)); // collapse Head
    f.Line(2)->Select(1);
    f.model.outline.DeleteSelectedLines();
    EXPECT_EQ(Texts(f.model.outline), (std::vector<std::string>{" ", "A", "B"}));
    EXPECT_EQ(f.model.Boxes().size(), 2u);
    f.Build();
    EXPECT_EQ(f.Tree(), "A B");
}

TEST(OutlineEdit, JoiningWithThePreviousLine)
{
    OutlineFixture f(R"(T
  A
      
  B
  C)");
    OUTLINE_LIST &outline = f.model.outline;
    OUTLINE_ITEM *b = f.Line(3);
    // Set apart from the empty line's level, which is 3 for its six blanks. After the join B
    // stands at 3, so it has taken the level of the line it replaced.
    b->level = 2;
    EXPECT_EQ(outline.JoinWithPrevious(b), 1); // the empty text line goes
    EXPECT_EQ(b->level, 3);
    EXPECT_EQ(outline.JoinWithPrevious(f.Line(3)), 1); // "C" joins "B"
    EXPECT_EQ(Texts(outline), (std::vector<std::string>{"T", "A", "BC"}));
    EXPECT_EQ(f.model.Boxes().size(), 2u);
    // The line that holds the joined text ends up selected.
    EXPECT_TRUE(f.Line(2)->selected);
    // The title has no line above it to join, so nothing happens and the result is 0.
    EXPECT_EQ(outline.JoinWithPrevious(f.Line(0)), 0);
    f.Build();
    // "BC" at level 3 still becomes a child of A at level 1; a gap in the levels does not break
    // the nesting.
    EXPECT_EQ(f.Tree(), "A(BC)");
}

// A box line joined to a comment line above keeps its box (id and all),
// with the joined text; Enter's split hands a box on to the new line only
// when the part left cannot hold one.
TEST(OutlineEdit, SplitsAndJoinsKeepABoxWithItsText)
{
    OutlineFixture f(R"(T
  A
  {note}
  B)");
    OUTLINE_LIST &outline = f.model.outline;
    BOX *b = f.Box("B");
    EXPECT_TRUE(OUTLINE_LIST::JoinKeepsLine(f.Line(3)));
    EXPECT_FALSE(OUTLINE_LIST::JoinKeepsLine(f.Line(1))); // after the title
    EXPECT_EQ(outline.JoinWithPrevious(f.Line(3)), 1);
    EXPECT_EQ(Texts(outline), (std::vector<std::string>{"T", "A", "{note}B"}));
    EXPECT_EQ(f.Line(2)->GetBox(), b);

    // The box moves on when the left part cannot hold one and the right part can. "Split " can, so
    // the box stays; with "{later}" on the right neither part can, and it stays too.
    struct Case {
        const char *left, *right;
        bool handedOn;
    } const cases[] = {{"{*ATTACH x} ", "B", true}, {"  ", "B", true},
                       {"-L0001", "B", true},        {"Split ", "B", false},
                       {"{*ATTACH x} ", "{later}", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.left);
        OUTLINE_ITEM *line = f.Line(2);
        outline.Seek(line);
        OUTLINE_ITEM *added = outline.NewLineAtCursor(false);
        // A deliberately wrong level, so that the check below proves that handing on the box also
        // copies the level of the old line.
        added->level = line->level + 1;
        EXPECT_EQ(outline.SplitHandingOnBox(line, added, c.left, c.right), c.handedOn);
        if (c.handedOn) {
            EXPECT_EQ(added->GetBox(), b);
            EXPECT_EQ(added->level, line->level);
            EXPECT_EQ(line->GetBox(), nullptr);
            EXPECT_STREQ(added->GetText(), c.right);
        } else {
            EXPECT_EQ(line->GetBox(), b);
            EXPECT_EQ(added->GetBox(), nullptr);
        }
        outline.DeleteLine(c.handedOn ? line : added);
        f.Line(2)->SetTextFromEdit("B");
        ASSERT_EQ(f.Line(2)->GetBox(), b);
    }
}

TEST(OutlineEdit, NewLinesTakeTheCursorLinesLevel)
{
    OutlineFixture f(R"(T
A
    B)");
    OUTLINE_LIST &outline = f.model.outline;
    outline.Seek(f.Line(0));
    EXPECT_EQ(outline.NewLineAtCursor(true)->level, 0); // never before the title
    EXPECT_EQ(f.Line(1)->lineType, OUTLINE_TEXT);
    outline.Seek(f.Line(2));                             // "A" at level 0
    EXPECT_EQ(outline.NewLineAtCursor(false)->level, 1);
    outline.Seek(f.Line(4));                             // "B" at level 2
    OUTLINE_ITEM *before = outline.NewLineAtCursor(true);
    EXPECT_EQ(before->level, 2);
    EXPECT_EQ(before->NextLine(), f.Line(5));
    // The levels 0, 0, 0, 1, 2, 2 are raised by one, so the lowest becomes 1 and the nesting stays
    // as it was.
    outline.NormalizeLevels(1);
    EXPECT_EQ(Levels(outline), (std::vector<int>{1, 1, 1, 2, 3, 3}));
}

TEST(OutlineEdit, SelectionFollowsBetweenLineAndBox)
{
    OutlineFixture f(R"(T
  A)");
    f.Line(1)->Select(1);
    EXPECT_EQ(f.Box("A")->selected, 1);
    f.Box("A")->Select(0);
    EXPECT_EQ(f.Line(1)->selected, 0);
    f.model.SelectAll();
    EXPECT_EQ(f.Line(1)->selected, 1);
}

TEST(OutlineEdit, BoxesAddedOnTheCanvasGetLinesAfterTheirParent)
{
    OutlineFixture f(R"(T
  A
  B)");
    auto *c = new BOX("C");
    f.model.AddBox(c);
    // The box is moved under A in the tree by hand. Its outline line is then placed from the tree,
    // right after A's, with the node's flowLevel as its level.
    c->treeNode->Unlink();
    f.Box("A")->treeNode->AppendChild(c->treeNode);
    f.model.outline.AddLinesForNewBoxes();
    EXPECT_EQ(Texts(f.model.outline), (std::vector<std::string>{"T", "A", "C", "B"}));
    EXPECT_EQ(f.Line(2)->lineType, OUTLINE_BOX);
    EXPECT_EQ(f.Line(2)->level, c->treeNode->flowLevel);
    EXPECT_EQ(f.model.outline.GetArrayCount(), 3);
}

TEST(OutlineUndo, LevelsAndTextsComeBack)
{
    OutlineFixture f(R"(T
  Head\
    Kid
Next)");
    OUTLINE_LIST &outline = f.model.outline;
    UNDO_RECORD_LIST levels;
    outline.SaveUndoRecords(levels, UNDO_OUTLINE_EDIT);
    EXPECT_EQ(levels.GetCount(), 4);
    f.model.ShowItem(f.Line(1)); // collapse: the kid's line moves with its head
    // Shifting the collapsed head by 2 takes it from 1 to 3 and its hidden kid from 2 to 4; "Next"
    // stays at 0.
    f.Line(1)->ShiftLevelWithHidden(2);
    EXPECT_EQ(Levels(outline), (std::vector<int>{0, 3, 4, 0}));
    outline.RestoreUndoRecords(levels, UNDO_OUTLINE_EDIT);
    EXPECT_EQ(Levels(outline), (std::vector<int>{0, 1, 2, 0}));

    UNDO_RECORD_LIST texts;
    outline.SaveUndoRecords(texts, UNDO_TEXT_CHANGED);
    f.Line(3)->SetTextFromEdit(">L0000");
    EXPECT_EQ(f.Box("Next"), nullptr);
    // Cleared so that the last check sees the flag set by the restore and not by the edit.
    // Restoring the text turns the goto back into a box line, which needs a box again.
    outline.needsRebuild = 0;
    EXPECT_TRUE(outline.RestoreUndoRecords(texts, UNDO_TEXT_CHANGED));
    EXPECT_EQ(Texts(outline), (std::vector<std::string>{"T", "Head\\", "Kid", "Next"}));
    EXPECT_NE(f.Box("Next"), nullptr);
    EXPECT_EQ(outline.needsRebuild, 1);

}

// Undoing a collapse expands that head again and leaves the other heads.
TEST(OutlineUndo, ExpandStatesComeBackHeadByHead)
{
    OutlineFixture f(R"(T
One\
  A
Two\
  B)");
    OUTLINE_LIST &outline = f.model.outline;
    UNDO_RECORD_LIST expands;
    outline.SaveUndoRecords(expands, UNDO_OUTLINE);
    EXPECT_EQ(expands.GetCount(), 4); // box lines only
    // Collapsing One hides A both as a box and as an outline line, so the restore has to bring
    // back both.
    f.model.ShowItem(f.Line(1));
    EXPECT_FALSE(f.Box("A")->attributes.IsVisible());
    EXPECT_EQ(f.Line(2)->visible, 0);
    outline.RestoreUndoRecords(expands, UNDO_OUTLINE);
    EXPECT_TRUE(f.Box("One\\")->treeNode->IsExpanded());
    EXPECT_TRUE(f.Box("Two\\")->treeNode->IsExpanded());
    EXPECT_TRUE(f.Box("A")->attributes.IsVisible());
    EXPECT_EQ(f.Line(2)->visible, 1);
}

} // namespace
