// The menus of an open diagram, its canvas's context menus among them: the
// context menu follows what is current, and no item of any menu is enabled
// without something that carries its command out.
#include "canvas_fixture.h"
#include "common/menu_walk.h"
#include "document/diagram_command_ids.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/glue_link.h"
#include "model/outline_item.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/menu.h"
#include "resources/dorvin/resource_ids.h"
#include <string>
#include <vector>

namespace {

using CommandMenusTest = CanvasTest;


// The items of the menu that are enabled although no target handles their
// command, as the main frame routes both.
std::vector<UINT> EnabledWithoutHandler(Window *frame, UINT menuId)
{
    Menu menu;
    EXPECT_TRUE(menu.LoadMenu(menuId)) << menuId;
    std::set<UINT> ids;
    std::vector<UINT> silent;
    kvtest::CollectMenuCommands(&menu, ids);
    for (UINT id : ids) {
        StateCmdUI update;
        update.id = id;
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &update, nullptr);
        CmdHandlerInfo info;
        StateCmdUI ask;
        const bool handled = frame->OnCmdMsg(id, CN_COMMAND, &ask, &info);
        const bool enabled = update.enableChanged ? update.enabled : handled;
        if (enabled && !handled)
            silent.push_back(id);
    }
    return silent;
}

TEST_F(CommandMenusTest, TheCanvasMenuFollowsTheCurrentObject)
{
    OpenSample();
    EXPECT_EQ(DIAGRAM_VIEW::ContextMenuFor(nullptr), IDR_DIAGRAM_POPUP);
    EXPECT_EQ(DIAGRAM_VIEW::ContextMenuFor(Model().Boxes()[0]), IDR_BOX_POPUP);
    EXPECT_EQ(DIAGRAM_VIEW::ContextMenuFor(Model().flowConnections.GoTo(0)), IDR_LINE_POPUP);
    EXPECT_EQ(DIAGRAM_VIEW::ContextMenuFor(Model().titles.Head()), IDR_TITLE_POPUP);
    // An outline line has the menu of what it stands for.
    OUTLINE_ITEM *boxLine = Model().outline.FindItemOfObject(Model().Boxes()[0]);
    ASSERT_NE(boxLine, nullptr);
    EXPECT_EQ(DIAGRAM_VIEW::ContextMenuFor(boxLine), IDR_BOX_POPUP);
    const GLUE_LINK glue; // a kind without a menu
    EXPECT_EQ(DIAGRAM_VIEW::ContextMenuFor(&glue), 0u);
}

// Each menu is walked with what its items act on current: the diagram menu
// and the empty canvas's menu with nothing, the others with their item.
TEST_F(CommandMenusTest, NoEnabledItemIsLeftWithoutAHandler)
{
    OpenSample();
    Window *frame = app->GetMainWnd();
    struct CASE {
        UINT menu;
        DIAGRAM_ITEM *current;
    };
    const CASE cases[] = {
        {IDR_DIAGRAM, nullptr},
        {IDR_DIAGRAM, Model().Boxes()[1]},
        {IDR_DIAGRAM_POPUP, nullptr},
        {IDR_BOX_POPUP, Model().Boxes()[1]},
        {IDR_LINE_POPUP, Model().flowConnections.GoTo(0)},
        {IDR_TITLE_POPUP, Model().titles.Head()},
        {IDR_OUTLINE_POPUP, Model().Boxes()[1]},
    };
    for (const CASE &c : cases) {
        document->currentObject.Set(0, c.current);
        EXPECT_EQ(EnabledWithoutHandler(frame, c.menu), std::vector<UINT>{})
            << "menu " << c.menu << " with " << (c.current ? int(c.current->kind) : 0);
    }
}

// Commands of the box and line menus reach the document through the main frame.
TEST_F(CommandMenusTest, MenuCommandsChangeTheirItem)
{
    OpenSample();
    BOX *box = Model().Boxes()[1];
    document->currentObject.Set(0, box);
    app->GetMainWnd()->SendMessage(WM_COMMAND, ID_BOX_TYPE_CASE, 0);
    EXPECT_EQ(box->attributes.constructType, BOX_CASE);
    EXPECT_EQ(box->attributes.GetClusterKind(), 21);

    app->GetMainWnd()->SendMessage(WM_COMMAND, ID_SELECT_LINES, 0);
    DIAGRAM_ITEM *current = document->currentObject.Get();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->kind, ITEM_CONNECTION);
    app->GetMainWnd()->SendMessage(WM_COMMAND, ID_HIDE_LINE, 0);
    EXPECT_FALSE(static_cast<CONNECTION_LINE *>(current)->attrs.IsVisible());
}

} // namespace

namespace {

// Save asks first when a box is too small for its text: No keeps the file
// as it was, Yes saves.
TEST_F(CommandMenusTest, SaveAsksAboutBoxesTooSmallForTheirText)
{
    OpenSample();
    for (BOX *box : Model().Boxes())
        box->attributes.SetTextFits(true);
    Model().Boxes()[1]->attributes.SetTextFits(false);
    document->SetModifiedFlag(TRUE);
    answer = IDNO;
    app->GetMainWnd()->SendMessage(WM_COMMAND, 32994, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Some boxes are too small to fit text.\nProceed with file operation anyway?");
    EXPECT_TRUE(document->IsModified());
    answer = IDYES;
    app->GetMainWnd()->SendMessage(WM_COMMAND, 32994, 0);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(document->IsModified());
}

} // namespace
