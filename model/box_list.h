// The list of the boxes of a diagram: a cached array for access by index,
// persistent box ids, the box list section of the main document file, edits
// of all or of the selected boxes, and the bucket grid with which routing
// tests line segments against boxes. The diagram model derives from it, and
// so do the other lists of boxes (titles, lane labels, the clipboard's).
#pragma once
#include "box.h"
#include "bucket_grid.h"
#include "platform/cached_array.h"
#include "obj_list.h"
#include <span>
#include <vector>

class Archive;
class CONNECTION_LINE;
class POINT_LIST;

class BOX_LIST : public OBJ_LIST {
public:
    // A list that only refers to boxes owned elsewhere never deletes them.
    explicit BOX_LIST(bool onlyRefersFlag = false);
    ~BOX_LIST() override;

    void DeleteAll();
    // Appends the box with the next id and hangs a new tree node for it
    // under the diagram's root.
    void AddBox(BOX *box);
    void AssignId(BOX *box);
    // Deletes the box; its tree node goes too, and the node's children are
    // left without a parent until the tree is next built.
    void DeleteBox(BOX *box);

    // File section: count, next id, then the box records in list order. An
    // empty list writes nothing.
    void Write(Archive &ar);
    void Read(Archive &ar);
    // Reads a saved state back over the boxes present; a state holding
    // another number of boxes is refused (ArchiveException::badIndex).
    void ReadBoxBodies(Archive &ar);

    BOX *const *GetArray() { return array.Get(*this); }
    int GetArrayCount() const { return array.Count(); }
    // The boxes in list order (the array rebuilt when the list changed).
    std::span<BOX *const> Boxes();

    // Walks over every box.
    int Renumber();
    void AnnounceAllToSheet();
    void ResetLayoutCells();
    void MarkMovedForPlacement();
    bool AnyNegativeCoordinate(bool vertical);
    int ResetVisits();
    void DeselectAll();
    int SetMoveMarkAll(bool flag);
    int SetBit11All(bool flag);
    void SetBit12All(bool flag);
    bool AnyBit12();
    int ResetBit2All();
    void HideAll();
    void SyncTreeNodeFlags();
    void SwapLayoutCells();
    void SwapXY();
    void SwapWidthHeight();
    void SwapSavedSizes();
    void HalveSizes();
    void OffsetAll(SIZE offset);
    // Axis 0 mirrors x on the extent width, 1 y on the extent height.
    void MirrorMarked(int axis);
    void UpdateExtent();
    SIZE GetExtent() const { return {extentWidth, extentHeight}; }
    SIZE GetMaxBoxSize();
    RECT GetBoundingRect();
    bool AnyUnfittedBox(bool &selectedOne);
    bool SelectionShareNodeKind();
    bool MarkBeyond(int xLimit, int yLimit, bool byX, bool byY);
    void ApplyAttributesToSelection(const ATTRIBUTE_CHANGES &changes);
    void ApplyShowItemsToSelection(const SHOW_ITEMS &items);
    void DrawBoxes(DeviceContext &dc);
    // The shadows and stacked copies of the boxes of the layer being drawn,
    // in the pass before the boxes.
    void DrawMarkFrames(DeviceContext &dc);
    void ApplySnapshots(int count, const BOX_SNAPSHOT *snapshots);
    void ReadSnapshots(Archive &ar);
    // Pushes the boxes beyond a boundary (y when given, else x) past it;
    // true when no box reached beyond it.
    bool PushBeyondBoundary(int xBoundary, int yBoundary, int spacing);

    // OBJ_LIST operations.
    int HitTestSelectedGrips(POINT pt) override;
    void SaveUndoRecords(UNDO_RECORD_LIST &records, int action) override;
    bool RestoreUndoRecords(UNDO_RECORD_LIST &records, int action) override;
    void MoveSelection(int dx, int dy, int mode, DIAGRAM_ITEM *item) override;
    void SetSelectionSize(SIZE size, int mode) override;
    int ResetSelectionSize(SIZE size) override;

    // Line tests through the bucket grid (built for one layout pass).
    bool LineHitsBoxes(POINT_LIST *route, const BOX *from, const BOX *to);
    bool LineHitsBoxes(std::span<const POINT> route, const BOX *from, const BOX *to);
    // Whether a segment of the line's point array crosses a visible box
    // other than its two end boxes: every box is tested, through the grid
    // while it is built over the list.
    bool PolylineHitsBoxes(const CONNECTION_LINE &line);
    bool AvoidBoxes(POINT p1, POINT p2, RECT &rect, const BOX *from, const BOX *to);

    BUCKET_GRID grid;
    int extentWidth = 0;
    int extentHeight = 0;
    // The two analysis highlight colours of the program settings, taken
    // at the start of each paint.
    void TakeHighlightColors();
    COLORREF currentStepColor = 0; // analysis highlights, copied before each paint
    COLORREF visitedColor = 0;
    bool onlyRefers;
    int nextBoxId = 1;
    // Set by the canvas when the user drags boxes, reset by the layout.
    uint8_t boxesDragged = 0;

private:
    // The pass marks of the diagram's flow and goto connections.
    void SetConnectionPassMarks(bool on);
    // The boxes whose ancestors in the box tree are all unselected.
    std::vector<BOX *> SelectedSubtreeTops();
    // The undo a move of the selected boxes records.
    int MoveUndoAction();

    CACHED_ARRAY<BOX> array;
};
