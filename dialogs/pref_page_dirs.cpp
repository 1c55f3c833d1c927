/*
 * Holds the folders as rows in the page's order and maps each row to its slot in the preferences
 * through KINDS. The constructor makes one row for each entry of KINDS, and SetValues and
 * GetValues index both by the same number, so the two must keep the same order and length.
 */
#include "pref_page_dirs.h"
#include "platform/ui/message_map.h"
#include "platform/ui/resources.h"

namespace {

// The kinds in the page's order: name and slot of DIRECTORY_PREFS.
constexpr struct {
    UINT name;
    size_t slot;
} KINDS[] = {{1711, 1}, {1712, 2}, {1713, 3}, {1715, 5}, {1716, 6}, {1714, 4}};

} // namespace

KV_IMPLEMENT_DYNAMIC(PREF_PAGE_DIRS, PREF_PAGE)

KV_BEGIN_MESSAGE_MAP(PREF_PAGE_DIRS, PREF_PAGE)
    MapCommand(PREF_PAGE_DIRS::IDC_MODIFY, &PREF_PAGE_DIRS::OnModify),
KV_END_MESSAGE_MAP()

PREF_PAGE_DIRS::PREF_PAGE_DIRS() : PREF_PAGE(IDD)
{
    for (const auto &kind : KINDS)
        folders.push_back({LoadResourceString(kind.name), {}});
}

void PREF_PAGE_DIRS::SetValues(const PREFERENCES &preferences)
{
    // Row and slot are not in step at the end of the table: row 3 is slot 5, row 4 is slot 6 and
    // row 5 is slot 4.
    for (size_t k = 0; k < folders.size(); ++k)
        folders[k].location = preferences.directories.folders[KINDS[k].slot];
}

void PREF_PAGE_DIRS::GetValues(PREFERENCES &preferences)
{
    for (size_t k = 0; k < folders.size(); ++k)
        preferences.directories.folders[KINDS[k].slot] = folders[k].location;
}

BOOL PREF_PAGE_DIRS::OnInitDialog()
{
    PREF_PAGE::OnInitDialog();
    if (!list.GetSafeHwnd() && !list.SubclassDlgItem(IDC_LIST, this))
        return TRUE;
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The list takes the first LISTED rows, so the kind that is not shown has to stay last in
    // KINDS.
    FillFolderList(list, std::vector<FOLDER_ROW>(folders.begin(), folders.begin() + LISTED));
    return TRUE;
}

void PREF_PAGE_DIRS::OnModify()
{
    SaveControls();
    ModifyFolderRow(this, list, folders);
}
