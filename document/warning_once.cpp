#include "warning_once.h"
#include "platform/ui/app.h"
#include "platform/ui/resources.h"
#include "settings/preferences.h"
#include <utility>

namespace {

constexpr int IDC_WARNING_TEXT = 600;
constexpr int IDC_DONT_SHOW = 240;

// The warning's number among the program's warning flags, 0 for none.
int FlagNumber(int stringId)
{
    switch (stringId) {
    case WARNING_REBUILD: return 1;
    case WARNING_ARTIST: return 2;
    case WARNING_FIT_ALL: return 3;
    case WARNING_DATA_FIELDS: return 4;
    case WARNING_DIFFERENT_OBJECTS: return 5;
    case WARNING_ASSOCIATE_DEPLOY: return 8;
    case WARNING_NO_DATA_FIELDS: return 10;
    default: return 0;
    }
}

WARNING_PROMPT &Prompt()
{
    static WARNING_PROMPT prompt;
    return prompt;
}

int AskWithDialog(const std::string &text, int32_t &dontShow)
{
    WARNING_DLG dialog(text, dontShow, GetMainWnd());
    const int answer = int(dialog.DoModal());
    dontShow = dialog.dontShow;
    return answer;
}

} // namespace

WARNING_DLG::WARNING_DLG(const std::string &warning, int32_t flag, Window *parent)
    : Dialog(IDD, parent), dontShow(flag), text(warning)
{
}

BOOL WARNING_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetDlgItemText(IDC_WARNING_TEXT, text.c_str());
    CheckDlgButton(IDC_DONT_SHOW, dontShow ? 1 : 0);
    CenterWindow();
    return TRUE;
}

void WARNING_DLG::OnOK()
{
    dontShow = IsDlgButtonChecked(IDC_DONT_SHOW) ? 1 : 0;
    Dialog::OnOK();
}

void SetWarningPrompt(WARNING_PROMPT prompt)
{
    Prompt() = std::move(prompt);
}

int ShowWarningOnce(int stringId, int /*mode: the dialog always offers OK and Cancel*/)
{
    const int number = FlagNumber(stringId);
    if (!number)
        return -1;
    int32_t &flag = GetProgramPreferences().warnings[number];
    if (flag == 1)
        return 0;
    int32_t dontShow = flag;
    const std::string text = LoadResourceString(UINT(stringId));
    const int answer = Prompt() ? Prompt()(text, dontShow) : AskWithDialog(text, dontShow);
    if (answer != IDOK)
        return -1;
    flag = dontShow;
    return 0;
}
