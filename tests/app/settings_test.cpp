// The settings record through the registry: values saved and loaded back,
// values of the wrong type or size leaving the defaults, the first-run font
// fix, custom colours, dialog positions, folders and the spelling defaults.
#include "platform/folders.h"
#include "app_fixture.h"
#include "settings/app_settings.h"
#include "settings/dialog_positions.h"
#include "shapeeditor/app/shape_editor_app.h"
#include "settings/registry_key.h"
#include "platform/gdi/color_palette.h"
#include <cstring>
#include <filesystem>

namespace {

// Must spell the same key as the two parts given to SetProgramKey in SetUp, below "Software". Put
// writes here directly, and the settings would not find its values under another path.
constexpr const char *PROGRAM_KEY = "Software\\HALVERN\\KESTROVA\\Kestrova 5.1";

// Two settings records share one registry key. A test saves through the first and loads through
// the second, so a value can only come back by way of the registry. The custom colours are not
// part of either record but live in the global COLOR_PALETTE, which is why the fixture keeps a
// copy of them.
class SettingsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Both records get the same key and folder; with different keys, reread would not see what
        // settings saved.
        for (APP_SETTINGS *s : {&settings, &reread}) {
            s->SetProgramKey("HALVERN\\KESTROVA", "Kestrova 5.1");
            s->SetProgramFolder("/opt/kestrova");
        }
        // Loading settings can change these palette entries, which outlive the test. The copy runs
        // from the first custom colour to the end of the palette, and TearDown puts it back.
        savedColors.assign(COLOR_PALETTE + FIRST_CUSTOM_COLOR, COLOR_PALETTE + COLOR_COUNT);
    }
    void TearDown() override
    {
        std::copy(savedColors.begin(), savedColors.end(), COLOR_PALETTE + FIRST_CUSTOM_COLOR);
        AppTest::TearDown();
    }
    // Writes values under the program key as another program would.
    void Put(const std::string &subkey, const std::string &name, DWORD type, const void *data, DWORD size)
    {
        // Goes past the settings classes, so type and size are stored as given even where they do
        // not fit the value. A failed ASSERT_EQ leaves only this helper, not the test that called
        // it.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, (std::string(PROGRAM_KEY) + "\\" + subkey).c_str(), &key),
                  ERROR_SUCCESS);
        RegSetValueEx(key, name.c_str(), 0, type, static_cast<const BYTE *>(data), size);
        RegCloseKey(key);
    }
    void PutDword(const std::string &subkey, const std::string &name, DWORD value)
    {
        Put(subkey, name, REG_DWORD, &value, sizeof value);
    }

    APP_SETTINGS settings, reread;
    std::vector<COLORREF> savedColors;
};

TEST_F(SettingsTest, EveryKindOfValueComesBack)
{
    // Nothing has been stored yet, so this load yields the defaults checked next.
    settings.Load();
    // A reference into the record, not a copy: the changes made through p below are what Save
    // writes.
    PREFERENCES &p = settings.GetPreferences();
    EXPECT_EQ(p.directories.folders[2], "/opt/kestrova/shapes"); // the defaults from the program folder
    EXPECT_EQ(p.directories.folders[5], "/opt/kestrova/temp");
    EXPECT_EQ(p.general.showStartupDialog, 1);
    EXPECT_EQ(p.warnings[9], 1);

    settings.frameState = 0;
    settings.spellCheckerPresent = 0;
    settings.importedCommentSymbols = "<>";
    p.general.units = 2;
    p.general.eMail = "ann@example.org";
    p.general.showStartupDialog = 0;
    p.directories.folders[3] = "/srv/templates";
    p.outline.selectionColor = 12;
    p.outline.font.lfHeight = -20;
    std::strcpy(p.outline.font.lfFaceName, "Liberation Serif");
    p.outline.textSelEnd = "}";
    p.dataDialogs.dataFont.lfWeight = 700;
    p.dataDialogs.spreadsheet.SetFaceName("Courier");
    p.dataDialogs.diagrammerOpen = 0;
    p.analysis.numberOfRuns = 25;
    p.analysis.animationDelay = 40;
    p.warnings[6] = 1;
    COLOR_PALETTE[FIRST_CUSTOM_COLOR + 2] = RGB(1, 2, 3);
    settings.Save();
    // After a save the record counts as launched. FirstRunFontFix shows what the flag does: once
    // it is 1, a stored notes font is kept as it is.
    EXPECT_EQ(settings.productLaunched, 1);

    // The palette is shared by both records, so the colour set above would still be there without
    // any load. Overwriting it makes the check at the end depend on what was saved.
    COLOR_PALETTE[FIRST_CUSTOM_COLOR + 2] = RGB(255, 255, 255);
    reread.Load();
    const PREFERENCES &q = reread.GetPreferences();
    EXPECT_EQ(reread.frameState, 0);
    EXPECT_EQ(reread.spellCheckerPresent, 0);
    EXPECT_EQ(reread.importedCommentSymbols, "<>");
    EXPECT_EQ(reread.productLaunched, 1);
    EXPECT_EQ(q.general.units, 2);
    EXPECT_EQ(q.general.eMail, "ann@example.org");
    EXPECT_EQ(q.general.showStartupDialog, 0);
    EXPECT_EQ(q.directories.folders[3], "/srv/templates");
    EXPECT_EQ(q.outline.selectionColor, 12);
    // Compares the whole structure, including the bytes behind the end of the face name, as the
    // font is stored as one binary block.
    EXPECT_EQ(std::memcmp(&q.outline.font, &p.outline.font, sizeof(LOGFONT)), 0);
    EXPECT_EQ(q.outline.textSelEnd, "}");
    EXPECT_EQ(q.dataDialogs.dataFont.lfWeight, 700);
    EXPECT_EQ(q.dataDialogs.spreadsheet.bytes, p.dataDialogs.spreadsheet.bytes);
    EXPECT_EQ(q.dataDialogs.diagrammerOpen, 0);
    EXPECT_EQ(q.analysis.numberOfRuns, 25);
    EXPECT_EQ(q.analysis.animationDelay, 40);
    EXPECT_EQ(q.warnings[6], 1);
    EXPECT_EQ(COLOR_PALETTE[FIRST_CUSTOM_COLOR + 2], RGB(1, 2, 3));
}

TEST_F(SettingsTest, WrongTypesAndSizesKeepTheDefaults)
{
    // The two bytes are the digit and its terminator. The text is not converted to a number: units
    // stays 0 rather than becoming 2.
    Put("Preferences\\General", "Units", REG_SZ, "2", 2);               // a string for a DWORD
    PutDword("Preferences\\General", "ShowStartupDialog", 65537);      // low 16 bits: 1
    PutDword("Preferences\\General", "SpellDiagOutline", 0x30001);     // low 16 bits: 1
    // One byte short of a LOGFONT, which has 60: five 4-byte numbers, eight single bytes and 32
    // characters. The zeros would show as an empty face name if the block were taken.
    const uint8_t shortFont[59] = {};
    Put("Preferences\\BoxInfo", "BoxInfoFont", REG_BINARY, shortFont, sizeof shortFont);
    const uint8_t longSheet[147] = {};
    Put("Preferences\\BoxInfo", "SpreadSheetSetting", REG_BINARY, longSheet, sizeof longSheet);
    Put("Preferences\\Outline", "CommentStart", REG_DWORD, "\1\0\0\0", 4); // a DWORD for a string
    // Marked as a DWORD but only two bytes long, so zoomLevel keeps its 50 and does not become 7.
    const uint16_t shortDword = 7;
    Put("Properties\\Flags", "ZoomLevel", REG_DWORD, &shortDword, sizeof shortDword);
    settings.Load();
    const PREFERENCES &p = settings.GetPreferences();
    // A freshly constructed record, to compare the font with.
    const PREFERENCES defaults;
    EXPECT_EQ(p.general.units, 0);
    EXPECT_EQ(p.general.showStartupDialog, 1);
    EXPECT_EQ(p.general.scope, 1);
    EXPECT_EQ(std::memcmp(&p.dataDialogs.notesFont, &defaults.dataDialogs.notesFont, sizeof(LOGFONT)), 0);
    EXPECT_EQ(p.dataDialogs.spreadsheet.FaceName(), "Arial");
    EXPECT_EQ(p.outline.commentStart, "{");
    EXPECT_EQ(settings.zoomLevel, 50);
}

TEST_F(SettingsTest, ShowStartupDialogIsSignExtended)
{
    // Only the low 16 bits count, read as a signed number: 0xFFFF gives -1, while 65537 in the
    // test above gives 1.
    PutDword("Preferences\\General", "ShowStartupDialog", 0xFFFF);
    settings.Load();
    EXPECT_EQ(settings.GetPreferences().general.showStartupDialog, -1);
}

// Until the settings were saved once, stored fonts take the default code-page font.
TEST_F(SettingsTest, FirstRunFontFix)
{
    // 16 bytes are the 15 characters of the name and its terminator.
    Put("Properties\\Flags", "DefaultCodePageFontName", REG_SZ, "Liberation Mono", 16);
    LOGFONT stored{};
    std::strcpy(stored.lfFaceName, "Tahoma");
    // A character set unlike the system's, so that a correction can be told from a stored value
    // left alone.
    stored.lfCharSet = 77;
    Put("Preferences\\BoxInfo", "BoxInfoFont", REG_BINARY, &stored, sizeof stored);
    Put("Preferences\\Outline", "OutlineFont", REG_BINARY, &stored, sizeof stored);
    // ProductLaunched is not stored yet, so both fonts lose the stored Tahoma to the default
    // code-page font.
    settings.Load();
    const PREFERENCES &p = settings.GetPreferences();
    EXPECT_STREQ(p.dataDialogs.notesFont.lfFaceName, "Liberation Mono");
    EXPECT_EQ(p.dataDialogs.notesFont.lfCharSet, SystemCharSet());
    EXPECT_STREQ(p.outline.font.lfFaceName, "Liberation Mono");

    // With the flag set, the same stored bytes give another result: the notes font keeps Tahoma
    // and its character set 77. They are loaded into the second record, which the first load has
    // not touched.
    PutDword("Properties\\Flags", "ProductLaunched", 1);
    reread.Load();
    EXPECT_STREQ(reread.GetPreferences().dataDialogs.notesFont.lfFaceName, "Tahoma");
    EXPECT_EQ(reread.GetPreferences().dataDialogs.notesFont.lfCharSet, 77);
    // The outline font's character set is corrected at every start.
    EXPECT_STREQ(reread.GetPreferences().outline.font.lfFaceName, "Liberation Mono");
    EXPECT_EQ(reread.GetPreferences().outline.font.lfCharSet, SystemCharSet());
}

TEST_F(SettingsTest, WhiteCustomColoursLeaveThePaletteAlone)
{
    // Entry i of the stored block belongs to palette entry FIRST_CUSTOM_COLOR + i.
    COLORREF colors[16];
    std::fill(std::begin(colors), std::end(colors), RGB(255, 255, 255));
    colors[4] = RGB(10, 20, 30);
    Put("Properties\\Flags", "CustomColors", REG_BINARY, colors, sizeof colors);
    // Entry 3 is white in the stored block. White counts as not set, so this colour must survive
    // the load, while entry 4 takes the stored RGB(10, 20, 30).
    COLOR_PALETTE[FIRST_CUSTOM_COLOR + 3] = RGB(9, 9, 9);
    settings.Load();
    EXPECT_EQ(COLOR_PALETTE[FIRST_CUSTOM_COLOR + 3], RGB(9, 9, 9));
    EXPECT_EQ(COLOR_PALETTE[FIRST_CUSTOM_COLOR + 4], RGB(10, 20, 30));
}

TEST_F(SettingsTest, DialogPositionsByToolId)
{
    // A stored position is three 32-bit numbers: the tool id, then x and y.
    const int32_t fifth[3] = {999, 40, 50};
    Put("-Dialogs State", "Dialog5", REG_BINARY, fifth, sizeof fifth);
    DIALOG_POSITIONS positions;
    positions.SetProgramKey(PROGRAM_KEY);
    // Start values that differ from every expected answer, so that the -1 below must come from the
    // call.
    int x = 1, y = 1;
    positions.GetPosition(340, x, y);
    EXPECT_EQ(x, -1); // unknown until stored
    positions.Load();
    positions.GetPosition(999, x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
    // The fifth entry now carries the id 999, so 340 no longer finds a position there. After a
    // load the answer is 0, 0 and not the -1 given before it.
    positions.GetPosition(340, x, y); // the old id of the fifth entry
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    positions.SetPosition(376, 7, 8);
    positions.Save();
    EXPECT_EQ(positions.status, 0);

    // A new object holds nothing of the first one, so 7 and 8 can only come from the registry.
    DIALOG_POSITIONS again;
    again.SetProgramKey(PROGRAM_KEY);
    again.Load();
    again.GetPosition(376, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

TEST_F(SettingsTest, FoldersByKind)
{
    settings.Load();
    std::string path = "unchanged";
    // 7 is no folder kind: the call returns -1 and leaves the caller's path as it was.
    // GetDirectory answers a bad kind with a null pointer, so its result may be dereferenced only
    // for a valid one.
    EXPECT_EQ(settings.MakePath(7, "x", path), -1);
    EXPECT_EQ(path, "unchanged");
    EXPECT_EQ(settings.GetDirectory(-1), nullptr);
    EXPECT_EQ(settings.MakePath(DIR_SHAPES, "shape001.shp", path), 0);
    EXPECT_EQ(path, "/opt/kestrova/shapes/shape001.shp");
    EXPECT_EQ(*settings.GetDirectory(DIR_DIAGRAMS), GetDocumentsFolder()); // the user's, not the program's
    EXPECT_EQ(*settings.GetDirectory(DIR_TEMP), "/opt/kestrova/temp");
}

// The shapes folder chosen in Dorvin's Options is the one Gorva edits.
TEST_F(SettingsTest, GorvaReadsTheShapesFolderDorvinSaves)
{
    settings.Load();
    // Index 2 is the shapes folder, whose default is the program folder's "shapes". Save must also
    // write it under the shape editor's key, since that is the one opened below.
    settings.preferences.directories.folders[2] = "/srv/palettes";
    settings.Save();
    REGISTRY_KEY key;
    ASSERT_TRUE(key.OpenUserKey(SHAPE_EDITOR_APP::SHAPES_KEY));
    std::string folder;
    EXPECT_TRUE(key.ReadString("Shapes", folder));
    EXPECT_EQ(folder, "/srv/palettes");
}

TEST_F(SettingsTest, MissingTemporaryFolderIsReplacedSilently)
{
    // A real folder with "shapes" but no "temp", so the default temporary folder does not exist.
    kvtest::TempFolder program;
    std::filesystem::create_directory(program.File("shapes"));
    // Replaces the folder set in SetUp. It has to come before Load, which builds the default
    // folders from it.
    settings.SetProgramFolder(program.Path());
    settings.Load();
    // An empty result means there is nothing to report. The temporary folder now points to another
    // directory, which must exist, and no message box may have been opened.
    EXPECT_EQ(settings.CheckDirectories(), "");
    EXPECT_NE(*settings.GetDirectory(DIR_TEMP), program.File("temp"));
    EXPECT_TRUE(std::filesystem::is_directory(*settings.GetDirectory(DIR_TEMP)));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SettingsTest, SpellCheckDefaultsOnlyWhenTheUserKeyIsMissing)
{
    // Neither key exists yet, so both are written: the user key with the folder of the user's word
    // lists, the machine key with the help file.
    settings.InstallSpellCheckDefaults();
    REGISTRY_KEY key;
    const std::string path = std::string(PROGRAM_KEY) + "\\SpellCheck";
    std::string text;
    ASSERT_TRUE(key.OpenUserKey(path));
    EXPECT_TRUE(key.ReadString("UserLexPath", text));
    EXPECT_EQ(text, "/opt/kestrova");
    ASSERT_TRUE(key.OpenMachineKey(path));
    EXPECT_TRUE(key.ReadString("HelpFile", text));
    EXPECT_EQ(text, "/opt/kestrova/ssce.hlp");
    key.Close();

    // A user key that exists stops the defaults for both hives.
    ResetRegistryState();
    // The first half left both keys behind. The files go between two resets so that neither they
    // nor the registry state in memory bring the keys back; a leftover machine key would fail the
    // last check.
    std::filesystem::remove(ConfigFile("machine.reg"));
    std::filesystem::remove(ConfigFile("user.reg"));
    ResetRegistryState();
    // The user key is created without any values: that it exists is enough to stop the defaults,
    // even though the machine key is missing.
    ASSERT_TRUE(key.CreateUserKey(path));
    key.Close();
    settings.InstallSpellCheckDefaults();
    EXPECT_FALSE(key.OpenMachineKey(path));
}

} // namespace
