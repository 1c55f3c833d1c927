#include "outline_fixture.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kvtest;

namespace {

struct TreeCase {
    const char *name;
    const char *outline;
    const char *tree;
};

// Outlines as users type them and the box trees they build.
const TreeCase TREES[] = {
    {"a run at one level is a chain", R"(T
  A
  B
  C)", "A(B(C))"},
    {"level-0 lines start separate flows", R"(T
A
  B
C)", "A(B) C"},
    {"If with two branches and a continuation", R"(T
  Check?
    (Yes) Ship
    (No) Stop!
  Close)", "Check?((Yes) Ship (No) Stop! Close)"},
    {"a branch runs on as a chain", R"(T
  Check?
    (Yes) Ship
    Pack
    (No) Drop
  Close)", "Check?((Yes) Ship(Pack) (No) Drop Close)"},
    {"a first deeper line without a connection text is the only child", R"(T
  Check?
    Ship
    (No) Drop
  Close)", "Check?(Ship((No) Drop(Close)))"},
    {"Case with three choices", R"(T
  Region:
    (North) A
    (South) B
    (East) C
  Done)", "Region:((North) A (South) B (East) C Done)"},
    {"a Loop line heads an If", R"(T
  Repeat;
    (Again) Work
  Next)", "Repeat;((Again) Work Next)"},
    {"Tree head takes the lines one level deeper", R"(T
  Staff\
    A
      A1
    B)", R"(Staff\(A(A1) B))"},
    {"an assistant takes no children", R"(T
  Boss\
    &Aide
      Helper
    Worker)", R"(Boss\(&Aide Worker Helper))"},
    {"a line left over takes the lines after it as a flow", R"(T
  Boss\
    &Aide
      Helper
      More
    Worker)", R"(Boss\(&Aide Worker Helper(More)))"},
    {"inner constructs take their branches first", R"(T
  Outer?
    (a) Inner?
      (x) X
      (y) Y
    (b) B
  End)", "Outer?((a) Inner?((x) X (y) Y) (b) B End)"},
    {"a top-level If takes the next separate flow as its continuation", R"(T
Check?
    (y) Y
After)", "Check?((y) Y After)"},
    {"a top-level If counts as level 1", R"(T
Check?
    (y) Y
  Then
After)", "Check?((y) Y Then) After"},
    {"a top-level Tree head counts as level 1", R"(T
Org\
  A
  B
    A2)", R"(Org\(A(B(A2))))"},
    {"goto, label, comment and empty lines take no part", R"(T
  A
  >L0000

  {a note}
  -L0000
  B)", "A(B)"},
};

TEST(OutlineTree, BuildsTheTreeFromTheLevels)
{
    for (const TreeCase &c : TREES) {
        SCOPED_TRACE(c.name);
        OutlineFixture f(c.outline);
        EXPECT_EQ(f.Tree(), c.tree);
        EXPECT_EQ(f.model.outline.needsRebuild, 0);
    }
}

TEST(OutlineTree, ConstructTypesLevelsAndFlags)
{
    OutlineFixture f(R"(T
  Check?
    (Yes) Ship
    (No) Stop!
  Close)");
    EXPECT_EQ(f.Box("Check?")->attributes.constructType, BOX_IF);
    EXPECT_EQ(f.Box("Check?")->attributes.GetClusterKind(), 9);
    EXPECT_TRUE(f.Box("(Yes) Ship")->attributes.IsBranchChild());
    EXPECT_EQ(f.Box("(No) Stop!")->attributes.constructType, BOX_STOP);
    EXPECT_TRUE(f.Box("(No) Stop!")->attributes.IsStop());
    EXPECT_FALSE(f.Box("Close")->attributes.IsBranchChild());
    // Branches one level below the head, the continuation on its level.
    EXPECT_EQ(f.Box("Check?")->treeNode->flowLevel, 1);
    EXPECT_EQ(f.Box("(Yes) Ship")->treeNode->flowLevel, 2);
    EXPECT_EQ(f.Box("Close")->treeNode->flowLevel, 1);
    // Pre-order numbers from the root's 0, outline indexes by box line.
    EXPECT_EQ(f.model.treeRoot.preorderNumber, 0);
    EXPECT_EQ(f.Box("Close")->treeNode->preorderNumber, 4);
    EXPECT_EQ(f.Box("(No) Stop!")->treeNode->outlineIndex, 2);

    OutlineFixture tree(R"(T
  Boss\
    &Aide
    Worker)");
    EXPECT_EQ(tree.Box("Worker")->attributes.constructType, BOX_TREE); // under a Tree box
    EXPECT_EQ(tree.Box("&Aide")->attributes.constructType, BOX_TREE);
    EXPECT_TRUE(tree.Box("&Aide")->attributes.IsAssistant());
}

TEST(OutlineTree, AnIfThatGainsAThirdBranchBecomesACase)
{
    OutlineFixture f(R"(T
  Pick?
    (1) One
    (2) Two)");
    EXPECT_EQ(f.Box("Pick?")->attributes.constructType, BOX_IF);
    f.Type("    (3) Three");
    f.Build();
    EXPECT_EQ(f.Tree(), "Pick?((1) One (2) Two (3) Three)");
    EXPECT_EQ(f.Box("Pick?")->attributes.constructType, BOX_CASE);
    EXPECT_EQ(f.Box("Pick?")->attributes.GetClusterKind(), 21);
}

// Branches that a Tree head below the If takes away from it do not count:
// the If keeps its type, however many branch lines it took first.
TEST(OutlineTree, BranchesTakenByATreeHeadDoNotMakeACase)
{
    OutlineFixture f(R"(T
  Check?
    (x) X
    Staff\
      (a) A
      (b) B
      (c) C
  Close)");
    EXPECT_EQ(f.Tree(), R"(Check?((x) X(Staff\((a) A (b) B (c) C)) Close))");
    EXPECT_EQ(f.Box("Check?")->attributes.constructType, BOX_IF);
}

// Every box hangs in the tree exactly once, whatever the levels say.
TEST(OutlineTree, MalformedOutlinesStillBuildATree)
{
    const std::string longText(100000, 'x');
    OutlineFixture f("T\n"
                     "       Deep\n"
                     "  Up\n"
                     "            Jump?\n"
                     "  (z) Branch at the head's level\n"
                     "\n"
                     "  >Nowhere\n"
                     "  -\n"
                     "  Tree\\\n"
                     "      Skipped a level\n"
                     "&Lonely\n"
                     "  " + longText + "\n");
    size_t reached = 0;
    for (BOX_NODE *node = f.model.treeRoot.NextInSubtree(&f.model.treeRoot); node;
         node = f.model.treeRoot.NextInSubtree(node))
        ++reached;
    EXPECT_EQ(reached, f.model.Boxes().size());
    EXPECT_EQ(f.model.Boxes().size(), 8u);
    EXPECT_EQ(f.model.gotoConnections.GetCount(), 0);
    // Building again gives the same tree.
    const std::string first = f.Tree();
    f.Build();
    EXPECT_EQ(f.Tree(), first);
}

// The depth of the first-child chain below a node.
int FirstChildDepth(const BOX_NODE *node)
{
    int depth = 0;
    for (; node->firstChild; node = node->firstChild)
        ++depth;
    return depth;
}

// Lines typed with the given levels and text.
void TypeLines(OutlineFixture &f, int count, const char *text, bool deeper)
{
    for (int i = 0; i < count; ++i) {
        auto *line = new OUTLINE_ITEM;
        line->level = deeper ? i + 1 : 1;
        f.model.outline.AddTail(line);
        line->SetTextFromEdit(text);
    }
    f.Build();
}

TEST(OutlineTree, LongFlowsAndDeepNestsNeedNoDeepStack)
{
    OutlineFixture chain("T", false);
    TypeLines(chain, 200000, "s", false);
    EXPECT_EQ(FirstChildDepth(&chain.model.treeRoot), 200000);

    OutlineFixture nest("T", false);
    TypeLines(nest, 20000, "t\\", true);
    EXPECT_EQ(FirstChildDepth(&nest.model.treeRoot), 20000);
}

// Nodes left without a box (their box deleted while they had a parent) hang
// under line nodes, the root, the node of a box without a line and each
// other; the build drops them all and leaves the line-less box's node out.
TEST(OutlineTree, NodesWithoutBoxesAreDroppedWhereverTheyHang)
{
    OutlineFixture f(R"(T
  A
  Check?
    (y) Y
  C)");
    const std::string before = f.Tree();
    auto *lineless = new BOX;
    f.model.AddBox(lineless); // hangs its new node under the root
    BOX_NODE *parents[] = {f.Box("A")->treeNode, f.Box("Check?")->treeNode, &f.model.treeRoot,
                           lineless->treeNode};
    for (BOX_NODE *parent : parents) {
        auto *ghost = new BOX_NODE;
        parent->LinkChild(ghost);
        ghost->LinkChild(new BOX_NODE); // a boxless node under a boxless one
    }
    f.Build();
    EXPECT_EQ(f.Tree(), before);
    for (BOX_NODE *node = f.model.treeRoot.NextInSubtree(&f.model.treeRoot); node;
         node = f.model.treeRoot.NextInSubtree(node))
        EXPECT_NE(node->box, nullptr);
    EXPECT_EQ(lineless->treeNode->parent, nullptr);
    EXPECT_EQ(lineless->treeNode->firstChild, nullptr);
}

// The levels each node had after the build, in pre-order.
std::vector<int> Levels(const DIAGRAM_MODEL &model)
{
    std::vector<int> levels;
    for (const BOX_NODE *node = &model.treeRoot; node; node = model.treeRoot.NextInSubtree(node))
        levels.push_back(node->flowLevel);
    return levels;
}

// The build gives the levels a walk from the root gives the finished tree,
// under both level rules, also after a line lost its branch text, a head
// its type and a box its Tree type between two builds.
TEST(OutlineTree, BuildGivesTheLevelsOfAWalkFromTheRoot)
{
    auto expectWalkLevels = [](OutlineFixture &f) {
        const std::vector<int> built = Levels(f.model);
        f.model.treeRoot.AssignLevels(f.model.treeRoot.flowLevel);
        EXPECT_EQ(built, Levels(f.model));
    };
    for (const int rule : {0, 1}) {
        for (const TreeCase &c : TREES) {
            SCOPED_TRACE(std::string(c.name) + ", rule " + std::to_string(rule));
            OutlineFixture f(c.outline, false);
            f.model.settings.levelRule = rule;
            f.Build();
            expectWalkLevels(f);
        }
        SCOPED_TRACE(rule);
        OutlineFixture f(R"(T
  Check?
    (Yes) Ship
      Pack
    (No) Drop
  Staff\
    A
  Close)", false);
        f.model.settings.levelRule = rule;
        f.Build();
        expectWalkLevels(f);
        f.Line(2)->SetTextFromEdit("Ship");
        f.Box("Check?")->attributes.constructType = BOX_FLOW_STEP;
        f.Box("A")->attributes.constructType = BOX_FLOW_STEP;
        f.Build();
        expectWalkLevels(f);
    }
}

// The outline built from a tree gives the same tree back.
// Lines moved after a build keep their nodes' old numbers until the next
// build: it must take every box line once, as a fresh build would.
TEST(OutlineTree, ARebuildAfterLinesMovedMatchesAFreshBuild)
{
    OutlineFixture f("T\n"
                     "  A\n"
                     "  Check?\n"
                     "    (y) Y\n"
                     "  C\n"
                     "D\n"
                     "  E\n");
    for (int moved = 0; moved < 4; ++moved)
        f.model.outline.MoveToTail(f.Line(1));
    f.Build();
    const OutlineFixture fresh("T\n"
                               "D\n"
                               "  E\n"
                               "  A\n"
                               "  Check?\n"
                               "    (y) Y\n"
                               "  C\n");
    EXPECT_EQ(f.Tree(), fresh.Tree());
    size_t reached = 0;
    for (BOX_NODE *node = f.model.treeRoot.NextInSubtree(&f.model.treeRoot); node;
         node = f.model.treeRoot.NextInSubtree(node))
        ++reached;
    EXPECT_EQ(reached, f.model.Boxes().size());
}

TEST(OutlineTree, DefaultOutlineFromATreeBuildsThatTree)
{
    TreeFixture t(R"(Start
  Check if
    Yes branch
    No branch
    Done
Other tree
  Kid tree)");
    t.model.outline.BuildDefaultOutline();
    const OUTLINE_LIST &outline = t.model.outline;
    std::vector<int> levels;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(outline))
        levels.push_back(line->level);
    EXPECT_EQ(levels, (std::vector<int>{0, 0, 2, 3, 3, 2, 0, 2}));
    EXPECT_EQ(outline.FirstLine()->lineType, OUTLINE_TITLE);
    const std::string before = Shape(&t.model.treeRoot);
    t.model.outline.BuildTree();
    EXPECT_EQ(Shape(&t.model.treeRoot), before);
}

TEST(OutlineTree, CollapsedHeadsHideTheLinesBelowThem)
{
    OutlineFixture f(R"(T
  Head\
    Kid
    >L0000
    Kid2
  -L0000
Next)");
    OUTLINE_ITEM *head = f.Line(1);
    f.model.ShowItem(head); // expanded after the build: collapse
    std::vector<int> shown;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(f.model.outline))
        shown.push_back(line->visible);
    // The label line after the hidden boxes is hidden with them.
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 0, 0, 0, 0, 1}));
    EXPECT_FALSE(f.Box("Kid")->attributes.IsVisible());
    f.model.ShowItem(head);
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(f.model.outline))
        EXPECT_EQ(line->visible, 1);
}

} // namespace
