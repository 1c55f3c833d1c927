// The login question a refusing data source brings up, run modally and
// answered through its controls.
#include "querywizard/connect_login_dialog.h"
#include "querywizard/kelmodbc_app.h"
#include "platform/ui/control_styles.h"
#include "platform/ui/window_state.h"
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <string>

namespace {

constexpr int IDC_MESSAGE = 1090, IDC_USER = 1091, IDC_PASSWORD = 1092;

// Runs the action on the dialog once its modal loop runs.
void WhenShown(std::function<void(Window &)> action)
{
    // The timer is queued before the caller opens the dialog and fires from the dialog's own event
    // loop. The action is captured by value because this function has returned by then.
    QTimer::singleShot(0, qApp, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        Window *dialog = modal ? WindowAtOrAbove(modal) : nullptr;
        if (!dialog) {
            // No modal window is up yet, so the action is queued again for the next turn of the
            // loop.
            WhenShown(action);
            return;
        }
        action(*dialog);
    });
}

std::string Text(Window &dialog, int id)
{
    std::string text;
    dialog.GetDlgItemText(id, text);
    return text;
}

// The library's resources hold the dialog.
class ConnectLoginDialog : public testing::Test {
protected:
    void SetUp() override { CKELMODBCApp::Get(); }
};

TEST_F(ConnectLoginDialog, ShowsTheMessageAndHandsBackWhatWasTypedOnOk)
{
    std::string seen[3];
    bool masked = false;
    // Capturing by reference works because the test's locals outlive the modal call below, during
    // which the action runs.
    WhenShown([&](Window &dialog) {
        seen[0] = Text(dialog, IDC_MESSAGE);
        seen[1] = Text(dialog, IDC_USER);
        seen[2] = Text(dialog, IDC_PASSWORD);
        masked = (dialog.GetDlgItem(IDC_PASSWORD)->GetStyle() & ES_PASSWORD) != 0;
        dialog.SetDlgItemText(IDC_USER, "ann");
        dialog.SetDlgItemText(IDC_PASSWORD, "s3cret");
        // Stands for a click on OK and ends the modal loop, so the controls are read and filled
        // before it.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    std::string user = "bo", password;
    ASSERT_TRUE(AskConnectLogin("Login failed for user 'bo'", nullptr, user, password));
    EXPECT_EQ(seen[0], "Login failed for user 'bo'");
    EXPECT_EQ(seen[1], "bo"); // the last user id is offered again
    EXPECT_EQ(seen[2], "");
    EXPECT_TRUE(masked);
    EXPECT_EQ(user, "ann");
    EXPECT_EQ(password, "s3cret");
}

TEST_F(ConnectLoginDialog, CancelLeavesTheLoginAsItWas)
{
    // Shows that the FALSE below comes from Cancel and not from a dialog that failed to open.
    bool shown = false;
    WhenShown([&](Window &dialog) {
        shown = true;
        dialog.SetDlgItemText(IDC_USER, "ann");
        dialog.SetDlgItemText(IDC_PASSWORD, "s3cret");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    // Both start with text, so that an overwritten or emptied value would be noticed.
    std::string user = "bo", password = "old";
    EXPECT_FALSE(AskConnectLogin("Login failed", nullptr, user, password));
    EXPECT_TRUE(shown);
    EXPECT_EQ(user, "bo");
    EXPECT_EQ(password, "old");
}

} // namespace
