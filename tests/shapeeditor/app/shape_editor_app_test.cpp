// Gorva as a user starts it: the authoring switch, the default palette of
// the shapes folder, the palette window's tree and thumbnails, renaming a
// palette and saving it where the drawing program reads it, the bars, and
// Window > Split.
#include "palette_fixture.h"
#include "shapeeditor/app/decorated_frame.h"
#include "shapeeditor/canvas/edit_frame.h"
#include "shapeeditor/app/diagram_view.h"
#include "shapeeditor/app/doc_window.h"
#include "shapeeditor/app/shape_editor_app.h"
#include "shapeeditor/app/tree_view.h"
#include "resources/gorva/resource_ids.h"
#include "common/menu_walk.h"
#include "common/test_util.h"
#include "platform/registry.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/print_dc.h"
#include "platform/ui/splitter.h"
#include "platform/ui/window_messages.h"
#include "settings/registry_key.h"
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <cstdlib>
#include <unistd.h>

class ShapeEditorAppTest : public PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        if (const char *old = std::getenv("KV_CONFIG_DIR"))
            savedConfig = old;
        setenv("KV_CONFIG_DIR", config.Path().c_str(), 1);
        ResetRegistryState();
    }

    void TearDown() override
    {
        if (app)
            Exit();
        ResetRegistryState();
        setenv("KV_CONFIG_DIR", savedConfig.c_str(), 1);
        PaletteTest::TearDown();
    }

    SHAPE_EDITOR_APP &Start(const std::vector<std::string> &arguments)
    {
        app = std::make_unique<SHAPE_EDITOR_APP>();
        app->arguments = arguments;
        EXPECT_TRUE(app->InitInstance());
        PumpWaitingMessages();
        return *app;
    }

    void Exit()
    {
        if (Window *frame = app->mainWindow) {
            app->mainWindow = nullptr;
            app->CloseAllDocuments(FALSE);
            if (IsWindow(frame->GetSafeHwnd()))
                frame->DestroyWindow();
        }
        app->ExitInstance();
        app.reset();
        PumpWaitingMessages();
    }

    std::vector<Document *> Documents() const { return app->GetDocTemplates().at(0)->GetDocuments(); }

    DOC_WINDOW *PaletteWindow() const
    {
        auto *frame = dynamic_cast<DECORATED_FRAME *>(app->mainWindow);
        return frame ? dynamic_cast<DOC_WINDOW *>(frame->MDIGetActive()) : nullptr;
    }

    // The tree's children of the root, as texts.
    static std::vector<std::string> PaletteItems(TREE_VIEW &tree)
    {
        TreeCtrl &ctrl = tree.GetTreeCtrl();
        std::vector<std::string> texts;
        for (HTREEITEM item = ctrl.GetChildItem(ctrl.GetRootItem()); item; item = ctrl.GetNextSiblingItem(item))
            texts.push_back(ctrl.GetItemText(item));
        return texts;
    }

    static HTREEITEM PaletteItem(TREE_VIEW &tree, int n)
    {
        TreeCtrl &ctrl = tree.GetTreeCtrl();
        HTREEITEM item = ctrl.GetChildItem(ctrl.GetRootItem());
        while (item && n-- > 0)
            item = ctrl.GetNextSiblingItem(item);
        return item;
    }

    kvtest::TempFolder config;
    kvtest::TempFolder files;
    std::string savedConfig;
    std::unique_ptr<SHAPE_EDITOR_APP> app;
};

TEST_F(ShapeEditorAppTest, AuthoringSwitch)
{
    const struct {
        const char *argument;
        bool on;
    } cases[] = {{"-sys", true}, {"-system", true}, {"/sys", false}, {"-sy", false}, {"sys", false}, {"-SYS", false}};
    for (const auto &c : cases)
        EXPECT_EQ(SHAPE_EDITOR_APP::IsAuthoringSwitch(c.argument), c.on) << c.argument;

    Start({"-system"});
    EXPECT_EQ(app->authoring, 1);
    EXPECT_TRUE(VANTO_DOC::authoring);
    EXPECT_TRUE(Documents().empty());
}

// Without a folder in the registry the program folder's palette opens; a
// palette named on the command line does not.
TEST_F(ShapeEditorAppTest, OpensTheDefaultPaletteOnly)
{
    auto other = MakeDocument(3);
    const std::string otherPath = files.File("other.shp");
    ASSERT_TRUE(other->OnSaveDocument(otherPath.c_str()));
    Start({otherPath});
    ASSERT_EQ(Documents().size(), 1u);
    auto *doc = dynamic_cast<VANTO_DOC *>(Documents()[0]);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), std::string(KV_PALETTE_DIR) + "/shape001.shp");
    EXPECT_GT(doc->ShapeCount(), 3);
    EXPECT_EQ(app->cursors.size(), 17u);
}

TEST_F(ShapeEditorAppTest, ShapesFolderFromTheRegistry)
{
    auto palette = MakeDocument(3);
    ASSERT_TRUE(palette->OnSaveDocument(files.File("shape001.shp").c_str()));
    {
        REGISTRY_KEY key;
        ASSERT_TRUE(key.CreateUserKey(SHAPE_EDITOR_APP::SHAPES_KEY));
        ASSERT_TRUE(key.WriteString("Shapes", files.Path()));
    }
    Start({});
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(static_cast<VANTO_DOC *>(Documents()[0])->ShapeCount(), 3);
}

// The tree lists the palettes under "All Shapes"; choosing one shows its
// shapes and names the window; a renamed palette is saved where the drawing
// program's loader reads it back.
TEST_F(ShapeEditorAppTest, TreeThumbnailsRenameAndSave)
{
    Start({});
    DOC_WINDOW *window = PaletteWindow();
    ASSERT_NE(window, nullptr);
    TREE_VIEW *tree = window->GetTree();
    DIAGRAM_VIEW *view = window->GetPaletteView();
    ASSERT_TRUE(tree && view);
    auto *doc = tree->GetVantoDoc();
    TreeCtrl &ctrl = tree->GetTreeCtrl();
    EXPECT_EQ(ctrl.GetItemText(ctrl.GetRootItem()), "All Shapes");
    ASSERT_EQ(PaletteItems(*tree).size(), static_cast<size_t>(doc->PaletteCount()));
    ASSERT_GE(doc->PaletteCount(), 2);
    EXPECT_EQ(PaletteItems(*tree)[1], *doc->GetPalette(1)->name);
    EXPECT_EQ(view->GetTotalSize().cx, 624);
    // The palette window fills the frame's client area without being maximised.
    RECT area{}, outer{};
    window->GetMDIFrame()->GetMdiClientRect(&area);
    window->GetWindowRect(&outer);
    EXPECT_GT(area.right, 0);
    EXPECT_EQ(outer.right - outer.left, area.right);
    EXPECT_EQ(outer.bottom - outer.top, area.bottom);
    EXPECT_FALSE(window->IsZoomed());

    ctrl.SelectItem(PaletteItem(*tree, 1));
    EXPECT_EQ(tree->GetSelectedPaletteIndex(), 1);
    EXPECT_TRUE(doc->thumbnails.IsFiltered());
    EXPECT_EQ(doc->thumbnails.Filter(), doc->GetPalette(1)->indexes);
    std::string title;
    window->GetWindowText(title);
    EXPECT_EQ(title, *doc->GetPalette(1)->name);

    // A click on the first thumbnail shown picks it.
    view->SendMessage(WM_LBUTTONDOWN, 0, MAKEPOINTLPARAM(96, 48));
    view->SendMessage(WM_LBUTTONUP, 0, MAKEPOINTLPARAM(96, 48));
    ASSERT_NE(doc->clipboard.current, nullptr);
    EXPECT_EQ(doc->clipboard.current->shapeNumber, doc->GetPalette(1)->indexes.at(0));

    // The label edit ends with a new name.
    char name[] = "Renamed";
    NMTVDISPINFO info;
    info.hdr = {ctrl.GetSafeHwnd(), 100, TVN_ENDLABELEDIT};
    info.item.hItem = PaletteItem(*tree, 1);
    info.item.pszText = name;
    EXPECT_EQ(tree->SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&info)), TRUE);
    EXPECT_EQ(PaletteItems(*tree)[1], "Renamed");
    EXPECT_TRUE(doc->IsModified());

    const std::string saved = files.File("renamed.shp");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    SHAPE_LIBRARY drawing;
    drawing.LoadShapes(saved);
    EXPECT_EQ(drawing.status, 0);
    EXPECT_EQ(drawing.shapes.GetCount(), doc->ShapeCount());
    ASSERT_NE(drawing.palettes.GetAt(1), nullptr);
    EXPECT_EQ(*drawing.palettes.GetAt(1)->name, "Renamed");
    EXPECT_TRUE(boxes.empty());
}

// Palettes added and deleted in the tree keep their items' numbers in step
// with the palettes; thumbnails dropped on a palette join it.
TEST_F(ShapeEditorAppTest, TreePaletteCommands)
{
    Start({});
    TREE_VIEW *tree = PaletteWindow()->GetTree();
    VANTO_DOC *doc = tree->GetVantoDoc();
    TreeCtrl &ctrl = tree->GetTreeCtrl();
    const int palettes = doc->PaletteCount();

    ctrl.SelectItem(ctrl.GetRootItem());
    tree->SendMessage(WM_COMMAND, ID_INSERT_PALETTE);
    EXPECT_EQ(PaletteItems(*tree).front(), "New Palette");
    EXPECT_EQ(ctrl.GetItemData(ctrl.GetSelectedItem()), static_cast<DWORD_PTR>(palettes + 1));

    // The first palette goes (the question answered Yes); the data above it fall by one.
    answer = IDYES;
    ctrl.SelectItem(PaletteItem(*tree, 1));
    tree->SendMessage(WM_COMMAND, ID_EDIT_DELETE);
    ASSERT_EQ(doc->PaletteCount(), palettes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Warning");
    for (HTREEITEM item = ctrl.GetChildItem(ctrl.GetRootItem()); item; item = ctrl.GetNextSiblingItem(item)) {
        const int number = static_cast<int>(ctrl.GetItemData(item));
        ASSERT_NE(doc->GetPalette(number - 1), nullptr);
        EXPECT_EQ(*doc->GetPalette(number - 1)->name, ctrl.GetItemText(item));
    }

    // Shapes 0 and 1 dropped on the new palette.
    ctrl.SelectItem(ctrl.GetRootItem());
    doc->ClickThumbnail(doc->thumbnails.GetAt(0), 0);
    doc->ClickThumbnail(doc->thumbnails.GetAt(1), MK_SHIFT);
    tree->DropThumbnails(PaletteItem(*tree, 0));
    EXPECT_EQ(tree->GetSelectedPaletteIndex(), palettes - 1);
    EXPECT_EQ(PaletteIndexes(*doc, palettes - 1), (std::vector<int32_t>{0, 1}));
}

// Hiding the Draw Tools bar and showing it again leaves the other bars be;
// the menu item is checked only while the bar shows.
TEST_F(ShapeEditorAppTest, DrawToolsBarToggles)
{
    Start({"-sys"});
    auto *frame = dynamic_cast<DECORATED_FRAME *>(app->mainWindow);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->GetDrawToolsBar().IsVisible());
    frame->SendMessage(WM_COMMAND, ID_VIEW_DRAW_TOOLS);
    EXPECT_FALSE(frame->GetDrawToolsBar().IsVisible());
    EXPECT_TRUE(frame->GetStandardBar().IsVisible());
    EXPECT_TRUE(frame->GetAreaOperationsBar().IsVisible());
    frame->SendMessage(WM_COMMAND, ID_VIEW_DRAW_TOOLS);
    EXPECT_TRUE(frame->GetDrawToolsBar().IsVisible());

    int xy[2] = {12, -30};
    frame->SendMessage(2064, 0, reinterpret_cast<LPARAM>(xy));
    StatusBar &status = frame->GetStatusBar();
    EXPECT_EQ(status.GetPaneText(status.CommandToIndex(IDS_POSITION_PANE)), " 12,-30");
    // The idle update keeps the pane enabled, or its text is never drawn.
    status.OnUpdateCmdUI(frame, TRUE);
    EXPECT_FALSE(status.GetPaneStyle(status.CommandToIndex(IDS_POSITION_PANE)) & SBPS_DISABLED);
    frame->SendMessage(2064, 0, 0);
    EXPECT_EQ(status.GetPaneText(status.CommandToIndex(IDS_POSITION_PANE)), " ");
}

// Split moves the bar between the tree and the palette view from the
// keyboard; a shape's editing window has no splitter, so there it is greyed.
TEST_F(ShapeEditorAppTest, SplitMovesTheTreeBarOfThePaletteWindowOnly)
{
    Start({});
    auto *frame = dynamic_cast<DECORATED_FRAME *>(app->mainWindow);
    ASSERT_NE(frame, nullptr);
    const auto splitEnabled = [frame]() {
        StateCmdUI update;
        update.id = ID_WINDOW_SPLIT;
        frame->OnCmdMsg(ID_WINDOW_SPLIT, CN_UPDATE_COMMAND_UI, &update, nullptr);
        CmdHandlerInfo info;
        StateCmdUI ask;
        return update.enableChanged ? bool(update.enabled) : bool(frame->OnCmdMsg(ID_WINDOW_SPLIT, CN_COMMAND, &ask, &info));
    };
    DOC_WINDOW *window = PaletteWindow();
    Splitter *splitter = Splitter::KeyboardSplitterOf(window->GetTree());
    ASSERT_NE(splitter, nullptr);
    int width = 0, minimum = 0;
    splitter->GetColumnInfo(0, width, minimum);
    EXPECT_TRUE(splitEnabled());
    frame->SendMessage(WM_COMMAND, ID_WINDOW_SPLIT);
    ASSERT_TRUE(splitter->IsTracking());
    for (UINT key : {VK_RIGHT, VK_RETURN})
        splitter->SendMessage(WM_KEYDOWN, key, 1);
    int moved = 0;
    splitter->GetColumnInfo(0, moved, minimum);
    EXPECT_EQ(moved, width + Splitter::TRACK_STEP);

    VANTO_DOC *doc = window->GetPaletteView()->GetVantoDoc();
    doc->ClickThumbnail(doc->thumbnails.GetAt(3), 0);
    window->GetPaletteView()->SendMessage(WM_COMMAND, ID_EDIT_SHAPE);
    ASSERT_EQ(doc->editors.size(), 1u);
    ASSERT_EQ(frame->MDIGetActive(), doc->editors[0].frame);
    EXPECT_FALSE(splitEnabled());
}

// Edit Shape opens one editing window per shape; a new shape's editor saves
// it as a shape of its own with its thumbnail; closing an editor takes it
// off the document's list.
TEST_F(ShapeEditorAppTest, ShapeEditorsOpenSaveAndClose)
{
    Start({});
    DOC_WINDOW *window = PaletteWindow();
    DIAGRAM_VIEW *view = window->GetPaletteView();
    VANTO_DOC *doc = view->GetVantoDoc();
    const int shapes = doc->ShapeCount();

    doc->ClickThumbnail(doc->thumbnails.GetAt(3), 0);
    view->SendMessage(WM_COMMAND, ID_EDIT_SHAPE);
    ASSERT_EQ(doc->editors.size(), 1u);
    auto *editor = dynamic_cast<EDIT_FRAME *>(doc->editors[0].frame);
    ASSERT_NE(editor, nullptr);
    std::string title;
    editor->GetWindowText(title);
    EXPECT_EQ(title, "SHAPE#3");
    view->SendMessage(WM_COMMAND, ID_EDIT_SHAPE);
    EXPECT_EQ(doc->editors.size(), 1u);

    view->SendMessage(WM_COMMAND, ID_INSERT_SQUARE_SHAPE);
    ASSERT_EQ(doc->editors.size(), 2u);
    EXPECT_EQ(doc->editors[1].index, shapes);
    auto *fresh = dynamic_cast<EDIT_FRAME *>(doc->editors[1].frame);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsNewShape());
    fresh->SaveShape();
    EXPECT_EQ(doc->ShapeCount(), shapes + 1);
    EXPECT_EQ(doc->thumbnails.GetCount(), shapes + 1);
    EXPECT_EQ(doc->library.shapes.GetAt(shapes)->square, 1);
    EXPECT_TRUE(doc->IsModified());

    fresh->SendMessage(WM_CLOSE);
    editor->SendMessage(WM_CLOSE);
    PumpWaitingMessages();
    EXPECT_TRUE(doc->editors.empty());
    doc->SetModifiedFlag(FALSE);

    // An editor still open when the palette closes goes with it.
    view->SendMessage(WM_COMMAND, ID_EDIT_SHAPE);
    ASSERT_EQ(doc->editors.size(), 1u);
    const HWND left = doc->editors[0].frame->GetSafeHwnd();
    app->CloseAllDocuments(FALSE);
    EXPECT_FALSE(IsWindow(left));
}

// In authoring mode a thumbnail dragged onto another (after the drag
// delay) moves its shape in front of that one.
TEST_F(ShapeEditorAppTest, AuthoringDragMovesAShape)
{
    Start({"-sys"});
    ASSERT_NE(app->OpenDocumentFile((std::string(KV_PALETTE_DIR) + "/shape001.shp").c_str()), nullptr);
    PumpWaitingMessages();
    DIAGRAM_VIEW *view = PaletteWindow()->GetPaletteView();
    VANTO_DOC *doc = view->GetVantoDoc();
    SHAPE *moved = doc->library.shapes.GetAt(2);
    SHAPE *target = doc->library.shapes.GetAt(6);

    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKEPOINTLPARAM(384, 48));
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKEPOINTLPARAM(390, 50));
    EXPECT_FALSE(view->IsDragging()); // within the delay
    usleep((DIAGRAM_VIEW::DRAG_DELAY_MS + 20) * 1000);
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKEPOINTLPARAM(384, 120));
    EXPECT_TRUE(view->IsDragging());
    view->SendMessage(WM_LBUTTONUP, 0, MAKEPOINTLPARAM(384, 120));
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(doc->library.shapes.GetAt(5), moved);
    EXPECT_EQ(doc->library.shapes.GetAt(6), target);
    EXPECT_TRUE(doc->IsModified());
    doc->SetModifiedFlag(FALSE);
}

// Thumbnails dragged by the mouse onto a palette of the tree join it, and
// the tree shows that palette.
TEST_F(ShapeEditorAppTest, DraggingShapesOntoAPalette)
{
    Start({});
    DOC_WINDOW *window = PaletteWindow();
    DIAGRAM_VIEW *view = window->GetPaletteView();
    TREE_VIEW *tree = window->GetTree();
    VANTO_DOC *doc = view->GetVantoDoc();
    TreeCtrl &ctrl = tree->GetTreeCtrl();
    ctrl.SelectItem(ctrl.GetRootItem());
    tree->SendMessage(WM_COMMAND, ID_INSERT_PALETTE);
    HTREEITEM fresh = ctrl.GetSelectedItem();
    ctrl.SelectItem(ctrl.GetRootItem());

    // The new palette's item, in the palette view's client coordinates.
    RECT itemRect{};
    ASSERT_TRUE(ctrl.GetItemRect(fresh, &itemRect, TRUE));
    POINT over{(itemRect.left + itemRect.right) / 2, (itemRect.top + itemRect.bottom) / 2};
    ctrl.ClientToScreen(&over);
    view->ScreenToClient(&over);

    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKEPOINTLPARAM(240, 48));
    view->SendMessage(WM_LBUTTONUP, 0, MAKEPOINTLPARAM(240, 48));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKEPOINTLPARAM(96, 48));
    usleep((DIAGRAM_VIEW::DRAG_DELAY_MS + 20) * 1000);
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKEPOINTLPARAM(over.x, over.y));
    EXPECT_EQ(ctrl.GetDropHilightItem(), fresh);
    view->SendMessage(WM_LBUTTONUP, 0, MAKEPOINTLPARAM(over.x, over.y));

    EXPECT_EQ(ctrl.GetSelectedItem(), fresh);
    EXPECT_EQ(ctrl.GetDropHilightItem(), nullptr);
    const int palette = static_cast<int>(ctrl.GetItemData(fresh)) - 1;
    EXPECT_EQ(PaletteIndexes(*doc, palette), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(doc->thumbnails.Visible().size(), 2u);
    doc->SetModifiedFlag(FALSE);
}

// File Open of a damaged palette: refused with one message; the palette
// already open stays open and as it was.
TEST_F(ShapeEditorAppTest, OpeningADamagedPaletteLeavesTheOpenOne)
{
    Start({});
    ASSERT_EQ(Documents().size(), 1u);
    auto *open = static_cast<VANTO_DOC *>(Documents()[0]);
    const int shapes = open->ShapeCount();
    std::vector<uint8_t> bytes = kvtest::ReadBytes(std::string(KV_PALETTE_DIR) + "/shape001.shp");
    bytes.resize(bytes.size() - 7);
    const std::string damaged = files.File("damaged.shp");
    kvtest::WriteBytes(damaged, bytes);

    EXPECT_EQ(app->OpenDocumentFile(damaged.c_str()), nullptr);
    PumpWaitingMessages();
    EXPECT_EQ(boxes.size(), 1u);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0], open);
    EXPECT_EQ(open->ShapeCount(), shapes);
    EXPECT_FALSE(open->IsModified());
    EXPECT_NE(PaletteWindow(), nullptr);
}

// Every item of the menu bar and every button of the Standard bar has a
// target with the palette window active; with a shape editing window active
// the Draw Tools and Area Operations bars' buttons too.
TEST_F(ShapeEditorAppTest, EveryMenuItemAndButtonHasATarget)
{
    Start({});
    auto *frame = dynamic_cast<DECORATED_FRAME *>(app->mainWindow);
    ASSERT_NE(frame, nullptr);
    std::map<UINT, std::string> leftAlone = {
        {57616, "the recent-file list's place holder: the framework puts the files there"},
        {57643, "Undo: the shape editor has no undo; it stays disabled"},
        {32772, "Rename Palette: the palette tree's command, which reaches the tree when it is the active view"},
        {32773, "Insert Palette: as Rename Palette"},
    };
    const auto unhandled = [&](bool editing) {
        std::set<UINT> ids;
        kvtest::CollectMenuCommands(frame->GetMenu(), ids);
        std::vector<ToolBar *> bars{&frame->GetStandardBar()};
        if (editing)
            bars.insert(bars.end(), {&frame->GetAreaOperationsBar(), &frame->GetDrawToolsBar()});
        for (ToolBar *bar : bars)
            for (int i = 0; i < bar->GetButtonCount(); ++i)
                if (const UINT id = bar->GetItemID(i))
                    ids.insert(id);
        return kvtest::Unhandled(frame, ids, leftAlone);
    };
    DOC_WINDOW *window = PaletteWindow();
    ASSERT_NE(window, nullptr);
    DIAGRAM_VIEW *view = window->GetPaletteView();
    window->SetActiveView(view);
    EXPECT_EQ(unhandled(false), std::vector<UINT>{}) << "palette window";
    VANTO_DOC *doc = view->GetVantoDoc();
    doc->ClickThumbnail(doc->thumbnails.GetAt(3), 0);
    view->SendMessage(WM_COMMAND, ID_EDIT_SHAPE);
    ASSERT_EQ(doc->editors.size(), 1u);
    PumpWaitingMessages();
    leftAlone.emplace(57607, "Print: the palette view prints; a shape editing window has no printing of its own");
    leftAlone.emplace(57609, "Print Preview: as Print");
    EXPECT_EQ(unhandled(true), std::vector<UINT>{}) << "shape editing window";
    Exit();
}

// Printed, the palette fills the page inside one-inch margins, and the
// selection's grips stay on the screen.
TEST_F(ShapeEditorAppTest, PrintFitsThePaletteInsideTheMarginsWithoutGrips)
{
    Start({});
    DIAGRAM_VIEW *view = PaletteWindow()->GetPaletteView();
    constexpr int SHRINK = 10; // the page looked at in tenths of its dots
    int dpi = 0;
    const auto printed = [&] {
        PrintDC dc(PrintDC::Output::preview, "", PrintPaper{}); // letter
        PrintInfo info;
        info.preview = TRUE;
        info.SetMaxPage(1);
        EXPECT_TRUE(RunPrintJob(view, dc, info));
        dpi = dc.GetDeviceCaps(LOGPIXELSX) / SHRINK;
        QImage page(dc.GetDeviceCaps(PHYSICALWIDTH) / SHRINK, dc.GetDeviceCaps(PHYSICALHEIGHT) / SHRINK,
                    QImage::Format_RGB32);
        page.fill(Qt::white);
        if (!dc.PreviewPages().empty()) {
            QPainter painter(&page);
            painter.scale(1.0 / SHRINK, 1.0 / SHRINK);
            dc.PreviewPages().front()->play(&painter);
        }
        return page;
    };
    const QImage plain = printed();
    QRect inked;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != qRgb(255, 255, 255))
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isEmpty());
    const QRect box(dpi, dpi, plain.width() - 2 * dpi, plain.height() - 2 * dpi);
    EXPECT_TRUE(box.contains(inked)) << inked.x() << "," << inked.y() << " " << inked.width() << "x" << inked.height();
    // Fitted: the palette spans most of the box one way or the other.
    EXPECT_TRUE(inked.width() > box.width() * 6 / 10 || inked.height() > box.height() * 8 / 10)
        << inked.width() << "x" << inked.height();

    view->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
    PumpWaitingMessages();
    EXPECT_TRUE(printed() == plain);
}
