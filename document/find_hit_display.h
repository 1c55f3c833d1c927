// Where the document's text walker shows a hit and ends text editing: the
// editors the user types a text in live in the layers above the document,
// so the application installs the display once at start. Without one a hit
// only makes its object the current one.
#pragma once

class DIAGRAM_ITEM;
class VANTO_DOC;

class FIND_HIT_DISPLAY {
public:
    virtual ~FIND_HIT_DISPLAY() = default;
    // Characters start .. start + length of the object's text (of the scope
    // that located it: FIND_SCOPE_...), in the editor of that text.
    virtual void ShowHit(VANTO_DOC &document, int scope, DIAGRAM_ITEM *object, int start, int length) = 0;
    // Ends every in-place edit the display started.
    virtual void EndTextEditing(VANTO_DOC &document) = 0;
    // 1: the editors keep their edit when the find window takes the focus
    // (once); 0: they no longer do.
    virtual void HoldTextEditing(VANTO_DOC &, int) {}
    // The box's notes were replaced: the Box Information window, when it is
    // open, shows them again.
    virtual void ShowChangedNotes(VANTO_DOC &, DIAGRAM_ITEM *) {}
    // Closes the Box Information window, when it is open.
    virtual void CloseBoxInformation() {}

    static void Install(FIND_HIT_DISPLAY *display);
    static FIND_HIT_DISPLAY *Installed();
};
