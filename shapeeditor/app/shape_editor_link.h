// The one door from the palette view to the shape editing window: it makes
// the editor's frame on a shape of the document (its index, the shape to
// edit in editor units, which the editor owns from then on, and whether the
// shape is new).
#pragma once
#include <memory>

class SHAPE;
class VANTO_DOC;
class Window;

// The editor's frame, shown and titled "SHAPE#<index>"; null when it could
// not be made.
Window *CreateShapeEditor(VANTO_DOC &doc, int index, std::unique_ptr<SHAPE> shape, bool isNew);
// The editor's copy of a shape of the document: text areas copied and
// shown, coordinates in editor units.
std::unique_ptr<SHAPE> EditorCopyOf(SHAPE &source);
