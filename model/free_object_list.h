// A list of free objects: the diagram's first list (file section 19) and
// its second, of embedded objects, which no section stores. A list made to
// refer only never deletes its objects.
//
// Sources: free_object_list.cpp (edits), free_object_undo.cpp,
// free_object_file.cpp.
#pragma once
#include "obj_list.h"
#include <vector>

class Archive;
class FREE_OBJECT;
struct ATTRIBUTE_CHANGES;

class FREE_OBJECT_LIST : public OBJ_LIST {
public:
    explicit FREE_OBJECT_LIST(DIAGRAM_MODEL *owningDiagram = nullptr, bool onlyRefersFlag = false);
    ~FREE_OBJECT_LIST() override;

    void DeleteAll();
    // The objects in list order.
    std::vector<FREE_OBJECT *> Objects() const;
    // With an undo step (look).
    void ApplyAttributesToSelected(const ATTRIBUTE_CHANGES &changes);
    void FitAllToText(DeviceContext &dc);

    // OBJ_LIST operations. Undo records: 1 an insertion, 2 a copy of a
    // deleted object, 3 text, 5 look, 6 position (with the glue offset),
    // 7 size; other actions make none.
    void SaveUndoRecords(UNDO_RECORD_LIST &records, int action) override;
    bool RestoreUndoRecords(UNDO_RECORD_LIST &records, int action) override;
    // Moves the selected objects with an undo step; a glued object keeps
    // the place it was moved to relative to its box.
    void MoveSelection(int dx, int dy, int mode, DIAGRAM_ITEM *item) override;
    void SetSelectionSize(SIZE size, int mode) override; // the mode is not used
    int ResetSelectionSize(SIZE size) override;          // with an undo step

    const bool onlyRefers;
};

// Section 19: int32 count, then per object its top-left corner, size
// (int32 each), ITEM_ATTRIBUTES, text (int32 length counting its zero, 0
// for none), layer byte, picture size (int32, 0 for none) and bits. An
// empty list writes nothing.
void WriteFreeObjects(Archive &ar, FREE_OBJECT_LIST &objects);
// Appends the objects read. Texts of 100,000 bytes or more are skipped;
// files before version 6263 hold no pictures. A damaged section throws and
// adds no object.
void ReadFreeObjects(Archive &ar, FREE_OBJECT_LIST &objects);
