// The customizable toolbars: their layout kept across a restart in the
// program's own format, the rules of customising, the drop-down bar's
// placement, and the zoom box's checks.
#include "app_fixture.h"
#include "app/decorated_frame.h"
#include "settings/registry_key.h"
#include "platform/ui/message_loop.h"
#include "platform/win_math.h"
#include <algorithm>

namespace {

// The cast gives null when there is no main window or it is of another type. Callers use the
// result unchecked, so call this only after a start that completed.
DECORATED_FRAME *FrameOf(DIAGRAM_APP &app)
{
    return dynamic_cast<DECORATED_FRAME *>(app.GetMainWnd());
}

// The bar's present layout as plain numbers, left to right, with 0 for a separator, so that two
// layouts can be compared with ==.
std::vector<int> Commands(CUSTOM_TOOLBAR &bar)
{
    std::vector<int> commands;
    for (int i = 0; i < bar.ToolBar::GetButtonCount(); ++i) {
        TBBUTTON button;
        bar.GetButton(i, &button);
        commands.push_back((button.fsStyle & TBSTYLE_SEP) ? 0 : button.idCommand);
    }
    return commands;
}

// Sends the bar a notification as its parent would and returns the bar's answer. Only the header's
// address is passed; the bar reaches iItem through it, so the header must sit inside a full
// NMTOOLBAR.
LRESULT Tell(CUSTOM_TOOLBAR &bar, UINT code, int item)
{
    NMTOOLBAR info;
    info.iItem = item;
    return bar.Notify(code, &info.hdr);
}

constexpr const char *BARS_KEY = "Software\\HALVERN\\KESTROVA\\Kestrova 5.1\\-ToolBars State";

} // namespace

TEST_F(AppTest, CustomisedLayoutIsKeptAcrossARestart)
{
    auto app = Start();
    CUSTOM_TOOLBAR &bar = FrameOf(*app)->smartToolsBar;
    const std::vector<int> original = Commands(bar);
    EXPECT_EQ(Tell(bar, TBN_BEGINADJUST, 0), 1);
    // With buttons a b c d e, this deletes b, takes a copy of a, deletes a and inserts it at index
    // 3, giving c d e a. The copy must be read before its button is deleted.
    bar.DeleteButton(1);
    TBBUTTON moved;
    bar.GetButton(0, &moved);
    bar.DeleteButton(0);
    bar.InsertButton(3, &moved);
    Tell(bar, TBN_ENDADJUST, 0);
    // The pick puts a command from the sub-bar onto Smart Tools, so the saved layout also has to
    // bring back a button that came from another bar.
    FrameOf(*app)->alignBar.PickButton(32873); // the drop-down now shows another alignment
    const std::vector<int> customised = Commands(bar);
    // Without a real change here, the comparison after the restart would pass even if nothing had
    // been saved.
    ASSERT_NE(customised, original);
    EXPECT_NE(std::find(customised.begin(), customised.end(), 32873), customised.end());
    Exit(app);

    app = Start();
    EXPECT_EQ(Commands(FrameOf(*app)->smartToolsBar), customised);
    Exit(app);
}

TEST_F(AppTest, SavedLayoutSkipsCommandsTheBarDoesNotKnow)
{
    {
        // Each entry takes four bytes, low byte first: 37 80 00 00 is 0x8037, which is 32823. The
        // value 0xFFFF stands for a separator.
        const uint8_t saved[] = {0x37, 0x80, 0, 0, 0xFF, 0xFF, 0, 0, 0x40, 0x9C, 0, 0, 0x38, 0x80, 0, 0};
        REGISTRY_KEY key; // Smart Tools is bar 3: 32823, a separator, 40000 (unknown), 32824
        ASSERT_TRUE(key.CreateUserKey(BARS_KEY));
        key.WriteBinary("-CustBar-3", saved, sizeof saved);
    }
    // The layout is read during the start, so the value has to be in the registry before this
    // call.
    auto app = Start();
    // Only the unknown command is dropped; the entries around it keep their order, separator
    // included.
    EXPECT_EQ(Commands(FrameOf(*app)->smartToolsBar), (std::vector<int>{32823, 0, 32824}));
    Exit(app);
}

TEST_F(AppTest, CustomisingRules)
{
    auto app = Start();
    DECORATED_FRAME *frame = FrameOf(*app);
    MAIN_TOOLBAR &standard = frame->mainToolbar;
    CUSTOM_TOOLBAR &connect = frame->connectBar;
    EXPECT_FALSE(standard.CanCustomize());
    EXPECT_TRUE(connect.CanCustomize());
    EXPECT_EQ(Tell(standard, TBN_QUERYDELETE, standard.zoomIndex), 0); // the zoom box stays
    EXPECT_EQ(Tell(connect, TBN_QUERYDELETE, 0), 1);
    // The dialog is offered the resource's buttons, not those from the sub-bar.
    CUSTOM_TOOLBAR &smart = frame->smartToolsBar;
    // Indexes count from 0, so the last resource button is at the count less one. The index after
    // it is answered with 0, which ends the dialog's list.
    EXPECT_EQ(Tell(smart, TBN_GETBUTTONINFO, smart.resourceButtonCount - 1), 1);
    EXPECT_EQ(Tell(smart, TBN_GETBUTTONINFO, smart.resourceButtonCount), 0);
    // The answer depends on where the bar is docked: the same bar that could be customised above
    // refuses once it stands at the left side.
    frame->DockControlBar(&connect, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_FALSE(connect.CanCustomize());
    Exit(app);
}

TEST_F(AppTest, DropDownOpensTheSubBarAndAPickReplacesTheButton)
{
    auto app = Start();
    DECORATED_FRAME *frame = FrameOf(*app);
    CUSTOM_TOOLBAR &smart = frame->smartToolsBar;
    EXPECT_FALSE(frame->alignBar.IsVisible());
    NMTOOLBAR info;
    // For a drop-down the item is the button's command, not its index as in the delete and
    // button-info queries.
    info.iItem = 32871;
    smart.Notify(TBN_DROPDOWN, &info.hdr);
    EXPECT_TRUE(frame->alignBar.IsVisible());
    frame->alignBar.PickButton(32875);
    EXPECT_FALSE(frame->alignBar.IsVisible());
    // A negative index means the command is no longer on the bar: the picked one took its place,
    // and the sub-bar hid itself.
    EXPECT_LT(smart.CommandToIndex(32871), 0);
    EXPECT_GE(smart.CommandToIndex(32875), 0);
    Exit(app);
}

// The bar is moved, never resized. In the second case the right edge 1050 passes 1000, so it
// becomes 990 and the left edge follows to 890. The third is corrected both ways: left -30 becomes
// 10, and bottom 730 becomes 690.
TEST(CustomToolbarTest, DropDownBarIsKeptInsideTheWorkArea)
{
    const RECT work{0, 0, 1000, 700};
    const struct {
        RECT given, placed;
    } cases[] = {
        {{100, 100, 200, 150}, {100, 100, 200, 150}},
        {{950, 100, 1050, 150}, {890, 100, 990, 150}}, // ends 10 inside the right edge
        {{-30, 680, 70, 730}, {10, 640, 110, 690}},
    };
    for (const auto &c : cases) {
        const RECT placed = CUSTOM_TOOLBAR::PlaceInWorkArea(c.given, work);
        EXPECT_TRUE(EqualRect(&placed, &c.placed)) << placed.left << "," << placed.top;
    }
}

TEST_F(AppTest, ZoomBoxTakesTenToTwoHundred)
{
    auto app = Start();
    ZOOM_COMBO &box = FrameOf(*app)->mainToolbar.zoomBox;
    // The order of the rows matters, as a refused entry falls back to the zoom set before it:
    // "300" shows 75% because "75%" was the last one accepted. An empty box goes back too, but
    // without a warning, while a lone "%" is warned about.
    const struct {
        const char *typed;
        int zoom;
        const char *shown;
        bool warned;
    } cases[] = {
        {"150", 150, "150%", false}, {"75%", 75, "75%", false}, {"abc", 75, "75%", true},
        {"%", 75, "75%", true},      {"300", 75, "75%", true},  {"9", 75, "75%", true},
        {"", 75, "75%", false},      {"10", 10, "10%", false},  {"1x0", 10, "10%", true},
    };
    box.ShowZoom(100);
    for (const auto &c : cases) {
        boxes.clear();
        // Clears the list selection first, so that the typed text is what the box holds when it is
        // applied.
        box.SetCurSel(-1);
        box.SetWindowText(c.typed);
        box.Apply();
        std::string shown;
        box.GetWindowText(shown);
        EXPECT_EQ(box.current, c.zoom) << c.typed;
        EXPECT_EQ(shown, c.shown) << c.typed;
        ASSERT_EQ(boxes.size(), c.warned ? 1u : 0u) << c.typed;
        if (c.warned) {
            EXPECT_EQ(boxes[0].text, "The number must be between 10 and 200.");
        }
    }
    // Esc puts back the shown percentage and changes nothing.
    box.SetWindowText("50");
    MSG escape;
    escape.hwnd = box.GetSafeHwnd();
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    // The text was changed without Apply, so the zoom is still 10. TRUE means the box used up the
    // key and it goes no further.
    EXPECT_TRUE(box.PreTranslateMessage(&escape));
    std::string shown;
    box.GetWindowText(shown);
    EXPECT_EQ(shown, "10%");
    EXPECT_EQ(box.current, 10);
    Exit(app);
}

// At the first start the bars stand side by side, as few rows as the
// screen's width takes; the layout saved at exit comes back as it was.
TEST_F(AppTest, FirstStartDocksTheBarsSideBySideAndASavedLayoutWins)
{
    // Counts the rows as the number of different top edges, and the docked, visible bars through
    // the reference.
    auto rows = [](DIAGRAM_APP &app, size_t &bars) {
        DECORATED_FRAME *frame = FrameOf(app);
        std::vector<LONG> tops;
        bars = 0;
        for (ControlBar *bar : std::vector<ControlBar *>{&frame->mainToolbar, &frame->drawingBar, &frame->outlineBar,
                                                         &frame->connectBar, &frame->smartToolsBar, &frame->boxBar,
                                                         &frame->deploymentBar}) {
            if (!bar->IsVisible() || bar->IsFloating())
                continue;
            RECT r;
            bar->GetWindowRect(&r);
            tops.push_back(r.top);
            ++bars;
        }
        // std::unique merges only neighbours, so the tops must be sorted: 0, 28, 0 becomes 0, 0,
        // 28 and counts as two rows.
        std::sort(tops.begin(), tops.end());
        return size_t(std::unique(tops.begin(), tops.end()) - tops.begin());
    };
    auto app = Start();
    // Both starts are measured at the same width, since the width decides how many bars fit in a
    // row.
    app->GetMainWnd()->MoveWindow(0, 0, 1280, 900);
    PumpWaitingMessages();
    size_t bars = 0;
    const size_t first = rows(*app, bars);
    EXPECT_EQ(bars, 7u);
    // Fewer rows than bars proves that at least two bars share one.
    EXPECT_LT(first, bars);
    Exit(app);

    app = Start();
    app->GetMainWnd()->MoveWindow(0, 0, 1280, 900);
    PumpWaitingMessages();
    EXPECT_EQ(rows(*app, bars), first);
    Exit(app);
}
