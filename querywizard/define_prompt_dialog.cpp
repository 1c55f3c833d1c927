/*
 * Turns the text of a prompt call into parts that a dialog can edit, and back. ReadPromptCall
 * fills definition, DoDataExchange moves it to and from the controls, and BuildPromptCall joins
 * the parts when OK is pressed. The text reaches resultCall only after the exchange checks and the
 * test of the default against the list have passed; until then the dialog stays open.
 */
#include "define_prompt_dialog.h"
#include "kelm_text.h"
#include "message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "prompt_dialogs.h"
#include "prompt_parser.h"
#include "string_table.h"

namespace {

constexpr int IDC_PROMPT_STRING = 1070, IDC_DEFAULT_VALUE = 1072, IDC_ALLOW_LIST = 1073, IDC_LIST_VALUES = 1074,
              IDC_DATA_TYPE = 1075;
constexpr int MAX_TEXT = 256;

// Each inner quote is written twice, so 5" comes out as "5""" with its outer quotes.
std::string Quoted(const std::string &text)
{
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// The text's length must lie in 1..256 characters; otherwise the message and the focus on the control.
void CheckLength(DataExchange *dx, int id, const std::string &text)
{
    // Nothing is checked while the controls are being filled, so an empty default may be shown but
    // not saved.
    if (!dx->saveAndValidate || (!text.empty() && text.size() <= MAX_TEXT))
        return;
    QwMessageBox(FormatString1(QwLoadString(IDS_MIN_CHARACTERS), "1"), QwBoxIcon::exclamation);
    if (Window *control = dx->dialog->GetDlgItem(id))
        control->SetFocus();
    dx->Fail();
}

} // namespace

std::vector<std::string> PromptListValues(const std::string &listText)
{
    std::vector<std::string> values;
    size_t start = 0;
    // The test includes the end position: after a final line break one empty line is read there
    // and ends the list. Without a final break, start becomes size + 1 and the loop stops.
    while (start <= listText.size()) {
        size_t end = listText.find('\n', start);
        if (end == std::string::npos)
            end = listText.size();
        std::string line = listText.substr(start, end - start);
        // Lines from an edit control end in "\r\n", and the search above cuts only at "\n".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = TrimBlanks(line);
        // An empty line ends the list rather than being skipped: lines a, b, an empty one and c
        // give only a and b.
        if (line.empty())
            break;
        values.push_back(line);
        start = end + 1;
    }
    return values;
}

std::string BuildPromptCall(const PromptDefinition &definition)
{
    const std::string defaultValue = TrimBlanks(definition.defaultValue);
    std::string call = "PROMPT(" + Quoted(definition.promptString) + ", " + Quoted(defaultValue);
    const std::vector<std::string> values = definition.allowList ? PromptListValues(definition.listValues)
                                                                  : std::vector<std::string>();
    // A ticked list without values is written as a plain prompt with no LIST part.
    if (!values.empty()) {
        call += ", LIST(";
        bool listed = false;
        for (size_t i = 0; i < values.size(); ++i) {
            call += (i ? ", " : "") + Quoted(values[i]);
            // The comparison is exact, including case, between texts that have both been trimmed.
            listed = listed || values[i] == defaultValue;
        }
        // The empty text is the signal on which OnOK reports that the default is not in the list.
        if (!listed)
            return {};
        call += ")";
    }
    return call + ", " + definition.dataType + ")";
}

// Works on a local copy, so definition changes only when the whole call has been accepted. Text
// the parser rejects by exception gives false like any other mismatch.
bool ReadPromptCall(const std::string &call, PromptDefinition &definition)
{
    try {
        const std::unique_ptr<CParsedFunction> parsed = CPromptParser(call, 1).Parse();
        if (!parsed || !EqualsNoCase(parsed->GetName(), QwLoadString(IDS_PROMPT_KEYWORD)))
            return false;
        // The reference points into the parsed call, which therefore has to live until the parts
        // are copied.
        const std::vector<FunctionParam> &params = parsed->GetParams();
        if (params.size() != 3 && params.size() != 4)
            return false;
        // A nested call is required as the third of four arguments and refused anywhere else, so
        // with three arguments none may be nested.
        for (size_t i = 0; i < params.size(); ++i)
            if ((params[i].kind == FunctionParam::PROMPT_PARAM_CALL) != (params.size() == 4 && i == 2))
                return false;
        PromptDefinition read;
        read.promptString = params[0].text;
        read.defaultValue = params[1].text;
        // The type stands last in both forms, as argument three or four.
        read.dataType = params.back().text;
        if (params.size() == 4)
            for (const FunctionParam &choice : params[2].call->GetParams()) {
                // One choice per line is the form PromptListValues splits again. A nested call
                // without choices leaves allowList false.
                read.listValues += choice.text + "\r\n";
                read.allowList = true;
            }
        definition = read;
        return true;
    } catch (const CPromptParserException &) {
        return false;
    }
}

KV_IMPLEMENT_DYNAMIC(CDefinePromptDialog, Dialog)

KV_BEGIN_MESSAGE_MAP(CDefinePromptDialog, Dialog)
    MapCommand(IDC_ALLOW_LIST, &CDefinePromptDialog::OnAllowList),
    MapControl(EN_CHANGE, IDC_DEFAULT_VALUE, &CDefinePromptDialog::OnDefaultChanged),
KV_END_MESSAGE_MAP()

CDefinePromptDialog::CDefinePromptDialog(Window *parent) : Dialog(IDD_DEFINE_PROMPT, parent) {}

int CDefinePromptDialog::SetFromCall(const std::string &call)
{
    if (!ReadPromptCall(call, definition))
        return 0;
    // Before the window exists the parts just wait in definition, from which the controls are
    // filled later.
    if (GetSafeHwnd()) {
        UpdateData(FALSE);
        OnDefaultChanged();
    }
    return 1;
}

BOOL CDefinePromptDialog::OnInitDialog()
{
    // A prompt read from a call keeps its text; a new one starts with the usual question.
    if (definition.promptString.empty())
        definition.promptString = QwLoadString(IDS_ENTER_VALUE);
    if (auto *types = dynamic_cast<ComboBox *>(GetDlgItem(IDC_DATA_TYPE)))
        for (UINT id : {IDS_TYPE_STRING, IDS_TYPE_DATE, IDS_TYPE_NUMBER})
            types->AddString(QwLoadString(id).c_str());
    if (definition.dataType.empty())
        definition.dataType = QwLoadString(IDS_TYPE_STRING);
    definition.defaultValue = TrimBlanks(definition.defaultValue);
    // The defaults and the combo box entries are prepared before the base call. The two handlers
    // come after it because they read the controls' state.
    const BOOL result = Dialog::OnInitDialog();
    OnAllowList();
    OnDefaultChanged();
    return result;
}

// Runs in both directions: saveAndValidate is set when the controls are read into definition. The
// length and type checks act only then.
void CDefinePromptDialog::DoDataExchange(DataExchange *dx)
{
    Dialog::DoDataExchange(dx);
    ExchangeText(dx, IDC_PROMPT_STRING, definition.promptString);
    CheckLength(dx, IDC_PROMPT_STRING, definition.promptString);
    ExchangeText(dx, IDC_DEFAULT_VALUE, definition.defaultValue);
    CheckLength(dx, IDC_DEFAULT_VALUE, definition.defaultValue);
    int allow = definition.allowList ? 1 : 0;
    ExchangeCheck(dx, IDC_ALLOW_LIST, allow);
    definition.allowList = allow != 0;
    ExchangeText(dx, IDC_LIST_VALUES, definition.listValues);
    ExchangeComboString(dx, IDC_DATA_TYPE, definition.dataType);
    // The default is tested trimmed, in the same form in which BuildPromptCall writes it.
    if (dx->saveAndValidate && !IsValueOfType(definition.dataType, TrimBlanks(definition.defaultValue))) {
        QwMessageBox("Date Value Given is Invalid", QwBoxIcon::exclamation);
        dx->Fail();
    }
}

void CDefinePromptDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const std::string call = BuildPromptCall(definition);
    if (call.empty()) {
        QwMessageBox(FormatStringS(QwLoadString(IDS_DEFAULT_NOT_IN_LIST), {TrimBlanks(definition.defaultValue)}));
        return;
    }
    resultCall = call;
    EndDialog(IDOK);
}

void CDefinePromptDialog::OnAllowList()
{
    // Unticking only disables the box. Its lines stay in definition, and BuildPromptCall ignores
    // them while allowList is false.
    if (Window *list = GetDlgItem(IDC_LIST_VALUES))
        list->EnableWindow(IsDlgButtonChecked(IDC_ALLOW_LIST) ? TRUE : FALSE);
}

void CDefinePromptDialog::OnDefaultChanged()
{
    std::string text;
    GetDlgItemText(IDC_DEFAULT_VALUE, text);
    // A default of blanks alone counts as empty here, whereas CheckLength counts the blanks.
    if (Window *ok = GetDlgItem(IDOK))
        ok->EnableWindow(TrimBlanks(text).empty() ? FALSE : TRUE);
}
