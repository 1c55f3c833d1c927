// The program settings: one record for the whole run, read from the
// registry at start and written back at exit, with the folders the program
// works in and their start-up check.
//
// Every key lies under the current user at the program key
// "Software\<registry key>\<title>" (Software\HALVERN\KESTROVA\Kestrova 5.1);
// key and value names are string-table texts. Reads never fail: a value
// that is missing, of another type or of another size keeps the default.
//
//   Preferences\General, \Directories, \BoxInfo, \Outline, \DialogsData,
//       \Analysis                    PREFERENCES (Load/SavePreferences)
//   Properties\Flags                 the flags, warnings, zoom, custom colours
//   Properties\DeploymentTable       the deployment tables' global defaults
//   AnalyzerSettings\Analysis, \Simulation   ANALYSIS_SETTINGS 1 to 10
//   IdentifyPathsSettings            the Identify Paths dialog's choices
//   SpellCheck (also under the local machine)   the spelling engine's defaults
#pragma once
#include "preferences.h"
#include "registry_key.h"
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The folders of DIRECTORY_PREFS by kind (the kind is not the slot).
enum DIRECTORY_KIND {
    DIR_PROGRAM = 0,           // slot 0
    DIR_TEMP = 1,              // slot 5
    DIR_DIAGRAMS = 2,          // slot 1
    DIR_DIAGRAM_TEMPLATES = 3, // slot 3
    DIR_CLUSTER_TEMPLATES = 4, // slot 4
    DIR_SHAPES = 5,            // slot 2
    DIR_CLIP_ART = 6,          // slot 6
};

// What the Options dialog changed (APP_SETTINGS::changeKind): one kind, the
// last of the tests that found a difference.
enum PREFERENCE_CHANGE {
    CHANGE_NOTHING = 0,
    CHANGE_GENERAL = 1,
    CHANGE_FOLDERS = 2,
    CHANGE_OUTLINE = 3,         // outline symbols, colours or flags
    CHANGE_DATA_DIALOGS = 4,
    CHANGE_OUTLINE_DISPLAY = 5, // outline text colour, font, line numbers or box IDs
    CHANGE_ANALYSIS = 6,
};

// Runs the Options dialog on a copy of the preferences, opened at a start
// page (0 General, 1 Directories, 2 Outline, 3 Data Dialogs); true when
// the user pressed OK. The dialogs layer sets it.
using PreferencesEditor = std::function<bool(PREFERENCES &preferences, int startPage)>;
// Asks for a folder of a kind (its name a string id); true with path set
// when the user chose one.
using DirectoryChooser = std::function<bool(UINT kindNameId, std::string &path)>;

class APP_SETTINGS {
public:
    static constexpr int IDENTIFY_PATHS_COUNT = 7;
    static constexpr DWORD DEPLOY_DEFAULTS_SIZE = 97;

    APP_SETTINGS();
    ~APP_SETTINGS();
    APP_SETTINGS(const APP_SETTINGS &) = delete;
    APP_SETTINGS &operator=(const APP_SETTINGS &) = delete;

    // The settings of the running program, which the model and the views
    // read through GetProgramPreferences; null when there are none.
    static APP_SETTINGS *Current();
    void MakeCurrent();

    // Given by the application before Load: the registry key and title that
    // make up the program key, and the program folder P.
    void SetProgramKey(std::string_view registryKey, std::string_view title);
    const std::string &GetProgramKey() const { return programKey; }
    void SetProgramFolder(std::string folder) { programFolder = std::move(folder); }

    // --- Loading at start, saving at exit
    void SetDefaults();
    void Load(); // defaults, default folders, flags, preferences, analyzer settings, toolbar key path
    void Save(); // preferences, flags, analyzer settings
    void LoadFlags();
    void SaveFlags(); // also makes "ProductLaunched" 1
    void LoadPreferences();
    void SavePreferences();
    void LoadAnalysisSettings();
    void SaveAnalysisSettings();
    void LoadSimulationSettings();
    void SaveSimulationSettings();
    void LoadAnalyzerSettings();
    void SaveAnalyzerSettings();

    // --- Read and written at once, when their dialogs ask
    // A value that cannot be read leaves the caller's variable unchanged.
    void LoadIdentifyPathsSettings(int32_t values[IDENTIFY_PATHS_COUNT]);
    void SaveIdentifyPathsSettings(const int32_t values[IDENTIFY_PATHS_COUNT]);
    // 1 on success, 0 when the key or the value could not be read or written.
    int LoadDeployTableDefaults(uint8_t buffer[DEPLOY_DEFAULTS_SIZE]);
    int SaveDeployTableDefaults(const uint8_t data[DEPLOY_DEFAULTS_SIZE]);

    // --- Folders
    // The folder of a DIRECTORY_KIND; null for a kind outside 0 to 6.
    const std::string *GetDirectory(int kind) const;
    // result = folder + "/" + name and 0; -1 and result unchanged for an unknown kind.
    int MakePath(int kind, std::string_view fileName, std::string &result) const;
    // Empty when the temporary, shapes and templates folders are usable,
    // else the message that ends the start.
    std::string CheckDirectories();

    void InstallSpellCheckDefaults();
    // Registers the graphics export filters of the program folder under the
    // local machine's "Export Options" when nothing is registered there.
    void InstallExportFilterDefaults();

    // --- The Options dialog
    // 1 when the user pressed OK and something changed, else 0; the
    // preferences change only at OK.
    int EditPreferences(int startPage);
    // Sets changeKind and changeFlags from the difference of two records.
    void ClassifyChange(const PREFERENCES &before, const PREFERENCES &after);
    // True when the last Options dialog changed something of that kind,
    // whatever else it changed with it.
    bool Changed(PREFERENCE_CHANGE kind) const { return (changeFlags >> kind) & 1; }
    static void SetPreferencesEditor(PreferencesEditor editor);
    static void SetDirectoryChooser(DirectoryChooser chooser);
    PREFERENCES &GetPreferences() { return preferences; }
    const PREFERENCES &GetPreferences() const { return preferences; }

    // The path of a key below the program key.
    std::string KeyPath(std::string_view subkey) const;

    // --- The record, in the order the program keeps it
    int32_t frameState = 1;          // "ApplicationFrameState": 1 = maximised at the last close
    int32_t zoomLevel = 50;          // "ZoomLevel"
    int32_t debugFlag = 0;           // "DebugFlag": read and written back only
    int32_t spellCheckerPresent = 1; // "SpellCheckerExistFlag"
    int32_t wrapByLetter = 0;        // "WrapByLetterFlag", never written
    int32_t disableVerticalFont = 0; // "DisableVerticalFontFlag", never written
    int32_t multiInstance = 0;       // "MultiInstanceFlag"
    std::string importedCommentSymbols = "{}"; // "ImportKVOComments"
    std::string defaultCodePageFontName;       // "DefaultCodePageFontName", never written
    std::string toolBarStateKey;     // the toolbars' key path, built by Load
    int32_t productLaunched = 0;     // "ProductLaunched": 1 once the settings were saved
    REGISTRY_KEY registryKey;        // used by every load and save routine
    int32_t changed = 0;             // set by the Options command after a change
    PREFERENCES preferences;
    int32_t changeKind = 0;          // what the last Options dialog changed
    // Every kind the last Options dialog changed, bit n for kind n: one
    // kind alone would hide an outline font change made together with a
    // data-dialog or analysis change.
    uint32_t changeFlags = 0;

    // Closes the splash window before a question of the folder check.
    std::function<void()> closeSplash;

private:
    void CloseSplash();
    bool OpenSubkey(std::string_view path);

    std::string programKey;
    std::string programFolder;
};
