// The Welcome screen's tips (read in turn, the place kept between starts),
// its choices, and the optional warning's buttons and don't-show flag.
#include "dialog_fixture.h"
#include "common/test_util.h"
#include "dialogs/warning_dlg.h"
#include "dialogs/welcome_dlg.h"
#include "settings/registry_key.h"
#include "platform/registry.h"
#include <cstdlib>
#include <fstream>
#include <QWidget>
#include <QMouseEvent>
#include <QApplication>

namespace {

// Drives two dialogs without a modal loop: each test constructs one, creates it on the fixture's
// frame where controls are needed, sends it commands or mouse events and reads its public fields.
// The fixture points KV_CONFIG_DIR at a temporary folder, so whatever a dialog stores reaches the
// next dialog of the same test but no other test. Tip files go through one path, so a later file
// takes the place of an earlier one while the stored place remains.
class WelcomeTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The value is copied into a string because the setenv below may invalidate the pointer
        // getenv returned.
        if (const char *old = std::getenv("KV_CONFIG_DIR"))
            savedConfig = old;
        setenv("KV_CONFIG_DIR", config.Path().c_str(), 1);
        // Runs after the variable is changed, so that state built from the former folder is
        // dropped before the settings name their key.
        ResetRegistryState();
        settings.SetProgramKey("Software\\HALVERN\\KESTROVA", "Kestrova 5.1");
        DialogTest::SetUp();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse; the temporary folders still exist here, since members are
        // destroyed after TearDown.
        DialogTest::TearDown();
        ResetRegistryState();
        setenv("KV_CONFIG_DIR", savedConfig.c_str(), 1);
    }
    std::string Tips(const std::string &text)
    {
        const std::string path = folder.File("Tips.tip");
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // dialog reads it. Binary mode keeps each \n as one byte.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    kvtest::TempFolder config, folder;
    std::string savedConfig;
};

// The comment, the lines starting with a tab or a space, and the empty line are passed over, which
// leaves three tips. "Three" has no newline and so also covers a last line ended by the end of the
// file.
const char *const THREE_TIPS = "; comment\n\tindented\n first blank\nOne\n\nTwo\nThree";

} // namespace

TEST_F(WelcomeTest, TipsComeInTurnAndStartAgainAfterTheLast)
{
    const std::string path = Tips(THREE_TIPS);
    std::vector<std::string> shown;
    {
        WELCOME_DLG dialog(nullptr, path);
        // The constructor has already read "One", so four calls go Two, Three, One, Two and the
        // last push records the second "Two".
        for (int k = 0; k < 4; ++k) {
            shown.push_back(dialog.tipText);
            dialog.GetNextTip();
        }
        shown.push_back(dialog.tipText);
    }
    const std::vector<std::string> expected{"One\n", "Two\n", "Three", "One\n", "Two\n"};
    EXPECT_EQ(shown, expected);
    WELCOME_DLG next(nullptr, path); // the next start goes on after the last one shown
    EXPECT_EQ(next.tipText, "Three");
}

TEST_F(WelcomeTest, SavedPlaceBeyondAShorterFileShowsTheFirstTip)
{
    { WELCOME_DLG longer(nullptr, Tips("; x\nA fairly long first tip\nAnother long second tip\nThird\n")); longer.GetNextTip(); }
    // Overwrites the same file with ten bytes, while the place stored by the longer dialog lies
    // after its second tip, far past that length.
    WELCOME_DLG shorter(nullptr, Tips("Short\nTip\n"));
    EXPECT_EQ(shorter.tipText, "Short\n");
}

TEST_F(WelcomeTest, MissingOrTiplessFiles)
{
    WELCOME_DLG absent(nullptr, folder.File("none.tip"));
    EXPECT_EQ(absent.tipText, "Tips File Absent");
    ASSERT_TRUE(absent.Create(WELCOME_DLG::IDD, &frame));
    EXPECT_FALSE(absent.GetDlgItem(WELCOME_DLG::IDC_NEXT_TIP)->IsWindowEnabled());
    WELCOME_DLG tipless(nullptr, Tips("; only comments\n\n  blank\n"));
    EXPECT_EQ(tipless.tipText, ""); // one pass without a tip, not an endless read
}

TEST_F(WelcomeTest, ChoicesAndTheCheckBoxTakenEvenOnClose)
{
    WELCOME_DLG dialog(nullptr, Tips(THREE_TIPS));
    dialog.templatesFolder = "/t";
    ASSERT_TRUE(dialog.Create(WELCOME_DLG::IDD, &frame));
    dialog.SendMessage(WM_COMMAND, WELCOME_DLG::IDC_RECENT); // no recent files: stays open
    EXPECT_EQ(dialog.choice, -1);
    dialog.SendMessage(WM_COMMAND, WELCOME_DLG::IDC_ORG_CHART);
    EXPECT_EQ(dialog.choice, 2);
    EXPECT_EQ(dialog.templatePath, "/t/General/Blank Org Chart.KVT");

    WELCOME_DLG closing(nullptr, Tips(THREE_TIPS));
    ASSERT_TRUE(closing.Create(WELCOME_DLG::IDD, &frame));
    // The box is ticked but no choice is made: closing must still read it, while choice keeps its
    // initial -1.
    closing.CheckDlgButton(WELCOME_DLG::IDC_DONT_DISPLAY, BST_CHECKED);
    closing.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(closing.dontDisplay, 1);
    EXPECT_EQ(closing.choice, -1);
}

TEST_F(WelcomeTest, RecentFilesComeFromTheRecentFileList)
{
    {
        REGISTRY_KEY key;
        ASSERT_TRUE(key.CreateUserKey(settings.KeyPath("Recent File List")));
        key.WriteString("File1", "/d/first.kvm");
        key.WriteDword("File2", 7); // not text: left out
        key.WriteString("File3", "/d/third.kvm");
    }
    WELCOME_DLG dialog(nullptr, Tips(THREE_TIPS));
    ASSERT_TRUE(dialog.Create(WELCOME_DLG::IDD, &frame));
    ASSERT_EQ(dialog.recentList.GetCount(), 2);
    std::string shown;
    dialog.recentList.GetLBText(1, shown);
    EXPECT_EQ(shown, "third.kvm"); // by name; the path is chosen
    // File2 is skipped, so the list has no gap: index 1 is File3, and the path must follow the
    // list entry, not the registry number.
    dialog.recentList.SetCurSel(1);
    dialog.SendMessage(WM_COMMAND, WELCOME_DLG::IDC_RECENT);
    EXPECT_EQ(dialog.choice, 5);
    EXPECT_EQ(dialog.recentPath, "/d/third.kvm");

    // Picked in the open list, a file is opened at once; a selection moved
    // in the closed list only selects.
    WELCOME_DLG picking(nullptr, Tips(THREE_TIPS));
    ASSERT_TRUE(picking.Create(WELCOME_DLG::IDD, &frame));
    // Packs a combo box notification as Windows does: control id in the low word, code in the high
    // word, the control's handle in lParam.
    const auto notify = [&picking](UINT code) {
        picking.SendMessage(WM_COMMAND, MAKEWPARAM(WELCOME_DLG::IDC_RECENT_LIST, code),
                            reinterpret_cast<LPARAM>(picking.recentList.GetSafeHwnd()));
    };
    picking.recentList.SetCurSel(1);
    notify(CBN_SELCHANGE);
    notify(CBN_SELENDOK);
    EXPECT_EQ(picking.choice, -1);
    // The close-up comes before the selection codes, so the dialog must still remember that the
    // list was open when CBN_SELENDOK arrives.
    notify(CBN_DROPDOWN);
    picking.recentList.SetCurSel(0);
    notify(CBN_CLOSEUP);
    notify(CBN_SELCHANGE);
    notify(CBN_SELENDOK);
    EXPECT_EQ(picking.choice, 5);
    EXPECT_EQ(picking.recentPath, "/d/first.kvm");
}

// The words beside each picture button act as the button does, clicked
// with the mouse.
TEST_F(WelcomeTest, TheWordsBesideAButtonActLikeIt)
{
    const struct {
        UINT label;
        int32_t choice;
    } cases[] = {{WELCOME_DLG::IDC_FIRST_LABEL, 1}, {WELCOME_DLG::IDC_FIRST_LABEL + 1, 2},
                 {WELCOME_DLG::IDC_FIRST_LABEL + 2, 3}, {WELCOME_DLG::IDC_FIRST_LABEL + 4, 4}};
    // A new dialog for each label, so a choice left by the previous click cannot satisfy the
    // check.
    for (const auto &c : cases) {
        WELCOME_DLG dialog(nullptr, Tips(THREE_TIPS));
        ASSERT_TRUE(dialog.Create(WELCOME_DLG::IDD, &frame));
        Window *label = dialog.GetDlgItem(c.label);
        ASSERT_NE(label, nullptr);
        QWidget *widget = label->Widget();
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // The release lists no held buttons, as Qt reports the state after the event. Both events
        // fall on the same point inside the label, which makes them a click.
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        // sendEvent delivers before it returns and does not take ownership, so the events can live
        // on the stack and choice can be read straight after.
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        EXPECT_EQ(dialog.choice, c.choice) << c.label;
    }
}

TEST_F(WelcomeTest, WarningButtonsAndItsFlag)
{
    const struct {
        int32_t mode;
        bool okShown, cancelShown;
        const char *okText;
    } modes[] = {{0, true, true, "OK"}, {2, true, false, "OK"}, {3, false, true, "OK"}, {1, true, true, "Yes"}};
    for (const auto &m : modes) {
        // Declared before the dialog, which holds its address, so it outlives it.
        int32_t flag = 0;
        WARNING_DLG warning(&frame);
        warning.Setup("Rebuild?", &flag, m.mode);
        ASSERT_TRUE(warning.Create(WARNING_DLG::IDD, &frame));
        EXPECT_EQ(TextOf(warning.GetDlgItem(WARNING_DLG::IDC_MESSAGE)), "Rebuild?");
        // The style bit gives the button's own state, whether or not its parent is on screen.
        EXPECT_EQ((warning.GetDlgItem(IDOK)->GetStyle() & WS_VISIBLE) != 0, m.okShown) << m.mode;
        EXPECT_EQ((warning.GetDlgItem(IDCANCEL)->GetStyle() & WS_VISIBLE) != 0, m.cancelShown) << m.mode;
        EXPECT_EQ(TextOf(warning.GetDlgItem(IDOK)), m.okText) << m.mode;
        warning.CheckDlgButton(WARNING_DLG::IDC_DONT_SHOW, BST_CHECKED);
        // Cancel goes first because OK changes the flag: with the box ticked it stays 0 here, then
        // becomes 1. Both commands are sent in every mode, even where the button is hidden.
        warning.SendMessage(WM_COMMAND, IDCANCEL);
        EXPECT_EQ(flag, 0) << "Cancel leaves the flag";
        warning.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(flag, 1) << "OK stores the check box";
    }
}
