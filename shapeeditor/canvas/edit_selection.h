// The shape canvas's selection: the current part, the last clicked one, the
// two parts picked for a join, and the canvas's own clipboard of parts.
#pragma once
#include "shapes/area_list.h"

class EDIT_SELECTION {
public:
    // Picks a part (null: a click on empty canvas) with the mouse's key
    // flags. Without MK_SHIFT the other parts are deselected and the picked
    // parts restart with this one; with MK_SHIFT a part of the current one's
    // closedness becomes the second join operand, one of the other
    // closedness stops collecting operands until a click on empty canvas.
    void Select(UINT flags, AREA_OBJECT *object);
    // Deselects every part of the current one's list and forgets the current
    // and the picked parts.
    void DeselectAll();
    // As DeselectAll, and the last clicked part is forgotten too; for a part
    // that is about to be deleted.
    void Reset();
    // Empties the clipboard and fills it with copies of the selected parts of
    // the current one's list, in list order; a join comes with copies of its
    // operands before it. Nothing without a current part.
    void CopySelected();
    // Appends copies of the clipboard's parts to the lists (text areas to
    // the text-area list); returns the number of parts pasted.
    int PasteInto(AREA_LIST &areas, class TEXT_AREA_LIST &textAreas) const;

    AREA_OBJECT *current = nullptr;
    AREA_OBJECT *lastClicked = nullptr;
    AREA_OBJECT *first = nullptr;  // join operand A
    AREA_OBJECT *second = nullptr; // join operand B
    int restart = 0; // 1 while operands are not collected
    AREA_LIST clipboard;
};

// Every part of the list the object is in is deselected.
void DeselectList(AREA_OBJECT *member);
