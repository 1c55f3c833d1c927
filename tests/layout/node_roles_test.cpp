// The layout keeps in each tree node what its box is (construct type,
// branch and assistant flags). A box changed after one layout must be laid
// out and connected by what it is now: the same as in a diagram that never
// saw the old value.
#include "layout_fixture.h"
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace kvtest;

namespace {

struct RoleChange {
    const char *name;
    const char *outline;
    const char *box;
    std::function<void(ITEM_ATTRIBUTES &)> change;
};

const RoleChange CHANGES[] = {
    {"an assistant becomes a plain child", R"(T
  H\
    &Aide
    A
    B)", "&Aide", [](ITEM_ATTRIBUTES &a) { a.flagWord &= uint16_t(~0x0001); }},
    {"a plain child becomes an assistant", R"(T
  H\
    Aide
    A
    B)", "Aide", [](ITEM_ATTRIBUTES &a) { a.flagWord |= 0x0001; }},
    {"a branch loses its branch flag", R"(T
  Check?
    (Yes) Ship
    (No) Drop
  Close)", "(Yes) Ship", [](ITEM_ATTRIBUTES &a) { a.flagWord &= uint16_t(~0x0400); }},
    {"an If head becomes a step", R"(T
  Check?
    (Yes) Ship
    (No) Drop
  Close)", "Check?", [](ITEM_ATTRIBUTES &a) { a.constructType = BOX_FLOW_STEP; }},
    {"a Case head becomes a step", R"(T
  Pick:
    (a) A
    (b) B
    (c) C
  Close)", "Pick:", [](ITEM_ATTRIBUTES &a) { a.constructType = BOX_FLOW_STEP; }},
};

std::set<std::string> FlowLines(LayoutFixture &f)
{
    std::set<std::string> lines;
    for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(f.model.flowConnections))
        lines.insert(std::string(line->GetFromBox()->GetText()) + ">" + line->GetToBox()->GetText());
    return lines;
}

TEST(NodeRoles, AChangedBoxIsLaidOutByWhatItIsNow)
{
    for (const RoleChange &c : CHANGES) {
        SCOPED_TRACE(c.name);
        LayoutFixture changedLater(c.outline);
        changedLater.Layout();
        const auto positionsBefore = changedLater.Positions();
        const auto linesBefore = FlowLines(changedLater);
        c.change(changedLater.Box(c.box)->attributes);
        changedLater.Layout();

        LayoutFixture changedFirst(c.outline);
        c.change(changedFirst.Box(c.box)->attributes);
        changedFirst.Layout();

        EXPECT_EQ(changedLater.Positions(), changedFirst.Positions());
        EXPECT_EQ(FlowLines(changedLater), FlowLines(changedFirst));
        // The change matters, so the comparison shows a stale copy.
        EXPECT_TRUE(changedFirst.Positions() != positionsBefore || FlowLines(changedFirst) != linesBefore);
    }
}

// Connections made on their own, as an import makes them before its first
// layout, read the boxes as they are too.
TEST(NodeRoles, ConnectionsAloneFollowAChangedBox)
{
    for (const RoleChange &c : CHANGES) {
        SCOPED_TRACE(c.name);
        LayoutFixture changedLater(c.outline);
        changedLater.Layout();
        c.change(changedLater.Box(c.box)->attributes);
        LAYOUT_ENGINE(&changedLater.model, 0).CreateConnections();

        LayoutFixture changedFirst(c.outline);
        c.change(changedFirst.Box(c.box)->attributes);
        LAYOUT_ENGINE(&changedFirst.model, 0).CreateConnections();

        EXPECT_EQ(FlowLines(changedLater), FlowLines(changedFirst));
    }
}

} // namespace
