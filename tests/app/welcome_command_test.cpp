// The Welcome screen at the first New: its check box kept even when it is
// closed, and a blank flow chart made from its template.
#include "app_fixture.h"
#include "dialogs/welcome_dlg.h"
#include "platform/ui/message_loop.h"

TEST_F(AppTest, WelcomeClosedWithTheBoxTickedIsNotShownAgain)
{
    int shown = 0;
    welcome = [&](WELCOME_DLG &dialog) {
        ++shown;
        dialog.CheckDlgButton(WELCOME_DLG::IDC_DONT_DISPLAY, BST_CHECKED);
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    };
    auto app = Start();
    PumpWaitingMessages();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(app->settings.GetPreferences().general.showStartupDialog, 0);
    Exit(app);
    app = Start();
    PumpWaitingMessages();
    EXPECT_EQ(shown, 1);
    Exit(app);
}

TEST_F(AppTest, WelcomeFlowChartChoiceTakesItsTemplate)
{
    welcome = [](WELCOME_DLG &dialog) { dialog.SendMessage(WM_COMMAND, WELCOME_DLG::IDC_FLOW_CHART); };
    std::string recent, chosen;
    auto app = Start();
    EXPECT_EQ(app->RunWelcomeDialog(chosen, recent), 1);
    EXPECT_NE(chosen.find("/General/Blank Flow Chart.KVT"), std::string::npos);
    EXPECT_TRUE(recent.empty());
    Exit(app);
}
