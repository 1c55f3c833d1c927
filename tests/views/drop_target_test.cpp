// Which items a dragged palette item may be dropped on, by what it adds.
#include "model/outline_fixture.h"
#include "document/macro_library.h"
#include "views/drop_target.h"
#include <gtest/gtest.h>

namespace {

const char *const DIAGRAM = R"(Plan
  Check?
    (Yes) Ship
    (No) Hold
  Pick:
    (A) First
    (B) Second
  Staff\
    Team:
      (X) Left
      (Y) Right
    Check team?
      (Yes) Go
      (No) Wait
    &Aide)";

TEST(DropTarget, ConstructAdditionsNeedTheirConstruct)
{
    kvtest::OutlineFixture f(DIAGRAM);
    const struct {
        const char *box; // null: no item under the mouse
        int mode, placement;
        bool allowed;
    } cases[] = {
        {nullptr, 8, 0, true},       {nullptr, 2, 0, false},     // additions need a target
        {"Pick:", 2, 0, true},       {"Check?", 2, 0, false},    // a choice only on a Case
        {"Check?", 4, 0, true},      {"Check team?", 4, 0, false}, // closing an If not under a Tree
        {"Pick:", 5, 0, true},       {"Team:", 5, 0, false},     // closing a Case not under a Tree
        {"Staff\\", 3, 0, true},     {"Pick:", 3, 0, false},     // children only on a Tree box
        {"Staff\\", 6, 0, true},     {"Staff\\", 6, 1, false},   // assistants not with Shift
        {"&Aide", 1, 0, false},                                  // nothing on an assistant
        {"(Yes) Ship", 8, 1, true},       {"Check?", 8, 1, false},    // Shift: not on a construct head
    };
    for (const auto &c : cases) {
        INSERT_REQUEST request;
        request.mode = c.mode;
        request.placement = c.placement;
        const BOX *box = c.box ? f.Box(c.box) : nullptr;
        ASSERT_TRUE(!c.box || (box && box->treeNode)) << c.box << "\n" << f.Tree();
        const BOX_NODE *node = box ? box->treeNode : nullptr;
        EXPECT_EQ(DROP_TARGET::CanDropOn(node, request), c.allowed)
            << (c.box ? c.box : "nothing") << " mode " << c.mode << " placement " << c.placement;
    }
}

} // namespace
