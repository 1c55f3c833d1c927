/*
 * Lets the user pick a worksheet function by category and returns its syntax text. OnInitDialog
 * loads the category names and function records, then selects the entry for all functions. A
 * category change refills the name list and selects its first name, and each name shown is looked
 * up in the loaded records to fill the description and syntax. OK takes the syntax from its
 * control, not from the record.
 */
#include "paste_function_dlg.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include <cstdlib>

KV_BEGIN_MESSAGE_MAP(PASTE_FUNCTION_DLG, Dialog)
    MapControl(LBN_SELCHANGE, IDC_CATEGORIES, &PASTE_FUNCTION_DLG::OnCategoryChanged),
    MapControl(LBN_SELCHANGE, IDC_NAMES, &PASTE_FUNCTION_DLG::OnNameChanged),
KV_END_MESSAGE_MAP()

PASTE_FUNCTION_DLG::PASTE_FUNCTION_DLG(Window *parent) : Dialog(IDD, parent) {}

bool PASTE_FUNCTION_DLG::ParseRecord(const std::string &text, FUNCTION_RECORD &record)
{
    // A failed search passes npos along, so testing the third is enough. In
    // "2##NPV##NPV(r)##Value" the first two marks are at 1 and 6, and the name is the 6 - 1 - 2 =
    // 3 characters from 3.
    const size_t first = text.find("##");
    const size_t second = first == std::string::npos ? first : text.find("##", first + 2);
    const size_t third = second == std::string::npos ? second : text.find("##", second + 2);
    if (third == std::string::npos)
        return false;
    record.category = std::atoi(text.substr(0, first).c_str());
    if (record.category <= 0)
        return false;
    record.name = text.substr(first + 2, second - first - 2);
    record.syntax = text.substr(second + 2, third - second - 2);
    // Everything after the third mark, further "##" included, belongs to the description.
    record.description = text.substr(third + 2);
    return true;
}

std::vector<FUNCTION_RECORD> PASTE_FUNCTION_DLG::LoadRecords()
{
    std::vector<FUNCTION_RECORD> records;
    for (int i = 0; i < MAX_FUNCTIONS; ++i) {
        std::string text;
        // The first missing or empty string ends the table, so the ids must run without gaps; a
        // malformed string is merely skipped.
        if (!LoadResourceString(IDS_FIRST_FUNCTION + UINT(i), text) || text.empty())
            break;
        FUNCTION_RECORD record;
        if (ParseRecord(text, record))
            records.push_back(std::move(record));
    }
    return records;
}

BOOL PASTE_FUNCTION_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    categories.clear();
    for (UINT id = IDS_FIRST_CATEGORY; id <= IDS_LAST_CATEGORY; ++id)
        categories.push_back(LoadResourceString(id));
    functions = LoadRecords();
    if (auto *list = static_cast<ListBox *>(GetDlgItem(IDC_CATEGORIES))) {
        for (const std::string &name : categories)
            list->AddString(name.c_str());
        list->SetCurSel(0);
    }
    ShowCategory(0);
    return TRUE;
}

void PASTE_FUNCTION_DLG::ShowCategory(int entry)
{
    auto *list = static_cast<ListBox *>(GetDlgItem(IDC_NAMES));
    if (!list)
        return;
    list->ResetContent();
    // Entry 1 shows category 2, entry 2 category 3, and so on.
    for (const FUNCTION_RECORD &function : functions)
        if (entry == 0 || function.category == entry + 1)
            list->AddString(function.name.c_str());
    list->SetCurSel(0);
    // With no names this stays empty, and ShowFunction still runs to replace the previous
    // function's texts.
    std::string first;
    if (list->GetCount() > 0)
        list->GetText(0, first);
    ShowFunction(first);
}

void PASTE_FUNCTION_DLG::ShowFunction(const std::string &name)
{
    // Of several records with one name, the first is shown.
    for (const FUNCTION_RECORD &function : functions) {
        if (function.name == name) {
            SetDlgItemText(IDC_DESCRIPTION, function.description.c_str());
            SetDlgItemText(IDC_SYNTAX, function.syntax.c_str());
            return;
        }
    }
    SetDlgItemText(IDC_DESCRIPTION, "");
    SetDlgItemText(IDC_SYNTAX, "");
}

void PASTE_FUNCTION_DLG::OnCategoryChanged()
{
    if (auto *list = static_cast<ListBox *>(GetDlgItem(IDC_CATEGORIES)))
        ShowCategory(list->GetCurSel());
}

void PASTE_FUNCTION_DLG::OnNameChanged()
{
    auto *list = static_cast<ListBox *>(GetDlgItem(IDC_NAMES));
    if (!list || list->GetCurSel() < 0)
        return;
    std::string name;
    list->GetText(list->GetCurSel(), name);
    ShowFunction(name);
}

void PASTE_FUNCTION_DLG::OnOK()
{
    // Read while the dialog is still open, before the base class closes it.
    GetDlgItemText(IDC_SYNTAX, result);
    Dialog::OnOK();
}
