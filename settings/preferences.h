// The part of the program settings that the Options dialog edits, in the
// order the settings record holds it: general, folders, outline, data
// dialogs, analysis display and the optional warnings. The application keeps
// one set for the whole run (APP_SETTINGS); the registry keys under
// "Preferences", "AnalyzerSettings" and "Properties\Flags" fill it.
#pragma once
#include "outline_prefs.h"
#include "platform/win_types.h"
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The worksheet's stored setting, kept as its 146 bytes ("SpreadSheetSetting"):
// a zero-terminated font face name from byte 0, int16 at 64 (10), int16 at
// 94 (1), int32 at 96 (1), int16 at 100 (1), int16 at 102 (0), zeros
// elsewhere. The program uses the face name and carries the rest.
struct SPREADSHEET_SETTING {
    static constexpr DWORD SIZE = 146;
    static constexpr size_t FACE_NAME_SIZE = 64; // the name ends before byte 64

    SPREADSHEET_SETTING();
    std::string FaceName() const;
    void SetFaceName(std::string_view face); // cut to 63 characters

    std::array<uint8_t, SIZE> bytes{};
};

struct GENERAL_PREFS {
    std::string userName;    // "UserName"
    std::string companyName; // "CompanyName"
    std::string eMail;       // "E-Mail"
    int16_t units = 0;       // 0 inches, 1 centimetres, 2 points
    int16_t scope = 0;       // spelling and find results: 0 on the diagram, 1 in the outline
    int32_t showStartupDialog = 1;
};

// The folders by slot: 0 program, 1 diagrams, 2 shapes, 3 diagram templates,
// 4 cluster templates, 5 temporary files, 6 clip art.
struct DIRECTORY_PREFS {
    static constexpr int COUNT = 7;
    std::array<std::string, COUNT> folders;

    // The viewer's folders: the program folder, with the palettes in its
    // "shapes" folder as the program folder is laid out.
    void SetViewerDefaults(const std::string &programFolder);
};

struct DATA_DIALOG_PREFS {
    DATA_DIALOG_PREFS();
    int32_t notesBackColor = 47; // palette indexes
    int32_t notesTextColor = 40;
    LOGFONT notesFont{};
    int32_t dataBackColor = 47;
    int32_t dataTextColor = 40;
    LOGFONT dataFont{};
    SPREADSHEET_SETTING spreadsheet;
    int32_t autoRowHeight = 1;
    int32_t diagrammerOpen = 1; // "DrawToolFlag"
};

// 80 bytes: twenty int32. The first ten belong to the Analysis & Simulation
// Settings dialog, the last ten to the Analysis preference page.
struct ANALYSIS_SETTINGS {
    int32_t findPath = 0;
    int32_t clearAnalysisPaths = 0;
    int32_t showAnalysisAnimation = 0;
    int32_t analysisBetweenStartEnd = 0;
    int32_t numberOfRuns = 1;
    int32_t numberOfCycles = 1;
    int32_t onStop = 0;
    int32_t clearSimulationPaths = 0;
    int32_t showSimulationAnimation = 0;
    int32_t simulationBetweenStartEnd = 0;
    int32_t currentBoxColor = 43; // palette indexes
    int32_t currentPathColor = 8;
    int32_t showBoxIds = 1;
    int32_t showLineNumbers = 1;
    int32_t showInitialFieldValues = 1;
    int32_t showPathIds = 1;
    int32_t saveToHistory = 1;
    int32_t showNavigatorOnWalk = 1;
    int32_t autoRecalcTotals = 1;
    int32_t animationDelay = 10; // milliseconds
};
static_assert(sizeof(ANALYSIS_SETTINGS) == 80);

// The optional warnings, numbered 1 to 10: 1 rebuild confirm, 2 artist
// changed, 3 fit box to text, 4 modify data fields, 5 different-object
// shift-click, 6 analyze confirm, 7 simulate confirm, 8 associate
// deployment, 9 show unfitted boxes, 10 no data fields. 1 means "do not show
// again", except for 9, where 1 means the warning is shown.
struct WARNING_FLAGS {
    static constexpr int COUNT = 10;
    static constexpr int SHOW_UNFITTED = 9;

    WARNING_FLAGS() { flags[SHOW_UNFITTED - 1] = 1; }
    int32_t &operator[](int number) { return flags[static_cast<size_t>(number - 1)]; }
    int32_t operator[](int number) const { return flags[static_cast<size_t>(number - 1)]; }

    std::array<int32_t, COUNT> flags{};
};

struct PREFERENCES {
    PREFERENCES();
    GENERAL_PREFS general;
    DIRECTORY_PREFS directories;
    OUTLINE_PREFS outline;
    DATA_DIALOG_PREFS dataDialogs;
    ANALYSIS_SETTINGS analysis;
    WARNING_FLAGS warnings;
};

// The font every font setting starts with: "Arial" (string 1723), height
// -12, weight 400, the character set of the stock system font, quality 1.
LOGFONT DefaultSettingsFont();
// The character set of the stock system font.
BYTE SystemCharSet();

// The program's preferences: those of the settings the application made
// current (APP_SETTINGS::MakeCurrent), else a set of defaults.
PREFERENCES &GetProgramPreferences();
