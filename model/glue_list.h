// The glue links of a diagram. The list owns its links.
#pragma once
#include "glue_link.h"
#include "obj_list.h"

class Archive;

class GLUE_LIST : public OBJ_LIST {
public:
    explicit GLUE_LIST(DIAGRAM_MODEL *owningDiagram = nullptr) : OBJ_LIST(owningDiagram) {}
    ~GLUE_LIST() override;

    void DeleteAll();
    // Deletes every link whose box or object is the item; at once for an
    // item that no link names.
    void RemoveLinksTo(const DIAGRAM_ITEM *item);
    GLUE_LINK *FindByObject(const DIAGRAM_ITEM *item);
    // Every link to a box lets its object follow the box; the layout calls
    // it after placing the boxes, the box moves after moving them.
    void FollowBoxes();
    // The links of one box that moved by (dx, dy).
    void FollowBox(const DIAGRAM_ITEM *box, int dx, int dy);
    // The selected objects of the list were moved by hand by (dx, dy): their
    // links to boxes keep them where they were moved relative to the box.
    void ReduceOffsetsOfSelected(const OBJ_LIST &list, int dx, int dy);
};

// Section 21: int32 count, then 18 bytes per link: box kind (1), box index
// (4), object kind (1), the object's position in its list (4, -1 when it is
// in none), offset x, y (4 each). Boxes are numbered before. An empty list
// writes nothing.
void WriteGlueLinks(Archive &ar, GLUE_LIST &links);
// Links whose box or object is not found (an index out of range, an object
// kind other than 4 or 5) are dropped. Reads the boxes, free objects and
// drawing-tool lines of the list's diagram. A damaged section throws and
// adds no link.
void ReadGlueLinks(Archive &ar, GLUE_LIST &links);
