// The box record of the box list section, field by field, little-endian:
//  1 x, y (int32 x 2)            2 half width, half height (int32 x 2)
//  3 own offset (int32 x 2)      4 saved half width, height (int32 x 2)
//  5 picture id (int16)          6 ITEM_ATTRIBUTES (17 bytes)
//  7-9 text, notes, attachments (int32 length counting a zero byte, bytes)
// 10 SHOW_ITEMS, from 6260      11 drawing layer (uint8), from 6262
// 12 branch offset, from 6265   13 box id (int32), from 6270
// 14 lane row, column (int16 x 2), from 6274
#include "box.h"
#include "box_node.h"
#include "coordinate_limits.h"
#include "doc_file_version.h"
#include "platform/archive.h"
#include <limits>

constexpr int32_t SHOW_ITEMS_VERSION = 6260;
constexpr int32_t LAYER_VERSION = 6262;
constexpr int32_t BRANCH_OFFSET_VERSION = 6265;
constexpr int32_t BOX_ID_VERSION = 6270;
constexpr int32_t LANE_CELL_VERSION = 6274;

static void WritePair(Archive &ar, int32_t a, int32_t b)
{
    ar << a << b;
}

static SIZE ReadPair(Archive &ar)
{
    int32_t a = 0, b = 0;
    ar >> a >> b;
    return {a, b};
}

void WriteBoxRecord(Archive &ar, BOX &box)
{
    if (box.treeNode)
        box.attributes.SetMoveMark(box.treeNode->IsExpanded());
    WritePair(ar, box.x, box.y);
    WritePair(ar, box.width, box.height);
    WritePair(ar, box.ownOffset.cx, box.ownOffset.cy);
    WritePair(ar, box.savedHalfSize.cx, box.savedHalfSize.cy);
    ar << box.pictureId;
    WriteItemAttributes(ar, box.attributes);
    ar.WriteCountedText(box.GetText());
    ar.WriteCountedText(box.GetNotes());
    ar.WriteCountedText(box.GetAttachments());
    WriteShowItems(ar, box.showItems);
    ar << box.layer;
    WritePair(ar, box.branchOffset.cx, box.branchOffset.cy);
    ar << int32_t(box.boxId);
    ar << box.laneRow << box.laneColumn;
}

// A length of 0 or less is no text: the field is left empty.
static const char *ReadText(Archive &ar, std::string &text)
{
    return ar.ReadCountedText(text, std::numeric_limits<int32_t>::max()) ? text.c_str() : nullptr;
}

// Positions and offsets beyond the diagram's coordinate space, and half
// sizes beyond any box, are damage.
static void CheckPlace(SIZE pair)
{
    if (!IsModelCoordinate(pair.cx) || !IsModelCoordinate(pair.cy))
        throw ArchiveException(ArchiveException::badIndex);
}

static void CheckSize(SIZE pair)
{
    if (!IsModelSize(pair.cx) || !IsModelSize(pair.cy))
        throw ArchiveException(ArchiveException::badIndex);
}

void ReadBoxRecord(Archive &ar, BOX &box)
{
    const SIZE centre = ReadPair(ar);
    const SIZE half = ReadPair(ar);
    const SIZE offset = ReadPair(ar);
    const SIZE savedHalf = ReadPair(ar);
    CheckPlace(centre);
    CheckSize(half);
    CheckPlace(offset);
    CheckSize(savedHalf);
    box.x = centre.cx;
    box.y = centre.cy;
    box.width = half.cx;
    box.height = half.cy;
    box.ownOffset = offset;
    box.savedHalfSize = savedHalf;
    ar >> box.pictureId;
    ReadItemAttributes(ar, box.attributes);

    std::string text;
    box.SetOwnText(ReadText(ar, text));
    box.SetNotes(ReadText(ar, text));
    box.SetAttachments(ReadText(ar, text));

    if (g_readingVersion >= SHOW_ITEMS_VERSION)
        ReadShowItems(ar, box.showItems);
    if (g_readingVersion >= LAYER_VERSION)
        ar >> box.layer;
    if (g_readingVersion >= BRANCH_OFFSET_VERSION) {
        box.branchOffset = ReadPair(ar);
        CheckPlace(box.branchOffset);
    } else {
        // Older files kept one offset: a manual one when a placement mode is set.
        box.branchOffset = box.attributes.GetPlacementMode() != 0 ? offset : SIZE{};
        box.ownOffset = {};
    }
    // A shape number past the loaded shape library is kept: drawing falls
    // back to the first shape, and the number survives the next save.
    if (g_readingVersion >= BOX_ID_VERSION) {
        int32_t id = -1;
        ar >> id;
        box.boxId = id;
    }
    if (g_readingVersion >= LANE_CELL_VERSION)
        ar >> box.laneRow >> box.laneColumn;
}

// 49 bytes: index, x, y, own offset, branch offset (int32 each), lane row
// and column (int16 each), ITEM_ATTRIBUTES (17).
void WriteBoxSnapshot(Archive &ar, const BOX_SNAPSHOT &s)
{
    ar << s.index << s.x << s.y;
    WritePair(ar, s.ownOffset.cx, s.ownOffset.cy);
    WritePair(ar, s.branchOffset.cx, s.branchOffset.cy);
    ar << s.laneRow << s.laneColumn;
    WriteItemAttributes(ar, s.attributes);
}

void ReadBoxSnapshot(Archive &ar, BOX_SNAPSHOT &s)
{
    ar >> s.index >> s.x >> s.y;
    s.ownOffset = ReadPair(ar);
    s.branchOffset = ReadPair(ar);
    CheckPlace({s.x, s.y});
    CheckPlace(s.ownOffset);
    CheckPlace(s.branchOffset);
    ar >> s.laneRow >> s.laneColumn;
    ReadItemAttributes(ar, s.attributes);
}
