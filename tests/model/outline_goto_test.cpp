#include "model/connection_line.h"
#include "model/outline_view_link.h"
#include "model/undo_step.h"
#include "outline_fixture.h"
#include "settings/outline_prefs.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TEST(OutlineGoto, AGotoLineConnectsTheBoxAboveToTheBoxAfterItsLabel)
{
    OutlineFixture f(R"(T
  A
  (late) >L0000
  B
  -L0000
  C)");
    EXPECT_EQ(f.Tree(), "A(B(C))");
    ASSERT_EQ(f.model.gotoConnections.GetCount(), 1);
    CONNECTION_LINE *goto0 = f.model.gotoConnections.GoTo(0);
    EXPECT_EQ(goto0->GetFromBox(), f.Box("A"));
    EXPECT_EQ(goto0->GetToBox(), f.Box("C"));
    EXPECT_STREQ(goto0->GetText(), "late");
    EXPECT_EQ(f.Line(2)->GetConnection(), goto0);
    EXPECT_EQ(f.Line(2)->lineType, OUTLINE_GOTO);
    EXPECT_EQ(f.Line(4)->lineType, OUTLINE_LABEL);

    f.Build(); // nothing changed: the same connection stays
    ASSERT_EQ(f.model.gotoConnections.GetCount(), 1);
    EXPECT_EQ(f.model.gotoConnections.GoTo(0), goto0);

    f.model.outline.DeleteLine(f.Line(4)); // the label goes
    f.Build();
    EXPECT_EQ(f.model.gotoConnections.GetCount(), 0);
    EXPECT_EQ(f.Line(2)->GetConnection(), nullptr);
}

// A sync reads a goto line as its text stands now and as the comment
// symbols read it now, however often it read the line before.
TEST(OutlineGoto, SyncReadsTheGotoTextAsItStandsNow)
{
    OutlineFixture f(R"(T
  A
  (late) >L0000
  B
  -L0000
  C)");
    auto text = [&f] {
        const CONNECTION_LINE *connection = f.Line(2)->GetConnection();
        return std::string(!connection ? "(none)" : connection->GetText() ? connection->GetText() : "");
    };
    EXPECT_EQ(text(), "late");
    f.Line(2)->SetText("(early) >L0000");
    f.Build();
    EXPECT_EQ(text(), "early");

    // With brackets as comment symbols a leading "[note]" is a comment, and
    // the line a goto again. Swapped in and out: GCC 12 warns falsely on
    // assigning short literals.
    f.Line(2)->SetText("[note](later) >L0000");
    f.Build();
    EXPECT_EQ(text(), "(none)");
    OUTLINE_PREFS &prefs = GetOutlinePrefs();
    std::string start(1, '['), end(1, ']');
    prefs.commentStart.swap(start);
    prefs.commentEnd.swap(end);
    f.Build();
    const std::string commented = text();
    prefs.commentStart.swap(start);
    prefs.commentEnd.swap(end);
    EXPECT_EQ(commented, "later");
    f.Build();
    EXPECT_EQ(text(), "(none)");
}

// Label lines in a row all lead to the box line after them, and of two
// lines with one label the first counts, in the sync as for a single line.
TEST(OutlineGoto, LabelsInARowShareTheBoxAfterThemAndTheFirstOfANameCounts)
{
    OutlineFixture f(R"(T
  A
  >L1
  >L2
  >L3
  -L1
  -L2
  B
  -L3
  C
  -L3
  D)");
    ASSERT_EQ(f.model.gotoConnections.GetCount(), 3);
    const char *const targets[] = {"B", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CONNECTION_LINE *connection = f.Line(2 + i)->GetConnection();
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(connection->GetFromBox(), f.Box("A"));
        EXPECT_EQ(connection->GetToBox(), f.Box(targets[i]));
        EXPECT_EQ(f.model.outline.CreateGotoConnection(f.Line(2 + i)), 1);
        EXPECT_EQ(f.Line(2 + i)->GetConnection(), connection); // the single line's way agrees
    }
}

TEST(OutlineGoto, GotosThatLeadNowhereKeepNoConnection)
{
    OutlineFixture f(R"(T
  >L1
  A
  >L1
  >Missing
  -L1)", false);
    OUTLINE_LIST &outline = f.model.outline;
    EXPECT_EQ(outline.CreateGotoConnection(f.Line(1)), 0); // no box above
    EXPECT_EQ(outline.CreateGotoConnection(f.Line(3)), 1); // no box after the label
    EXPECT_EQ(outline.CreateGotoConnection(f.Line(4)), 0); // no such label
    EXPECT_EQ(f.model.gotoConnections.GetCount(), 0);

    // A connection no goto line stands for goes with the next sync.
    f.model.gotoConnections.AddLine(f.Box("A"), f.Box("A"));
    f.Build();
    EXPECT_EQ(f.model.gotoConnections.GetCount(), 0);
}

TEST(OutlineGoto, NextLabelIsOneAboveTheHighestInUse)
{
    struct {
        const char *labels;
        const char *next;
    } cases[] = {
        {"", "L0000"},
        {"-L0000\n", "L0001"},
        {"-L0000\n-L0007\n-X12\n", "L0008"},
        {"-LL12\n-L3\n", "L0013"},
        {"-L99999999999999\n", "L2147483647"}, // no overflow
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.labels);
        OutlineFixture f(std::string("T\n") + c.labels, false);
        EXPECT_EQ(f.model.outline.NextGotoLabel(), c.next);
    }
}

// A diagram read without an outline gets goto and label lines for its goto
// connections, which the next sync keeps as they are.
TEST(OutlineGoto, DefaultOutlineGivesEachGotoItsLines)
{
    TreeFixture t(R"(A
  B
    C
D)");
    CONNECTION_LINE *late = t.model.gotoConnections.AddLine(t.Box("A"), t.Box("C"));
    late->SetText("late");
    CONNECTION_LINE *plain = t.model.gotoConnections.AddLine(t.Box("D"), t.Box("B"));
    t.model.outline.BuildDefaultOutline();
    std::vector<std::string> texts;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(t.model.outline))
        texts.push_back(line->GetText());
    EXPECT_EQ(texts, (std::vector<std::string>{"", "A", "(late)>L0000", "-L0001", "B", "-L0000", "C", "D",
                                               ">L0001"}));
    t.model.outline.SyncGotoLines();
    ASSERT_EQ(t.model.gotoConnections.GetCount(), 2);
    EXPECT_EQ(t.model.gotoConnections.GoTo(0), late);
    EXPECT_EQ(t.model.gotoConnections.GoTo(1), plain);
    EXPECT_STREQ(late->GetText(), "late");

    late->SetText("early");
    t.model.outline.UpdateGotoItemText(late);
    EXPECT_STREQ(t.model.outline.FindGotoLine(late)->GetText(), "(early)>L0000");
}

TEST(OutlineGoto, RemovingAGotoLineTakesItsLabelWhenNoOtherGotoNamesIt)
{
    OutlineFixture f(R"(T
  A
  >L0000
  B
  >L0000
  >L0001
  -L0000
  -L0001
  C)");
    ASSERT_EQ(f.model.gotoConnections.GetCount(), 3);
    CONNECTION_LINE *first = f.Line(2)->GetConnection();
    CONNECTION_LINE *third = f.Line(5)->GetConnection();
    f.model.RemoveGotoOfLine(first); // L0000 is still named below
    f.model.RemoveGotoOfLine(third);
    std::vector<std::string> texts;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(f.model.outline))
        texts.push_back(line->GetText());
    EXPECT_EQ(texts, (std::vector<std::string>{"T", "A", "B", ">L0000", "-L0000", "C"}));
    f.Build();
    EXPECT_EQ(f.model.gotoConnections.GetCount(), 1);
}

// A box deleted from the diagram takes its goto connections along; no line
// keeps a link to either.
TEST(OutlineGoto, DeletedBoxesLeaveNoLinksBehind)
{
    OutlineFixture f(R"(T
  A
  >L0000
  B
  -L0000
  C)");
    OUTLINE_ITEM *gotoLine = f.Line(2);
    OUTLINE_ITEM *cLine = f.Line(5);
    f.model.DeleteBox(f.Box("C"));
    EXPECT_EQ(cLine->GetBox(), nullptr);
    EXPECT_EQ(gotoLine->GetConnection(), nullptr);
    EXPECT_EQ(f.model.gotoConnections.GetCount(), 0);
    f.Build();
    EXPECT_EQ(f.Tree(), "A(B)");
    EXPECT_EQ(f.model.gotoConnections.GetCount(), 0);

    delete f.Box("B"); // as a diagram being emptied deletes its boxes
    EXPECT_EQ(f.Line(3)->GetBox(), nullptr);
    f.Build();
    EXPECT_EQ(f.Tree(), "A");
}

// What the outline view is told.
class RecordingOutlineView : public OutlineViewLink {
public:
    void RemoveLine(OUTLINE_ITEM *line) override { removed.push_back(line); }
    void DropLineEditors() override {}
    void RefreshLine(OUTLINE_ITEM *line) override { refreshed.push_back(line); }
    void ScrollToLine(int, BOOL) override {}
    void RefreshSelectionMarks() override {}
    void RecalcLines() override { ++recalcs; }
    std::vector<OUTLINE_ITEM *> removed, refreshed;
    int recalcs = 0;
};

// A goto connection changed on the canvas shows in the outline view: its
// new text redraws its line, and taking back its creation removes the line
// (and its label) and has the view measure the lines again, so that the
// rebuild drops the connection.
TEST(OutlineGoto, TheViewFollowsGotoConnectionsChangedOnTheCanvas)
{
    OutlineFixture f(R"(T
  A
  (late) >L0000
  B
  -L0000
  C)");
    RecordingOutlineView view;
    f.model.outline.view = &view;
    CONNECTION_LINE *connection = f.model.gotoConnections.GoTo(0);
    OUTLINE_ITEM *gotoLine = f.Line(2);
    OUTLINE_ITEM *labelLine = f.Line(4);

    connection->SetText("early");
    f.model.outline.UpdateGotoItemText(connection);
    EXPECT_EQ(view.refreshed, std::vector<OUTLINE_ITEM *>{gotoLine});

    connection->selected = 1;
    UNDO_STEP step(&f.model.gotoConnections);
    step.SetAction(UNDO_CREATED);
    step.Restore();
    EXPECT_EQ(view.removed, (std::vector<OUTLINE_ITEM *>{gotoLine, labelLine})); // no goto names the label now
    EXPECT_EQ(view.recalcs, 1);
    EXPECT_TRUE(f.model.outline.needsRebuild);
    f.Build();
    EXPECT_EQ(f.model.gotoConnections.GetCount(), 0);
    f.model.outline.view = nullptr;
}

} // namespace
