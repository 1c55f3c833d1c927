// The viewer's commands on an open diagram: every command of its menus has a
// handler and leaves the file as it was; the commands that change a
// document have none.
#include "viewer_fixture.h"
#include "common/menu_walk.h"
#include "app/decorated_frame.h"
#include "document/vanto_doc.h"
#include "views/diagram_view.h"
#include "views/attachment_launcher.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/print_preview.h"

namespace {

struct MenuCommand {
    UINT id;
    const char *name;
};

// Menu 129's commands, but Exit, Close and Close All, which end the
// document (tested below).
constexpr MenuCommand VIEWER_COMMANDS[] = {
    {57601, "Open"},           {57607, "Print"},          {32855, "Page Setup"},   {32799, "Zoom In"},
    {32800, "Zoom Out"},       {32802, "Actual Size"},    {32801, "Fit-In-Window"}, {32785, "Expand"},
    {32786, "Collapse"},       {32889, "Notes"},          {32891, "Data"},          {32890, "Attachment"},
    {59392, "Toolbar"},        {59393, "Status Bar"},     {57650, "Cascade"},       {57651, "Tile"},
    {57649, "Arrange Icons"},  {32853, "Help Topics"},    {32992, "Maker's page"},  {32993, "Product's page"},
    {57664, "About"},
};

// Commands of the main program that change a document.
constexpr MenuCommand EDITING_COMMANDS[] = {
    {32994, "Save"},          {32858, "Save As"},         {32995, "Save As Template"}, {57643, "Undo"},
    {57635, "Cut"},           {32803, "Paste"},           {32808, "Delete"},           {32770, "Insert"},
    {32780, "Promote"},       {32781, "Demote"},          {32898, "Edit Text"},        {32791, "Box Properties"},
    {32793, "Diagram Properties"}, {32795, "Page Layout"}, {32833, "Insert Picture"},  {33299, "Insert Attachment"},
    {32834, "Spelling"},      {57641, "Replace"},         {32969, "Insert Deployment Table"},
};

} // namespace

class ViewerCommands : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        ATTACHMENT_LAUNCHER::SetSpawn([this](const std::vector<std::string> &arguments) {
            launched.push_back(arguments.back());
            return true;
        });
        path = WriteSampleDocument("orders.kvm");
        before = StateOf(path);
        app = Start({path});
        ASSERT_NE(ActiveDocument(*app), nullptr);
    }
    void TearDown() override
    {
        if (app)
            Exit(app);
        ATTACHMENT_LAUNCHER::SetSpawn({});
        ViewerTest::TearDown();
    }
    bool Handled(UINT id)
    {
        CmdHandlerInfo info;
        return Frame(*app)->OnCmdMsg(id, CN_COMMAND, nullptr, &info);
    }
    void Command(UINT id)
    {
        Frame(*app)->SendMessage(WM_COMMAND, id);
        PumpWaitingMessages();
    }

    std::string path;
    FileState before;
    std::unique_ptr<VIEWER_APP> app;
    std::vector<std::string> launched;
};

TEST_F(ViewerCommands, EveryMenuCommandWorksAndLeavesTheFileAsItWas)
{
    for (const MenuCommand &command : VIEWER_COMMANDS) {
        EXPECT_TRUE(Handled(command.id)) << command.name;
        Command(command.id);
        EXPECT_TRUE(StateOf(path) == before) << command.name;
        ASSERT_NE(ActiveDocument(*app), nullptr) << command.name;
    }
    EXPECT_EQ(launched, (std::vector<std::string>{VIEWER_APP::MAKER_HOME_PAGE, VIEWER_APP::PRODUCT_HOME_PAGE}));
    // Help Topics says that its file is not there.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("dorvinview.hlp"), std::string::npos) << boxes[0].text;
}

// Every item of the menu bar and every button of the toolbar has a target,
// with the canvas or the outline active and a box current, and every item
// of the menu bar with no document open.
TEST_F(ViewerCommands, EveryMenuItemAndButtonHasATarget)
{
    const std::map<UINT, std::string> leftAlone = {
        {57616, "the recent-file list's place holder: the framework puts the files there"},
        {65535, "File > Launch's grayed \"No Attachments...\" place holder"},
    };
    DECORATED_FRAME *frame = Frame(*app);
    // Without a document the toolbar's buttons have no target and show
    // disabled; the menu bar's items are asked then.
    const auto unhandled = [&](bool bar = true) {
        std::set<UINT> ids;
        kvtest::CollectMenuCommands(frame->GetMenu(), ids);
        if (bar)
            kvtest::CollectToolbarCommands(frame, 128, ids);
        return kvtest::Unhandled(frame, ids, leftAlone);
    };
    VANTO_DOC *document = ActiveDocument(*app);
    for (int kind : {VIEW_KIND_CANVAS, VIEW_KIND_OUTLINE}) {
        View *view = document->FindView(kind);
        ASSERT_NE(view, nullptr);
        view->GetParentFrame()->SetActiveView(view);
        document->currentObject.Set(0, document->model.Boxes()[1]);
        EXPECT_EQ(unhandled(), std::vector<UINT>{}) << kind;
    }
    Command(VIEWER_APP::ID_CLOSE_ALL);
    ASSERT_EQ(ActiveDocument(*app), nullptr);
    EXPECT_EQ(unhandled(false), std::vector<UINT>{}) << "no document";
}

// The preview bar's "Page Layout..." runs Page Setup and previews again.
TEST_F(ViewerCommands, PreviewPageLayoutRunsPageSetupAndPreviewsAgain)
{
    EXPECT_EQ(PrintPreview::GetPageLayoutCommand(), VIEWER_APP::ID_PAGE_SETUP);
    VANTO_DOC *document = ActiveDocument(*app);
    auto *canvas = dynamic_cast<DIAGRAM_VIEW *>(document->FindView(VIEW_KIND_CANVAS));
    Command(ID_FILE_PRINT_PREVIEW);
    PrintPreview *preview = PrintPreview::Of(canvas);
    ASSERT_NE(preview, nullptr);
    int asked = 0;
    // The dialog shown, not the default printer asked again after the cancel.
    commonDialog = [&](CommonDialog &dialog) -> INT_PTR {
        const auto *page = dynamic_cast<PageSetupDialog *>(&dialog);
        if (page && !(page->flags & PSD_RETURNDEFAULT))
            ++asked;
        return IDCANCEL;
    };
    preview->PageLayout();
    PumpWaitingMessages();
    EXPECT_EQ(asked, 1);
    preview = PrintPreview::Of(canvas);
    ASSERT_NE(preview, nullptr);
    preview->Close();
    PumpWaitingMessages();
}

TEST_F(ViewerCommands, CommandsThatChangeADocumentAreNotThere)
{
    for (const MenuCommand &command : EDITING_COMMANDS)
        EXPECT_FALSE(Handled(command.id)) << command.name;
}

TEST_F(ViewerCommands, PreviewShowsThePagesAndClosingEndsTheDocumentWithoutAQuestion)
{
    VANTO_DOC *document = ActiveDocument(*app);
    auto *canvas = dynamic_cast<DIAGRAM_VIEW *>(document->FindView(VIEW_KIND_CANVAS));
    Command(ID_FILE_PRINT_PREVIEW);
    PrintPreview *preview = PrintPreview::Of(canvas);
    ASSERT_NE(preview, nullptr);
    EXPECT_GE(preview->GetPageCount(), 1);
    preview->Close();
    PumpWaitingMessages();
    // Whatever the viewing changed in memory, closing asks nothing and saves nothing.
    document->SetModifiedFlag(TRUE);
    Command(VIEWER_APP::ID_CLOSE_ALL);
    EXPECT_EQ(ActiveDocument(*app), nullptr);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(StateOf(path) == before);
}
