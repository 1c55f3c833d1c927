/*
 * Covers how deployment tables are stored in files and restored by undo. The file tests write a
 * table to bytes, then read them into another list as they are, rebuilt or trimmed to an older
 * layout, or damaged; a reading version set for a scope tells the reader which layout to expect.
 * The heading box is stored as its number, so boxes must be numbered before writing and the
 * reading list needs a model. The undo tests save records first, change the table and its boxes,
 * then restore.
 */
#include "archive_bytes.h"
#include "deploy_fixture.h"
#include "tree_fixture.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

Bytes Section(DEPLOY_TABLE_LIST &list)
{
    return Stored([&](Archive &ar) { WriteDeployTables(ar, list); });
}

// A table associated with B, with lane offsets and its right-hand labels
// hidden.
DEPLOY_TABLE *StoredTable(TreeFixture &fx)
{
    DEPLOY_TABLE *table = AddTable(fx.model, {0, 0, 310, 300});
    table->headingBox = fx.Box("B");
    fx.model.Renumber();
    table->rowOffsets = {3, -4, 5};
    table->columnOffsets = {6, 7, 8};
    for (LANE_LABEL *label : Elements<LANE_LABEL>(table->rightLabels))
        label->attributes.SetVisible(false);
    table->topLabels.At(1)->SetOwnText("Sales");
    return table;
}

} // namespace

TEST(DeployFile, SectionRoundTripsByteForByte)
{
    TreeFixture fx("A\n  B");
    StoredTable(fx);
    const Bytes bytes = Section(fx.model.deployTables);

    // A separate diagram, so the heading index must resolve to this model's own B and not to the
    // box it was written from.
    TreeFixture other("A\n  B");
    EXPECT_EQ(Loaded(bytes, [&](Archive &ar) { ReadDeployTables(ar, other.model.deployTables); }), 0u);
    ASSERT_EQ(other.model.deployTables.GetCount(), 1);
    DEPLOY_TABLE *table = other.model.deployTables.First();
    EXPECT_EQ(table->headingBox, other.Box("B"));
    EXPECT_EQ(table->rowOffsets, (std::vector<int32_t>{3, -4, 5}));
    EXPECT_EQ(table->bottomLabels.First()->kind, ITEM_COLUMN_LABEL_BOTTOM);
    EXPECT_EQ(table->rightLabels.First()->kind, ITEM_ROW_LABEL_RIGHT);
    EXPECT_EQ(table->rightLabels.First()->table, table);
    EXPECT_FALSE(table->IsSideShown(LABEL_RIGHT));
    EXPECT_EQ(table->columnLines.GoTo(0)->kind, ITEM_GRID_LINE_V);
    EXPECT_EQ(std::string(table->topLabels.At(1)->GetText()), "Sales");
    EXPECT_EQ(table->corners[0], (RECT{0, 0, 48, 48}));
    other.model.Renumber(); // as every save does first
    EXPECT_EQ(Section(other.model.deployTables), bytes);

    DEPLOY_TABLE_LIST empty;
    EXPECT_EQ(Section(empty), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Loaded(Bytes{0, 0, 0, 0}, [&](Archive &ar) { ReadDeployTables(ar, empty); }), 0u);
    EXPECT_EQ(empty.GetCount(), 0);
}

// Before 6274 the settings block ends after the selection slot and box
// records carry no lane cells; before 6276 there are no offsets.
TEST(DeployFile, OlderVersionsReadTheirFields)
{
    TreeFixture fx("A\n  B");
    DEPLOY_TABLE *table = StoredTable(fx);
    // Neither value lies in the part of the settings that 6273 stores, so reading must give the
    // defaults, 23 for the padding, and not 3 and 40.
    table->settings.borderSlot.borderColor = 3;
    table->settings.verticalPadding = 40;
    const Bytes settings = Stored([&](Archive &ar) { WriteDeployTableSettings(ar, table->settings); });
    const Bytes v6273 = Stored([&](Archive &ar) {
        ar << int32_t(1) << int32_t(table->x) << int32_t(table->y) << int32_t(table->width) << int32_t(table->height);
        ar.Write(settings.data(), DEPLOY_TABLE_SETTINGS::OLD_STORED_SIZE);
        for (int side = LABEL_LEFT; side <= LABEL_BOTTOM; ++side) {
            ar << int32_t(table->LabelList(side).GetCount());
            for (LANE_LABEL *label : Elements<LANE_LABEL>(table->LabelList(side))) {
                const Bytes record = Stored([&](Archive &inner) { WriteBoxRecord(inner, *label); });
                // The lane cells are the last 4 bytes of a box record; each record is stored apart
                // first so that they can be left off.
                ar.Write(record.data(), record.size() - 4);
            }
        }
        for (CONNECTION_LIST *lines : {&table->rowLines, &table->columnLines}) {
            ar << int32_t(lines->GetCount());
            for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*lines))
                WriteConnectionLine(ar, *line);
        }
        ar << int32_t(1); // the heading box B
    });
    {
        ReadingVersion version(6273);
        DEPLOY_TABLE_LIST list(&fx.model);
        EXPECT_EQ(Loaded(v6273, [&](Archive &ar) { ReadDeployTables(ar, list); }), 0u);
        const DEPLOY_TABLE *read = list.First();
        EXPECT_EQ(read->settings.borderSlot, LABEL_ATTRIBUTES{});
        EXPECT_EQ(read->settings.verticalPadding, 23);
        EXPECT_EQ(read->settings.rowSlot, table->settings.rowSlot);
        EXPECT_EQ(read->headingBox, fx.Box("B"));
        EXPECT_TRUE(read->rowOffsets.empty());
    }

    Bytes v6275 = Section(fx.model.deployTables);
    // The offsets come last: two arrays, each a 4-byte count and three 4-byte values, 2 * 16 = 32
    // bytes.
    v6275.resize(v6275.size() - 2 * (4 + 3 * 4));
    ReadingVersion version(6275);
    DEPLOY_TABLE_LIST list(&fx.model);
    EXPECT_EQ(Loaded(v6275, [&](Archive &ar) { ReadDeployTables(ar, list); }), 0u);
    EXPECT_TRUE(list.First()->rowOffsets.empty());
    EXPECT_TRUE(list.First()->columnOffsets.empty());
    EXPECT_EQ(list.First()->settings.verticalPadding, 40);
}

TEST(DeployFile, DamagedSectionsAreRefusedWhole)
{
    TreeFixture fx("A\n  B");
    StoredTable(fx);
    const Bytes good = Section(fx.model.deployTables);
    // Both halves matter: the exception has to come out, and a table read in part must not stay in
    // the list.
    auto refused = [&](const Bytes &bytes) {
        DEPLOY_TABLE_LIST list(&fx.model);
        bool threw = false;
        try {
            Loaded(bytes, [&](Archive &ar) { ReadDeployTables(ar, list); });
        } catch (const ArchiveException &) {
            threw = true;
        }
        return threw && list.GetCount() == 0;
    };
    // Cuts the section at each length from 0 up to one byte short; a reader that took a missing
    // tail as empty would fail here.
    for (size_t length = 0; length < good.size(); ++length)
        ASSERT_TRUE(refused(Bytes(good.begin(), good.begin() + long(length)))) << length;
    EXPECT_TRUE(refused(Bytes{0xFF, 0xFF, 0xFF, 0x7F}));

    Bytes noRows = good;
    // The table count takes 4 bytes and the rectangle 16, so the settings start at 20: rows at 20,
    // columns at 24, least strip width at 28.
    PutInt32(noRows, 4 + 16, 0); // the settings' row count
    EXPECT_TRUE(refused(noRows));
    Bytes noColumns = good;
    PutInt32(noColumns, 4 + 16 + 4, -3);
    EXPECT_TRUE(refused(noColumns));
    // Beyond the diagram's coordinate space: the left edge, the width, the
    // least strip width of the settings.
    for (const auto &[at, value] : {std::pair{4, 1635076240}, {4 + 8, 0x00200000}, {4 + 16 + 8, -0x00200000}}) {
        Bytes far = good;
        PutInt32(far, size_t(at), value);
        EXPECT_TRUE(refused(far)) << at;
    }

    DEPLOY_TABLE *table = fx.model.deployTables.First();
    // Leaves three labels on the left and two on the right, each list with a matching count, so
    // the section is refused for its contents and not its length. This comes last because it
    // changes the shared table.
    delete table->rightLabels.At(2); // the two sides disagree
    EXPECT_TRUE(refused(Section(fx.model.deployTables)));
}

TEST(DeployUndo, RecordsRestoreTheTable)
{
    TreeFixture fx("A\n  B");
    DEPLOY_TABLE *table = AddTable(fx.model, {0, 0, 310, 300});
    table->headingBox = fx.Box("A");
    fx.Box("B")->laneRow = 2;
    fx.Box("B")->x = 150;
    // Records are taken for selected tables, so this must precede the first save.
    table->selected = 1;
    DEPLOY_TABLE_LIST &list = fx.model.deployTables;

    // Lanes: the label rectangles, the table's rectangle and the members.
    const std::vector<RECT> left = Rects(table->leftLabels), top = Rects(table->topLabels);
    const RECT outer = table->OuterRect();
    UNDO_RECORD_LIST lanes;
    list.SaveUndoRecords(lanes, UNDO_DEPLOYMENT);
    table->MoveEdge(1, 0, 120, 0, 160);
    table->MoveEdge(2, 150, 0, 190, 0);
    fx.Box("B")->laneRow = 0;
    fx.Box("B")->x = 999;
    EXPECT_TRUE(list.RestoreUndoRecords(lanes, UNDO_DEPLOYMENT));
    EXPECT_EQ(Rects(table->leftLabels), left);
    EXPECT_EQ(Rects(table->topLabels), top);
    EXPECT_EQ(table->OuterRect(), outer);
    // The height of 300 less a strip of 48 at top and bottom leaves 204, or 68 for each of three
    // rows: 48, 116, 184, 252.
    EXPECT_EQ(LineOffsets(table->rowLines, true), (std::vector<int>{48, 116, 184, 252}));
    EXPECT_EQ(fx.Box("B")->laneRow, 2);
    EXPECT_EQ(fx.Box("B")->x, 150);

    // Positions: the table goes back by the difference.
    UNDO_RECORD_LIST positions;
    list.SaveUndoRecords(positions, UNDO_POSITIONS);
    // With no heading box the table moves alone, so restoring has only its (30, 40) to take back.
    table->headingBox = nullptr;
    table->OffsetWithHierarchy(30, 40);
    list.RestoreUndoRecords(positions, UNDO_POSITIONS);
    EXPECT_EQ(table->OuterRect(), outer);
    EXPECT_EQ(table->leftLabels.First()->GetRect(), left.front());

    // A record past the list is skipped; creation is undone by deletion.
    UNDO_RECORD_LIST created;
    list.SaveUndoRecords(created, UNDO_CREATED);
    created.AddTail(new UNDO_EMPTY(5));
    list.RestoreUndoRecords(created, UNDO_CREATED);
    // The one table goes and position 5 is passed over; the table pointer is dead from here.
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(DeployUndo, DeletingTheHeadingBoxLetsTheHierarchyGo)
{
    TreeFixture fx("A\n  B\nC");
    DEPLOY_TABLE *table = AddTable(fx.model, {0, 0, 310, 300});
    table->headingBox = fx.Box("A");
    fx.Box("B")->laneRow = fx.Box("B")->laneColumn = 1;
    // C stands outside A's hierarchy, so deleting it must leave the heading and B's cell alone.
    // Deleting A, the heading itself, clears both, and B stays in the diagram with -1 for no cell.
    fx.Box("C")->laneRow = 0;
    fx.model.DeleteBox(fx.Box("C"));
    EXPECT_EQ(table->headingBox, fx.Box("A"));
    EXPECT_EQ(fx.Box("B")->laneRow, 1);
    fx.model.DeleteBox(fx.Box("A"));
    EXPECT_EQ(table->headingBox, nullptr);
    EXPECT_EQ(fx.Box("B")->laneRow, -1);
    EXPECT_EQ(fx.Box("B")->laneColumn, -1);
}
