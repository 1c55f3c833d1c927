/*
 * Gets a prompt's value from the user through a modal dialog and hands back the accepted text. Ask
 * picks the list or the plain form by hasList; both share one base, which starts from the default,
 * moves the value to and from the control and refuses a date that does not parse. The request is
 * held by reference, so it must outlive the dialog.
 */
#include "prompt_dialogs.h"
#include "kelm_text.h"
#include "message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "string_table.h"

namespace {

constexpr int IDC_PROMPT_TEXT = 1070, IDC_PROMPT_VALUE = 1071;
constexpr int MAX_VALUE = 256;

} // namespace

bool IsValueOfType(const std::string &dataType, const std::string &value)
{
    int year = 0, month = 0, day = 0;
    // Only a date is checked here: "abc" for a Number passes and is turned down later by
    // FormatPromptValue, which gives an empty string.
    return !EqualsNoCase(dataType, QwLoadString(IDS_TYPE_DATE)) || ParseDateValue(value, year, month, day);
}

KV_IMPLEMENT_DYNAMIC(CPromptDialogBase, Dialog)

CPromptDialogBase::CPromptDialogBase(UINT templateId, const PromptRequest &request)
    : Dialog(templateId, nullptr), request(request), value(request.defaultValue)
{
}

BOOL CPromptDialogBase::OnInitDialog()
{
    SetDlgItemText(IDC_PROMPT_TEXT, request.promptText.c_str());
    SendDlgItemMessage(IDC_PROMPT_VALUE, EM_LIMITTEXT, MAX_VALUE);
    return Dialog::OnInitDialog();
}

void CPromptDialogBase::DoDataExchange(DataExchange *dx)
{
    Dialog::DoDataExchange(dx);
    if (dynamic_cast<ComboBox *>(GetDlgItem(IDC_PROMPT_VALUE)) && !dx->saveAndValidate)
        ExchangeComboStringExact(dx, IDC_PROMPT_VALUE, value);
    else
        ExchangeText(dx, IDC_PROMPT_VALUE, value);
    ValidateMaxChars(dx, value, MAX_VALUE);
    // The check runs only when saving, so a default that is no date can still be shown and
    // corrected.
    if (dx->saveAndValidate && !IsValueOfType(request.dataType, value)) {
        QwMessageBox("Date Value Given is Invalid", QwBoxIcon::exclamation);
        dx->Fail();
    }
}

BOOL CPromptForListValue::OnInitDialog()
{
    if (auto *list = dynamic_cast<ComboBox *>(GetDlgItem(IDC_PROMPT_VALUE))) {
        for (const std::string &choice : request.choices)
            list->AddString(choice.c_str());
        // A default missing from the choices gives -1, which leaves the list without a selection.
        const int selected = list->FindStringExact(-1, request.defaultValue.c_str());
        list->SetCurSel(selected);
    }
    return CPromptDialogBase::OnInitDialog();
}

bool DialogPromptAsker::Ask(const PromptRequest &request, std::string &value)
{
    if (request.hasList) {
        CPromptForListValue dialog(request);
        if (dialog.DoModal() != IDOK)
            return false;
        value = dialog.GetValue();
    } else {
        CPromptForStringValue dialog(request);
        if (dialog.DoModal() != IDOK)
            return false;
        value = dialog.GetValue();
    }
    return true;
}
