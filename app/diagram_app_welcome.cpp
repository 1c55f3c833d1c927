// DIAGRAM_APP: the Welcome screen at the first New, New with a choice of
// template, and the About box.
#include "diagram_app.h"
#include "dialogs/about_dlg.h"
#include "dialogs/template_picker_dlg.h"
#include "dialogs/welcome_dlg.h"
#include "platform/folders.h"
#include "platform/ui/framework_ids.h"

namespace {

constexpr UINT ID_NEW_TEMPLATE = 32857;
enum WELCOME_CHOICE { WELCOME_TEMPLATE = 3, WELCOME_BROWSE = 4, WELCOME_RECENT = 5 };

void PostToMain(UINT command)
{
    if (Window *main = GetMainWnd())
        main->PostMessage(WM_COMMAND, command);
}

} // namespace

int DIAGRAM_APP::RunWelcomeDialog(std::string &templatePath, std::string &recentPath)
{
    templatePath.clear();
    recentPath.clear();
    WELCOME_DLG dialog(nullptr);
    const INT_PTR result = dialog.DoModal();
    settings.GetPreferences().general.showStartupDialog = dialog.dontDisplay ? 0 : 1;
    if (result == IDCANCEL)
        return -1;
    if (dialog.choice >= 0 && dialog.choice <= 2)
        templatePath = dialog.templatePath;
    else if (dialog.choice == WELCOME_RECENT)
        recentPath = dialog.recentPath;
    return dialog.choice;
}

void DIAGRAM_APP::OnWelcome()
{
    std::string recentPath;
    const int choice = RunWelcomeDialog(pendingPath, recentPath);
    switch (choice) {
    case WELCOME_TEMPLATE:
        PostToMain(ID_NEW_TEMPLATE);
        break;
    case WELCOME_BROWSE:
        PostToMain(ID_FILE_OPEN);
        break;
    case WELCOME_RECENT:
        if (!recentPath.empty()) {
            OpenDocumentFile(recentPath.c_str());
            break;
        }
        [[fallthrough]];
    default:
        pendingTemplate = 1;
        PostToMain(ID_FILE_NEW);
        break;
    }
}

void DIAGRAM_APP::OnNewTemplate()
{
    pendingPath.clear();
    const std::string *folder = settings.GetDirectory(DIR_DIAGRAM_TEMPLATES);
    TEMPLATE_PICKER_DLG picker(folder ? *folder : std::string(), GetMainWnd());
    if (picker.DoModal() == IDOK)
        pendingPath = picker.chosenPath;
    if (pendingPath.empty())
        return;
    // The choice is made: a Welcome screen not shown yet (the program was
    // started on a file) would only ask again and forget it.
    showWelcome = 0;
    pendingTemplate = 1;
    PostToMain(ID_FILE_NEW);
}

void DIAGRAM_APP::OnAppAbout()
{
    ABOUT_DLG about(GetMainWnd());
    about.DoModal();
}

// Help files live in the program folder.
void DIAGRAM_APP::OnHelpTopics()
{
    OpenHelpFile(JoinPath(programFolder, "dorvin.hlp"));
}

void DIAGRAM_APP::OnQuickStart()
{
    OpenHelpFile(JoinPath(programFolder, "vantotut.hlp"));
}
