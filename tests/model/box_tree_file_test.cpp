/*
 * Checks the tree part of a saved diagram against exact sequences of 32-bit integers. Boxes are
 * read into the model's list first; the tree section then names them by list position, so the same
 * boxes in the same order must be present before ReadBoxTree runs. A record holds a parent (-1 for
 * the root), a child count and the children, and a box without children gets no record. The tests
 * write such sections, read them back, feed in damaged ones and run a very deep chain through both
 * directions.
 */
#include "archive_bytes.h"
#include "tree_fixture.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Expected values pass through the same Archive as the written section, so both sides of a
// comparison share one encoding.
Bytes Ints(std::initializer_list<int32_t> values)
{
    return Stored([&](Archive &ar) {
        for (int32_t v : values)
            ar << v;
    });
}

// Section 10 as the document writes it: boxes numbered, tree, end mark.
Bytes TreeSection(DIAGRAM_MODEL &model)
{
    // Records refer to boxes by these numbers, so they must match the list order before anything
    // is written.
    model.Renumber();
    return Stored([&](Archive &ar) {
        WriteBoxTree(ar, &model.treeRoot);
        ar << int32_t(-332);
    });
}

// A diagram of boxes A, B, C (positions 0, 1, 2) without a tree.
struct ThreeBoxes {
    ThreeBoxes()
    {
        for (const char *name : {"A", "B", "C"}) {
            auto *box = new BOX(name);
            // AddTail only puts the box in the list. Its treeNode stays null until ReadBoxTree
            // makes one, unlike after AddBox.
            model.AddTail(box);
        }
    }
    BOX *Box(int i) { return model.GetArray()[i]; }
    DIAGRAM_MODEL model;
};

TEST(BoxTreeSection, WritesPreorderRecordsAndReadsTheSameTree)
{
    DIAGRAM_MODEL model;
    for (const char *name : {"A", "B", "C"})
        model.AddBox(new BOX(name));
    BOX_NODE *c = model.GetArray()[2]->treeNode;
    // C moves in the tree only; in the list it stays at position 2, which is the number the
    // records use for it.
    c->Unlink();
    model.GetArray()[0]->treeNode->AppendChild(c);
    ASSERT_EQ(Shape(&model.treeRoot), "A(C) B");
    const Bytes section = TreeSection(model);
    // Root record -1, 2, 0, 1: two children, A and B. Then 0, 1, 2: A has one child, C. B and C
    // are leaves and have no record.
    EXPECT_EQ(section, Ints({-1, 2, 0, 1, 0, 1, 2, -332}));

    ThreeBoxes read;
    EXPECT_EQ(Loaded(section, [&](Archive &ar) { read.model.ReadBoxTree(ar); }), 0u);
    EXPECT_EQ(Shape(&read.model.treeRoot), "A(C) B");
    // Reading also assigns levels: A is at 1 below the root, C at 2.
    EXPECT_EQ(read.Box(2)->treeNode->flowLevel, 2);
    EXPECT_EQ(TreeSection(read.model), section);

    DIAGRAM_MODEL empty;
    // Even the root gets no record when it has no children.
    EXPECT_EQ(TreeSection(empty), Ints({-332}));
}

TEST(BoxTreeSection, WholeDiagramRoundTripIsByteIdentical)
{
    TreeFixture t(R"(
Start
  Check if
    Yes branch
      Deep
    No branch
  Done
Other
)");
    t.Node("Check")->SetExpandState(1);
    auto save = [](DIAGRAM_MODEL &model) {
        return Stored([&](Archive &ar) {
            model.Renumber();
            model.Write(ar);
            WriteBoxTree(ar, &model.treeRoot);
            ar << int32_t(-332);
        });
    };
    const Bytes file = save(t.model);
    DIAGRAM_MODEL back;
    Loaded(file, [&](Archive &ar) {
        // The boxes must be in the list before the tree records can refer to them.
        back.Read(ar);
        back.ReadBoxTree(ar);
    });
    // The expand state arrives with the boxes, but nodes exist only after ReadBoxTree, so it is
    // carried over to them last.
    back.SyncTreeNodeFlags();
    EXPECT_EQ(Shape(&back.treeRoot), Shape(&t.model.treeRoot));
    const BOX *check = back.GetArray()[1];
    ASSERT_STREQ(check->GetText(), "Check");
    EXPECT_TRUE(check->treeNode->IsExpanded()); // kept in the box record's move mark
    EXPECT_EQ(save(back), file);
}

TEST(BoxTreeSection, DamagedSectionsAreRefusedAndLeaveNoNodes)
{
    // A wrong count shifts everything behind it. With 3 the root takes 0, 1 and the next record's
    // 0, naming box 0 twice; with 1 the left-over 1 starts a record for box 1, which is not in the
    // tree.
    struct Case {
        const char *what;
        Bytes section;
    } cases[] = {
        {"a box named twice", Ints({-1, 2, 0, 0, -332})},
        {"a count announcing more children than follow", Ints({-1, 3, 0, 1, 0, 1, 2, -332})},
        {"a count announcing fewer children", Ints({-1, 1, 0, 1, 0, 1, 2, -332})},
        {"a count above the box count", Ints({-1, 4, 0, 1, 2, 0, -332})},
        {"a negative count", Ints({-1, -5, -332})},
        {"a child outside the list", Ints({-1, 2, 0, 7, -332})},
        {"a record of a box not in the tree", Ints({2, 1, 0, -332})},
        {"a node index outside the list", Ints({-7, 1, 0, -332})},
        {"no end mark", Ints({-1, 2, 0, 1, 0, 1, 2})},
        {"a cut record", Ints({-1, 2, 0})},
    };
    for (const Case &c : cases) {
        ThreeBoxes read;
        EXPECT_THROW(Loaded(c.section, [&](Archive &ar) { read.model.ReadBoxTree(ar); }), ArchiveException) << c.what;
        // A refusal drops the nodes already made and clears the boxes' pointers to them, but the
        // boxes themselves stay in the list.
        EXPECT_EQ(read.model.treeRoot.firstChild, nullptr) << c.what;
        EXPECT_EQ(read.model.GetCount(), 3) << c.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(read.Box(i)->treeNode, nullptr) << c.what;
    }

    // The end mark inside a record ends the section with what was read.
    ThreeBoxes cut;
    // The root announces three children, but the mark stands in place of the third. This is
    // accepted, while the same kind of cut without an end mark throws.
    Loaded(Ints({-1, 3, 0, 2, -332}), [&](Archive &ar) { cut.model.ReadBoxTree(ar); });
    EXPECT_EQ(Shape(&cut.model.treeRoot), "A C");
    EXPECT_EQ(cut.Box(1)->treeNode, nullptr);
}

TEST(BoxTreeSection, WriterCountsOnlyTheChildrenItWrites)
{
    TreeFixture t("A\n  C\nB\n");
    // A node without a box and a node whose box is not in this diagram's
    // list are passed over, and the counts say so.
    t.Node("A")->AppendChild(new BOX_NODE);
    auto *stranger = new BOX_NODE(new BOX("Z"));
    t.model.treeRoot.AppendChild(stranger);
    // Y hangs below a node that is passed over, so its whole subtree is left out and no record for
    // the stranger appears.
    stranger->AppendChild(new BOX_NODE(new BOX("Y")));
    const Bytes section = TreeSection(t.model);
    // The root has three children and writes 2 (A at 0, B at 2); A has two and writes 1 (C at 1).
    EXPECT_EQ(section, Ints({-1, 2, 0, 2, 0, 1, 1, -332}));

    ThreeBoxes read;
    Loaded(section, [&](Archive &ar) { read.model.ReadBoxTree(ar); });
    EXPECT_EQ(Shape(&read.model.treeRoot), "A(B) C"); // positions follow the list: A, C, B
}

TEST(BoxTreeSection, DeepChainIsWrittenReadAndFreedWithoutRecursion)
{
    constexpr int N = 200000; // a flow this long is one chain, as deep as it is long
    DIAGRAM_MODEL model;
    BOX_NODE *last = &model.treeRoot;
    for (int i = 0; i < N; ++i) {
        auto *box = new BOX;
        model.AddTail(box);
        auto *node = new BOX_NODE(box);
        last->LinkChild(node);
        last = node;
    }
    const Bytes section = TreeSection(model);
    // The root and every box but the last have one child each, which makes N records of three
    // integers, 12 bytes apiece, plus 4 for the end mark.
    EXPECT_EQ(section.size(), size_t(N) * 12 + 4);

    DIAGRAM_MODEL back;
    for (int i = 0; i < N; ++i)
        back.AddTail(new BOX);
    Loaded(section, [&](Archive &ar) { back.ReadBoxTree(ar); });
    back.treeRoot.SetDepth(0);
    EXPECT_EQ(back.GetArray()[N - 1]->treeNode->depth, N);
    EXPECT_EQ(back.GetArray()[N - 1]->treeNode->flowLevel, N);
    int counter = 0;
    back.treeRoot.NumberPreorder(counter);
    // The root takes number 1, so N boxes end at N + 1.
    EXPECT_EQ(counter, N + 1);
    // A collapsed node's rectangle is its own box alone; expanding the whole chain makes the next
    // call go all the way down.
    back.treeRoot.firstChild->SetExpandStateDeep(1);
    EXPECT_EQ(back.treeRoot.firstChild->GetSubtreeRect().right, 48);
}

} // namespace
