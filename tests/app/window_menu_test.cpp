// The main frame as a user meets it: the Window menu lists the open
// documents and activates them, Close All closes them, Cascade leaves every
// window its panes, closing a maximised window leaves the next one
// maximised; the zoom box shows its widest percentage whole; the Edit
// menu's place for object verbs reads "Object"; a toolbar button whose
// command nothing handles is disabled and looks it; Split moves the bar
// beside the canvas from the keyboard.
#include "canvas_fixture.h"
#include "app/decorated_frame.h"
#include "document/wmu_messages.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/framework_ids.h"
#include "views/multi_edit_view.h"
#include "views/outline_item_edit.h"
#include <QAction>
#include <fstream>
#include <QComboBox>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class FrameWindowsTest : public CanvasTest {
protected:
    DECORATED_FRAME *Frame() { return dynamic_cast<DECORATED_FRAME *>(app->GetMainWnd()); }

    // The sample and a second document, opened in that order; the second is active.
    void OpenTwo()
    {
        OpenSample();
        second = config.File("second.kvm");
        ASSERT_TRUE(document->OnSaveDocument(second.c_str()));
        ASSERT_NE(app->OpenDocumentFile(second.c_str()), nullptr);
        PumpWaitingMessages();
        ASSERT_EQ(Frame()->GetChildFrames().size(), 2u);
    }

    // The popup of the frame's menu whose title is given, opened as the user opens it.
    Menu *OpenedPopup(const char *title)
    {
        Menu *bar = Frame()->GetMenu();
        for (int i = 0; bar && i < bar->GetMenuItemCount(); ++i) {
            std::string text;
            bar->GetMenuString(UINT(i), text, MF_BYPOSITION);
            if (text != title)
                continue;
            Menu *popup = bar->GetSubMenu(i);
            Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->GetSafeHmenu()), UINT(i));
            return popup;
        }
        return nullptr;
    }

    static std::vector<std::string> Texts(Menu *popup, int from)
    {
        std::vector<std::string> texts;
        for (int i = from; i < popup->GetMenuItemCount(); ++i) {
            std::string text;
            popup->GetMenuString(UINT(i), text, MF_BYPOSITION);
            texts.push_back(text);
        }
        return texts;
    }

    std::string second;
};

TEST_F(FrameWindowsTest, WindowMenuListsTheDocumentsAndActivatesThem)
{
    OpenTwo();
    Menu *windowMenu = OpenedPopup("&Window");
    ASSERT_NE(windowMenu, nullptr);
    const int own = 8; // Cascade, Tile, Arrange Icons, |, Close All, |, Split, and the list's separator
    ASSERT_EQ(windowMenu->GetMenuItemCount(), own + 2);
    EXPECT_EQ(windowMenu->GetMenuItemID(own - 1), 0u);
    EXPECT_EQ(Texts(windowMenu, own), (std::vector<std::string>{"&1 orders.kvm", "&2 second.kvm"}));
    EXPECT_FALSE(windowMenu->GetMenuState(UINT(own), MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(windowMenu->GetMenuState(UINT(own + 1), MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(windowMenu->GetMenuState(32991, MF_BYCOMMAND) & MF_GRAYED); // Close All

    Frame()->SendMessage(WM_COMMAND, windowMenu->GetMenuItemID(own));
    EXPECT_EQ(Frame()->MDIGetActive(), window);
    // Opened again, the list is made anew, not added to.
    windowMenu = OpenedPopup("&Window");
    ASSERT_EQ(windowMenu->GetMenuItemCount(), own + 2);
    EXPECT_TRUE(windowMenu->GetMenuState(UINT(own), MF_BYPOSITION) & MF_CHECKED);
}

// Save As onto the file another window shows (Yes to "replace?") is
// refused: the file keeps the other window's work, and the document its
// own name.
TEST_F(FrameWindowsTest, SaveAsOntoAFileOpenInAnotherWindowIsRefused)
{
    OpenTwo();
    auto *active = dynamic_cast<VANTO_DOC *>(Frame()->GetActiveDocument());
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(active->GetPathName(), second);
    const std::vector<uint8_t> before = kvtest::ReadBytes(samplePath);
    active->SetModified();
    SetCommonDialogScript([&](CommonDialog &dialog) {
        // The other window's file, by another spelling of its path.
        dynamic_cast<FileDialog &>(dialog).paths = {config.Path() + "/./orders.kvm"};
        return static_cast<INT_PTR>(IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, 32858); // File > Save As
    PumpWaitingMessages();
    SetCommonDialogScript({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("orders.kvm is open in another window"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(kvtest::ReadBytes(samplePath), before);
    EXPECT_EQ(active->GetPathName(), second);
    EXPECT_TRUE(active->IsModified());
    // Its own file it saves as ever.
    Frame()->SendMessage(WM_COMMAND, 32994); // File > Save
    PumpWaitingMessages();
    EXPECT_FALSE(active->IsModified());
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(FrameWindowsTest, CloseAllClosesEveryDocumentUnlessASaveIsCancelled)
{
    OpenTwo();
    document->SetModified();
    answer = IDCANCEL;
    Frame()->SendMessage(WM_COMMAND, 32991);
    EXPECT_EQ(boxes.size(), 1u); // the question for the modified one
    EXPECT_EQ(app->GetDocTemplates().front()->GetDocuments().size(), 2u);
    answer = IDNO;
    Frame()->SendMessage(WM_COMMAND, 32991);
    EXPECT_TRUE(app->GetDocTemplates().front()->GetDocuments().empty());
    EXPECT_TRUE(Frame()->GetChildFrames().empty());
}

TEST_F(FrameWindowsTest, CascadeGivesEveryWindowRoomForItsPanes)
{
    OpenTwo();
    ASSERT_TRUE(Frame()->MDIGetActive()->IsZoomed());
    // Maximised, the document's name is in the frame's title once, in brackets.
    std::string title;
    Frame()->GetWindowText(title);
    EXPECT_EQ(title, "Kestrova - [second.kvm]");
    Frame()->SendMessage(WM_COMMAND, 57650);
    Frame()->GetWindowText(title);
    EXPECT_EQ(title, "Kestrova - second.kvm");
    auto *mdi = qobject_cast<QMdiArea *>(Frame()->MdiArea());
    ASSERT_NE(mdi, nullptr);
    const RECT area{0, 0, mdi->viewport()->width(), mdi->viewport()->height()};
    std::vector<RECT> placed;
    for (MdiChild *child : Frame()->GetChildFrames()) {
        EXPECT_FALSE(child->IsZoomed());
        RECT rect;
        child->GetWindowRect(&rect);
        placed.push_back(rect);
        EXPECT_GE(rect.bottom - rect.top, area.bottom * 2 / 3 - 1);
        EXPECT_GE(rect.right - rect.left, area.right / 2);
    }
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1].right - placed[1].left, placed[0].right - placed[0].left);
    EXPECT_GT(placed[1].top, placed[0].top); // the active one in front, further down
    EXPECT_GT(placed[1].left, placed[0].left);
}

// After Cascade, the window behind maximised with its own button (which
// activates it first) is the one the frame's title names.
TEST_F(FrameWindowsTest, MaximisingAWindowAfterCascadeNamesItInTheTitle)
{
    OpenTwo();
    Frame()->SendMessage(WM_COMMAND, 57650);
    PumpWaitingMessages();
    auto *mdi = qobject_cast<QMdiArea *>(Frame()->MdiArea());
    ASSERT_NE(mdi, nullptr);
    QMdiSubWindow *behind = nullptr;
    for (QMdiSubWindow *sub : mdi->subWindowList())
        if (sub != mdi->activeSubWindow())
            behind = sub;
    ASSERT_NE(behind, nullptr);
    mdi->setActiveSubWindow(behind);
    PumpWaitingMessages();
    behind->showMaximized();
    PumpWaitingMessages();
    std::string title;
    Frame()->GetWindowText(title);
    EXPECT_EQ(title, "Kestrova - [orders.kvm]");
    QWidget *main = Frame()->Widget();
    EXPECT_EQ(main->windowTitle(), QString("Kestrova - [orders.kvm]"));
    // The toolkit rewrites it from a title it remembered from before; the
    // frame's own comes back.
    main->setWindowTitle("Kestrova - second.kvm - [orders.kvm]");
    PumpWaitingMessages();
    EXPECT_EQ(main->windowTitle(), QString("Kestrova - [orders.kvm]"));
    // And back to the other one, maximised in its turn.
    mdi->activatePreviousSubWindow();
    PumpWaitingMessages();
    Frame()->GetWindowText(title);
    EXPECT_EQ(title, "Kestrova - [second.kvm]");
    EXPECT_EQ(main->windowTitle(), QString("Kestrova - [second.kvm]"));
}

namespace {

// Rewrites the window's title after every change, as the toolkit's
// maximised child does while a modal box is up and another program is
// activated; counts the changes it sees.
class TitleFighter : public QObject {
public:
    int changes = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::WindowTitleChange && !widget->windowTitle().startsWith("Stale")) {
            ++changes;
            QTimer::singleShot(0, this, [widget, n = changes] { widget->setWindowTitle(QString("Stale %1").arg(n)); });
        }
        return false;
    }
};

} // namespace

// A toolkit that answers every correction of the title with its own does
// not keep the program trading titles for ever; once it is quiet, the
// frame's own title is put back again.
TEST_F(FrameWindowsTest, TheTitleIsNotFoughtOverForEver)
{
    OpenTwo();
    QWidget *main = Frame()->Widget();
    auto *fighter = new TitleFighter;
    main->installEventFilter(fighter);
    main->setWindowTitle("Stale");
    for (int i = 0; i < 400; ++i)
        QCoreApplication::processEvents();
    const int fought = fighter->changes;
    EXPECT_LT(fought, 20);
    for (int i = 0; i < 100; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(fighter->changes, fought); // it has ended
    main->removeEventFilter(fighter);
    delete fighter;
    QThread::msleep(300);
    main->setWindowTitle("Kestrova - orders.kvm - [second.kvm]");
    PumpWaitingMessages();
    std::string title;
    Frame()->GetWindowText(title);
    EXPECT_EQ(main->windowTitle(), QString::fromStdString(title));
}

// Another program activated leaves the frame its document: the title and
// the document's menu stay.
TEST_F(FrameWindowsTest, AnotherProgramActivatedLeavesTheFrameItsDocument)
{
    OpenTwo();
    QWidget *main = Frame()->Widget();
    main->activateWindow();
    auto *mdi = qobject_cast<QMdiArea *>(Frame()->MdiArea());
    ASSERT_NE(mdi, nullptr);
    mdi->setActiveSubWindow(mdi->subWindowList().back());
    PumpWaitingMessages();
    std::string before;
    Frame()->GetWindowText(before);
    Menu *menu = Frame()->GetMenu();
    QEvent away(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &away);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(Frame()->MdiArea(), &deactivate);
    PumpWaitingMessages();
    std::string title;
    Frame()->GetWindowText(title);
    EXPECT_EQ(title, before);
    EXPECT_EQ(Frame()->GetMenu(), menu);
    QEvent back(QEvent::ApplicationActivate);
    QApplication::sendEvent(qApp, &back);
    PumpWaitingMessages();
    Frame()->GetWindowText(title);
    EXPECT_EQ(title, before);
}

// A file that does not open leaves the document the user was in active,
// maximised or not.
TEST_F(FrameWindowsTest, AFailedOpenKeepsTheActiveDocument)
{
    OpenTwo();
    answer = IDOK;
    const std::string damaged = config.File("damaged.kvm");
    {
        std::ofstream out(damaged, std::ios::binary);
        out << std::string(700, 'x');
    }
    for (bool cascade : {false, true}) {
        if (cascade)
            Frame()->SendMessage(WM_COMMAND, 57650);
        PumpWaitingMessages();
        MdiChild *before = Frame()->MDIGetActive();
        ASSERT_NE(before, nullptr);
        ASSERT_NE(before, window); // the second document
        const bool zoomed = before->IsZoomed();
        EXPECT_EQ(app->OpenDocumentFile(damaged.c_str()), nullptr);
        PumpWaitingMessages();
        EXPECT_EQ(Frame()->GetChildFrames().size(), 2u);
        EXPECT_EQ(Frame()->MDIGetActive(), before) << cascade;
        EXPECT_EQ(before->IsZoomed(), zoomed);
        auto *mdi = qobject_cast<QMdiArea *>(Frame()->MdiArea());
        EXPECT_EQ(mdi->activeSubWindow(), before->Widget());
        std::string title;
        Frame()->GetWindowText(title);
        EXPECT_EQ(title, zoomed ? "Kestrova - [second.kvm]" : "Kestrova - second.kvm");
    }
}

// File > Open of a damaged file among three documents, the error box
// answered as a user does: the box takes the activation from the main
// window and gives it back when it closes. The window the user was in
// stays active (whichever of them it was) and the title names it.
TEST_F(FrameWindowsTest, AFailedOpenFromTheMenuKeepsTheActiveDocumentOfThree)
{
    OpenTwo();
    const std::string third = config.File("third.kvm");
    ASSERT_TRUE(document->OnSaveDocument(third.c_str()));
    ASSERT_NE(app->OpenDocumentFile(third.c_str()), nullptr);
    PumpWaitingMessages();
    const std::vector<MdiChild *> children = Frame()->GetChildFrames();
    ASSERT_EQ(children.size(), 3u);
    const std::string damaged = config.File("bad.kvm");
    {
        std::ofstream out(damaged, std::ios::binary);
        for (int i = 0; i < 3000; ++i)
            out.put(char((i * 7919 + 13) % 251));
    }
    // The file dialog and the box are windows of their own: each takes the
    // activation, and the main window gets it back only after the box.
    QWidget *main = Frame()->Widget();
    const auto takeActivation = [main]() {
        QWidget dialog(main, Qt::Dialog);
        dialog.show();
        dialog.activateWindow();
        PumpWaitingMessages();
    };
    SetCommonDialogScript([&](CommonDialog &dialog) {
        takeActivation();
        dynamic_cast<FileDialog &>(dialog).paths = {damaged};
        return static_cast<INT_PTR>(IDOK);
    });
    SetMessageBoxScript([&](const MessageBoxRequest &request) {
        boxes.push_back(request);
        takeActivation();
        return IDOK;
    });
    auto *mdi = qobject_cast<QMdiArea *>(Frame()->MdiArea());
    for (size_t active : {2u, 1u}) {
        SCOPED_TRACE(active);
        Frame()->MDIActivate(children[active]);
        main->activateWindow();
        PumpWaitingMessages();
        ASSERT_EQ(Frame()->MDIGetActive(), children[active]);
        std::string name;
        children[active]->GetWindowText(name);
        // The user was typing at the end of the title line.
        auto *doc = dynamic_cast<VANTO_DOC *>(children[active]->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        auto *outline = dynamic_cast<MULTI_EDIT_VIEW *>(doc->FindView(VIEW_KIND_OUTLINE));
        ASSERT_NE(outline, nullptr);
        OUTLINE_ITEM_EDIT *edit = outline->GetEdit(0);
        edit->SetFocus();
        const int end = edit->GetWindowTextLength();
        edit->SetSel(end, end);
        edit->SendMessage(WM_CHAR, 'x', 1);
        PumpWaitingMessages();
        boxes.clear();
        Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        main->activateWindow(); // the box gone, the main window is active again
        PumpWaitingMessages();
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(Frame()->GetChildFrames().size(), 3u);
        EXPECT_EQ(Frame()->MDIGetActive(), children[active]);
        EXPECT_EQ(mdi->activeSubWindow(), children[active]->Widget());
        std::string title;
        Frame()->GetWindowText(title);
        EXPECT_EQ(title, "Kestrova - [" + name + "]");
        // The typing goes on where it was.
        EXPECT_EQ(Window::GetFocus(), edit);
        EXPECT_EQ(edit->GetSelStart(), end + 1);
    }
    SetCommonDialogScript({});
}

TEST_F(FrameWindowsTest, ClosingAMaximisedWindowLeavesTheNextMaximised)
{
    OpenTwo();
    MdiChild *front = Frame()->MDIGetActive();
    ASSERT_NE(front, window);
    ASSERT_TRUE(front->IsZoomed());
    front->SendMessage(WM_CLOSE);
    PumpWaitingMessages();
    ASSERT_EQ(Frame()->GetChildFrames().size(), 1u);
    EXPECT_EQ(Frame()->MDIGetActive(), window);
    EXPECT_TRUE(window->IsZoomed());
}

TEST_F(FrameWindowsTest, ZoomBoxShowsItsWidestPercentageWhole)
{
    OpenSample();
    ZOOM_COMBO &zoomBox = Frame()->mainToolbar.zoomBox;
    auto *box = qobject_cast<QComboBox *>(zoomBox.Widget());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->lineEdit(), nullptr);
    for (int percent : {200, 110, 10}) {
        Frame()->SendMessage(WMU_SHOW_ZOOM, WPARAM(percent));
        const QString text = box->lineEdit()->text();
        EXPECT_EQ(text, QString::number(percent) + "%");
        const int room = box->lineEdit()->contentsRect().width() - 4; // the field's own margins
        EXPECT_GE(room, QFontMetrics(box->lineEdit()->font()).horizontalAdvance(text)) << percent;
    }
}

// Typed into the zoom box, a percentage applies on Enter; Esc shows the
// zoom again and changes nothing.
TEST_F(FrameWindowsTest, ZoomBoxTakesATypedPercentageOnEnter)
{
    OpenSample();
    auto *box = qobject_cast<QComboBox *>(Frame()->mainToolbar.zoomBox.Widget());
    ASSERT_NE(box, nullptr);
    QLineEdit *field = box->lineEdit();
    auto press = [field](int key, const QString &text = QString()) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &event);
        PumpWaitingMessages();
    };
    auto type = [&](const char *text) {
        field->selectAll();
        for (const char *c = text; *c; ++c)
            press(Qt::Key_0 + (*c - '0'), QString(QChar(*c)));
    };
    ASSERT_EQ(canvas->zoomMapper.zoom, 50);
    type("150");
    EXPECT_EQ(Frame()->mainToolbar.zoomBox.GetCurSel(), -1);
    press(Qt::Key_Return);
    EXPECT_EQ(canvas->zoomMapper.zoom, 150);
    EXPECT_EQ(field->text(), "150%");
    type("75");
    press(Qt::Key_Escape);
    EXPECT_EQ(canvas->zoomMapper.zoom, 150);
    EXPECT_EQ(field->text(), "150%");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FrameWindowsTest, ObjectVerbsItemReadsObjectAndIsGrayed)
{
    OpenSample();
    Menu *edit = OpenedPopup("&Edit");
    ASSERT_NE(edit, nullptr);
    std::string text;
    edit->GetMenuString(57872, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&Object");
    EXPECT_TRUE(edit->GetMenuState(57872, MF_BYCOMMAND) & MF_GRAYED);
}

// The darkest grey of the icon drawn in the mode over the window colour, as
// a share of that colour's grey.
double DarkestShare(const QIcon &icon, QIcon::Mode mode, QColor window)
{
    QImage drawn(16, 15, QImage::Format_RGB32);
    drawn.fill(window);
    QPainter(&drawn).drawPixmap(0, 0, icon.pixmap(QSize(16, 15), mode));
    int darkest = 255;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
    return double(darkest) / qGray(window.rgb());
}

TEST_F(FrameWindowsTest, ButtonsWhoseCommandNothingHandlesAreDisabledAndLookIt)
{
    OpenSample();
    app->OnIdle(0);
    DECORATED_FRAME *frame = Frame();
    std::vector<CUSTOM_TOOLBAR *> bars = frame->diagramGroup;
    bars.push_back(&frame->mainToolbar);
    int disabled = 0;
    for (CUSTOM_TOOLBAR *bar : bars) {
        for (int i = 0; i < bar->ToolBar::GetButtonCount(); ++i) {
            const UINT id = bar->GetItemID(i);
            if (id == 0 || id == MAIN_TOOLBAR::ZOOM_BOX_ID)
                continue;
            StateCmdUI update;
            update.id = id;
            frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &update, nullptr);
            CmdHandlerInfo info;
            StateCmdUI ask;
            const bool handled = frame->OnCmdMsg(id, CN_COMMAND, &ask, &info);
            const bool expected = update.enableChanged ? update.enabled : handled;
            EXPECT_EQ(static_cast<bool>(bar->IsButtonEnabled(id)), expected) << id;
            disabled += expected ? 0 : 1;
        }
    }
    EXPECT_GT(disabled, 0);

    // The Unglue button (no handler in this build) is drawn faint; the same
    // picture enabled is dark.
    auto *drawing = qobject_cast<QToolBar *>(frame->drawingBar.Widget());
    ASSERT_NE(drawing, nullptr);
    QAction *text = nullptr;
    for (QAction *action : drawing->actions())
        if (action->data().toUInt() == 34092u)
            text = action;
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->isEnabled());
    const QColor window = drawing->palette().color(QPalette::Window);
    EXPECT_LT(DarkestShare(text->icon(), QIcon::Normal, window), 0.3);
    EXPECT_GT(DarkestShare(text->icon(), QIcon::Disabled, window), 0.6);
}

// From the outline (in the inner splitter, whose bar stays put) or from the
// canvas, Split moves the outer bar; the moved split stays as the frame
// changes size, and Esc leaves it alone.
TEST_F(FrameWindowsTest, SplitMovesTheBarBesideTheCanvas)
{
    OpenSample();
    CANVAS_SPLITTER &outer = window->GetOuterSplitter();
    const auto splitState = [this]() {
        Menu *windows = OpenedPopup("&Window");
        return windows ? windows->GetMenuState(ID_WINDOW_SPLIT, MF_BYCOMMAND) : 0xFFFFFFFF;
    };
    const auto canvasWidth = [&outer]() {
        int width = 0, minimum = 0;
        outer.GetColumnInfo(0, width, minimum);
        return width;
    };
    ASSERT_EQ(window->GetActiveView(), window->GetOutlinePane());
    EXPECT_FALSE(splitState() & MF_GRAYED);
    const int before = canvasWidth();
    Frame()->SendMessage(WM_COMMAND, ID_WINDOW_SPLIT);
    ASSERT_TRUE(outer.IsTracking());
    EXPECT_TRUE(splitState() & MF_GRAYED); // one move at a time
    for (UINT key : {VK_LEFT, VK_LEFT, VK_RETURN})
        outer.SendMessage(WM_KEYDOWN, key, 1);
    EXPECT_FALSE(outer.IsTracking());
    EXPECT_EQ(canvasWidth(), before - 2 * Splitter::TRACK_STEP);
    Frame()->MoveWindow(0, 0, 1000, 1000);
    PumpWaitingMessages();
    EXPECT_EQ(canvasWidth(), before - 2 * Splitter::TRACK_STEP);

    outer.SetActivePane(0, 0);
    ASSERT_EQ(window->GetActiveView(), window->GetCanvas());
    EXPECT_FALSE(splitState() & MF_GRAYED);
    Frame()->SendMessage(WM_COMMAND, ID_WINDOW_SPLIT);
    ASSERT_TRUE(outer.IsTracking());
    for (UINT key : {VK_RIGHT, VK_ESCAPE})
        outer.SendMessage(WM_KEYDOWN, key, 1);
    EXPECT_FALSE(outer.IsTracking());
    EXPECT_EQ(canvasWidth(), before - 2 * Splitter::TRACK_STEP);
    EXPECT_EQ(window->GetActiveView(), window->GetCanvas());
}

} // namespace
