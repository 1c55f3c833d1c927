// Shows a hit of find and replace or of the spell check where the user
// edits its text: a title's or box text's hit is selected in the outline
// line that holds the text, with the line scrolled into view and given the
// focus. Other texts have no in-place editor yet: their object is made the
// current one (the walker does that), which the canvas scrolls to.
#pragma once
#include "document/find_hit_display.h"

class OUTLINE_HIT_DISPLAY : public FIND_HIT_DISPLAY {
public:
    void ShowHit(VANTO_DOC &document, int scope, DIAGRAM_ITEM *object, int start, int length) override;
    void EndTextEditing(VANTO_DOC &document) override;
};
