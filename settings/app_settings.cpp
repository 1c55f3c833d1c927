// The settings record, its folders and their start-up check, and the
// spelling engine's defaults. The registry routines of the record are in
// app_settings_registry.cpp.
#include "app_settings.h"
#include "platform/exceptions.h"
#include "platform/folders.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include <cstdlib>
#include <filesystem>

namespace {

constexpr UINT IDS_PRODUCT_NAME = 128;
constexpr UINT IDS_TEMP_DIR_MISSING = 271;
constexpr UINT IDS_ASK_SHAPES_DIR = 272;
constexpr UINT IDS_ASK_TEMPLATES_DIR = 273;
constexpr UINT IDS_TOOLBAR_STATE_KEY = 338;
constexpr UINT IDS_SHAPES_DIR_MISSING = 369;
constexpr UINT IDS_TEMPLATES_DIR_MISSING = 370;
constexpr UINT IDS_KIND_SHAPES = 1712;
constexpr UINT IDS_KIND_DIAGRAM_TEMPLATES = 1713;

// The slot of DIRECTORY_PREFS that each DIRECTORY_KIND names.
constexpr int SLOT_OF_KIND[DIRECTORY_PREFS::COUNT] = {0, 5, 1, 3, 4, 2, 6};
// These index the folders directly, without SLOT_OF_KIND. Slot 2 is kind 5 and slot 5 is kind 1;
// only the templates have the same number, 3, as both.
constexpr int SLOT_SHAPES = 2, SLOT_TEMPLATES = 3, SLOT_TEMP = 5;

// Not owned: MakeCurrent sets it, and the destructor of the record it points to clears it.
APP_SETTINGS *current = nullptr;

// Any file or folder by that name.
bool PathExists(const std::string &path)
{
    // With an error code, exists returns false on failure and does not throw, so a path that
    // cannot be examined counts as missing.
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

int AskYesNo(UINT textId)
{
    return ShowMessageBox(nullptr, LoadResourceString(textId), LoadResourceString(IDS_PRODUCT_NAME).c_str(),
                          MB_YESNO | MB_ICONQUESTION);
}

// A static inside the function is built on first use, so a chooser can be set even during static
// initialisation. The reference lets SetDirectoryChooser replace it.
DirectoryChooser &Chooser()
{
    static DirectoryChooser chooser;
    return chooser;
}

// The Change Directory dialog when the dialogs layer set it, else the
// folder picker. OK there without another folder keeps the missing one,
// which the check then refuses rather than start without it.
bool ChooseDirectory(UINT kindNameId, std::string &path)
{
    // The answer of a chooser that was set is final; its refusal does not lead on to the folder
    // picker.
    if (Chooser())
        return Chooser()(kindNameId, path);
    FolderDialog dialog(LoadResourceString(kindNameId).c_str(), path.c_str());
    if (dialog.DoModal() != IDOK || dialog.GetFolderPath().empty())
        return false;
    path = dialog.GetFolderPath();
    return true;
}

// The temporary folder when it is missing: TEMP, then the program's private
// temporary folder (TEMP is seldom set here). False when neither serves.
bool ReplaceTemporaryFolder(std::string &folder)
{
    const char *temp = std::getenv("TEMP");
    if (temp && PathExists(temp)) {
        folder = temp;
        return true;
    }
    // A failure to get the private folder becomes false here, so that CheckDirectories can answer
    // with its message instead of an exception.
    try {
        folder = GetTempFolder();
        return true;
    } catch (const FileException &) {
        return false;
    }
}

} // namespace

APP_SETTINGS::APP_SETTINGS() = default;

APP_SETTINGS::~APP_SETTINGS()
{
    // Another record may have become current since; destroying this one must not clear that
    // pointer.
    if (current == this)
        current = nullptr;
}

APP_SETTINGS *APP_SETTINGS::Current()
{
    return current;
}

void APP_SETTINGS::MakeCurrent()
{
    current = this;
}

void APP_SETTINGS::SetDirectoryChooser(DirectoryChooser chooser)
{
    Chooser() = std::move(chooser);
}

void APP_SETTINGS::SetProgramKey(std::string_view registryKey, std::string_view title)
{
    programKey = "Software\\" + std::string(registryKey) + "\\" + std::string(title);
}

std::string APP_SETTINGS::KeyPath(std::string_view subkey) const
{
    // An empty subkey gives the program key itself, without a trailing backslash.
    return subkey.empty() ? programKey : programKey + "\\" + std::string(subkey);
}

// Leaves the program key, program folder, toolbar key path and splash callback alone, so Load can
// call it after the application has set them.
void APP_SETTINGS::SetDefaults()
{
    frameState = 1;
    zoomLevel = 50;
    debugFlag = 0;
    spellCheckerPresent = 1;
    wrapByLetter = 0;
    disableVerticalFont = 0;
    multiInstance = 0;
    importedCommentSymbols = "{}";
    defaultCodePageFontName.clear();
    productLaunched = 0;
    changed = 0;
    changeKind = 0;
    changeFlags = 0;
    preferences = PREFERENCES();
}

void APP_SETTINGS::Load()
{
    // Must come first: it replaces the whole preferences record and would wipe folders filled in
    // earlier. The default folders follow, and the registry is read last, so a value that cannot
    // be read leaves its default standing.
    SetDefaults();
    auto &folders = preferences.directories.folders;
    const std::string &p = programFolder;
    // Diagrams are the user's documents; the rest ships with the program.
    folders = {p, GetDocumentsFolder(), JoinPath(p, "shapes"), JoinPath(p, "shapes"), p, JoinPath(p, "temp"), p};
    LoadFlags();
    LoadPreferences();
    LoadAnalyzerSettings();
    toolBarStateKey = KeyPath(LoadResourceString(IDS_TOOLBAR_STATE_KEY));
}

void APP_SETTINGS::Save()
{
    SavePreferences();
    SaveFlags();
    SaveAnalyzerSettings();
}

const std::string *APP_SETTINGS::GetDirectory(int kind) const
{
    // SLOT_OF_KIND has an entry for kinds 0 to 6 only, so the range is tested before the lookup.
    // Kind 1, for example, then yields slot 5.
    if (kind < 0 || kind >= DIRECTORY_PREFS::COUNT)
        return nullptr;
    return &preferences.directories.folders[static_cast<size_t>(SLOT_OF_KIND[kind])];
}

int APP_SETTINGS::MakePath(int kind, std::string_view fileName, std::string &result) const
{
    const std::string *folder = GetDirectory(kind);
    if (!folder)
        return -1;
    result = JoinPath(*folder, fileName);
    return 0;
}

void APP_SETTINGS::CloseSplash()
{
    // Calling an empty std::function throws, and the callback is optional.
    if (closeSplash)
        closeSplash();
}

// Checks the temporary, shapes and templates folders in that order and stops at the first that
// stays missing. Replacements go straight into the preferences, where later GetDirectory calls
// find them; they reach the registry only with the next Save.
std::string APP_SETTINGS::CheckDirectories()
{
    auto &folders = preferences.directories.folders;
    // The temporary folder is replaced without asking the user; the splash window closes only when
    // that fails too.
    if (!PathExists(folders[SLOT_TEMP]) && !ReplaceTemporaryFolder(folders[SLOT_TEMP])) {
        CloseSplash();
        return LoadResourceString(IDS_TEMP_DIR_MISSING);
    }
    if (!PathExists(folders[SLOT_SHAPES])) {
        CloseSplash();
        // The conditions run left to right: the question, then the chooser, then a second test of
        // the path. That test is needed because a chooser can return true with a folder that does
        // not exist.
        if (AskYesNo(IDS_ASK_SHAPES_DIR) != IDYES || !ChooseDirectory(IDS_KIND_SHAPES, folders[SLOT_SHAPES]) ||
            !PathExists(folders[SLOT_SHAPES]))
            return LoadResourceString(IDS_SHAPES_DIR_MISSING);
    }
    if (PathExists(folders[SLOT_TEMPLATES]))
        return {};
    CloseSplash();
    if (AskYesNo(IDS_ASK_TEMPLATES_DIR) != IDYES ||
        !ChooseDirectory(IDS_KIND_DIAGRAM_TEMPLATES, folders[SLOT_TEMPLATES]) || !PathExists(folders[SLOT_TEMPLATES]))
        return LoadResourceString(IDS_TEMPLATES_DIR_MISSING);
    return {};
}

// The user's key and the machine's key are handled independently, and one that already exists is
// left untouched, so values changed there survive the next call. All steps share registryKey, so
// each opened key is closed before the next is opened.
void APP_SETTINGS::InstallSpellCheckDefaults()
{
    const std::string path = KeyPath("SpellCheck");
    if (registryKey.OpenUserKey(path)) {
        registryKey.Close();
        return;
    }
    if (registryKey.CreateUserKey(path)) {
        registryKey.WriteString("UserLexFiles", "correct.tlx,accent.tlx,html.tlx,sscebr.tlx");
        registryKey.WriteString("UserLexPath", programFolder);
        registryKey.Close();
    }
    // Reached only when the user's key was missing at the start, since finding that key returns
    // early.
    if (registryKey.OpenMachineKey(path)) {
        registryKey.Close();
        return;
    }
    // A key that cannot be created is passed over silently; its defaults are then simply not
    // written.
    if (registryKey.CreateMachineKey(path)) {
        registryKey.WriteString("HelpFile", JoinPath(programFolder, "ssce.hlp"));
        registryKey.WriteString("MainLexFiles", "ssceam.tlx,ssceam2.clx");
        registryKey.WriteString("MainLexPath", programFolder);
        registryKey.Close();
    }
}

void APP_SETTINGS::InstallExportFilterDefaults()
{
    const std::string path = KeyPath("Export Options");
    if (registryKey.OpenMachineKey(path)) {
        registryKey.Close();
        return;
    }
    // Each row holds the subkey name, the file extension and the filter library. The JPEG row
    // shows why the first two are separate: its subkey is JPEG, its extension JPG.
    static const char *const filters[][3] = {{"PNG", "PNG", "expng9.flt"}, {"JPEG", "JPG", "exjpg9.flt"}};
    for (const auto &filter : filters) {
        // One filter's failure does not keep the next from being registered.
        if (!registryKey.CreateMachineKey(path + "\\" + filter[0]))
            continue;
        registryKey.WriteString("Extension", filter[1]);
        registryKey.WriteString("DLL", filter[2]);
        registryKey.Close();
    }
}

bool APP_SETTINGS::OpenSubkey(std::string_view path)
{
    // On success the key stays open in the shared registryKey for the calling routine to use.
    return registryKey.CreateUserKey(KeyPath(path)) != FALSE;
}
