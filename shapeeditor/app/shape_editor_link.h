// The one door from the palette view to the shape editing window: it makes
// the editor's frame on a shape of the document (its index, the shape to
// edit, which the editor owns from then on, and whether the shape is new).
#pragma once

class SHAPE;
class VANTO_DOC;
class Window;

// The editor's frame, shown and titled; null (the shape not taken) when it
// could not be made.
Window *CreateShapeEditor(VANTO_DOC &doc, int index, SHAPE *shape, bool isNew);
