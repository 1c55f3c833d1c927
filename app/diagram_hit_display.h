// Shows a hit of find and replace or of the spell check where the user
// edits its text on the diagram: a title's or box text's hit in the canvas's
// box-text editor, a line text's or drawing object's hit in its line-text
// editor, both opened over the object with the hit selected. Without a
// canvas, a title's or box text's hit is selected in its outline line.
// A hit in notes opens the Box Information window on its Notes page with
// the hit selected.
#pragma once
#include "document/find_hit_display.h"

class DIAGRAM_HIT_DISPLAY : public FIND_HIT_DISPLAY {
public:
    void ShowHit(VANTO_DOC &document, int scope, DIAGRAM_ITEM *object, int start, int length) override;
    void EndTextEditing(VANTO_DOC &document) override;
    void HoldTextEditing(VANTO_DOC &document, int hold) override;
    void ShowChangedNotes(VANTO_DOC &document, DIAGRAM_ITEM *object) override;
    void CloseBoxInformation() override;
};
