/*
 * Collects the sort order for the path rows as a list of keys, each holding the 1-based number of
 * a column. The caller gives the headings through SetReferences, may then apply SetDefaultKeys,
 * and reads SortKeys once the dialog has ended. Inside the dialog, choosing a key shows its
 * column, and choosing a column stores it in that key.
 */
#include "sort_paths_dlg.h"
#include "platform/ui/controls.h"

KV_IMPLEMENT_DYNAMIC(SORT_PATHS_DLG, TOOL_DIALOG)

KV_BEGIN_MESSAGE_MAP(SORT_PATHS_DLG, TOOL_DIALOG)
    MapControl(CBN_SELCHANGE, SORT_PATHS_DLG::IDC_KEY, &SORT_PATHS_DLG::OnKeyChosen),
    MapControl(CBN_SELCHANGE, SORT_PATHS_DLG::IDC_REFERENCE, &SORT_PATHS_DLG::OnReferenceChosen),
KV_END_MESSAGE_MAP()

namespace {

constexpr int FIXED_COLUMNS = 4;

} // namespace

SORT_PATHS_DLG::SORT_PATHS_DLG(Window *parent) : TOOL_DIALOG(IDD, parent, 1) {}

void SORT_PATHS_DLG::SetReferences(const std::vector<std::string> &headings)
{
    references = headings;
    // Sizes the keys to the headings and discards earlier choices, so SetDefaultKeys, which works
    // from this size, has to come afterwards.
    keys.assign(references.size(), 1);
}

void SORT_PATHS_DLG::SetDefaultKeys()
{
    const int n = int(keys.size());
    // Six headings give 5, 6, 1, 2, 3, 4. The formula counts on at least the four fixed columns
    // being there.
    for (int i = 0; i < n; ++i)
        keys[size_t(i)] = i < n - FIXED_COLUMNS ? i + FIXED_COLUMNS + 1 : i - n + FIXED_COLUMNS + 1;
}

std::vector<int> SORT_PATHS_DLG::SortKeys() const
{
    std::vector<int> sortKeys;
    // One direction applies to all keys: 5, 1 becomes -5, -1. Columns start at 1, so the sign is
    // never lost on a zero.
    for (int32_t key : keys)
        sortKeys.push_back(descending ? -key : key);
    return sortKeys;
}

ComboBox *SORT_PATHS_DLG::Combo(int id)
{
    return dynamic_cast<ComboBox *>(GetDlgItem(id));
}

// Only rows can be sorted: both Sort By buttons stay disabled.
BOOL SORT_PATHS_DLG::OnInitDialog()
{
    TOOL_DIALOG::OnInitDialog();
    CheckRadioButton(IDC_ROWS, IDC_COLUMNS, IDC_ROWS);
    CheckRadioButton(IDC_ASCENDING, IDC_DESCENDING, IDC_ASCENDING);
    for (int id : {IDC_ROWS, IDC_COLUMNS})
        if (Window *button = GetDlgItem(id))
            button->EnableWindow(FALSE);
    ComboBox *key = Combo(IDC_KEY);
    ComboBox *reference = Combo(IDC_REFERENCE);
    if (!key || !reference)
        return TRUE;
    for (size_t i = 0; i < keys.size(); ++i)
        key->AddString(("Key" + std::to_string(i + 1)).c_str());
    key->SetCurSel(0);
    for (const std::string &heading : references)
        reference->AddString(heading.c_str());
    reference->SetCurSel(0);
    // Selecting an entry from code sends no CBN_SELCHANGE, so the first key's column is shown by a
    // direct call.
    ShowKeyReference();
    return TRUE;
}

void SORT_PATHS_DLG::ShowKeyReference()
{
    ComboBox *key = Combo(IDC_KEY);
    ComboBox *reference = Combo(IDC_REFERENCE);
    const int k = key ? key->GetCurSel() : -1;
    if (reference && k >= 0 && size_t(k) < keys.size())
        reference->SetCurSel(keys[size_t(k)] - 1);
}

void SORT_PATHS_DLG::OnKeyChosen()
{
    ShowKeyReference();
}

void SORT_PATHS_DLG::OnReferenceChosen()
{
    ComboBox *key = Combo(IDC_KEY);
    ComboBox *reference = Combo(IDC_REFERENCE);
    const int k = key ? key->GetCurSel() : -1;
    const int column = reference ? reference->GetCurSel() : -1;
    // The key changes at once, not in OnOK, so the caller should check the dialog's result before
    // using the keys.
    if (k >= 0 && size_t(k) < keys.size() && column >= 0)
        keys[size_t(k)] = column + 1;
}

void SORT_PATHS_DLG::OnOK()
{
    // The radio buttons are read while the window still exists.
    byColumns = IsDlgButtonChecked(IDC_COLUMNS) == BST_CHECKED ? 1 : 0;
    descending = IsDlgButtonChecked(IDC_DESCENDING) == BST_CHECKED ? 1 : 0;
    EndDialog(IDOK);
}
