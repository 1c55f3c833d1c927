// The main frame's document windows as a user meets them: the Window menu
// lists the open documents and activates them, Close All closes them,
// Cascade leaves every window its panes, closing a maximised window leaves
// the next one maximised; the zoom box shows its widest percentage whole,
// and the Edit menu's place for object verbs reads "Object".
#include "canvas_fixture.h"
#include "app/decorated_frame.h"
#include "document/wmu_messages.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/menu.h"
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>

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
    Frame()->SendMessage(WM_COMMAND, 57650);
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

} // namespace
