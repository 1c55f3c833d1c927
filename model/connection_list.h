// A list of connection lines that owns them: the diagram's flow
// connections, its goto connections and its drawing-tool lines. Beside the
// list it keeps an array of its lines in list order and, built with it, an
// index of the lines by their from-box and to-box, so that the finders walk
// the lines of one box without scanning the whole list.
//
// The finders keep their place in the list's cursor: after a find the
// cursor is the line found and the cursor index its position; after a
// failed find the cursor is none and the index the count. A walk (First,
// then Next until none) is invalidated by any change of the list.
//
// Sources: connection_list.cpp (array, finders, passes),
// connection_list_space.cpp (shifts for inserted space),
// connection_list_undo.cpp, connection_list_file.cpp.
#pragma once
#include "obj_list.h"
#include "box_line_index.h"
#include <span>
#include <vector>

class Archive;
class BOX;
class BOX_NODE;
class CONNECTION_LINE;
struct LINE_ATTR_SET;

class CONNECTION_LIST : public OBJ_LIST {
public:
    explicit CONNECTION_LIST(DIAGRAM_MODEL *owningDiagram = nullptr) : OBJ_LIST(owningDiagram) {}
    ~CONNECTION_LIST() override;

    void DeleteAll();
    // The lines in list order, rebuilt after a change; null for an empty list.
    CONNECTION_LINE *const *GetArray();
    int GetArrayCount();
    // The same lines as a span, with only the array brought up to date (not
    // the box index). A pass over every line walks it with PrefetchedWalk,
    // so that the lines are fetched ahead instead of link after link.
    std::span<CONNECTION_LINE *const> Lines();
    CONNECTION_LINE *GoTo(int index); // the cursor on the line at index, or none
    // A line's boxes changed: the box index is built again when next used.
    void BoxesChanged() { indexStale = true; }
    // The lines that start (end) at the box in list order; the cursor stays.
    // The span holds until the list or a line's boxes next change.
    std::span<CONNECTION_LINE *const> LinesStartingAt(const BOX *box);
    std::span<CONNECTION_LINE *const> LinesEndingAt(const BOX *box);
    // For a walk that asks soon for the lines starting at `from` and ending
    // at `to` (boxes in the cache): fetches where the index keeps them.
    // Nothing while the index is to be built again.
    void PrefetchLinesAt(const BOX *from, const BOX *to) const
    {
        if (built && !indexStale && !IsChanged()) {
            startsAt.Prefetch(from);
            endsAt.Prefetch(to);
        }
    }
    // The to-boxes of the lines that start at the box, in list order, read
    // from the box index without visiting the lines; the span holds as the
    // lines' does.
    std::span<const BOX *const> TargetsFrom(const BOX *box);
    // The line's position, or the count when it is not in the list.
    int PositionOf(const CONNECTION_LINE *line);

    // A new line between the boxes with the diagram's default look; none
    // when a box is missing.
    CONNECTION_LINE *AddLine(BOX *from, BOX *to);
    void DeleteLine(CONNECTION_LINE *line);
    // Mode 0 every line at the box, 1 those that start there, 2 those that
    // end there; answers how many went.
    int DeleteLinesOf(const BOX *box, int mode);

    // Finders.
    CONNECTION_LINE *Find(const BOX *from, const BOX *to);
    CONNECTION_LINE *FindByNodes(const BOX_NODE *from, const BOX_NODE *to);
    CONNECTION_LINE *FindFirstFrom(const BOX *box);
    CONNECTION_LINE *FindNextFrom(const BOX *box);
    CONNECTION_LINE *FindFirstTo(const BOX *box);
    CONNECTION_LINE *FindNextTo(const BOX *box);
    CONNECTION_LINE *FindFirstFromItem(const BOX_NODE *node);
    CONNECTION_LINE *FindNextFromItem(const BOX_NODE *node);
    CONNECTION_LINE *FindFirstToItem(const BOX_NODE *node);
    CONNECTION_LINE *FindNextToItem(const BOX_NODE *node);

    // Passes over all lines.
    void OffsetAll(int dx, int dy);
    void MirrorSubtreeLines(int axis);
    void TransposeAll();
    void ShiftForSpace(BOX *box, int x, int y, int dx, int dy);
    void SetEndsFromBoxesAll();
    void FitAllLineEnds();
    void MarkEndsOfMovedBoxes();
    int SetPassMarkAll(bool on);
    void ResetManualFlag();
    // Deletes the lines whose keep mark (flag bit 0) is clear.
    void DeleteUnmarked();
    // A rebuild of the lines keeps those it still needs: StartKeeping, Keep
    // on each of them (a line kept twice counts once), then DeleteUnkept
    // deletes the others. Between the first and the last, lines are only
    // added. Starting touches no line, and a rebuild that kept every line
    // walks none to delete.
    void StartKeeping();
    void Keep(CONNECTION_LINE &line);
    bool IsKept(const CONNECTION_LINE &line) const; // by the keeping pass under way
    void DeleteUnkept();
    int DeselectAll();
    void ApplyAttributesToSelected(const LINE_ATTR_SET &set);
    void ShiftStartsAt(const BOX *box, int dx, int dy);
    void ShiftEndsAt(const BOX *box, int dx, int dy);
    void SelectLinesFrom(const BOX *box);
    void SelectLinesTo(const BOX *box);
    void RefreshBranchBoxTexts();
    void UpdateLineTextOfBox(const BOX *box);
    void UpdateGlueOffsetsOfSelected();
    // Reads one line record into each line present (a canvas snapshot).
    void ReadRecordsInPlace(Archive &ar);

    // OBJ_LIST operations.
    void SaveUndoRecords(UNDO_RECORD_LIST &records, int action) override;
    bool RestoreUndoRecords(UNDO_RECORD_LIST &records, int action) override;
    void DeselectAllExcept(DIAGRAM_ITEM *item, int mode) override;

private:
    using LINE_INDEX = BOX_LINE_INDEX;

    void Rebuild();
    void RefreshArray();
    // The first line of the box's entries at a position after `after`;
    // the finders' place is set either way.
    CONNECTION_LINE *FindIn(LINE_INDEX &index, const BOX *box, int after);
    CONNECTION_LINE *FindNextIn(LINE_INDEX &index, const BOX *box);
    CONNECTION_LINE *Found(int position);
    CONNECTION_LINE *Found(const LINE_INDEX::RUN &run, size_t k); // the run's k-th line
    // The lines of a box from the index.
    LINE_INDEX::RUN LinesOf(LINE_INDEX &index, const BOX *box);
    void RemoveCreatedLine(CONNECTION_LINE *line);
    void RestoreDeleted(UNDO_RECORD_LIST &records);
    void ShiftStartLine(CONNECTION_LINE &line, BOX *box, int c, int b, int dx, int dy);
    void ShiftEndLine(CONNECTION_LINE &line, BOX *box, int c, int b, int dx, int dy);

    std::vector<CONNECTION_LINE *> array;
    LINE_INDEX startsAt;
    LINE_INDEX endsAt;
    // Deletes the lines the predicate picks, from a copy of the array
    // (deleting a line changes the list, and the array with it).
    template <class PICK> void DeleteWhere(PICK pick);
    bool built = false;
    bool indexStale = true;
    uint16_t keepingPass = 0; // numbers the keeping passes, 0 for none
    int keptCount = 0;        // distinct lines kept in this pass
};

// Sections 3, 14 and 20: int32 count, then the line records in list order;
// an empty list writes nothing. Lines are read with the given item kind
// (5 for the drawing-tool lines) and appended only when all were read.
void WriteConnectionList(Archive &ar, CONNECTION_LIST &list);
void ReadConnectionList(Archive &ar, CONNECTION_LIST &list, uint8_t kind);
