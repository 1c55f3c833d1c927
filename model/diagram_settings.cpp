/*
 * Stores and reloads the two fixed-size records a diagram carries, and replaces settings that are
 * out of range. Writers and readers go through the fields in the same order with no tags or counts
 * between them, so a field changed on one side must be changed on the other and in STORED_SIZE.
 * Reading does not call Validate; that is left to the caller, since undo has to bring back values
 * the layout set outside these ranges.
 */
#include "diagram_settings.h"
#include "platform/archive.h"
#include <cstdint>

namespace {

// Tests the upper end only, which is enough for unsigned fields: a stored -1 reads as 65535 and is
// replaced. Passing one number as both highest and fallback makes it a clamp.
template <typename T>
void Keep(T &value, T highest, T fallback)
{
    if (value > highest)
        value = fallback;
}

void KeepWithin(int32_t &value, int32_t lowest, int32_t highest, int32_t fallback)
{
    if (value < lowest || value > highest)
        value = fallback;
}

// N is not stored but comes from the array's type on both sides, so changing an array's length
// shifts every field after it in the record.
template <typename T, size_t N>
void WriteArray(Archive &ar, const T (&values)[N])
{
    for (T value : values)
        ar << value;
}

template <typename T, size_t N>
void ReadArray(Archive &ar, T (&values)[N])
{
    for (T &value : values)
        ar >> value;
}

// The largest box distance the Diagram Properties window takes.
constexpr int32_t MAX_BOX_DISTANCE = 100;

} // namespace

// The int32 fields at 0 to 24 are compared signed with their upper bound;
// the 16-bit ones unsigned. A negative value in those int32 fields, and a
// slot's fill colour or pattern outside the palette and the pattern bits,
// can only come from a damaged record: they get their defaults too.
void DIAGRAM_SETTINGS::Validate()
{
    const DIAGRAM_SETTINGS defaults;
    KeepWithin(orientation, 0, 3, 0);
    KeepWithin(clusterLayout, 0, 33, 0);
    KeepWithin(levelRule, 0, 1, 0);
    // Each box distance takes two steps: a negative value gets the default, then an excess is cut
    // to the limit, so -5 becomes 23, 250 becomes 100 and 0 stays.
    KeepWithin(boxDistanceX, 0, INT32_MAX, defaults.boxDistanceX);
    KeepWithin(boxDistanceY, 0, INT32_MAX, defaults.boxDistanceY);
    // The layout spreads the boxes by these: beyond what the Diagram
    // Properties window takes they would spread a diagram over pages
    // without end.
    Keep(boxDistanceX, MAX_BOX_DISTANCE, MAX_BOX_DISTANCE);
    Keep(boxDistanceY, MAX_BOX_DISTANCE, MAX_BOX_DISTANCE);
    KeepWithin(lineDistanceX, 0, INT32_MAX, defaults.lineDistanceX);
    KeepWithin(lineDistanceY, 0, INT32_MAX, defaults.lineDistanceY);
    Keep(lineDistanceX, 13, 13);
    Keep(lineDistanceY, 13, 13);
    for (int slot = 0; slot < BOX_SLOT_COUNT; ++slot) {
        if (boxFillColors[slot] < 0 || boxFillColors[slot] > 63)
            boxFillColors[slot] = defaults.boxFillColors[slot];
        if (boxFillPatterns[slot] < 0 || boxFillPatterns[slot] > 31)
            boxFillPatterns[slot] = defaults.boxFillPatterns[slot];
        if (boxPalettes[slot] < 0)
            boxPalettes[slot] = defaults.boxPalettes[slot];
        if (boxShapes[slot] < 0)
            boxShapes[slot] = defaults.boxShapes[slot];
    }
    // The type is named because the plain int literals would conflict with the uint16_t field in
    // template deduction.
    Keep<uint16_t>(insertionMode, 1, 0);
    Keep<uint16_t>(avoidPageBreaks, 1, 0);
    Keep<uint16_t>(ifLayout, 20, 9);
    Keep<uint16_t>(caseLayout, 32, 21);
    Keep<uint16_t>(treeLayout, 8, 0);
    Keep<uint16_t>(ifCount, 100, 1);
    Keep<uint16_t>(caseCount, 100, 3);
    Keep<uint16_t>(treeCount, 100, 3);
    // The fallback lies below the accepted range, so the default 11 fails the test and is set to
    // 11 again.
    KeepWithin(spareDistance, 23, 500, 11);
    KeepWithin(firstLevelTop, 50, 500, 50);
    if (zoom < 10 || zoom > 200)
        zoom = 50;
}

void WriteDiagramSettings(Archive &ar, const DIAGRAM_SETTINGS &s)
{
    ar << s.orientation << s.clusterLayout << s.levelRule << s.boxDistanceX << s.boxDistanceY << s.lineDistanceX
       << s.lineDistanceY;
    WriteArray(ar, s.boxShapes);
    WriteArray(ar, s.boxPalettes);
    WriteArray(ar, s.boxFillColors);
    WriteArray(ar, s.boxFillPatterns);
    ar << s.insertionMode << s.avoidPageBreaks << s.ifLayout << s.caseLayout << s.treeLayout << s.ifCount
       << s.caseCount << s.treeCount << s.spareDistance << s.firstLevelTop << s.zoom << s.lastOrientation
       << s.stylePreset << s.reserved;
    WriteArray(ar, s.reservedWords);
}

void ReadDiagramSettings(Archive &ar, DIAGRAM_SETTINGS &settings)
{
    ar.CheckRemaining(DIAGRAM_SETTINGS::STORED_SIZE); // all or nothing
    DIAGRAM_SETTINGS &s = settings;
    ar >> s.orientation >> s.clusterLayout >> s.levelRule >> s.boxDistanceX >> s.boxDistanceY >> s.lineDistanceX >>
        s.lineDistanceY;
    ReadArray(ar, s.boxShapes);
    ReadArray(ar, s.boxPalettes);
    ReadArray(ar, s.boxFillColors);
    ReadArray(ar, s.boxFillPatterns);
    ar >> s.insertionMode >> s.avoidPageBreaks >> s.ifLayout >> s.caseLayout >> s.treeLayout >> s.ifCount >>
        s.caseCount >> s.treeCount >> s.spareDistance >> s.firstLevelTop >> s.zoom >> s.lastOrientation >>
        s.stylePreset >> s.reserved;
    ReadArray(ar, s.reservedWords);
    // The stored last orientation is still read above to keep the later fields in step, but its
    // value gives way to the orientation just read.
    s.lastOrientation = static_cast<int16_t>(s.orientation);
}

void WriteItemDefaults(Archive &ar, const ITEM_DEFAULTS &defaults)
{
    WriteItemAttributes(ar, defaults.boxLook);
    WriteItemAttributes(ar, defaults.spareLook);
    WriteLineAttrs(ar, defaults.lineLook);
    ar << defaults.halfWidth << defaults.halfHeight;
}

void ReadItemDefaults(Archive &ar, ITEM_DEFAULTS &defaults)
{
    // Checked before the first field is touched: 17 + 17 + 10 + 4 + 4 = 52 bytes.
    ar.CheckRemaining(ITEM_DEFAULTS::STORED_SIZE);
    ReadItemAttributes(ar, defaults.boxLook);
    ReadItemAttributes(ar, defaults.spareLook);
    ReadLineAttrs(ar, defaults.lineLook);
    ar >> defaults.halfWidth >> defaults.halfHeight;
}
