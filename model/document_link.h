// What a diagram asks of the document that holds it: to be marked
// modified, its extent stored, an undo step recorded, the centring switch
// and the title. The document implements it and registers itself with its
// diagram model; a scratch diagram has none and tells nobody.
#pragma once
#include <cstdint>
#include <string>

class OBJ_LIST;

class DocumentLink {
public:
    virtual ~DocumentLink() = default;

    virtual void SetModified() = 0;
    virtual void UpdateExtent() = 0;
    virtual void RecordUndoStep(OBJ_LIST *owner, int code) = 0;
    virtual int32_t IsCenteringOn() const = 0;
    virtual std::string GetDocumentTitle() const = 0;
};
