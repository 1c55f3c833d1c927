/*
 * Forwards both calls to EDIT_FRAME, handing over ownership of the shape, so that callers need not
 * include the frame's header.
 */
#include "shape_editor_link.h"
#include "vanto_doc.h"
#include "shapeeditor/canvas/edit_frame.h"
#include "shapes/shape.h"

Window *CreateShapeEditor(VANTO_DOC &doc, int index, std::unique_ptr<SHAPE> shape, bool isNew)
{
    return EDIT_FRAME::Open(&doc, index, isNew, std::move(shape));
}

std::unique_ptr<SHAPE> EditorCopyOf(SHAPE &source)
{
    return EDIT_FRAME::EditorCopy(source);
}
