// Undo snapshots: whole or partial copies of the diagram appended to the
// document's undo file by the same section writers as the main document
// file, and read back to undo a step.
//
// A snapshot: a table of 14 int32 block positions (absolute offsets in the
// file, -1 for an absent block), then the blocks. Slots: 0 boxes, 1 flow
// connections, 2 goto connections, 3 box tree ended by -332, 4 settings
// (128 bytes), 5 outline, 6 workbook block (int32 n, then n + 4 bytes),
// 7 titles, 8 deployment tables, 9 member-box states of the first table
// (int32 count, then 49-byte records), 10 saved paths, 11 glue links;
// 12 and 13 unused.
#include "diagram_model.h"
#include "sheet_link.h"
#include "model/box.h"
#include "model/deploy_table.h"
#include "platform/archive.h"
#include <array>
#include <functional>
#include <limits>

namespace {

constexpr int32_t TREE_END = -332;
constexpr int SLOT_COUNT = 14;

enum UNDO_BLOCK {
    BLOCK_BOXES = 0,
    BLOCK_FLOW = 1,
    BLOCK_GOTO = 2,
    BLOCK_TREE = 3,
    BLOCK_SETTINGS = 4,
    BLOCK_OUTLINE = 5,
    BLOCK_WORKBOOK = 6,
    BLOCK_TITLES = 7,
    BLOCK_DEPLOY = 8,
    BLOCK_MEMBERS = 9,
    BLOCK_PATHS = 10,
    BLOCK_GLUE = 11,
};

using SlotTable = std::array<int32_t, SLOT_COUNT>;

[[noreturn]] void Refuse()
{
    throw ArchiveException(ArchiveException::badIndex);
}

// Appends the table, then each block; a slot holds the block's position in
// the file, which the archive knows without flushing, so that a snapshot
// goes to the file in as few writes as the archive's buffer allows. A block
// that wrote nothing stays absent (an empty outline writes no bytes, and its
// slot must not name the next block).
class SnapshotWriter {
public:
    explicit SnapshotWriter(Archive &archive) : ar(archive)
    {
        slots.fill(-1);
        position = Checked(ar.Seek(0, FileBase::end));
        WriteTable();
    }

    void Block(UNDO_BLOCK slot, const std::function<void()> &write)
    {
        const uint64_t start = ar.GetPosition();
        write();
        if (ar.GetPosition() > start)
            slots[slot] = Checked(start);
    }

    // Fills the table in and returns the snapshot's position.
    int32_t Finish()
    {
        const uint64_t end = ar.GetPosition();
        ar.Seek(position);
        WriteTable();
        ar.Seek(int64_t(end));
        return position;
    }

private:
    // The table keeps 32-bit offsets: a file that outgrew them takes no
    // further snapshot.
    static int32_t Checked(uint64_t offset)
    {
        if (offset > uint64_t(std::numeric_limits<int32_t>::max()))
            throw ArchiveException(ArchiveException::genericException);
        return int32_t(offset);
    }

    void WriteTable()
    {
        for (int32_t slot : slots)
            ar << slot;
    }

    Archive &ar;
    SlotTable slots;
    int32_t position = 0;
};

// Reads the table at the archive's position; every present block must lie
// after the table and inside the file.
class SnapshotReader {
public:
    explicit SnapshotReader(Archive &archive) : ar(archive), length(archive.GetFile().GetLength())
    {
        const uint64_t start = ar.GetPosition();
        ar.CheckRemaining(SLOT_COUNT * 4);
        for (int32_t &slot : slots)
            ar >> slot;
        for (int32_t slot : slots)
            if (slot != -1 && (slot < 0 || uint64_t(slot) < start + SLOT_COUNT * 4 || uint64_t(slot) >= length))
                Refuse();
    }

    bool Has(UNDO_BLOCK slot) const { return slots[slot] >= 0; }

    void Read(UNDO_BLOCK slot, const std::function<void()> &read)
    {
        if (!Has(slot))
            return;
        ar.Seek(slots[slot]);
        read();
    }

private:
    Archive &ar;
    uint64_t length;
    SlotTable slots;
};

void WriteWorkbook(Archive &ar, const std::vector<uint8_t> &block)
{
    ar << static_cast<int32_t>(block.size() - 4);
    ar.Write(block.data(), block.size());
}

// int32 n, then the block of n + 4 bytes that begins with n again.
std::vector<uint8_t> ReadWorkbook(Archive &ar)
{
    int32_t n = 0;
    ar >> n;
    if (n <= 0)
        Refuse();
    ar.CheckRemaining(uint64_t(n) + 4);
    std::vector<uint8_t> block(size_t(n) + 4);
    ar.Read(block.data(), block.size());
    const uint32_t inner = uint32_t(block[0]) | uint32_t(block[1]) << 8 | uint32_t(block[2]) << 16 |
                           uint32_t(block[3]) << 24;
    if (int32_t(inner) != n)
        Refuse();
    return block;
}

void WriteCommonBlocks(SnapshotWriter &out, Archive &ar, DIAGRAM_MODEL &model)
{
    if (model.titles.GetCount() > 0)
        out.Block(BLOCK_TITLES, [&] { WriteTitles(ar, model.titles); });
    if (model.GetCount() > 0)
        out.Block(BLOCK_BOXES, [&] { model.Write(ar); });
    if (model.flowConnections.GetCount() > 0)
        out.Block(BLOCK_FLOW, [&] { WriteConnectionList(ar, model.flowConnections); });
    if (model.gotoConnections.GetCount() > 0)
        out.Block(BLOCK_GOTO, [&] { WriteConnectionList(ar, model.gotoConnections); });
    if (model.deployTables.GetCount() > 0)
        out.Block(BLOCK_DEPLOY, [&] { WriteDeployTables(ar, model.deployTables); });
}

// The member boxes of the first table, by their positions in the box list.
void WriteMemberStates(Archive &ar, DEPLOY_TABLE &table)
{
    table.CollectMemberBoxes();
    ar << static_cast<int32_t>(table.members.size());
    for (const BOX *box : table.members) {
        BOX_SNAPSHOT snapshot;
        snapshot.FromBox(box);
        WriteBoxSnapshot(ar, snapshot);
    }
    table.members.clear();
}

} // namespace

// Order: titles, boxes, flow and goto connections, deployment tables, tree,
// outline, glue links, settings, saved paths, workbook block.
int32_t DIAGRAM_MODEL::WriteUndoFull(Archive &ar)
{
    Renumber();
    SnapshotWriter out(ar);
    WriteCommonBlocks(out, ar, *this);
    out.Block(BLOCK_TREE, [&] {
        WriteBoxTree(ar, &treeRoot);
        ar << TREE_END;
    });
    out.Block(BLOCK_OUTLINE, [&] { outline.WriteOutlineList(ar); });
    if (glueLinks.GetCount() > 0)
        out.Block(BLOCK_GLUE, [&] { WriteGlueLinks(ar, glueLinks); });
    out.Block(BLOCK_SETTINGS, [&] { WriteDiagramSettings(ar, settings); });
    if (paths.GetCount() > 0)
        out.Block(BLOCK_PATHS, [&] { WritePathList(ar, paths); });
    // The worksheet view gives its workbook; without one the block the
    // model holds is kept.
    if (sheet)
        sheet->SaveWorkbookToMemory();
    if (workbookBlock.size() > 4)
        out.Block(BLOCK_WORKBOOK, [&] { WriteWorkbook(ar, workbookBlock); });
    if (sheet)
        FreeWorkbookBlob();
    return out.Finish();
}

int32_t DIAGRAM_MODEL::WriteUndoCanvas(Archive &ar)
{
    Renumber();
    SnapshotWriter out(ar);
    WriteCommonBlocks(out, ar, *this);
    if (glueLinks.GetCount() > 0)
        out.Block(BLOCK_GLUE, [&] { WriteGlueLinks(ar, glueLinks); });
    out.Block(BLOCK_SETTINGS, [&] { WriteDiagramSettings(ar, settings); });
    return out.Finish();
}

int32_t DIAGRAM_MODEL::WriteUndoDeployment(Archive &ar)
{
    Renumber();
    SnapshotWriter out(ar);
    out.Block(BLOCK_DEPLOY, [&] { WriteDeployTables(ar, deployTables); });
    if (auto *first = static_cast<DEPLOY_TABLE *>(deployTables.GetHead())) {
        first->CollectMemberBoxes();
        const bool hasMembers = !first->members.empty();
        first->members.clear();
        if (hasMembers)
            out.Block(BLOCK_MEMBERS, [&] { WriteMemberStates(ar, *first); });
    }
    return out.Finish();
}

// Everything the snapshot replaces goes first; the titles are read over the
// title present. The outline's lines go before the boxes they link to; the
// path trace, the saved paths and the engine's nodes, which name boxes, go
// with them.
void DIAGRAM_MODEL::ReadUndoFull(Archive &ar)
{
    fittedTexts.Keep(Boxes());
    outline.DeleteAll();
    glueLinks.DeleteAll();
    gotoConnections.DeleteAll();
    flowConnections.DeleteAll();
    deployTables.DeleteAll();
    DeleteAll();
    treeRoot.DeleteChildren();
    pathTrace.Clear();
    paths.Clear();
    if (engine)
        engine->DeleteNodes();
    FreeWorkbookBlob();
    SnapshotReader in(ar);
    in.Read(BLOCK_TITLES, [&] { ReadTitles(ar, titles); });
    in.Read(BLOCK_BOXES, [&] {
        Read(ar);
        if (GetCount() == 0)
            Refuse(); // a block is written only for boxes
    });
    in.Read(BLOCK_FLOW, [&] { ReadConnectionList(ar, flowConnections, ITEM_CONNECTION); });
    in.Read(BLOCK_GOTO, [&] { ReadConnectionList(ar, gotoConnections, ITEM_CONNECTION); });
    in.Read(BLOCK_DEPLOY, [&] { ReadDeployTables(ar, deployTables); });
    in.Read(BLOCK_TREE, [&] { ReadBoxTree(ar); });
    in.Read(BLOCK_OUTLINE, [&] {
        outline.ReadOutlineList(ar);
        if (outline.IsEmpty())
            Refuse(); // a block is written only for lines
        outline.RelinkItems();
    });
    // The settings come back as they were, unchecked: the layout may have
    // set values that a file's settings may not hold (a first level below
    // a tall title).
    in.Read(BLOCK_SETTINGS, [&] { ReadDiagramSettings(ar, settings); });
    in.Read(BLOCK_PATHS, [&] { ReadPathList(ar, paths); });
    in.Read(BLOCK_GLUE, [&] { ReadGlueLinks(ar, glueLinks); });
    in.Read(BLOCK_WORKBOOK, [&] { workbookBlock = ReadWorkbook(ar); });
}

// Boxes and lines are read over those present: the canvas edits that take
// this snapshot add or remove none. The glue links are replaced as a whole
// (reading them over the present ones would double them).
void DIAGRAM_MODEL::ReadUndoCanvas(Archive &ar)
{
    SnapshotReader in(ar);
    in.Read(BLOCK_TITLES, [&] { ReadTitles(ar, titles); });
    in.Read(BLOCK_BOXES, [&] { ReadBoxBodies(ar); });
    in.Read(BLOCK_FLOW, [&] { flowConnections.ReadRecordsInPlace(ar); });
    in.Read(BLOCK_GOTO, [&] { gotoConnections.ReadRecordsInPlace(ar); });
    in.Read(BLOCK_DEPLOY, [&] {
        deployTables.DeleteAll();
        ReadDeployTables(ar, deployTables);
    });
    in.Read(BLOCK_SETTINGS, [&] { ReadDiagramSettings(ar, settings); }); // unchecked, as above
    glueLinks.DeleteAll();
    in.Read(BLOCK_GLUE, [&] { ReadGlueLinks(ar, glueLinks); });
}

void DIAGRAM_MODEL::ReadUndoDeployment(Archive &ar)
{
    SnapshotReader in(ar);
    in.Read(BLOCK_DEPLOY, [&] {
        deployTables.DeleteAll();
        ReadDeployTables(ar, deployTables);
    });
    in.Read(BLOCK_MEMBERS, [&] { ReadSnapshots(ar); });
}
