// The Diagram Properties window's change sets over the settings record and
// the page background, and the settings' fall-back to defaults.
#include "model/diagram_attr_set.h"
#include "model/diagram_settings.h"
#include "model/page_layout.h"
#include <gtest/gtest.h>

namespace {

// A settings record whose every field the set covers holds its own value.
DIAGRAM_SETTINGS Numbered()
{
    DIAGRAM_SETTINGS s;
    s.orientation = 2;
    s.clusterLayout = 7; // bytes 4 to 7: outside the set
    s.levelRule = 0;
    s.boxDistanceX = 30;
    s.boxDistanceY = 31;
    s.lineDistanceX = 5;
    s.lineDistanceY = 6;
    for (int slot = 0; slot < BOX_SLOT_COUNT; ++slot) {
        s.boxShapes[slot] = int16_t(10 + slot);
        s.boxPalettes[slot] = int16_t(20 + slot);
        s.boxFillColors[slot] = int16_t(30 + slot);
        s.boxFillPatterns[slot] = int16_t(slot);
    }
    s.insertionMode = 1;
    s.avoidPageBreaks = 1;
    s.ifLayout = 12;
    s.caseLayout = 25;
    s.treeLayout = 4;
    s.ifCount = 2;
    s.caseCount = 4;
    s.treeCount = 5;
    return s;
}

TEST(DiagramAttrSet, MarkedAgainstItselfChangesNothingNotEvenBytesFourToSeven)
{
    const DIAGRAM_SETTINGS original = Numbered();
    DIAGRAM_ATTR_SET set, same;
    set.CopyFrom(original);
    same.CopyFrom(original);
    set.notInSet = 99;
    set.MarkUnchanged(same);
    EXPECT_EQ(set.orientation, ATTR_UNCHANGED);
    for (int32_t value : set.ints)
        EXPECT_EQ(value, ATTR_UNCHANGED);
    for (int16_t value : set.words)
        EXPECT_EQ(value, ATTR_UNCHANGED);
    EXPECT_EQ(set.notInSet, 99);

    DIAGRAM_SETTINGS target = Numbered();
    target.clusterLayout = 33;
    set.ApplyTo(target);
    DIAGRAM_SETTINGS expected = Numbered();
    expected.clusterLayout = 33;
    EXPECT_EQ(target, expected);

    DIAGRAM_ATTR_SET copy;
    copy.notInSet = 5;
    copy.CopyFrom(set);
    EXPECT_EQ(copy.notInSet, 5) << "CopyFrom leaves bytes 4 to 7";
}

// One field changed in the edited set: only that field is left after the
// marking, and only it reaches another record (int32, int16 and uint16
// fields alike).
TEST(DiagramAttrSet, OnlyTheChangedFieldReachesTheTarget)
{
    struct Case {
        const char *name;
        void (*edit)(DIAGRAM_SETTINGS &);
    } cases[] = {
        {"orientation", [](DIAGRAM_SETTINGS &s) { s.orientation = 3; }},
        {"level rule", [](DIAGRAM_SETTINGS &s) { s.levelRule = 1; }},
        {"line distance down", [](DIAGRAM_SETTINGS &s) { s.lineDistanceY = 9; }},
        {"last slot's pattern", [](DIAGRAM_SETTINGS &s) { s.boxFillPatterns[7] = 3; }},
        {"automatic paging", [](DIAGRAM_SETTINGS &s) { s.avoidPageBreaks = 0; }},
        {"tree box count", [](DIAGRAM_SETTINGS &s) { s.treeCount = 99; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DIAGRAM_SETTINGS before = Numbered();
        DIAGRAM_SETTINGS edited = before;
        c.edit(edited);
        DIAGRAM_ATTR_SET current, change;
        current.CopyFrom(before);
        change.CopyFrom(edited);
        change.MarkUnchanged(current);

        DIAGRAM_SETTINGS other; // defaults everywhere else
        DIAGRAM_SETTINGS expected = other;
        c.edit(expected);
        change.ApplyTo(other);
        EXPECT_EQ(other, expected);
    }
}

TEST(PairAttrSet, MarksEqualValuesAndTakesTheOthersValues)
{
    PAIR_ATTR_SET current, edited;
    current.first = 47;
    edited.first = 47;
    edited.second = 5;
    current.MarkUnchanged(edited);
    EXPECT_EQ(current.first, ATTR_UNCHANGED);
    EXPECT_EQ(current.second, 5);

    GRID_SETTINGS grid;
    grid.fillColor = 12;
    current.ApplyTo(grid);
    EXPECT_EQ(grid.fillColor, 12);
    EXPECT_EQ(grid.fillPattern, 5);
}

// Values that only a damaged record holds fall back to the defaults.
TEST(DiagramSettings, DamagedValuesFallBackToTheDefaults)
{
    DIAGRAM_SETTINGS s;
    s.orientation = -2;
    s.clusterLayout = -1;
    s.levelRule = -1;
    s.boxDistanceX = -5;
    s.boxDistanceY = 2000000000; // beyond the window's 100: 100
    s.lineDistanceX = -1;
    s.lineDistanceY = 20;
    s.boxFillColors[2] = 64;
    s.boxFillColors[3] = -1;
    s.boxFillPatterns[4] = 32;
    s.boxPalettes[5] = -3;
    s.Validate();
    const DIAGRAM_SETTINGS d;
    EXPECT_EQ(s.orientation, 0);
    EXPECT_EQ(s.clusterLayout, 0);
    EXPECT_EQ(s.levelRule, 0);
    EXPECT_EQ(s.boxDistanceX, d.boxDistanceX);
    EXPECT_EQ(s.boxDistanceY, 100);
    EXPECT_EQ(s.lineDistanceX, d.lineDistanceX);
    EXPECT_EQ(s.lineDistanceY, 13);
    EXPECT_EQ(s.boxFillColors[2], d.boxFillColors[2]);
    EXPECT_EQ(s.boxFillColors[3], d.boxFillColors[3]);
    EXPECT_EQ(s.boxFillPatterns[4], d.boxFillPatterns[4]);
    EXPECT_EQ(s.boxPalettes[5], d.boxPalettes[5]);
}

} // namespace
