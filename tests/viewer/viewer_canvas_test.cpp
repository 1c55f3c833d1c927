// The viewer's canvas and what reads the current box: a press selects and
// nothing moves or edits; File > Launch and the context menu follow the
// current box or outline line; printing prints the pages as laid out;
// Box Information only shows.
#include "viewer_fixture.h"
#include "common/pdf_probe.h"
#include "app/decorated_frame.h"
#include "app/doc_window.h"
#include "dialogs/boxinfo_attach_page.h"
#include "dialogs/boxinfo_data_page.h"
#include "dialogs/boxinfo_dlg.h"
#include "dialogs/boxinfo_notes_page.h"
#include "outside/workbook/cf1book.h"
#include "platform/ui/controls.h"
#include "dialogs/tool_window_list.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "platform/folders.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/outline_item.h"
#include "views/diagram_view.h"
#include "views/multi_edit_view.h"
#include "views/outline_item_edit.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/menu.h"
#include "platform/ui/view.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/system_metrics.h"
#include <QWidget>
#include <QWindow>

// The namespace macros matter when Qt is built inside a namespace of its own; the declaration must
// match Qt's definition or the test will not link. Note the order: the held buttons come before
// the button that changed, the reverse of QMouseEvent's constructor.
QT_BEGIN_NAMESPACE
// The toolkit's entry for input from the windowing system (what its own test
// library calls).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace {

// The first is the grey entry Launch shows when there is nothing to launch. Attachments are
// numbered up from the second, so the entry at position 1 has the command 32903.
constexpr UINT ID_NO_ATTACHMENTS = 65535, ID_LAUNCH_FIRST = 32902;

} // namespace

// Opens one sample document in a running viewer. The tests drive it through window messages or
// commands, then check the model and, where it matters, compare the file with the state taken
// before the viewer started.
class ViewerCanvas : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        // Set before the viewer starts, so that it runs on the test's clock from the beginning.
        // The lambda holds this, so TearDown has to remove it before the fixture goes.
        SetTickCountSource([this] { return now; });
        path = WriteSampleDocument("orders.kvm");
        // Taken before the viewer opens the file; a later comparison therefore covers opening it
        // too.
        before = StateOf(path);
        app = Start({path});
        document = ActiveDocument(*app);
        ASSERT_NE(document, nullptr);
        canvas = dynamic_cast<DIAGRAM_VIEW *>(document->FindView(VIEW_KIND_CANVAS));
        ASSERT_NE(canvas, nullptr);
        // The tests index boxes without a range check, and this guarantees indices 0 to 3.
        ASSERT_GT(document->model.Boxes().size(), 3u);
    }
    void TearDown() override
    {
        // Scripts may hold references to a test's locals, which are gone by now, so the script is
        // dropped before the viewer shuts down.
        SetPopupMenuScript({});
        if (app)
            Exit(app);
        // The clock is handed back after the viewer has exited, since it may still ask for the
        // time while closing. TearDown also runs after a failed SetUp, hence the test for app
        // above.
        SetTickCountSource({});
        ViewerTest::TearDown();
    }

    BOX *Box(size_t i) { return document->model.Boxes()[i]; }
    // Turns a point on the canvas into client pixels: zoom first, then scrolling, because the
    // scroll position is in device units. A point that zooms to (500, 300) under a scroll of (0,
    // 120) becomes (500, 180). at is a copy, so the caller's point is untouched.
    POINT Client(POINT at) const
    {
        canvas->zoomMapper.PointToDevice(at);
        const POINT scroll = canvas->GetDeviceScrollPosition();
        return {at.x - scroll.x, at.y - scroll.y};
    }
    POINT CenterOf(const BOX &box) const
    {
        const RECT r = box.GetRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Takes canvas coordinates and converts them, so tests can speak in terms of boxes. The clock
    // stands still except here, where each message moves it on by 200, and the pump then handles
    // whatever the message posted.
    void Send(UINT message, UINT flags, POINT at)
    {
        const POINT p = Client(at);
        canvas->SendMessage(message, flags, MAKELPARAM(p.x, p.y));
        now += 200;
        PumpWaitingMessages();
    }
    // The File menu as it opens: the frame fills Launch.
    Menu *OpenFileMenu()
    {
        Menu *file = Frame(*app)->GetMenu()->GetSubMenu(0);
        Frame(*app)->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->GetSafeHmenu()), 0);
        return file;
    }
    // Launch is found by position, third from the end: in a menu of 12 items it is at index 9.
    // Items added behind it in the File menu would shift this.
    Menu *LaunchOf(Menu &file) { return file.GetSubMenu(file.GetMenuItemCount() - 3); }

    DWORD now = 1000;
    std::string path;
    FileState before;
    std::unique_ptr<VIEWER_APP> app;
    // Borrowed, as is canvas: both belong to the running viewer and must not be used once it has
    // exited.
    VANTO_DOC *document = nullptr;
    DIAGRAM_VIEW *canvas = nullptr;
};

TEST_F(ViewerCanvas, APressSelectsButDraggingAndDoubleClickingChangeNothing)
{
    BOX &box = *Box(1);
    const RECT where = box.GetRect();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, CenterOf(box));
    EXPECT_EQ(document->currentObject.Get(), &box);
    EXPECT_TRUE(box.selected);
    // Four steps with the button held, from (30, 20) to (120, 80) off the centre; the release
    // comes at the last of them, a complete drag that would move a box if moving were possible.
    for (int step = 1; step <= 4; ++step)
        Send(WM_MOUSEMOVE, MK_LBUTTON, POINT{CenterOf(box).x + 30 * step, CenterOf(box).y + 20 * step});
    Send(WM_LBUTTONUP, 0, POINT{CenterOf(box).x + 120, CenterOf(box).y + 80});
    const RECT after = box.GetRect();
    EXPECT_EQ(after.left, where.left);
    EXPECT_EQ(after.top, where.top);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, CenterOf(box));
    // The edit that would open over the box must stay hidden.
    EXPECT_FALSE(canvas->boxEdit.IsWindowVisible());
    EXPECT_FALSE(document->IsModified());
    // A press on an empty spot leaves nothing current.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, POINT{-5000, -5000});
    EXPECT_EQ(document->currentObject.Get(), nullptr);
}

// Keys that edit an outline line in the main program change nothing here.
TEST_F(ViewerCanvas, TheOutlineTakesNoTyping)
{
    auto *outline = dynamic_cast<MULTI_EDIT_VIEW *>(document->FindView(VIEW_KIND_OUTLINE));
    ASSERT_NE(outline, nullptr);
    OUTLINE_ITEM *first = document->model.outline.FindItemOfObject(Box(1));
    OUTLINE_ITEM_EDIT *line = outline->FindEditForItem(first);
    ASSERT_NE(line, nullptr);
    // A copy, so the comparison at the end does not look at the very buffer an edit might have
    // changed. GetText may return null, which counts as empty.
    const std::string text = first->GetText() ? first->GetText() : "";
    const size_t boxes = document->model.Boxes().size();
    line->SetFocus();
    // Keys and characters are sent separately: WM_CHAR normally comes from translating WM_KEYDOWN
    // in the message loop, and SendMessage goes past that loop.
    for (UINT key : {UINT(VK_DELETE), UINT(VK_RETURN), UINT(VK_TAB)})
        line->SendMessage(WM_KEYDOWN, key, 1);
    for (char c : std::string("xy\r\t"))
        line->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
    // The command goes straight to the line, past any greyed menu entry, so the line itself has to
    // ignore it.
    line->SendMessage(WM_COMMAND, 32781); // Demote
    PumpWaitingMessages();
    // The same item must still stand for the box, which shows that the line was neither deleted
    // nor replaced; the level checked below shows that Demote did nothing.
    EXPECT_EQ(document->model.outline.FindItemOfObject(Box(1)), first);
    EXPECT_EQ(std::string(first->GetText() ? first->GetText() : ""), text);
    EXPECT_EQ(document->model.Boxes().size(), boxes);
    EXPECT_EQ(first->level, 1);
    EXPECT_TRUE(line->GetStyle() & ES_READONLY);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(ViewerCanvas, LaunchListsTheAttachmentsOfTheCurrentBoxOrOutlineLine)
{
    document->currentObject.Set(0, Box(1)); // notes, no attachments
    Menu *file = OpenFileMenu();
    Menu *launch = LaunchOf(*file);
    ASSERT_NE(launch, nullptr);
    // Launch is never empty: without attachments it holds one grey entry.
    ASSERT_EQ(launch->GetMenuItemCount(), 1);
    EXPECT_EQ(launch->GetMenuItemID(0), ID_NO_ATTACHMENTS);
    EXPECT_TRUE(launch->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);

    // The line selected in the outline pane, which is active.
    OUTLINE_ITEM *line = document->model.outline.FindItemOfObject(Box(2));
    ASSERT_NE(line, nullptr);
    // This time the current object is the outline line and not its box, so the menu has to find
    // the attachments by way of the line.
    document->currentObject.Set(0, line);
    auto *window = dynamic_cast<DOC_WINDOW *>(Frame(*app)->MDIGetActive());
    ASSERT_NE(window, nullptr);
    window->SetActiveView(dynamic_cast<View *>(window->GetOutlinePane()));
    file = OpenFileMenu();
    launch = LaunchOf(*file);
    ASSERT_EQ(launch->GetMenuItemCount(), 2);
    EXPECT_FALSE(file->GetMenuState(UINT(file->GetMenuItemCount() - 3), MF_BYPOSITION) & MF_GRAYED);
    // Opening the submenu is a step of its own: its entries get their enabled state when the frame
    // receives the message for that popup, so it is sent before the states are read.
    Frame(*app)->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(launch->GetSafeHmenu()), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(launch->GetMenuItemID(i), ID_LAUNCH_FIRST + UINT(i));
        EXPECT_FALSE(launch->GetMenuState(UINT(i), MF_BYPOSITION) & MF_GRAYED) << i;
    }
}

// Wherever it opens, the context menu is the viewer's one menu.
TEST_F(ViewerCanvas, TheContextMenuIsTheViewersOnEmptySpotsAndOnBoxes)
{
    // The script takes the place of the popup on screen. It notes the commands of each menu as it
    // opens and returns 0, which means nothing was chosen, so no command runs between the
    // openings.
    std::vector<std::vector<UINT>> shown;
    SetPopupMenuScript([&](Menu *popup, POINT) -> UINT {
        shown.push_back(CommandsOf(*popup));
        return 0;
    });
    // Null stands for an empty spot. The cast gives both elements of the list one type, without
    // which the loop would not compile.
    for (BOX *current : {static_cast<BOX *>(nullptr), Box(2)}) {
        document->currentObject.Set(0, current);
        // WM_CONTEXTMENU carries screen coordinates, hence the conversion. The spot is the same
        // both times, so the difference between the menus comes from the current object.
        POINT screen{5, 5};
        canvas->ClientToScreen(&screen);
        canvas->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(screen.x, screen.y));
        PumpWaitingMessages();
    }
    // A line of the outline pane, which shows the same menu.
    document->currentObject.Set(0, document->model.outline.FindItemOfObject(Box(2)));
    auto *outline = dynamic_cast<MULTI_EDIT_VIEW *>(document->FindView(VIEW_KIND_OUTLINE));
    ASSERT_NE(outline, nullptr);
    Window *line = outline->FindEditForItem(document->model.outline.FindItemOfObject(Box(2)));
    ASSERT_NE(line, nullptr);
    line->SendMessage(WM_CONTEXTMENU, WPARAM(line->GetSafeHwnd()), MAKELPARAM(5, 5));
    PumpWaitingMessages();

    ASSERT_EQ(shown.size(), 3u);
    const std::vector<UINT> common{32785, 32786, 32889, 32891, 32890};
    for (const std::vector<UINT> &menu : shown)
        EXPECT_EQ(std::vector<UINT>(menu.begin(), menu.begin() + 5), common);
    // The last command tells what Launch held: the grey entry with nothing current, and the second
    // of two attachments for Box(2), whether reached by box or by line.
    EXPECT_EQ(shown[0].back(), ID_NO_ATTACHMENTS);
    EXPECT_EQ(shown[1].back(), ID_LAUNCH_FIRST + 1);
    EXPECT_EQ(shown[2].back(), ID_LAUNCH_FIRST + 1);
}

// The pages print as they are laid out, even when the page layout asks for
// a fit: nothing is paged anew, asked or marked modified.
TEST_F(ViewerCanvas, PrintsToPdfAsLaidOutWithoutAQuestion)
{
    PAGE_LAYOUT_SETTINGS settings;
    document->model.pageLayout.GetSettings(settings);
    // Three pages by three asks for a scaling that a new paging would have to apply, and
    // pageWidth, saved below, would then change.
    settings.scaling.pagesAcross = 3;
    settings.scaling.pagesDown = 3;
    document->model.pageLayout.SetSettings(settings);
    const auto pageWidth = document->model.pageBreaks.pageWidth;
    const RECT where = Box(1)->GetRect();
    const std::string pdf = files.File("orders.pdf");
    // Answers the print dialog as a user would who picks a file and presses OK. The cast relies on
    // printing opening no other common dialog here.
    commonDialog = [&](CommonDialog &dialog) -> INT_PTR {
        static_cast<PrintDialog &>(dialog).outputFile = pdf;
        return IDOK;
    };
    Frame(*app)->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    PumpWaitingMessages();
    EXPECT_GE(kvtest::PdfPageCount(pdf), 1);
    EXPECT_NE(kvtest::PdfPageText(pdf, 1).find("Take the order"), std::string::npos);
    // The same width and the same box position as before show that the 3 by 3 setting was not
    // acted on.
    EXPECT_EQ(document->model.pageBreaks.pageWidth, pageWidth);
    EXPECT_EQ(Box(1)->GetRect().left, where.left);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(StateOf(path) == before);
}

TEST_F(ViewerCanvas, BoxInformationShowsAndOffersOnlyCloseAndLaunch)
{
    document->currentObject.Set(0, Box(2));
    Frame(*app)->SendMessage(WM_COMMAND, VIEWER_APP::ID_ATTACHMENTS);
    PumpWaitingMessages();
    auto *window = dynamic_cast<BOXINFO_DLG *>(app->toolWindows.Find(BOXINFO_DLG::TOOL_ID));
    ASSERT_NE(window, nullptr);
    for (int id : {BOXINFO_DLG::IDC_PREV_BOX, BOXINFO_DLG::IDC_NEXT_BOX, BOXINFO_DLG::IDC_APPLY_NOW}) {
        // A button may be absent or merely hidden; either will do.
        Window *button = window->GetDlgItem(id);
        EXPECT_TRUE(!button || !button->IsWindowVisible()) << id;
    }
    Window *close = window->GetDlgItem(IDCANCEL);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->IsWindowVisible());
    RECT client{}, button{};
    window->GetClientRect(&client);
    close->GetWindowRect(&button);
    // The button's rectangle comes in screen coordinates and has to be in the window's own before
    // the margins can be measured. With a client width of 400, Close must end at 393.
    window->ScreenToClient(&button);
    EXPECT_EQ(client.right - button.right, 7);
    EXPECT_EQ(client.bottom - button.bottom, 7);

    Dialog *attachments = window->GetPage(BOXINFO_DLG::TAB_ATTACHMENTS);
    ASSERT_NE(attachments, nullptr);
    for (int id : {BOXINFO_ATTACH_PAGE::IDC_INSERT, BOXINFO_ATTACH_PAGE::IDC_CHANGE, BOXINFO_ATTACH_PAGE::IDC_DELETE})
        EXPECT_FALSE(attachments->GetDlgItem(id)->IsWindowVisible()) << id;
    // Box(2) has two attachments, so Launch, the one action left on this page, is on.
    EXPECT_TRUE(attachments->GetDlgItem(BOXINFO_ATTACH_PAGE::IDC_LAUNCH)->IsWindowEnabled());
    Dialog *data = window->GetPage(BOXINFO_DLG::TAB_DATA);
    ASSERT_NE(data, nullptr);
    for (int id : {BOXINFO_DATA_PAGE::IDC_INSERT, BOXINFO_DATA_PAGE::IDC_CHANGE, BOXINFO_DATA_PAGE::IDC_DELETE})
        EXPECT_FALSE(data->GetDlgItem(id)->IsWindowVisible()) << id;
    // Nothing on the pages can be typed into.
    for (int tab : {BOXINFO_DLG::TAB_DATA, BOXINFO_DLG::TAB_ATTACHMENTS}) {
        auto *page = dynamic_cast<BOXINFO_GRID_PAGE *>(window->GetPage(tab));
        ASSERT_TRUE(page && page->Book()) << tab;
        // With the grid's edit switch off its cells take no typing.
        EXPECT_FALSE(page->Book()->EditSwitch()) << tab;
    }
    auto *notes = dynamic_cast<BOXINFO_NOTES_PAGE *>(window->GetPage(BOXINFO_DLG::TAB_NOTES));
    ASSERT_TRUE(notes && notes->GetEdit());
    EXPECT_TRUE(notes->GetEdit()->GetStyle() & ES_READONLY);

    // A box without attachments: Launch is off.
    document->currentObject.Set(0, Box(1));
    // The test sets the current object directly, so it also sends the frame the message that a
    // selection has changed; the open window then follows to the new box.
    Frame(*app)->SendMessage(WMU_SELECTION_CHANGED, 0);
    PumpWaitingMessages();
    EXPECT_FALSE(attachments->GetDlgItem(BOXINFO_ATTACH_PAGE::IDC_LAUNCH)->IsWindowEnabled());
    EXPECT_FALSE(document->IsModified());
}

// View > Collapse and the context menu's Expand act on the box clicked on
// the canvas, not on the line the outline pane had, and the canvas lays
// the diagram out again.
TEST_F(ViewerCanvas, ExpandAndCollapseActOnTheBoxClickedOnTheCanvas)
{
    auto *outline = dynamic_cast<MULTI_EDIT_VIEW *>(document->FindView(VIEW_KIND_OUTLINE));
    ASSERT_NE(outline, nullptr);
    // Compares the end of the text, because a box's text may begin with a branch label, as in
    // "(Yes) Ship it". The lambda must return a reference, so a miss is recorded as a failure and
    // the first box is returned.
    const auto boxWith = [&](const std::string &text) -> BOX & {
        for (BOX *box : document->model.Boxes())
            if (box->GetText() && std::string(box->GetText()).ends_with(text))
                return *box;
        ADD_FAILURE() << text;
        return *Box(0);
    };
    BOX &take = boxWith("Take the order"), &ask = boxWith("In stock?"), &ship = boxWith("Ship it"),
        &invoice = boxWith("Send the invoice");
    OUTLINE_ITEM *first = document->model.outline.FindItemOfObject(&take);
    ASSERT_NE(outline->FindEditForItem(first), nullptr);
    // Gives the outline a current line other than the box clicked later; a command that went by
    // the outline would then collapse "Take the order" instead.
    outline->FindEditForItem(first)->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PumpWaitingMessages();
    ASSERT_EQ(outline->GetCurrentLine(), first);
    ASSERT_TRUE(ask.treeNode->IsExpanded());
    const int invoiceTop = invoice.GetRect().top;
    // Windows sends this ahead of a press, and it is what makes the canvas the active view. Send
    // delivers the button messages alone, so it is sent by hand.
    canvas->SendMessage(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, CenterOf(ask));
    Send(WM_LBUTTONUP, 0, CenterOf(ask));
    ASSERT_EQ(document->currentObject.Get(), &ask);
    ASSERT_EQ(canvas->GetParentFrame()->GetActiveView(), canvas);

    Frame(*app)->SendMessage(WM_COMMAND, 32786); // View > Collapse
    PumpWaitingMessages();
    EXPECT_FALSE(ask.treeNode->IsExpanded());
    EXPECT_FALSE(ship.treeNode->IsVisible());
    EXPECT_FALSE(document->model.outline.FindItemOfObject(&ship)->visible);
    // With "Ship it" hidden the diagram closes up and the box below rises, which shows that the
    // canvas was laid out again and not just repainted.
    EXPECT_LT(invoice.GetRect().top, invoiceTop);
    // The outline's former line was left alone.
    EXPECT_TRUE(take.treeNode->IsExpanded());

    SetPopupMenuScript([](Menu *, POINT) -> UINT { return 32785; }); // Expand
    // From canvas to client and from there to screen coordinates, which the message expects.
    POINT screen = Client(CenterOf(ask));
    canvas->ClientToScreen(&screen);
    canvas->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(screen.x, screen.y));
    PumpWaitingMessages();
    PumpWaitingMessages();
    EXPECT_TRUE(ask.treeNode->IsExpanded());
    EXPECT_TRUE(ship.treeNode->IsVisible());
    // Expanding restores the layout exactly, so the box is back at its old height.
    EXPECT_EQ(invoice.GetRect().top, invoiceTop);
    EXPECT_TRUE(StateOf(path) == before);
}

// The pane that prints is the active one: the outline, which a new window
// makes active, until a press anywhere on the canvas, on a box or on an
// empty spot, as the windowing system delivers it, makes the canvas active.
TEST_F(ViewerCanvas, APressAnywhereOnTheCanvasMakesItThePaneThatPrints)
{
    FrameWnd *window = canvas->GetParentFrame();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetActiveView(), nullptr);
    EXPECT_EQ(window->GetActiveView(), document->FindView(VIEW_KIND_OUTLINE));
    int printed = 0;
    // Prints the active pane and returns the text of page one. Each call writes a file of its own,
    // printed1.pdf and then printed2.pdf, so a print that fails cannot pass on the text of an
    // earlier one.
    const auto print = [&] {
        const std::string pdf = files.File("printed" + std::to_string(++printed) + ".pdf");
        commonDialog = [&](CommonDialog &dialog) -> INT_PTR {
            static_cast<PrintDialog &>(dialog).outputFile = pdf;
            return IDOK;
        };
        Frame(*app)->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        PumpWaitingMessages();
        // The hook refers to pdf, a local of this lambda, so it is removed before the lambda
        // returns.
        commonDialog = nullptr;
        return kvtest::PdfPageText(pdf, 1);
    };
    // The outline prints its lines as typed, branch labels and all.
    EXPECT_NE(print().find("(Yes) Ship it"), std::string::npos);

    QWidget *client = canvas->ClientWidget();
    ASSERT_NE(client, nullptr);
    // Input enters at the top-level native window, and Qt finds the child widget under the point
    // from there, so presses take the route of real ones.
    QWindow *top = client->window()->windowHandle();
    ASSERT_NE(top, nullptr);
    int time = 1000;
    // Maps the point from the client to the screen and on to the top-level window. The state is
    // the button itself on the press and none on the release. Timestamps must rise: the first pair
    // gets 1001 and 1121, the next 1122 and 1242.
    const auto press = [&](POINT at, Qt::MouseButton button) {
        const QPointF global = client->mapToGlobal(QPointF(at.x, at.y));
        const QPointF local = top->mapFromGlobal(global);
        qt_handleMouseEvent(top, local, global, button, button, QEvent::MouseButtonPress, Qt::NoModifier, ++time);
        PumpWaitingMessages();
        qt_handleMouseEvent(top, local, global, Qt::NoButton, button, QEvent::MouseButtonRelease, Qt::NoModifier,
                            time += 120);
        PumpWaitingMessages();
    };
    RECT area;
    canvas->GetClientRect(&area);
    // Five pixels in from the bottom right corner. The check below does the reverse of Client(),
    // adding the scroll position and then undoing the zoom, and makes sure no box lies there.
    const POINT empty{area.right - 5, area.bottom - 5};
    ASSERT_EQ(canvas->HitTestForSelection([&] {
        POINT at{empty.x + canvas->GetDeviceScrollPosition().x, empty.y + canvas->GetDeviceScrollPosition().y};
        canvas->zoomMapper.PointToCanvas(at);
        return at;
    }()), nullptr);
    // A right click opens the context menu; the script closes it with no choice, so the test does
    // not wait for a user.
    SetPopupMenuScript([](Menu *, POINT) -> UINT { return 0; });
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button == Qt::LeftButton ? "left" : "right");
        // The outline is made active again each time, so each button has to bring about the switch
        // by itself.
        window->SetActiveView(dynamic_cast<View *>(document->FindView(VIEW_KIND_OUTLINE)));
        press(empty, button);
        EXPECT_EQ(document->currentObject.Get(), nullptr);
        EXPECT_EQ(window->GetActiveView(), canvas);
    }
    const std::string diagram = print();
    // The diagram prints the text without the "(Yes)" in front of it, unlike the outline, so these
    // two checks tell which pane was printed.
    EXPECT_NE(diagram.find("Ship it"), std::string::npos);
    EXPECT_EQ(diagram.find("(Yes) Ship it"), std::string::npos);
    EXPECT_TRUE(StateOf(path) == before);
}
