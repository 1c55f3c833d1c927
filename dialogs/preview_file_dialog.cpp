/*
 * Extends the file dialog so that the name's extension follows the selected type, a check box for
 * one file per page appears for metafile types when saving, and a template type moves a save
 * dialog to the templates folder. OnTypeChange does most of this, with shownName as the name last
 * derived. Its own folder moves are told from the user's by ignoreNextFolderChange, which it sets
 * and OnFolderChange clears; the flag is static, so it is shared between dialogs.
 */
#include "preview_file_dialog.h"
#include "settings/app_settings.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"
#include <filesystem>
#include <system_error>

int32_t PREVIEW_FILE_DIALOG::ignoreNextFolderChange = 0;

namespace {

std::string CurrentFolder()
{
    // With the error_code form a failed lookup gives an empty folder instead of an exception.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

} // namespace

PREVIEW_FILE_DIALOG::PREVIEW_FILE_DIALOG(BOOL openDialog, const char *extension, const char *name, DWORD dialogFlags,
                                         const char *filterText, Window *parentWindow)
    : FileDialog(openDialog, extension, name, dialogFlags | OFN_ENABLEHOOK | OFN_EXPLORER, filterText, parentWindow),
      startingFolder(CurrentFolder()), shownName(fileName)
{
    // An initial folder that is already set is kept. The starting folder is remembered in either
    // case, because OnTypeChange goes back to it after a template type.
    if (initialFolder.empty())
        initialFolder = startingFolder;
}

std::string PREVIEW_FILE_DIALOG::TypeDescription(const std::string &text)
{
    // Cuts a filter text down to its visible part: "Picture (*.abc)|*.abc" gives "Picture
    // (*.abc)". Without a parenthesis the text ends before the first bar, or stays whole when
    // there is none.
    const size_t paren = text.find(')');
    if (paren != std::string::npos)
        return text.substr(0, paren + 1);
    return text.substr(0, text.find('|'));
}

bool PREVIEW_FILE_DIALOG::IsMetafileType(int index) const
{
    const auto types = Filters();
    // Filter indexes count from 1, so 0 and anything past the last type match nothing.
    if (index < 1 || index > static_cast<int>(types.size()))
        return false;
    const std::string description = TypeDescription(types[static_cast<size_t>(index - 1)].first);
    return description == TypeDescription(LoadResourceString(IDS_WMF_TYPE)) ||
           description == TypeDescription(LoadResourceString(IDS_EMF_TYPE));
}

bool PREVIEW_FILE_DIALOG::IsTemplateType(int index) const
{
    const auto types = Filters();
    if (index < 1 || index > static_cast<int>(types.size()))
        return false;
    const std::string templateType = LoadResourceString(IDS_TEMPLATE_TYPE);
    // An empty resource text must not match, or a type with an empty description would count as a
    // template.
    return !templateType.empty() &&
           TypeDescription(types[static_cast<size_t>(index - 1)].first) == TypeDescription(templateType);
}

// Of a type with several patterns the first counts.
std::string PREVIEW_FILE_DIALOG::GetTypeExtension() const
{
    const auto types = Filters();
    if (filterIndex < 1 || filterIndex > static_cast<int>(types.size()))
        return {};
    const std::string &patterns = types[static_cast<size_t>(filterIndex - 1)].second;
    // "*.abc;*.abd" gives "*.abc" and then ".abc", the star being dropped; a lone "*" gives an
    // empty string.
    const std::string first = patterns.substr(0, patterns.find(';'));
    return first.size() > 1 ? first.substr(1) : std::string();
}

// A type whose extension holds a wildcard ("*.*", "*.wk?") leaves the name as it is.
std::string PREVIEW_FILE_DIALOG::NameForType(const std::string &name) const
{
    const std::string bare = std::filesystem::path(name).filename().string();
    const std::string extension = GetTypeExtension();
    if (extension.size() < 2 || extension[0] != '.' || extension.find_first_of("*?") != std::string::npos)
        return bare;
    // Only the last extension is replaced: with ".wmf", "plan.v2.old" becomes "plan.v2.wmf", and
    // "plan", which has no dot, becomes "plan.wmf".
    const size_t dot = bare.rfind('.');
    return (dot == std::string::npos ? bare : bare.substr(0, dot)) + extension;
}

void PREVIEW_FILE_DIALOG::ShowFilePerPage(bool show)
{
    Window *child = GetChildDialog();
    // The check box belongs to the child dialog; where either is absent there is nothing to show
    // or hide.
    Window *box = child ? child->GetDlgItem(IDC_FILE_PER_PAGE) : nullptr;
    if (!box)
        return;
    box->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show && outputFilePerPage)
        child->CheckDlgButton(IDC_FILE_PER_PAGE, BST_CHECKED);
}

// A flag a former dialog left set is not this dialog's.
void PREVIEW_FILE_DIALOG::OnInitDone()
{
    ignoreNextFolderChange = 0;
    ShowFilePerPage(false);
}

// A save dialog starts the new name from the one in the field, so that a
// name the user typed keeps its stem; an Open dialog changes only a name it
// was given.
void PREVIEW_FILE_DIALOG::OnTypeChange()
{
    // Types past lastNonMetafileIndex count as metafiles too, even when their description matches
    // neither resource text.
    ShowFilePerPage(!openFile && (IsMetafileType(filterIndex) || filterIndex > lastNonMetafileIndex));
    const std::string typed = openFile ? std::string() : GetControlText(IDC_FILE_NAME_FIELD);
    const std::string base = typed.empty() ? shownName : typed;
    if (base.empty()) {
        shownName.clear();
    } else {
        shownName = NameForType(base);
        SetControlText(IDC_FILE_NAME_FIELD, shownName.c_str());
    }
    if (openFile)
        return;
    // Raised before GoToFolder, so that the folder change this causes already finds the flag set
    // and is not counted as the user's.
    ignoreNextFolderChange = 1;
    if (IsTemplateType(filterIndex)) {
        templateFolderMode = 1;
        const APP_SETTINGS *settings = APP_SETTINGS::Current();
        const std::string *folder = settings ? settings->GetDirectory(DIR_DIAGRAM_TEMPLATES) : nullptr;
        if (folder && !folder->empty())
            GoToFolder(*folder);
    } else if (templateFolderMode == 1) {
        // Leaving a template type returns to the starting folder. The mode ends only when the
        // count stands at 2; otherwise it stays on, and the next change to another ordinary type
        // goes there again.
        GoToFolder(startingFolder);
        if (folderChanges == 2)
            templateFolderMode = 0;
    }
}

// The dialog's own moves are not counted; every second move of the user's
// puts the dialog's name back when the field was emptied.
void PREVIEW_FILE_DIALOG::OnFolderChange()
{
    if (ignoreNextFolderChange) {
        ignoreNextFolderChange = 0;
        return;
    }
    // A negative count switches the counting off.
    if (openFile || folderChanges < 0)
        return;
    // From 0, the first two moves bring the count to 2. The third sets it back to 1 and looks at
    // the field, the fourth counts to 2 again and the fifth looks once more.
    if (folderChanges < 2) {
        ++folderChanges;
        return;
    }
    folderChanges = 1;
    if (GetControlText(IDC_FILE_NAME_FIELD).empty())
        SetControlText(IDC_FILE_NAME_FIELD, shownName.c_str());
}

void PREVIEW_FILE_DIALOG::OnChildCommand(UINT id, UINT code)
{
    // The choice is kept in the member at each click, so that ShowFilePerPage can tick the box
    // again from it.
    if (static_cast<int>(id) == IDC_FILE_PER_PAGE && code == BN_CLICKED)
        if (Window *child = GetChildDialog())
            outputFilePerPage = child->IsDlgButtonChecked(IDC_FILE_PER_PAGE) == BST_CHECKED ? 1 : 0;
}
