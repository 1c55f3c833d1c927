#include "shape_editor_link.h"
#include "platform/ui/message_box.h"

// FIXME: the shape editing window is not in this build yet; until it is,
// opening a shape says so and leaves the shape to the caller.
Window *CreateShapeEditor(VANTO_DOC &, int, SHAPE *, bool)
{
    AppMessageBox("The shape editing window is not available in this build.", MB_ICONINFORMATION);
    return nullptr;
}
