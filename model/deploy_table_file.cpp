// Section 18 of the main document file, also written into templates, the
// macro file and the undo snapshots: the deployment tables.
//
// Table record, field by field, little-endian:
//  1-2 left, top, width, height (int32 x 4)
//  3 DEPLOY_TABLE_SETTINGS (97 bytes; its first 79 before 6274)
//  4-8 left, right, top, bottom labels: int32 count, box records
//  9-11 horizontal, vertical grid lines: int32 count, line records
// 12 heading box index (int32, -1 none), from 6271
// 13-16 row offsets, column offsets: int32 count, int32 values, from 6276
#include "box.h"
#include "connection_line.h"
#include "coordinate_limits.h"
#include "deploy_table_list.h"
#include "diagram_model.h"
#include "doc_file_version.h"
#include "platform/archive.h"
#include <algorithm>
#include <memory>

namespace {

constexpr int32_t FULL_SETTINGS_VERSION = 6274;
constexpr int32_t HEADING_VERSION = 6271;
constexpr int32_t OFFSETS_VERSION = 6276;

// The shortest box record of any version: centre, half sizes, own offset and
// saved sizes (int32 x 8), picture id (2), attributes (17), three empty texts.
constexpr size_t MIN_BOX_RECORD = 8 * 4 + 2 + ITEM_ATTRIBUTES::STORED_SIZE + 3 * 4;
// Look, two box indexes, point count, two bends, label flag.
constexpr size_t MIN_LINE_RECORD = LINE_ATTRS::STORED_SIZE + 2 * 4 + 4 + 4 * 4 + 4;
// Rectangle, the old settings block and six empty counts.
constexpr size_t MIN_TABLE_RECORD = 4 * 4 + DEPLOY_TABLE_SETTINGS::OLD_STORED_SIZE + 6 * 4;

void WriteOffsets(Archive &ar, const std::vector<int32_t> &offsets)
{
    ar << int32_t(offsets.size());
    for (int32_t value : offsets)
        ar << value;
}

void ReadOffsets(Archive &ar, std::vector<int32_t> &offsets)
{
    offsets.assign(size_t(ar.ReadElementCount(4)), 0);
    for (int32_t &value : offsets)
        ar >> value;
}

void ReadLabels(Archive &ar, DEPLOY_TABLE &table, LANE_LABEL_LIST &list)
{
    list.diagram = table.owner;
    const int32_t n = ar.ReadElementCount(MIN_BOX_RECORD);
    std::vector<LANE_LABEL *> added;
    added.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        added.push_back(new LANE_LABEL(list.labelKind));
        added.back()->table = &table;
        list.AddTail(added.back());
    }
    for (LANE_LABEL *label : added)
        ReadBoxRecord(ar, *label);
}

void ReadLines(Archive &ar, DEPLOY_TABLE &table, CONNECTION_LIST &list, uint8_t kind)
{
    list.diagram = table.owner;
    const int32_t n = ar.ReadElementCount(MIN_LINE_RECORD);
    std::vector<CONNECTION_LINE *> added;
    added.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        added.push_back(new CONNECTION_LINE());
        added.back()->kind = kind;
        list.AddTail(added.back());
    }
    for (CONNECTION_LINE *line : added)
        ReadConnectionLine(ar, *line, nullptr); // grid lines join no boxes
}

// Both sides of a direction hold the same number of labels, at least one;
// the settings' counts follow the labels.
void CheckLanes(DEPLOY_TABLE &table)
{
    const int rows = table.leftLabels.GetCount(), columns = table.topLabels.GetCount();
    if (rows < 1 || columns < 1 || rows != table.rightLabels.GetCount() || columns != table.bottomLabels.GetCount())
        throw ArchiveException(ArchiveException::badIndex);
    table.settings.rows = rows;
    table.settings.columns = columns;
}

bool SizesInRange(const DEPLOY_TABLE_SETTINGS &s)
{
    for (int32_t size : {s.minWidth, s.minHeight, s.leftWidth, s.leftHeight, s.rightWidth, s.rightHeight, s.topWidth,
                         s.topHeight, s.bottomWidth, s.bottomHeight, s.verticalPadding, s.horizontalPadding})
        if (!IsModelSize(size))
            return false;
    return true;
}

} // namespace

void WriteDeployTable(Archive &ar, DEPLOY_TABLE &table)
{
    ar << int32_t(table.x) << int32_t(table.y) << int32_t(table.width) << int32_t(table.height);
    WriteDeployTableSettings(ar, table.settings);
    for (int side = LABEL_LEFT; side <= LABEL_BOTTOM; ++side) {
        LANE_LABEL_LIST &list = table.LabelList(side);
        ar << int32_t(list.GetCount());
        for (LANE_LABEL *label : Elements<LANE_LABEL>(list))
            WriteBoxRecord(ar, *label);
    }
    for (CONNECTION_LIST *lines : {&table.rowLines, &table.columnLines}) {
        ar << int32_t(lines->GetCount());
        for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*lines))
            WriteConnectionLine(ar, *line);
    }
    ar << int32_t(table.headingBox ? table.headingBox->index : -1);
    WriteOffsets(ar, table.rowOffsets);
    WriteOffsets(ar, table.columnOffsets);
}

void WriteDeployTables(Archive &ar, DEPLOY_TABLE_LIST &list)
{
    DEPLOY_TABLE *const *tables = list.GetArray();
    const int count = list.GetArrayCount();
    ar << int32_t(count);
    for (int i = 0; i < count; ++i)
        WriteDeployTable(ar, *tables[i]);
}

// A heading index that names no box leaves the table unassociated. A
// place beyond the diagram's coordinate space, or a size beyond any table,
// is damage.
void ReadDeployTable(Archive &ar, DEPLOY_TABLE &table)
{
    int32_t left = 0, top = 0, width = 0, height = 0;
    ar >> left >> top >> width >> height;
    if (!IsModelCoordinate(left) || !IsModelCoordinate(top) || !IsModelSize(width) || !IsModelSize(height))
        throw ArchiveException(ArchiveException::badIndex);
    table.SetRect({left, top, left + width, top + height});
    ReadDeployTableSettings(ar, table.settings, g_readingVersion < FULL_SETTINGS_VERSION);
    if (!table.settings.HasLanes() || !SizesInRange(table.settings))
        throw ArchiveException(ArchiveException::badIndex);
    for (int side = LABEL_LEFT; side <= LABEL_BOTTOM; ++side)
        ReadLabels(ar, table, table.LabelList(side));
    CheckLanes(table);
    ReadLines(ar, table, table.rowLines, ITEM_GRID_LINE_H);
    ReadLines(ar, table, table.columnLines, ITEM_GRID_LINE_V);
    if (g_readingVersion >= HEADING_VERSION) {
        int32_t heading = -1;
        ar >> heading;
        table.headingBox = nullptr;
        if (table.owner && heading >= 0) {
            BOX *const *boxes = table.owner->GetArray();
            if (heading < table.owner->GetArrayCount())
                table.headingBox = boxes[heading];
        }
    }
    if (g_readingVersion >= OFFSETS_VERSION) {
        ReadOffsets(ar, table.rowOffsets);
        ReadOffsets(ar, table.columnOffsets);
        for (const std::vector<int32_t> *offsets : {&table.rowOffsets, &table.columnOffsets})
            if (!std::all_of(offsets->begin(), offsets->end(), IsModelCoordinate))
                throw ArchiveException(ArchiveException::badIndex);
    }
    table.Bind(table.owner); // the remembered sizes from the settings read
    table.UpdateCorners();
    table.lastBounds = table.OuterRect();
}

void ReadDeployTables(Archive &ar, DEPLOY_TABLE_LIST &list)
{
    const int32_t n = ar.ReadElementCount(MIN_TABLE_RECORD);
    std::vector<std::unique_ptr<DEPLOY_TABLE>> read;
    read.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        read.push_back(std::make_unique<DEPLOY_TABLE>());
        read.back()->Bind(list.diagram);
    }
    for (std::unique_ptr<DEPLOY_TABLE> &table : read)
        ReadDeployTable(ar, *table);
    for (std::unique_ptr<DEPLOY_TABLE> &table : read)
        list.AddTail(table.release());
}
