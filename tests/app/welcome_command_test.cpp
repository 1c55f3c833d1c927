// The Welcome screen at the first New: its check box kept even when it is
// closed, and a blank flow chart made from its template.
#include "canvas_fixture.h"
#include "dialogs/template_picker_dlg.h"
#include "dialogs/welcome_dlg.h"
#include "platform/ui/dialog.h"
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

// Started on a file, the program has shown no Welcome screen yet; a template
// chosen with New... still makes the new document, without the Welcome
// screen in between to forget the choice.
TEST_F(CanvasTest, NewWithATemplateChosenMakesItsDocumentAfterAStartOnAFile)
{
    int pickers = 0;
    std::string chosen;
    SetModalDialogScript([&](Dialog &dialog) {
        if (auto *picker = dynamic_cast<TEMPLATE_PICKER_DLG *>(&dialog)) {
            ++pickers;
            picker->chosenPath = chosen;
            picker->EndDialog(IDOK);
            return;
        }
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    });
    OpenSample();
    chosen = config.File("orders.kvt");
    document->WriteTemplateFile(chosen);
    app->GetMainWnd()->SendMessage(WM_COMMAND, 32857);
    PumpWaitingMessages();
    EXPECT_EQ(pickers, 1);
    const auto &documents = app->GetDocTemplates().front()->GetDocuments();
    ASSERT_EQ(documents.size(), 2u);
    auto *made = dynamic_cast<VANTO_DOC *>(documents.back());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->model.GetCount(), Model().GetCount());
}

// Help Topics and Quick Start open their help files from the program
// folder; a file that is not there is named in a message.
TEST_F(AppTest, HelpCommandsNameAMissingHelpFile)
{
    std::unique_ptr<DIAGRAM_APP> app = Start();
    ASSERT_NE(app->GetMainWnd(), nullptr);
    const std::pair<UINT, const char *> commands[] = {{32853, "/dorvin.hlp."}, {32854, "/vantotut.hlp."}};
    for (const auto &[id, file] : commands) {
        boxes.clear();
        app->GetMainWnd()->SendMessage(WM_COMMAND, id);
        ASSERT_EQ(boxes.size(), 1u) << id;
        EXPECT_NE(boxes[0].text.find("Cannot find the help file"), std::string::npos);
        EXPECT_NE(boxes[0].text.find(file), std::string::npos) << boxes[0].text;
    }
    Exit(app);
}
