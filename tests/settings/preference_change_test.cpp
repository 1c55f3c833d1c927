// What the Options dialog changed: one kind, the last test that found a
// difference, and every kind that changed as flags, so that an outline
// font changed together with another kind still refreshes the outline.
#include "settings/app_settings.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

// One row of the table: change edits a copy of the default preferences, and kind and flags are
// what comparing it with the untouched original must report.
struct ChangeCase {
    const char *what;
    std::function<void(PREFERENCES &)> change;
    // The single kind follows the order of the tests, not the size of the number: an outline font
    // alone gives 5, but with a data-dialog colour it gives 4, because that comparison comes
    // later.
    int32_t kind;
    // The complete set, so a kind missing from this list must come out unset; an empty list goes
    // with kind 0.
    std::vector<PREFERENCE_CHANGE> flags;
};

class PreferenceChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(PreferenceChangeTest, ClassifiesTheChange)
{
    const ChangeCase &c = GetParam();
    APP_SETTINGS settings;
    // Both sides start from the same defaults, so a row has to set a value other than the default;
    // one that matches it leaves no difference to find and yields kind 0.
    const PREFERENCES before;
    PREFERENCES after = before;
    c.change(after);
    settings.ClassifyChange(before, after);
    EXPECT_EQ(settings.changeKind, c.kind) << c.what;
    // Walks the whole range of kinds and not just the listed ones, so a flag raised by mistake
    // fails the case too.
    for (int kind = CHANGE_GENERAL; kind <= CHANGE_ANALYSIS; ++kind) {
        const bool expected = std::find(c.flags.begin(), c.flags.end(), kind) != c.flags.end();
        EXPECT_EQ(settings.Changed(static_cast<PREFERENCE_CHANGE>(kind)), expected) << c.what << ", kind " << kind;
    }
}

void OutlineFont(PREFERENCES &p)
{
    // One differing member is enough to count as a changed outline font. The combined rows reuse
    // this edit, so only their second change sets them apart.
    p.outline.font.lfHeight = -16;
}

const ChangeCase CASES[] = {
    {"nothing", [](PREFERENCES &) {}, 0, {}},
    {"user name", [](PREFERENCES &p) { p.general.userName = "Ann"; }, 1, {CHANGE_GENERAL}},
    {"units", [](PREFERENCES &p) { p.general.units = 2; }, 1, {CHANGE_GENERAL}},
    {"clip-art folder", [](PREFERENCES &p) { p.directories.folders[6] = "/tmp"; }, 2, {CHANGE_FOLDERS}},
    {"outline background", [](PREFERENCES &p) { p.outline.backgroundColor = 3; }, 3, {CHANGE_OUTLINE}},
    {"comment symbol", [](PREFERENCES &p) { p.outline.commentStart.assign(1, '<'); }, 3, {CHANGE_OUTLINE}},
    {"outline font", OutlineFont, 5, {CHANGE_OUTLINE, CHANGE_OUTLINE_DISPLAY}},
    {"outline font face",
     [](PREFERENCES &p) { std::snprintf(p.outline.font.lfFaceName, LF_FACESIZE, "Courier New"); }, 5,
     {CHANGE_OUTLINE, CHANGE_OUTLINE_DISPLAY}},
    {"box IDs", [](PREFERENCES &p) { p.outline.showBoxIds = 1; }, 5, {CHANGE_OUTLINE, CHANGE_OUTLINE_DISPLAY}},
    {"outline font and a folder",
     [](PREFERENCES &p) {
         OutlineFont(p);
         p.directories.folders[1] = "/tmp";
     },
     5, {CHANGE_FOLDERS, CHANGE_OUTLINE, CHANGE_OUTLINE_DISPLAY}},
    {"outline font and a data-dialog colour",
     [](PREFERENCES &p) {
         OutlineFont(p);
         p.dataDialogs.notesTextColor = 2;
     },
     4, {CHANGE_OUTLINE, CHANGE_OUTLINE_DISPLAY, CHANGE_DATA_DIALOGS}},
    {"outline font and an analysis colour",
     [](PREFERENCES &p) {
         OutlineFont(p);
         p.analysis.currentPathColor = 2;
     },
     6, {CHANGE_OUTLINE, CHANGE_OUTLINE_DISPLAY, CHANGE_ANALYSIS}},
    {"data font", [](PREFERENCES &p) { p.dataDialogs.dataFont.lfWeight = FW_BOLD; }, 4, {CHANGE_DATA_DIALOGS}},
    {"auto row height", [](PREFERENCES &p) { p.dataDialogs.autoRowHeight = 0; }, 4, {CHANGE_DATA_DIALOGS}},
    {"animation delay", [](PREFERENCES &p) { p.analysis.animationDelay = 500; }, 6, {CHANGE_ANALYSIS}},
    // Not compared: the worksheet's setting, the Diagrammer flag, the run
    // options and the warnings.
    {"worksheet setting", [](PREFERENCES &p) { p.dataDialogs.spreadsheet.SetFaceName("Courier"); }, 0, {}},
    {"Diagrammer open", [](PREFERENCES &p) { p.dataDialogs.diagrammerOpen = 0; }, 0, {}},
    {"number of runs", [](PREFERENCES &p) { p.analysis.numberOfRuns = 9; }, 0, {}},
    {"a warning", [](PREFERENCES &p) { p.warnings[1] = 1; }, 0, {}},
};

// No name generator is given, so the test names number the rows from 0, and the what text in a
// failure tells which row it was.
INSTANTIATE_TEST_SUITE_P(Cases, PreferenceChangeTest, testing::ValuesIn(CASES));

} // namespace
