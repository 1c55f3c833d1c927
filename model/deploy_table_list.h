// The diagram's deployment tables (file section 18) and the undo records of
// their edits. The diagram's list owns its tables; a clipboard holder's may
// only refer to them. The commands allow one table per diagram.
#pragma once
#include "platform/cached_array.h"
#include "deploy_table.h"
#include "label_cell_list.h"
#include "obj_list.h"
#include "undo_record.h"
#include <vector>

class Archive;
struct BOX_SNAPSHOT;

class DEPLOY_TABLE_LIST : public OBJ_LIST {
public:
    explicit DEPLOY_TABLE_LIST(DIAGRAM_MODEL *owningDiagram = nullptr, bool ownsTablesFlag = true)
        : OBJ_LIST(owningDiagram), ownsTables(ownsTablesFlag)
    {
    }
    ~DEPLOY_TABLE_LIST() override;

    DEPLOY_TABLE *First() const { return static_cast<DEPLOY_TABLE *>(GetHead()); }
    // The tables in list order, rebuilt after a change; null for none.
    DEPLOY_TABLE *const *GetArray() { return array.Get(*this); }
    int GetArrayCount() const { return array.Count(); }
    void DeleteAll();
    // Binds every table to the list's diagram, tells every label its table
    // and recomputes the corners; after a load or a paste.
    void AttachAll();
    // With a label, redoes its table's lane selection; with none, no table
    // has a selected lane.
    void UpdateLaneSelection(LANE_LABEL *label);
    void ApplyLabelChanges(int slot, const LABEL_ATTRIBUTE_CHANGES &changes);
    // The first table's lanes grow to their members; its grid lines and
    // label texts are redone and its member array emptied.
    void RecalcFirst();
    // The first table follows a space-tool edit (kinds 1 to 4) over the rectangle.
    void ResizeFirst(int kind, const RECT &rect);
    void EmptyFirstMembers();
    // A box about to be deleted: a table it heads lets go of its hierarchy,
    // and every box leaves its lane.
    void OnBoxDeleted(const BOX *box);
    // Whether the deployment command (32969 to 32982, 33037, 33083) may run
    // with the document's current object (null for none). Inserting a table
    // needs an empty list; the others go by the current table or label.
    // The orientation rule is the command flags' (DeployCommandEnabled).
    bool IsCommandEnabled(int id, const DIAGRAM_ITEM *current);
    DEPLOY_TABLE *FirstSelectedTable();
    // The first selected label, searching top, bottom, left and right in
    // every table; with count, how many labels are selected in all.
    LANE_LABEL *FindSelectedLabel(int *count = nullptr);

    // OBJ_LIST operations.
    // A table by its corner cells, else the first label of any table.
    DIAGRAM_ITEM *FindAt(POINT pt) override;
    // Records the positions, then moves each selected table with its hierarchy.
    void MoveSelection(int dx, int dy, int mode, DIAGRAM_ITEM *item) override;
    // Also resets each table's drag state and deselects its labels and lines.
    void DeselectAllExcept(DIAGRAM_ITEM *item, int mode) override;
    // One record per selected table: actions 1, 2, 6 and 13.
    void SaveUndoRecords(UNDO_RECORD_LIST &records, int action) override;
    bool RestoreUndoRecords(UNDO_RECORD_LIST &records, int action) override;

    bool ownsTables;

private:
    CACHED_ARRAY<DEPLOY_TABLE> array;
};

// The label rectangles (left, top, right, bottom) of a table and the state
// of each member box, for the undo of a lane edit.
class UNDO_DEPLOY_TABLE : public UNDO_RECORD {
public:
    UNDO_DEPLOY_TABLE(int index, DEPLOY_TABLE &table);
    LABEL_CELL_LIST labelRects[4];
    std::vector<BOX_SNAPSHOT> memberStates;
};

// Section 18: int32 count (0 for an empty list), then a record per table:
// rectangle (left, top, width, height; int32 each), the settings block, the
// left, right, top and bottom labels (count and box records each), the
// horizontal and vertical grid lines (count and line records each), the
// heading box's index (-1 none), the row and the column offsets (count and
// int32 values each).
void WriteDeployTables(Archive &ar, DEPLOY_TABLE_LIST &list);
// Reads the tables of a section into the list, each bound to the list's
// diagram. A damaged section throws ArchiveException (badIndex for a table
// without a row or a column, or whose two sides disagree) and adds nothing.
void ReadDeployTables(Archive &ar, DEPLOY_TABLE_LIST &list);
void WriteDeployTable(Archive &ar, DEPLOY_TABLE &table);
void ReadDeployTable(Archive &ar, DEPLOY_TABLE &table);
