// An object embedded in a diagram from another program. No program serves
// such objects here, so the item is never opened or activated: it keeps the
// data its container stored for it, unread and unchanged, and the picture
// its server last drew of it, which is what the diagram shows. Its place on
// the canvas and in the file is that of the free object it is linked to.
#pragma once
#include "owned_picture.h"
#include "platform/compound_file.h"
#include <cstdint>
#include <vector>

class CanvasLink;
class DeviceContext;
class FREE_OBJECT;

class VT_OLECLT_ITEM {
public:
    VT_OLECLT_ITEM() = default;
    // A copy of the data and the picture, linked to no object yet.
    VT_OLECLT_ITEM(const VT_OLECLT_ITEM &other);
    VT_OLECLT_ITEM &operator=(const VT_OLECLT_ITEM &) = delete;
    // Forgets the linked object.
    ~VT_OLECLT_ITEM();

    // Plays the picture into the rectangle; nothing without one.
    void Draw(DeviceContext &dc, const RECT &rect) const;

    // The item's place in the canvas window: the linked object's rectangle
    // in window units, less the scroll position; 10, 10, 210, 210 without
    // a linked object (or without a canvas to measure with).
    RECT OnGetItemPosition(const CanvasLink *canvas) const;
    // A new place in the window becomes the linked object's rectangle in
    // canvas units; false without a linked object or canvas.
    bool OnChangeItemPosition(const RECT &windowRect, const CanvasLink *canvas);
    // A size in screen pixels as HIMETRIC (0.01 mm), as an in-place
    // position's size is given to the item.
    static SIZE DeviceToHimetric(SIZE pixels);

    FREE_OBJECT *GetLinkedObject() const { return linkedObject; }
    void SetLinkedObject(FREE_OBJECT *object) { linkedObject = object; }
    HENHMETAFILE GetPicture() const { return picture.get(); }
    void SetPicture(OWNED_PICTURE newPicture) { picture = std::move(newPicture); }

    std::vector<uint8_t> storedData; // as the container stored it
    // The item's own storage in the document's compound file, carried over
    // from the file it was read from and written back unchanged.
    CompoundStorage storage;

private:
    FREE_OBJECT *linkedObject = nullptr;
    OWNED_PICTURE picture;
};
