// The registry routines of APP_SETTINGS: each creates (or opens) its key
// under the program key, reads or writes its values in the order of the
// settings table, and closes the key. Names are string-table ids.
#include "app_settings.h"
#include "setting_values.h"
#include "platform/gdi/color_palette.h"
#include <cstring>

namespace {

// Keys.
constexpr UINT KEY_PREFERENCES = 1704, KEY_GENERAL = 1705, KEY_OUTLINE = 1706, KEY_DIRECTORIES = 1707,
               KEY_BOXINFO = 1708, KEY_DIALOGS_DATA = 1710, KEY_ANALYSIS_PREFS = 1805;
constexpr UINT KEY_PROPERTIES = 1770, KEY_FLAGS = 1780, KEY_DEPLOYMENT_TABLE = 1771;
constexpr UINT KEY_ANALYZER = 1816, KEY_ANALYZER_ANALYSIS = 1817, KEY_ANALYZER_SIMULATION = 1818;
constexpr UINT KEY_IDENTIFY_PATHS = 1829;
constexpr UINT VALUE_DEPLOY_DEFAULTS = 1772;
// A literal name rather than a string id, so it goes straight to ReadDword and WriteDword instead
// of through the setting helpers.
constexpr const char *PRODUCT_LAUNCHED = "ProductLaunched";
// Fonts are stored as the raw bytes of the structure, so the layout of LOGFONT is also the layout
// of the stored record.
constexpr DWORD FONT_SIZE = sizeof(LOGFONT);
// Sixteen custom colours of 4 bytes each.
constexpr DWORD CUSTOM_COLORS_SIZE = 64;
constexpr COLORREF WHITE = 0x00FFFFFF;

// "Directories": value name and slot; slots 0 and 4 are not stored.
constexpr struct {
    UINT name;
    // Index into DIRECTORY_PREFS::folders, so it must stay below that array's COUNT of 7.
    int slot;
} DIRECTORY_VALUES[] = {{1738, 1}, {1739, 2}, {1740, 3}, {1742, 5}, {1743, 6}};

// "Flags": the warning flags by value name, in the order read and written.
constexpr struct {
    UINT name;
    // One-based, as WARNING_FLAGS::operator[] expects: it subtracts 1, so number 9 reaches
    // flags[8]. A number outside 1 to 10 would index past the array.
    int number;
} WARNING_VALUES[] = {{1781, 1}, {1782, 2}, {1783, 3}, {1784, 4}, {1785, 5}, {1732, 9},
                      {1800, 6}, {1801, 7}, {1802, 8}, {1803, 10}};

std::string Path(std::initializer_list<UINT> keys)
{
    std::string path;
    for (UINT key : keys) {
        // The separator goes only between names, so the path has no leading backslash:
        // KEY_PREFERENCES and KEY_OUTLINE give "Preferences\Outline".
        if (!path.empty())
            path += '\\';
        path += SettingName(key);
    }
    return path;
}

// A font face name replaced by the default code-page font (cut to the 31
// characters a face name holds).
void SetFaceName(LOGFONT &font, const std::string &face)
{
    // Clears all of the field, because strncpy below writes at most 31 characters and does not
    // touch the last byte. That byte stays zero and ends a name that was cut.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
}

// A record of int32 fields stored as DWORDs, by value name.
struct DwordField {
    UINT name;
    // A pointer to member, so that one table row serves both ReadFields and WriteFields and the
    // two cannot disagree on which value belongs to which field.
    int32_t ANALYSIS_SETTINGS::*field;
};

// ANALYSIS_SETTINGS is spread over three tables because its fields live under three keys: these
// four, the six simulation values and the ten display values. A field added to the structure is
// stored only once it has a row in one of them.
constexpr DwordField ANALYSIS_VALUES[] = {
    {1819, &ANALYSIS_SETTINGS::findPath},
    {1820, &ANALYSIS_SETTINGS::clearAnalysisPaths},
    {1821, &ANALYSIS_SETTINGS::showAnalysisAnimation},
    {1822, &ANALYSIS_SETTINGS::analysisBetweenStartEnd},
};
constexpr DwordField SIMULATION_VALUES[] = {
    {1823, &ANALYSIS_SETTINGS::numberOfRuns},
    {1824, &ANALYSIS_SETTINGS::numberOfCycles},
    {1825, &ANALYSIS_SETTINGS::onStop},
    {1826, &ANALYSIS_SETTINGS::clearSimulationPaths},
    {1827, &ANALYSIS_SETTINGS::showSimulationAnimation},
    {1828, &ANALYSIS_SETTINGS::simulationBetweenStartEnd},
};
// These ten go with the preferences, in LoadPreferences and SavePreferences; the other two tables
// are used by the analyzer routines.
constexpr DwordField ANALYSIS_DISPLAY_VALUES[] = {
    {1806, &ANALYSIS_SETTINGS::currentBoxColor},
    {1807, &ANALYSIS_SETTINGS::currentPathColor},
    {1808, &ANALYSIS_SETTINGS::showBoxIds},
    {1809, &ANALYSIS_SETTINGS::showLineNumbers},
    {1810, &ANALYSIS_SETTINGS::showInitialFieldValues},
    {1811, &ANALYSIS_SETTINGS::showPathIds},
    {1812, &ANALYSIS_SETTINGS::saveToHistory},
    {1813, &ANALYSIS_SETTINGS::showNavigatorOnWalk},
    {1814, &ANALYSIS_SETTINGS::autoRecalcTotals},
    {1815, &ANALYSIS_SETTINGS::animationDelay},
};

template <size_t N>
void ReadFields(REGISTRY_KEY &key, const DwordField (&fields)[N], ANALYSIS_SETTINGS &settings)
{
    // The array size N is deduced from the table, so a new row is picked up here and in
    // WriteFields without further change.
    for (const DwordField &value : fields)
        ReadSetting(key, value.name, settings.*value.field);
}

template <size_t N>
void WriteFields(REGISTRY_KEY &key, const DwordField (&fields)[N], const ANALYSIS_SETTINGS &settings)
{
    for (const DwordField &value : fields)
        WriteSetting(key, value.name, settings.*value.field);
}

// The outline values after "OutlineFont": the six symbols.
std::string OUTLINE_PREFS::*const SYMBOLS[] = {&OUTLINE_PREFS::commentStart,    &OUTLINE_PREFS::commentEnd,
                                               &OUTLINE_PREFS::newTextArea,     &OUTLINE_PREFS::newTextLine,
                                               &OUTLINE_PREFS::textSelectStart, &OUTLINE_PREFS::textSelEnd};
// Runs parallel to SYMBOLS: name i belongs to member i. The loops take their length from SYMBOLS,
// so both arrays must grow together and keep the same order.
constexpr UINT SYMBOL_NAMES[] = {1762, 1763, 1764, 1765, 1766, 1767};

} // namespace

// --- Properties\Flags

void APP_SETTINGS::LoadFlags()
{
    // If the key cannot be opened, all the members keep the values they had. LoadPreferences
    // depends on two members read here, productLaunched and defaultCodePageFontName, so this
    // routine has to run before it.
    if (!OpenSubkey(Path({KEY_PROPERTIES, KEY_FLAGS})))
        return;
    ReadSetting(registryKey, 1794, importedCommentSymbols);
    ReadSetting(registryKey, 1769, frameState);
    for (const auto &warning : WARNING_VALUES)
        ReadSetting(registryKey, warning.name, preferences.warnings[warning.number]);
    ReadSetting(registryKey, 1786, zoomLevel);
    ReadSetting(registryKey, 1792, debugFlag);
    ReadSetting(registryKey, 1793, spellCheckerPresent);
    ReadSetting(registryKey, 1795, wrapByLetter);
    ReadSetting(registryKey, 1796, disableVerticalFont);
    ReadSetting(registryKey, 1797, defaultCodePageFontName);
    // Read through a DWORD of its own because the member is an int32_t; productLaunched is
    // replaced only when the read succeeds.
    DWORD launched = 0;
    if (registryKey.ReadDword(PRODUCT_LAUNCHED, launched))
        productLaunched = static_cast<int32_t>(launched);
    ReadSetting(registryKey, 1798, multiInstance);
    // Left uninitialised, so it may be looked at only after the record was read successfully.
    uint8_t colors[CUSTOM_COLORS_SIZE];
    if (ReadSettingRecord(registryKey, SettingName(1799), colors, CUSTOM_COLORS_SIZE)) {
        // Sixteen little-endian COLORREFs; white leaves the palette entry as it is.
        for (int i = 0; i < 16; ++i) {
            const uint8_t *bytes = colors + 4 * i;
            // The top byte is widened to COLORREF before the shift, since shifting a promoted int
            // by 24 could run into its sign bit. The hex bytes 10 20 30 00 give 0x00302010.
            const COLORREF color = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<COLORREF>(bytes[3]) << 24;
            if (color != WHITE)
                COLOR_PALETTE[FIRST_CUSTOM_COLOR + i] = color;
        }
    }
    // The key object is a member shared by all these routines, so each closes it before the next
    // one opens another key.
    registryKey.Close();
}

void APP_SETTINGS::SaveFlags()
{
    // Set before the key is opened, so it holds for the rest of the run even if nothing can be
    // written. A LoadPreferences called after this no longer counts as a first run and leaves the
    // stored note and data fonts alone.
    productLaunched = 1;
    if (!OpenSubkey(Path({KEY_PROPERTIES, KEY_FLAGS})))
        return;
    // The values 1795 to 1797, which LoadFlags reads, are not written here, so their stored
    // contents stay untouched.
    WriteSetting(registryKey, 1794, importedCommentSymbols);
    WriteSetting(registryKey, 1769, frameState);
    for (const auto &warning : WARNING_VALUES)
        WriteSetting(registryKey, warning.name, preferences.warnings[warning.number]);
    WriteSetting(registryKey, 1786, zoomLevel);
    WriteSetting(registryKey, 1792, debugFlag);
    WriteSetting(registryKey, 1793, spellCheckerPresent);
    registryKey.WriteDword(PRODUCT_LAUNCHED, static_cast<DWORD>(productLaunched));
    WriteSetting(registryKey, 1798, multiInstance);
    uint8_t colors[CUSTOM_COLORS_SIZE];
    for (int i = 0; i < 16; ++i) {
        const COLORREF color = COLOR_PALETTE[FIRST_CUSTOM_COLOR + i];
        // Lowest byte first, the reverse of the assembly in LoadFlags: 0x00302010 is stored as the
        // hex bytes 10 20 30 00.
        for (int b = 0; b < 4; ++b)
            colors[4 * i + b] = static_cast<uint8_t>(color >> (8 * b));
    }
    WriteSettingRecord(registryKey, SettingName(1799), colors, CUSTOM_COLORS_SIZE);
    registryKey.Close();
}

// --- Preferences: each subkey only when the one before it could be opened

void APP_SETTINGS::LoadPreferences()
{
    // Fetched once, for the first-run fonts and for the outline font, which takes it on every
    // load.
    const BYTE systemCharSet = SystemCharSet();
    // The face and character set of fonts stored before the settings were
    // first saved give way to the default code-page font, when one is set.
    const bool firstRun = productLaunched == 0 && !defaultCodePageFontName.empty();
    GENERAL_PREFS &general = preferences.general;
    // A failure here or at a later key ends the whole load. Groups already read stay in place and
    // the remaining ones keep their earlier values.
    if (!OpenSubkey(Path({KEY_PREFERENCES, KEY_GENERAL})))
        return;
    ReadSettingLow16(registryKey, 1733, general.units);
    ReadSetting(registryKey, 1734, general.userName);
    ReadSetting(registryKey, 1735, general.companyName);
    ReadSetting(registryKey, 1736, general.eMail);
    ReadSettingLow16(registryKey, 1737, general.scope);
    // Goes through an int16_t because the helper fills 16 bits while the member has 32. On a
    // failed read the member keeps its value.
    int16_t showStartup = 0;
    if (ReadSettingLow16(registryKey, 1804, showStartup))
        general.showStartupDialog = showStartup; // sign-extended
    registryKey.Close();

    if (!OpenSubkey(Path({KEY_PREFERENCES, KEY_DIRECTORIES})))
        return;
    for (const auto &value : DIRECTORY_VALUES)
        ReadSetting(registryKey, value.name, preferences.directories.folders[static_cast<size_t>(value.slot)]);
    registryKey.Close();

    DATA_DIALOG_PREFS &data = preferences.dataDialogs;
    if (!OpenSubkey(Path({KEY_PREFERENCES, KEY_BOXINFO})))
        return;
    ReadSetting(registryKey, 1744, data.notesBackColor);
    ReadSetting(registryKey, 1745, data.notesTextColor);
    // The pointers lead into preferences, so both fonts get the same treatment and are stored by
    // the assignment at the end of the loop body.
    for (auto [name, font] : {std::pair{1746u, &data.notesFont}, std::pair{1837u, &data.dataFont}}) {
        // The record is read into a local font, so a failed read leaves the preference as it was.
        // It also skips just this font and the loop goes on to the other.
        LOGFONT read{};
        if (!ReadSettingRecord(registryKey, SettingName(name), &read, FONT_SIZE))
            continue;
        // After the first run the stored face and character set are taken unchanged, unlike those
        // of the outline font further down.
        if (firstRun) {
            SetFaceName(read, defaultCodePageFontName);
            read.lfCharSet = systemCharSet;
        }
        *font = read;
    }
    ReadSetting(registryKey, 1838, data.dataBackColor);
    ReadSetting(registryKey, 1839, data.dataTextColor);
    ReadSetting(registryKey, 1747, data.autoRowHeight);
    // Read into a separate object for the same reason as the fonts: data.spreadsheet changes only
    // when the complete record was obtained.
    SPREADSHEET_SETTING sheet;
    if (ReadSettingRecord(registryKey, SettingName(1748), sheet.bytes.data(), SPREADSHEET_SETTING::SIZE)) {
        if (firstRun)
            sheet.SetFaceName(defaultCodePageFontName);
        data.spreadsheet = sheet;
    }
    registryKey.Close();

    OUTLINE_PREFS &outline = preferences.outline;
    if (!OpenSubkey(Path({KEY_PREFERENCES, KEY_OUTLINE})))
        return;
    ReadSetting(registryKey, 1755, outline.showLineNumbers);
    // String 1808 also names a value in ANALYSIS_DISPLAY_VALUES. The two do not collide because
    // they are stored under different keys.
    ReadSetting(registryKey, 1808, outline.showBoxIds);
    ReadSetting(registryKey, 1756, outline.activateKeyboardMacros);
    ReadSetting(registryKey, 1757, outline.newOnEnter);
    ReadSetting(registryKey, 1758, outline.backgroundColor);
    ReadSetting(registryKey, 1759, outline.selectionColor);
    ReadSetting(registryKey, 1760, outline.textColor);
    LOGFONT outlineFont{};
    if (ReadSettingRecord(registryKey, SettingName(1761), &outlineFont, FONT_SIZE)) {
        // Judged by character set and not by first run. If the record holds 0 and the system uses
        // 204, the face gives way to the default font and the set becomes 204. Once that is saved,
        // the next load finds 204 on both sides and keeps the face.
        if (outlineFont.lfCharSet != systemCharSet && !defaultCodePageFontName.empty())
            SetFaceName(outlineFont, defaultCodePageFontName);
        // Applied even when no default font is set, so a loaded outline font always carries the
        // system's character set.
        outlineFont.lfCharSet = systemCharSet;
        outline.font = outlineFont;
    }
    for (size_t i = 0; i < std::size(SYMBOLS); ++i)
        ReadSetting(registryKey, SYMBOL_NAMES[i], outline.*SYMBOLS[i]);
    registryKey.Close();

    // The flag is a member of the data dialog preferences but has a key of its own, apart from the
    // values read under KEY_BOXINFO.
    if (!OpenSubkey(Path({KEY_PREFERENCES, KEY_DIALOGS_DATA})))
        return;
    ReadSetting(registryKey, 1768, data.diagrammerOpen);
    registryKey.Close();

    if (!OpenSubkey(Path({KEY_PREFERENCES, KEY_ANALYSIS_PREFS})))
        return;
    // Fills only the last ten fields of the analysis settings. The first ten come from
    // LoadAnalyzerSettings, so a complete record needs both calls.
    ReadFields(registryKey, ANALYSIS_DISPLAY_VALUES, preferences.analysis);
    registryKey.Close();
}

void APP_SETTINGS::SavePreferences()
{
    const GENERAL_PREFS &general = preferences.general;
    // The keys are written in the order in which LoadPreferences reads them, with the same early
    // exit: groups before a key that cannot be opened are already stored, those after it are not.
    if (!OpenSubkey(Path({KEY_PREFERENCES, KEY_GENERAL})))
        return;
    WriteSetting(registryKey, 1733, general.units);
    WriteSetting(registryKey, 1734, general.userName);
    WriteSetting(registryKey, 1735, general.companyName);
    WriteSetting(registryKey, 1736, general.eMail);
    WriteSetting(registryKey, 1737, general.scope);
    // Written from 32 bits but read back through 16, so only values that fit an int16_t, such as 0
    // and 1, survive the round trip.
    WriteSetting(registryKey, 1804, general.showStartupDialog);
    registryKey.Close();

    if (!OpenSubkey(Path({KEY_PREFERENCES, KEY_DIRECTORIES})))
        return;
    for (const auto &value : DIRECTORY_VALUES)
        WriteSetting(registryKey, value.name, preferences.directories.folders[static_cast<size_t>(value.slot)]);
    registryKey.Close();

    const DATA_DIALOG_PREFS &data = preferences.dataDialogs;
    if (!OpenSubkey(Path({KEY_PREFERENCES, KEY_BOXINFO})))
        return;
    WriteSetting(registryKey, 1744, data.notesBackColor);
    WriteSetting(registryKey, 1745, data.notesTextColor);
    WriteSettingRecord(registryKey, SettingName(1746), &data.notesFont, FONT_SIZE);
    WriteSetting(registryKey, 1838, data.dataBackColor);
    WriteSetting(registryKey, 1839, data.dataTextColor);
    // Written in a different place than it is read, which is harmless because values are found by
    // name and not by position.
    WriteSettingRecord(registryKey, SettingName(1837), &data.dataFont, FONT_SIZE);
    WriteSetting(registryKey, 1747, data.autoRowHeight);
    // All 146 bytes go back, so the parts the program only carries survive a load and save.
    WriteSettingRecord(registryKey, SettingName(1748), data.spreadsheet.bytes.data(), SPREADSHEET_SETTING::SIZE);
    registryKey.Close();

    const OUTLINE_PREFS &outline = preferences.outline;
    if (!OpenSubkey(Path({KEY_PREFERENCES, KEY_OUTLINE})))
        return;
    WriteSetting(registryKey, 1755, outline.showLineNumbers);
    WriteSetting(registryKey, 1808, outline.showBoxIds);
    WriteSetting(registryKey, 1756, outline.activateKeyboardMacros);
    WriteSetting(registryKey, 1757, outline.newOnEnter);
    WriteSetting(registryKey, 1758, outline.backgroundColor);
    WriteSetting(registryKey, 1759, outline.selectionColor);
    WriteSetting(registryKey, 1760, outline.textColor);
    WriteSettingRecord(registryKey, SettingName(1761), &outline.font, FONT_SIZE);
    for (size_t i = 0; i < std::size(SYMBOLS); ++i)
        WriteSetting(registryKey, SYMBOL_NAMES[i], outline.*SYMBOLS[i]);
    registryKey.Close();

    if (!OpenSubkey(Path({KEY_PREFERENCES, KEY_DIALOGS_DATA})))
        return;
    WriteSetting(registryKey, 1768, data.diagrammerOpen);
    registryKey.Close();

    if (!OpenSubkey(Path({KEY_PREFERENCES, KEY_ANALYSIS_PREFS})))
        return;
    WriteFields(registryKey, ANALYSIS_DISPLAY_VALUES, preferences.analysis);
    registryKey.Close();
}

// --- AnalyzerSettings

void APP_SETTINGS::LoadAnalysisSettings()
{
    if (!OpenSubkey(Path({KEY_ANALYZER, KEY_ANALYZER_ANALYSIS})))
        return;
    // Touches only the four fields in its table, so it can run before or after
    // LoadSimulationSettings although both fill preferences.analysis.
    ReadFields(registryKey, ANALYSIS_VALUES, preferences.analysis);
    registryKey.Close();
}

void APP_SETTINGS::SaveAnalysisSettings()
{
    if (!OpenSubkey(Path({KEY_ANALYZER, KEY_ANALYZER_ANALYSIS})))
        return;
    WriteFields(registryKey, ANALYSIS_VALUES, preferences.analysis);
    registryKey.Close();
}

void APP_SETTINGS::LoadSimulationSettings()
{
    if (!OpenSubkey(Path({KEY_ANALYZER, KEY_ANALYZER_SIMULATION})))
        return;
    ReadFields(registryKey, SIMULATION_VALUES, preferences.analysis);
    registryKey.Close();
}

void APP_SETTINGS::SaveSimulationSettings()
{
    if (!OpenSubkey(Path({KEY_ANALYZER, KEY_ANALYZER_SIMULATION})))
        return;
    WriteFields(registryKey, SIMULATION_VALUES, preferences.analysis);
    registryKey.Close();
}

void APP_SETTINGS::LoadAnalyzerSettings()
{
    // Each call opens and closes its own key, so a failure in the first does not stop the second,
    // unlike the chain in LoadPreferences.
    LoadAnalysisSettings();
    LoadSimulationSettings();
}

void APP_SETTINGS::SaveAnalyzerSettings()
{
    SaveAnalysisSettings();
    SaveSimulationSettings();
}

// --- Read and written when their dialogs ask

void APP_SETTINGS::LoadIdentifyPathsSettings(int32_t values[IDENTIFY_PATHS_COUNT])
{
    // The caller should put its defaults into the array first, since the elements are left as
    // passed when the key cannot be opened.
    if (!OpenSubkey(Path({KEY_IDENTIFY_PATHS})))
        return;
    // The names are consecutive string ids: element 0 uses 1830, element 1 uses 1831.
    // SaveIdentifyPathsSettings counts the same way, so the ids must stay in one unbroken run.
    for (int i = 0; i < IDENTIFY_PATHS_COUNT; ++i)
        ReadSetting(registryKey, 1830 + static_cast<UINT>(i), values[i]);
    registryKey.Close();
}

void APP_SETTINGS::SaveIdentifyPathsSettings(const int32_t values[IDENTIFY_PATHS_COUNT])
{
    if (!OpenSubkey(Path({KEY_IDENTIFY_PATHS})))
        return;
    for (int i = 0; i < IDENTIFY_PATHS_COUNT; ++i)
        WriteSetting(registryKey, 1830 + static_cast<UINT>(i), values[i]);
    registryKey.Close();
}

int APP_SETTINGS::LoadDeployTableDefaults(uint8_t buffer[DEPLOY_DEFAULTS_SIZE])
{
    if (!OpenSubkey(Path({KEY_PROPERTIES, KEY_DEPLOYMENT_TABLE})))
        return 0;
    // The outcome is held in a variable so that the key is closed on success and on failure alike
    // before the method returns.
    const bool read = ReadSettingRecord(registryKey, SettingName(VALUE_DEPLOY_DEFAULTS), buffer, DEPLOY_DEFAULTS_SIZE);
    registryKey.Close();
    return read ? 1 : 0;
}

int APP_SETTINGS::SaveDeployTableDefaults(const uint8_t data[DEPLOY_DEFAULTS_SIZE])
{
    const std::string name = SettingName(VALUE_DEPLOY_DEFAULTS);
    // The name is tested first, so with an empty name the key is not opened and nothing is
    // written.
    if (name.empty() || !OpenSubkey(Path({KEY_PROPERTIES, KEY_DEPLOYMENT_TABLE})))
        return 0;
    const BOOL written = registryKey.WriteBinary(name, data, DEPLOY_DEFAULTS_SIZE);
    registryKey.Close();
    return written ? 1 : 0;
}
