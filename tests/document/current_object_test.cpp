// The document's current object: the selection marks it keeps, the main
// frame's notice, the command flags (after a selection change and after a
// rebuild), items deleted under it, and the change sets the property
// windows hand the document.
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/diagram_attr_set.h"
#include "model/item_attributes.h"
#include "platform/ui/app.h"
#include "platform/ui/window.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// The main frame as the tracker sees it: it counts the selection notices.
class NoticeFrame : public Window {
public:
    LRESULT OnSelectionChanged(WPARAM, LPARAM)
    {
        ++notices;
        return 1;
    }
    int notices = 0;

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(NoticeFrame, Window)
    MapMessage(WMU_SELECTION_CHANGED, &NoticeFrame::OnSelectionChanged),
KV_END_MESSAGE_MAP()

class CurrentObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(nullptr, "Frame", 0, RECT{0, 0, 200, 100}, nullptr, 0));
        app.mainWindow = &frame;
        TypeDiagram(document);
    }
    void TearDown() override
    {
        app.mainWindow = nullptr;
        frame.DestroyWindow();
    }
    BOX *Box(int i) { return document.model.Boxes()[static_cast<size_t>(i)]; }
    CURRENT_OBJECT &Tracker() { return document.currentObject; }
    int Flag(int entry) { return document.model.commandFlags.Get(entry); }

    App app{"Tracker"};
    NoticeFrame frame;
    VANTO_DOC document;
};

TEST_F(CurrentObjectTest, ASelectionChangeMarksNotifiesAndRefreshesTheFlags)
{
    BOX *box = Box(1);
    EXPECT_EQ(Tracker().Set(0, box), 1);
    EXPECT_EQ(Tracker().Get(), box);
    EXPECT_TRUE(box->selected);
    EXPECT_EQ(frame.notices, 1);
    EXPECT_EQ(Flag(COMMAND_FLAGS::HAS_CURRENT), 1);

    // The same box again: nothing changes and the frame is not told, but
    // the flags are computed anew.
    document.model.commandFlags.Reset();
    EXPECT_EQ(Tracker().Set(0, box), 0);
    EXPECT_EQ(frame.notices, 1);
    EXPECT_EQ(Flag(COMMAND_FLAGS::HAS_CURRENT), 1);

    // A line while a box is current: the box's selection goes first.
    CONNECTION_LINE *line = document.model.flowConnections.GoTo(0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Tracker().Set(0, line), 1);
    EXPECT_FALSE(box->selected);
    EXPECT_TRUE(line->selected);
    EXPECT_EQ(Tracker().GetPrevious(), box);
    EXPECT_EQ(frame.notices, 2);
    EXPECT_EQ(Tracker().HitGrip(POINT{-500, -500}), -1);

    EXPECT_EQ(Tracker().Set(0, nullptr), 1);
    EXPECT_EQ(Tracker().Get(), nullptr);
    EXPECT_FALSE(line->selected);
    EXPECT_EQ(Flag(COMMAND_FLAGS::HAS_CURRENT), 0);
}

// A toggle on a selected box of the current box's list deselects it and
// makes the first selected box left current; with none left there is no
// current object, and the frame hears of it.
TEST_F(CurrentObjectTest, ATogglePassesTheCurrentObjectOnOrDropsIt)
{
    Tracker().Set(0, Box(1));
    Box(3)->Select(1);
    ASSERT_EQ(Tracker().Set(CURRENT_OBJECT::TOGGLE, Box(1)), 1);
    EXPECT_FALSE(Box(1)->selected);
    EXPECT_EQ(Tracker().Get(), Box(3));
    const int notices = frame.notices;
    EXPECT_EQ(Tracker().Set(CURRENT_OBJECT::TOGGLE, Box(3)), 1);
    EXPECT_EQ(Tracker().Get(), nullptr);
    EXPECT_EQ(frame.notices, notices + 1);

    // The outline line of a box is current like any item, without grips.
    OUTLINE_ITEM *line = Box(2)->outlineLine;
    ASSERT_NE(line, nullptr);
    Tracker().Set(0, line);
    EXPECT_EQ(Tracker().HitGrip(Box(2)->GetCenter()), -1);
}

TEST_F(CurrentObjectTest, ARebuildRefreshesTheCommandFlagsOfTheCurrentObject)
{
    Tracker().Set(0, Box(1));
    document.model.commandFlags.Reset();
    ASSERT_EQ(Flag(COMMAND_FLAGS::HAS_CURRENT), 0);
    document.model.Rebuild(0);
    EXPECT_EQ(Flag(COMMAND_FLAGS::HAS_CURRENT), 1);
    EXPECT_EQ(Flag(COMMAND_FLAGS::BOX_TARGET), 1);
}

// A deleted item is never named afterwards: deleting the current box, or
// undoing what created it, leaves no current object.
TEST_F(CurrentObjectTest, ADeletedItemIsForgotten)
{
    Tracker().Set(0, Box(4));
    document.model.DeleteBox(Box(4));
    EXPECT_EQ(Tracker().Get(), nullptr);
    EXPECT_EQ(Tracker().GetRequested(), nullptr);

    Tracker().Set(0, Box(0));
    document.DeleteContents();
    EXPECT_EQ(Tracker().Get(), nullptr);
}

// One look for three selected boxes, with one undo step that takes it back
// from all three; values equal to the current box's own are left alone.
TEST_F(CurrentObjectTest, AChangeSetReachesEverySelectedBoxAndUndoesInOneStep)
{
    Box(2)->attributes.lineColor = 9;
    Tracker().Set(0, Box(1));
    Box(2)->Select(1);
    Box(3)->Select(1);
    const uint8_t fill[3] = {Box(1)->attributes.fillColor, Box(2)->attributes.fillColor, Box(3)->attributes.fillColor};
    ATTRIBUTE_CHANGES changes;
    changes.FromAttributes(Box(1)->attributes); // the window hands over its full set
    changes.values[1] = 24;                     // fill colour
    const int steps = document.undoSteps.GetCount();
    ASSERT_EQ(document.ApplyItemFormat(changes, 1), 1);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Box(i)->attributes.fillColor, 24) << i;
    EXPECT_EQ(Box(2)->attributes.lineColor, 9) << "an unchanged value stays the box's own";
    EXPECT_NE(Box(0)->attributes.fillColor, 24) << "a box not selected";
    EXPECT_TRUE(document.IsModified());

    document.OnEditUndo();
    EXPECT_EQ(document.undoSteps.GetCount(), steps);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Box(i)->attributes.fillColor, fill[i - 1]) << i;

    Tracker().Set(0, nullptr);
    EXPECT_EQ(document.ApplyItemFormat(changes, 1), -1);
}

// The diagram settings: a new orientation lays the diagram out again as
// one undo step; a set that changes nothing records none; a value out of
// range takes its default.
TEST_F(CurrentObjectTest, DiagramPropertiesLayOutAgainAsOneUndoStep)
{
    const RECT before[2] = {Box(0)->GetRect(), Box(1)->GetRect()};
    ASSERT_LT(before[0].bottom, before[1].top) << "top to bottom";
    DIAGRAM_ATTR_SET set;
    set.MarkAllUnchanged();
    PAIR_ATTR_SET pair;
    pair.CopyFrom(document.model.pageLayout.grid);
    const int steps = document.undoSteps.GetCount();

    EXPECT_EQ(document.ApplyDiagramProperties(&set, &pair), 0);
    EXPECT_EQ(document.undoSteps.GetCount(), steps);

    set.orientation = 3; // left to right
    EXPECT_EQ(document.ApplyDiagramProperties(&set, &pair), 0);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    EXPECT_EQ(document.model.settings.orientation, 3);
    EXPECT_LT(Box(0)->GetRect().right, Box(1)->GetRect().left) << "laid out left to right";

    document.OnEditUndo();
    EXPECT_EQ(document.model.settings.orientation, 0);
    EXPECT_EQ(Box(0)->GetRect().top, before[0].top);
    EXPECT_EQ(Box(1)->GetRect().top, before[1].top);

    set.orientation = 9;
    document.ApplyDiagramProperties(&set, &pair);
    EXPECT_EQ(document.model.settings.orientation, 0);
    EXPECT_EQ(document.ApplyDiagramProperties(nullptr, &pair), -1);
}

} // namespace
