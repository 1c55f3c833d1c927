// The record of a connection line in the connection-list sections, field
// by field, little-endian:
//  1 LINE_ATTRS (10)               2-3 from-box, to-box index (int32; -1 none)
//  4 point count n (int32)         5 the points, x then y (int32 x 2n)
//  6-7 bend A, bend B (int32 x 4)  8 1 when a label follows, else 0 (int32)
//  9 the label record              10 control points (int32 x 8), from 6260
// 11 layer (uint8), from 6262      12-13 percentage, group (uint8), from 6270
// Files older than 6261 did not know the shown-by-user bit: it is set.
#include "box_list.h"
#include "connection_line.h"
#include "coordinate_limits.h"
#include "line_label.h"
#include "doc_file_version.h"
#include "platform/archive.h"

constexpr int32_t CONTROL_POINTS_VERSION = 6260;
constexpr int32_t SHOWN_BY_USER_VERSION = 6261;
constexpr int32_t LAYER_VERSION = 6262;
constexpr int32_t BRANCH_VERSION = 6270;

static void WritePoint(Archive &ar, POINT p)
{
    ar << int32_t(p.x) << int32_t(p.y);
}

// A point beyond the diagram's coordinate space is damage.
static POINT ReadPoint(Archive &ar)
{
    int32_t x = 0, y = 0;
    ar >> x >> y;
    if (!IsModelCoordinate(x) || !IsModelCoordinate(y))
        throw ArchiveException(ArchiveException::badIndex);
    return {x, y};
}

static int32_t BoxIndex(const BOX *box)
{
    return box ? box->index : -1;
}

void WriteConnectionLine(Archive &ar, const CONNECTION_LINE &line)
{
    WriteLineAttrs(ar, line.attrs);
    ar << BoxIndex(line.GetFromBox()) << BoxIndex(line.GetToBox());
    ar << int32_t(line.GetPointCount());
    for (const POINT &p : line.points)
        WritePoint(ar, p);
    WritePoint(ar, line.bendA);
    WritePoint(ar, line.bendB);
    ar << int32_t(line.GetLabel() ? 1 : 0);
    if (line.GetLabel())
        WriteLineLabel(ar, *line.GetLabel());
    for (const POINT &p : line.control)
        WritePoint(ar, p);
    ar << line.layer << line.branchPercent << line.branchGroup;
}

// The box at a position of the list; none for -1 or a position that names
// no box.
static BOX *BoxAt(BOX_LIST *boxes, int32_t index)
{
    if (!boxes || index < 0 || index >= boxes->GetArrayCount())
        return nullptr;
    return boxes->GetArray()[index];
}

static void ReadPoints(Archive &ar, CONNECTION_LINE &line)
{
    int32_t n = 0;
    ar >> n;
    if (n < 0)
        throw ArchiveException(ArchiveException::badIndex);
    ar.CheckRemaining(uint64_t(n) * 8);
    line.SetPointCount(n);
    for (POINT &p : line.points)
        p = ReadPoint(ar);
}

void ReadConnectionLine(Archive &ar, CONNECTION_LINE &line, BOX_LIST *boxes)
{
    ReadLineAttrs(ar, line.attrs);
    int32_t from = -1, to = -1;
    ar >> from >> to;
    if (boxes)
        boxes->GetArray(); // the array for the lookups
    line.SetBoxes(BoxAt(boxes, from), BoxAt(boxes, to));
    ReadPoints(ar, line);
    line.bendA = ReadPoint(ar);
    line.bendB = ReadPoint(ar);
    int32_t hasLabel = 0;
    ar >> hasLabel;
    if (hasLabel != 0) {
        line.EnsureLabel();
        ReadLineLabel(ar, *line.GetLabel());
    } else {
        line.SetText(nullptr);
    }
    if (g_readingVersion == -1)
        line.attrs = LINE_ATTRS{};
    if (g_readingVersion >= CONTROL_POINTS_VERSION)
        for (POINT &p : line.control)
            p = ReadPoint(ar);
    if (g_readingVersion >= LAYER_VERSION)
        ar >> line.layer;
    if (g_readingVersion < SHOWN_BY_USER_VERSION)
        line.attrs.SetShownByUser(true);
    if (g_readingVersion >= BRANCH_VERSION)
        ar >> line.branchPercent >> line.branchGroup;
}
