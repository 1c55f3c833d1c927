/*
 * Lets the user choose which paths to look for, in which kinds of saved paths, and by which data
 * fields to compare them. Fields move between an available list and a compare list, so that each
 * is in one of the two. UpdateControls derives from the ticks which boxes and whether Run are
 * enabled, and is called after every change to them. OnOK turns the final state into request for
 * the caller and stores the ticks as the next start's defaults.
 */
#include "identify_paths_dlg.h"
#include "model/path_trace.h"
#include "settings/app_settings.h"
#include "platform/ui/controls.h"

KV_IMPLEMENT_DYNAMIC(IDENTIFY_PATHS_DLG, TOOL_DIALOG)

KV_BEGIN_MESSAGE_MAP(IDENTIFY_PATHS_DLG, TOOL_DIALOG)
    MapCommand(IDENTIFY_PATHS_DLG::IDC_ADD, &IDENTIFY_PATHS_DLG::OnAdd),
    MapCommand(IDENTIFY_PATHS_DLG::IDC_REMOVE, &IDENTIFY_PATHS_DLG::OnRemove),
    MapControl(LBN_DBLCLK, IDENTIFY_PATHS_DLG::IDC_FIELDS, &IDENTIFY_PATHS_DLG::OnAdd),
    MapControl(LBN_DBLCLK, IDENTIFY_PATHS_DLG::IDC_COMPARE, &IDENTIFY_PATHS_DLG::OnRemove),
    MapControlRange(BN_CLICKED, IDENTIFY_PATHS_DLG::IDC_OPTIMAL, IDENTIFY_PATHS_DLG::IDC_ANALYSIS,
                    &IDENTIFY_PATHS_DLG::OnClickedRange),
KV_END_MESSAGE_MAP()

namespace {

// The settings' order: Critical, Optimal, Most Likely, Normalized,
// Analysis, Simulation, Manual.
constexpr int SETTING_BOXES[APP_SETTINGS::IDENTIFY_PATHS_COUNT] = {
    IDENTIFY_PATHS_DLG::IDC_CRITICAL, IDENTIFY_PATHS_DLG::IDC_OPTIMAL,   IDENTIFY_PATHS_DLG::IDC_MOST_LIKELY,
    IDENTIFY_PATHS_DLG::IDC_NORMALIZED, IDENTIFY_PATHS_DLG::IDC_ANALYSIS, IDENTIFY_PATHS_DLG::IDC_SIMULATION,
    IDENTIFY_PATHS_DLG::IDC_MANUAL};

// The scope box of each path type.
constexpr int SCOPE_BOXES[3] = {IDENTIFY_PATHS_DLG::IDC_ANALYSIS, IDENTIFY_PATHS_DLG::IDC_MANUAL,
                                IDENTIFY_PATHS_DLG::IDC_SIMULATION};

} // namespace

// The array must hold three entries in the order of SCOPE_BOXES: analysis, manual, simulation.
IDENTIFY_PATHS_DLG::IDENTIFY_PATHS_DLG(const std::vector<std::pair<std::string, int>> &dataFields,
                                       const bool exists[3], Window *parent)
    : TOOL_DIALOG(IDD, parent, 1), fields(dataFields), typeExists{exists[0], exists[1], exists[2]}
{
}

// Null when the control is missing or is not a list box, so callers test the result.
ListBox *IDENTIFY_PATHS_DLG::List(int id)
{
    return dynamic_cast<ListBox *>(GetDlgItem(id));
}

bool IDENTIFY_PATHS_DLG::Checked(int id) const
{
    return IsDlgButtonChecked(id) == BST_CHECKED;
}

// Gives the field's data position, not its row in a list. The first match wins if a name occurs
// twice, and an unknown name gives -1.
int IDENTIFY_PATHS_DLG::IndexOf(const std::string &name) const
{
    for (const auto &[fieldName, index] : fields)
        if (fieldName == name)
            return index;
    return -1;
}

// The stored choices, then the scope of the path types that exist: a type
// without paths is off and cannot be chosen.
BOOL IDENTIFY_PATHS_DLG::OnInitDialog()
{
    TOOL_DIALOG::OnInitDialog();
    // Everything is on when there are no settings to load from.
    int32_t values[APP_SETTINGS::IDENTIFY_PATHS_COUNT] = {1, 1, 1, 1, 1, 1, 1};
    if (APP_SETTINGS *settings = APP_SETTINGS::Current())
        settings->LoadIdentifyPathsSettings(values);
    for (int i = 0; i < APP_SETTINGS::IDENTIFY_PATHS_COUNT; ++i)
        CheckDlgButton(SETTING_BOXES[i], values[i] ? BST_CHECKED : BST_UNCHECKED);
    // Must follow the stored choices: the other way round, a stored tick could come back on a type
    // that has no paths.
    for (int type = 0; type < 3; ++type) {
        if (!typeExists[type])
            CheckDlgButton(SCOPE_BOXES[type], BST_UNCHECKED);
        if (Window *box = GetDlgItem(SCOPE_BOXES[type]))
            box->EnableWindow(typeExists[type]);
    }
    ListBox *available = List(IDC_FIELDS);
    ListBox *compare = List(IDC_COMPARE);
    if (available && compare) {
        for (const auto &field : fields)
            available->AddString(field.first.c_str());
        if (available->GetCount() > 0) {
            available->SetCurSel(0);
            // Moves the first field across, so the comparison starts with one criterion already
            // chosen.
            OnAdd();
        }
    }
    // Setting ticks from code sends no click message, so the dependent controls are brought into
    // line here.
    UpdateControls();
    return TRUE;
}

void IDENTIFY_PATHS_DLG::OnAdd()
{
    ListBox *available = List(IDC_FIELDS);
    ListBox *compare = List(IDC_COMPARE);
    const int selected = available ? available->GetCurSel() : -1;
    if (!compare || selected < 0)
        return;
    std::string name;
    // The text must be read before the row is deleted.
    available->GetText(selected, name);
    available->DeleteString(UINT(selected));
    compare->AddString(name.c_str());
    // Selects the field that moved up into the gap, or the new last one, so repeated Add works
    // through the list. With three fields, removing row 1 leaves row 1 selected; removing row 2
    // selects row 1.
    if (available->GetCount() > 0)
        available->SetCurSel(std::min(selected, available->GetCount() - 1));
}

// The field goes back before the first field of a higher position, so the
// list keeps the data-field order.
void IDENTIFY_PATHS_DLG::OnRemove()
{
    ListBox *available = List(IDC_FIELDS);
    ListBox *compare = List(IDC_COMPARE);
    const int selected = compare ? compare->GetCurSel() : -1;
    if (!available || selected < 0)
        return;
    std::string name, other;
    compare->GetText(selected, name);
    compare->DeleteString(UINT(selected));
    const int index = IndexOf(name);
    int at = 0;
    // Compares data positions, not names. With positions 0, 2 and 5 in the list, a field of
    // position 3 stops at row 2, before the 5. If none is higher, the loop ends at the count and
    // the field is appended.
    for (; at < available->GetCount(); ++at) {
        available->GetText(at, other);
        if (IndexOf(other) > index)
            break;
    }
    available->InsertString(at, name.c_str());
    if (compare->GetCount() > 0)
        compare->SetCurSel(std::min(selected, compare->GetCount() - 1));
}

// Which box was clicked does not matter, as everything is worked out again from the ticks.
void IDENTIFY_PATHS_DLG::OnClickedRange(UINT)
{
    UpdateControls();
}

// Most Likely and Normalized need analysis paths, and count only while
// they can be chosen; Run needs saved paths, something to find and
// somewhere to look.
void IDENTIFY_PATHS_DLG::UpdateControls()
{
    // The two dependent boxes keep their ticks while disabled, so their state alone is not enough.
    // With only Most Likely and Manual ticked, anyFind is false and Run stays disabled. The
    // compare list plays no part in this test.
    const bool analysis = Checked(IDC_ANALYSIS);
    for (int id : {IDC_MOST_LIKELY, IDC_NORMALIZED})
        if (Window *box = GetDlgItem(id))
            box->EnableWindow(analysis);
    const bool anyFind = Checked(IDC_OPTIMAL) || Checked(IDC_CRITICAL) ||
                         (analysis && (Checked(IDC_MOST_LIKELY) || Checked(IDC_NORMALIZED)));
    const bool anyScope = Checked(IDC_MANUAL) || Checked(IDC_SIMULATION) || analysis;
    const bool hasPaths = typeExists[0] || typeExists[1] || typeExists[2];
    if (Window *run = GetDlgItem(IDOK))
        run->EnableWindow(hasPaths && anyFind && anyScope);
}

void IDENTIFY_PATHS_DLG::OnOK()
{
    // Cleared first so that criteria from an earlier OK do not pile up.
    request.Reset();
    if (ListBox *compare = List(IDC_COMPARE)) {
        std::string name;
        for (int i = 0; i < compare->GetCount(); ++i) {
            compare->GetText(i, name);
            // Criteria follow the rows of the compare list and carry the data position along with
            // the name. An empty list gives no criteria.
            request.criteria.push_back({name, IndexOf(name)});
        }
    }
    // The same rule as in UpdateControls: a tick left on a disabled Most Likely or Normalized box
    // must not enter the request.
    const bool analysis = Checked(IDC_ANALYSIS);
    request.find[IDENTIFY_REQUEST::CRITICAL] = Checked(IDC_CRITICAL);
    request.find[IDENTIFY_REQUEST::OPTIMAL] = Checked(IDC_OPTIMAL);
    request.find[IDENTIFY_REQUEST::MOST_LIKELY] = analysis && Checked(IDC_MOST_LIKELY);
    request.find[IDENTIFY_REQUEST::NORMALIZED] = analysis && Checked(IDC_NORMALIZED);
    request.scope[PATH_ANALYSIS] = analysis;
    request.scope[PATH_MANUAL] = Checked(IDC_MANUAL);
    request.scope[PATH_SIMULATION] = Checked(IDC_SIMULATION);
    // The settings receive the plain ticks in the order of SETTING_BOXES, without that rule, so a
    // Most Likely tick is remembered even while analysis is off.
    int32_t values[APP_SETTINGS::IDENTIFY_PATHS_COUNT];
    for (int i = 0; i < APP_SETTINGS::IDENTIFY_PATHS_COUNT; ++i)
        values[i] = Checked(SETTING_BOXES[i]) ? 1 : 0;
    if (APP_SETTINGS *settings = APP_SETTINGS::Current())
        settings->SaveIdentifyPathsSettings(values);
    // Comes last, after all controls have been read.
    EndDialog(IDOK);
}
