// What a shape editing window needs of the palette document that opened
// it. The palette document implements it; the editor changes the
// document's shapes only when the user saves.
#pragma once
#include "platform/ui/ui_types.h"

class SHAPE_LIST;

class PaletteDocLink {
public:
    virtual ~PaletteDocLink() = default;

    // The document's shapes, in number order.
    virtual SHAPE_LIST &GetShapeList() = 0;
    // A shape was appended to the shape list: its thumbnail, with the
    // shape's index as shape number, is appended and all thumbnails laid out.
    virtual void AddThumbnail(int shapeNumber) = 0;
    // After a save: all views are updated and the document marked modified.
    virtual void ShapesSaved() = 0;
    // The editor's new shape got its index at its first save: the editor
    // list's record of that frame now names it.
    virtual void EditorIndexChanged(HWND editorFrame, int index) = 0;
    // The editor's frame closes: its record leaves the editor list.
    virtual void EditorClosed(HWND editorFrame) = 0;
};
