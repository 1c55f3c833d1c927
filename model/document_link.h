// What a diagram asks of the document that holds it: to be marked
// modified, its extent stored, an undo step recorded, the centring switch
// and the title, and what its current object must learn: that an item is
// going, that an item becomes current, that the command flags must be
// computed again after a rebuild. The document implements it and registers
// itself with its diagram model; a scratch diagram has none and tells
// nobody.
#pragma once
#include <cstdint>
#include <string>

class DIAGRAM_ITEM;
class OBJ_LIST;

class DocumentLink {
public:
    virtual ~DocumentLink() = default;

    virtual void SetModified() = 0;
    virtual void UpdateExtent() = 0;
    virtual void RecordUndoStep(OBJ_LIST *owner, int code) = 0;
    virtual int32_t IsCenteringOn() const = 0;
    virtual std::string GetDocumentTitle() const = 0;
    // The item is about to be deleted: the current object forgets it.
    virtual void ItemDeleted(const DIAGRAM_ITEM *item) = 0;
    // The item (null for none) becomes the current object; flag 4 toggles
    // its selection.
    virtual void MakeCurrent(int flags, DIAGRAM_ITEM *item) = 0;
    // The current object refreshes the command flags.
    virtual void RefreshCommandFlags() = 0;
};
