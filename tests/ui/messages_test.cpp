// Windows and their messages: sending, posting in order, handles that stay
// invalid, message maps searched through base classes, default handling,
// timers and idle processing.
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "platform/ui/window_messages.h"
#include <QCoreApplication>
#include <QWidget>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each message exercises a different map lookup: WMU_PING is mapped only in the base class,
// WMU_PONG only in the derived one, and WMU_OVERRIDDEN in both. Numbers above WM_APP are free for
// programs, so they do not clash with system messages.
constexpr UINT WMU_PING = WM_APP + 1, WMU_PONG = WM_APP + 2, WMU_OVERRIDDEN = WM_APP + 3;

// One journal serves the handlers of every window, which is what makes the order of messages
// across windows visible. Creating a window already adds a size line, so most tests clear the
// journal again after Make.
std::vector<std::string> journal;

class BaseWindow : public Window {
public:
    // The result depends on the parameter, so a caller can tell that both travelled: sending 5
    // returns 15.
    LRESULT OnPing(WPARAM w, LPARAM) { journal.push_back("base ping " + std::to_string(w)); return 10 + static_cast<LRESULT>(w); }
    // Not virtual: which of the two handlers runs is decided by the message maps alone. The
    // results 1 and 2 tell them apart.
    LRESULT OnOverridden(WPARAM, LPARAM) { journal.push_back("base overridden"); return 1; }
    void OnSize(UINT, int cx, int cy) { journal.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(BaseWindow, Window)
    MapMessage(WMU_PING, &BaseWindow::OnPing),
    MapMessage(WMU_OVERRIDDEN, &BaseWindow::OnOverridden),
    MapWm<WM_SIZE>(&BaseWindow::OnSize),
KV_END_MESSAGE_MAP()

class DerivedWindow : public BaseWindow {
public:
    LRESULT OnPong(WPARAM, LPARAM l) { journal.push_back("derived pong " + std::to_string(l)); return 0; }
    LRESULT OnOverridden(WPARAM, LPARAM) { journal.push_back("derived overridden"); return 2; }
    void OnTimer(UINT_PTR id) { journal.push_back("timer " + std::to_string(id)); }
    // Without allowClose the message counts as handled here and the window stays. With it,
    // Default() runs inside this handler, so "destroy" is recorded after "close".
    void OnClose()
    {
        journal.push_back("close");
        if (allowClose)
            Default(); // the default handling destroys the window
    }
    void OnDestroy() { journal.push_back("destroy"); }
    bool allowClose = false;

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(DerivedWindow, BaseWindow)
    MapMessage(WMU_PONG, &DerivedWindow::OnPong),
    MapMessage(WMU_OVERRIDDEN, &DerivedWindow::OnOverridden),
    MapWm<WM_TIMER>(&DerivedWindow::OnTimer),
    MapWm<WM_CLOSE>(&DerivedWindow::OnClose),
    MapWm<WM_DESTROY>(&DerivedWindow::OnDestroy),
KV_END_MESSAGE_MAP()

class MessagesTest : public testing::Test {
protected:
    // The journal outlives the fixture, so lines from an earlier test would otherwise leak into
    // the next one.
    void SetUp() override { journal.clear(); }

    // Creates a hidden top-level window of the given size.
    static void Make(Window &window, int width = 120, int height = 80)
    {
        // RECT holds edges rather than a size, hence the origin is added: 120 by 80 becomes right
        // 130 and bottom 90. The bare WS_POPUP has no frame, so WM_SIZE reports the same 120x80.
        ASSERT_TRUE(window.CreateEx(0, nullptr, "test", WS_POPUP, RECT{10, 10, 10 + width, 10 + height}, nullptr, 0));
    }

    // Runs the event loop until the condition holds or the time is up.
    template <class Condition>
    static bool PumpUntil(Condition condition, int milliseconds = 2000)
    {
        QElapsedTimer clock;
        clock.start();
        // The condition is tested before any events run, and the clock only between calls, so the
        // loop may overrun the limit slightly.
        while (!condition() && clock.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        // Asked once more, so a condition met during the last pass counts even if the time is up.
        return condition();
    }
};

TEST_F(MessagesTest, MapsAreSearchedFromTheClassToItsBases)
{
    DerivedWindow window;
    Make(window, 120, 80);
    EXPECT_EQ(journal, (std::vector<std::string>{"size 120x80"})); // from creation, through the base's map
    journal.clear();
    EXPECT_EQ(window.SendMessage(WMU_PING, 5), 15);
    EXPECT_EQ(window.SendMessage(WMU_PONG, 0, 7), 0);
    // The result is 2 and the journal gains one line: the search stops at the derived entry and
    // the base handler does not run as well.
    EXPECT_EQ(window.SendMessage(WMU_OVERRIDDEN), 2);
    EXPECT_EQ(window.SendMessage(WM_APP + 99), 0); // unmapped: the default handling
    EXPECT_EQ(journal, (std::vector<std::string>{"base ping 5", "derived pong 7", "derived overridden"}));
}

TEST_F(MessagesTest, PostedMessagesArriveInOrderAfterSentOnes)
{
    DerivedWindow first, second;
    Make(first);
    Make(second);
    journal.clear();
    // The posts alternate between two windows and use both the free function and the member, so
    // the order 1, 2, 3 shows that they share one queue.
    PostMessage(first.GetSafeHwnd(), WMU_PING, 1);
    PostMessage(second.GetSafeHwnd(), WMU_PONG, 0, 2);
    first.PostMessage(WMU_PING, 3);
    first.SendMessage(WMU_PING, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"base ping 0"})); // sent at once, posted ones wait
    EXPECT_TRUE(PumpWaitingMessages());
    EXPECT_EQ(journal, (std::vector<std::string>{"base ping 0", "base ping 1", "derived pong 2", "base ping 3"}));
}

TEST_F(MessagesTest, HandlesOfDestroyedWindowsStayInvalid)
{
    // The object is on the heap because it must outlive its window: WM_CLOSE destroys the window,
    // and the test deletes the object later.
    auto *window = new DerivedWindow;
    Make(*window);
    const HWND handle = window->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(handle));
    PostMessage(handle, WMU_PING, 9); // queued before the window goes
    window->allowClose = true;
    journal.clear();
    window->SendMessage(WM_CLOSE);
    EXPECT_EQ(journal, (std::vector<std::string>{"close", "destroy"}));
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(Window::FromHandle(handle), nullptr);
    delete window;

    // Later windows never get the number again, and nothing reaches the dead one.
    for (int i = 0; i < 50; ++i) {
        // Each pass destroys its window at the end of the scope, so the loop gives fifty chances
        // for a number to be reused.
        DerivedWindow other;
        Make(other);
        EXPECT_NE(other.GetSafeHwnd(), handle);
    }
    // Drops the size lines of the fifty windows. The pump below then also covers ping 9, which was
    // queued while the handle was still valid.
    journal.clear();
    EXPECT_EQ(SendMessage(handle, WMU_PING, 1), 0);
    EXPECT_FALSE(PostMessage(handle, WMU_PING, 2));
    PumpWaitingMessages();
    EXPECT_TRUE(journal.empty());
}

TEST_F(MessagesTest, CloseWithoutDefaultHandlingKeepsTheWindow)
{
    DerivedWindow window;
    Make(window);
    window.SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsWindow(window.GetSafeHwnd()));
}

TEST_F(MessagesTest, TimersSendWmTimerUntilKilled)
{
    DerivedWindow window;
    Make(window);
    journal.clear();
    EXPECT_EQ(window.SetTimer(7, 5), 7u);
    // Waiting for two entries shows that the timer repeats and does not fire just once.
    ASSERT_TRUE(PumpUntil([] { return journal.size() >= 2; }));
    EXPECT_EQ(journal.front(), "timer 7");
    EXPECT_TRUE(window.KillTimer(7));
    // The first call removed the timer, so there is nothing left to kill.
    EXPECT_FALSE(window.KillTimer(7));
    journal.clear();
    // The condition never holds, so this runs events for the full 60 ms.
    PumpUntil([] { return false; }, 60); // a dozen periods
    EXPECT_TRUE(journal.empty());
}

TEST_F(MessagesTest, IdleCountsRestartAfterEachMessage)
{
    DerivedWindow window;
    Make(window);
    journal.clear();
    std::vector<LONG> counts;
    int rounds = 0;
    const HWND handle = window.GetSafeHwnd();
    // Counts 0 and 1 ask for more idle time and 2 ends the round. The first round ends by posting
    // a ping, whose arrival restarts the count at 0; the second ends the loop with exit code 7.
    // That gives 0, 1, 2 twice.
    SetIdleHandler([&](LONG count) {
        counts.push_back(count);
        if (count < 2)
            return TRUE; // more idle work
        if (++rounds == 1)
            PostMessage(handle, WMU_PING, 4);
        else
            PostQuitMessage(7);
        return FALSE;
    });
    EXPECT_EQ(RunMessageLoop(), 7);
    // The handler refers to local variables of this test, so it must be removed before they go out
    // of scope.
    SetIdleHandler({});
    EXPECT_EQ(counts, (std::vector<LONG>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(journal, (std::vector<std::string>{"base ping 4"}));
}

// A top-level window has a title bar only when its style holds both bits of
// WS_CAPTION; a pop-up with a border or a dialog frame alone has none.
TEST_F(MessagesTest, OnlyACaptionGivesATitleBar)
{
    const struct {
        DWORD style;
        bool titled;
    } cases[] = {
        {WS_POPUP, false},
        {WS_POPUP | WS_DLGFRAME, false},
        {WS_POPUP | WS_BORDER, false},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, true},
        {WS_OVERLAPPEDWINDOW, true},
    };
    for (const auto &c : cases) {
        Window window;
        ASSERT_TRUE(window.CreateEx(0, nullptr, "", c.style, RECT{0, 0, 50, 40}, nullptr, 0));
        // The negation turns the flag test into a bool: a window without the frameless hint counts
        // as titled. On failure the style is printed in hexadecimal.
        EXPECT_EQ(!(window.Widget()->windowFlags() & Qt::FramelessWindowHint), c.titled) << std::hex << c.style;
        window.DestroyWindow();
    }
}

} // namespace
