// The colour button: its popup picks one of twenty colours by mouse or
// keyboard, "Other..." goes through the colour dialog, and what is picked
// reaches the bound value as a palette index and the owner as
// WMU_COLOR_CHOSEN with the button's id.
#include "dialog_fixture.h"
#include "dialogs/color_button.h"
#include "dialogs/color_grid_popup.h"
#include "document/wmu_messages.h"
#include "platform/gdi/color_palette.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/pre_translate.h"
#include "platform/ui/system_metrics.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <array>

namespace {

constexpr int IDC_COLOR = 270;

// The page: the colour choices it was told of.
class ColorOwner : public Window {
public:
    LRESULT OnColorChosen(WPARAM wParam, LPARAM)
    {
        chosen.push_back(static_cast<int>(wParam));
        return 0;
    }
    std::vector<int> chosen;

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(ColorOwner, Window)
    MapMessage(WMU_COLOR_CHOSEN, &ColorOwner::OnColorChosen),
KV_END_MESSAGE_MAP()

void Key(QWidget *target, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void MouseAt(QWidget *target, QEvent::Type type, POINT at)
{
    const QPoint p(at.x, at.y);
    QMouseEvent event(type, QPointF(p), QPointF(target->mapToGlobal(p)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

POINT Centre(const RECT &r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

COLORREF PixelOf(const QImage &image, POINT p)
{
    const QRgb rgb = image.pixel(p.x, p.y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

class ColorButtonTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        std::copy(std::begin(COLOR_PALETTE), std::end(COLOR_PALETTE), saved.begin());
        ASSERT_TRUE(owner.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
        button = std::make_unique<COLOR_BUTTON>(&index);
        ASSERT_TRUE(button->Create("", BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 70, 30}, &owner, IDC_COLOR));
        button->LoadArrowBitmap();
    }
    void TearDown() override
    {
        SetCommonDialogScript({});
        button.reset();
        owner.DestroyWindow();
        std::copy(saved.begin(), saved.end(), std::begin(COLOR_PALETTE));
        DialogTest::TearDown();
    }
    // Clicks the button: the popup drops down.
    COLOR_GRID_POPUP *Open()
    {
        button->SendMessage(BM_CLICK);
        COLOR_GRID_POPUP *popup = button->GetPopup();
        EXPECT_NE(popup, nullptr);
        EXPECT_TRUE(popup && popup->IsWindowVisible());
        return popup;
    }
    QWidget *Surface(COLOR_GRID_POPUP *popup) { return popup->ClientWidget(); }

    std::array<COLORREF, COLOR_COUNT> saved{};
    int32_t index = 2;
    ColorOwner owner;
    std::unique_ptr<COLOR_BUTTON> button;
};

// A release over a cell picks its colour: the first palette entry that
// holds it (white is entry 47 even when a custom entry is white too).
TEST_F(ColorButtonTest, AClickOnACellStoresItsPaletteIndex)
{
    struct Case {
        int cell;
        int32_t index;
    };
    const Case cases[] = {{0, 47}, {1, 40}, {2, 45}, {4, 8}, {6, 9}, {13, 36}, {19, 35}};
    for (const Case &c : cases) {
        COLOR_GRID_POPUP *popup = Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Window::GetCapture(), popup) << "the popup holds the mouse while it is shown";
        const POINT at = Centre(popup->CellRect(c.cell));
        MouseAt(Surface(popup), QEvent::MouseMove, at);
        EXPECT_EQ(popup->GetHot(), c.cell);
        MouseAt(Surface(popup), QEvent::MouseButtonPress, at);
        MouseAt(Surface(popup), QEvent::MouseButtonRelease, at);
        EXPECT_FALSE(popup->IsWindowVisible());
        EXPECT_EQ(Window::GetCapture(), nullptr);
        Pump();
        EXPECT_EQ(index, c.index) << "cell " << c.cell;
    }
    EXPECT_EQ(owner.chosen, std::vector<int>(std::size(cases), IDC_COLOR));

    // A release outside every cell only closes the popup.
    COLOR_GRID_POPUP *popup = Open();
    MouseAt(Surface(popup), QEvent::MouseButtonRelease, POINT{-20, -20});
    Pump();
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_EQ(index, 35);
    EXPECT_EQ(owner.chosen.size(), std::size(cases));
}

// Keys: the arrows move from the current colour's cell, Enter picks,
// Escape closes without a choice.
TEST_F(ColorButtonTest, TheKeyboardPicksToo)
{
    index = COLOR_WHITE;
    COLOR_GRID_POPUP *popup = Open();
    EXPECT_EQ(popup->GetHot(), 0);
    Key(Surface(popup), Qt::Key_Right);
    Key(Surface(popup), Qt::Key_Down);
    Key(Surface(popup), Qt::Key_Down);
    EXPECT_EQ(popup->GetHot(), 9);
    Key(Surface(popup), Qt::Key_Return, QStringLiteral("\r"));
    Pump();
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_EQ(index, 26); // RGB(0, 128, 0)

    Open();
    Key(Surface(popup), Qt::Key_Left);
    Key(Surface(popup), Qt::Key_Escape, QStringLiteral("\x1b"));
    Pump();
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_EQ(index, 26);

    // A character goes to "Other..."; Escape there closes the popup too.
    Open();
    Key(Surface(popup), Qt::Key_O, QStringLiteral("o"));
    Window *other = popup->GetDlgItem(COLOR_GRID_POPUP::IDC_OTHER);
    EXPECT_EQ(Window::GetFocus(), other);
    MSG escape{other->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(PreTranslate(&escape));
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_EQ(owner.chosen.size(), 1u);
}

// "Other...": the dialog starts at the current colour with the palette's
// custom entries as its custom colours. A colour added there and picked
// writes all sixteen back, so that it gets its custom index; a colour the
// palette lacks takes the nearest entry; Cancel keeps the colour.
TEST_F(ColorButtonTest, OtherGoesThroughTheColourDialog)
{
    COLOR_PALETTE[FIRST_CUSTOM_COLOR] = RGB(10, 20, 30);
    index = FIRST_CUSTOM_COLOR;
    COLORREF next = RGB(1, 2, 3);
    INT_PTR answer = IDOK;
    std::vector<COLORREF> started;
    SetCommonDialogScript([&](CommonDialog &dialog) {
        auto &colour = static_cast<ColorDialog &>(dialog);
        started.push_back(colour.color);
        EXPECT_EQ(ColorDialog::GetSavedCustomColors()[0], RGB(10, 20, 30));
        EXPECT_TRUE(colour.flags & CC_FULLOPEN);
        ColorDialog::GetSavedCustomColors()[3] = RGB(1, 2, 3); // the user defines a custom colour
        colour.color = next;
        return answer;
    });
    COLOR_GRID_POPUP *popup = Open();
    EXPECT_TRUE(popup->ShowsSwatch()) << "the current colour is none of the twenty";
    EXPECT_EQ(popup->GetHot(), -1);
    popup->SendMessage(WM_COMMAND, MAKEWPARAM(COLOR_GRID_POPUP::IDC_OTHER, BN_CLICKED));
    Pump();
    EXPECT_EQ(COLOR_PALETTE[FIRST_CUSTOM_COLOR + 3], RGB(1, 2, 3));
    EXPECT_EQ(index, FIRST_CUSTOM_COLOR + 3);

    next = RGB(250, 4, 6); // in no entry and not a custom colour
    Open();
    popup->SendMessage(WM_COMMAND, MAKEWPARAM(COLOR_GRID_POPUP::IDC_OTHER, BN_CLICKED));
    Pump();
    EXPECT_EQ(COLOR_PALETTE[index], RGB(255, 0, 0));

    answer = IDCANCEL;
    Open();
    popup->SendMessage(WM_COMMAND, MAKEWPARAM(COLOR_GRID_POPUP::IDC_OTHER, BN_CLICKED));
    Pump();
    EXPECT_EQ(COLOR_PALETTE[index], RGB(255, 0, 0));
    EXPECT_EQ(started, (std::vector<COLORREF>{RGB(10, 20, 30), RGB(1, 2, 3), RGB(255, 0, 0)}));
    EXPECT_EQ(owner.chosen.size(), 3u);
}

// The face shows the bound colour, read again at every drawing; a
// disabled button shows no swatch. An index past the palette becomes 0.
TEST_F(ColorButtonTest, TheFaceShowsTheBoundColour)
{
    const POINT middle{20, 10};
    index = 12;
    EXPECT_EQ(PixelOf(button->Widget()->grab().toImage(), middle), COLOR_PALETTE[12]);
    button->EnableWindow(FALSE);
    EXPECT_EQ(PixelOf(button->Widget()->grab().toImage(), middle), GetSysColor(COLOR_BTNFACE));

    int32_t outside = 64;
    COLOR_BUTTON other(&outside);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(other.GetColor(), COLOR_PALETTE[0]);
}

} // namespace
