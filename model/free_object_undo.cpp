// Undo records of the free-object lists, by the objects' positions.
#include "diagram_model.h"
#include "free_object.h"
#include "free_object_list.h"
#include "glue_link.h"
#include "glued_copy.h"
#include "undo_record.h"
#include <unordered_map>

namespace {

using GLUE_INDEX = std::unordered_map<const DIAGRAM_ITEM *, GLUE_LINK *>;

// The top-left corner and, for a glued object, the glue offset, which a
// move by hand changes with it.
class UNDO_FREE_POSITION : public UNDO_RECORD {
public:
    UNDO_FREE_POSITION(int index, const FREE_OBJECT &object, const GLUE_LINK *link)
        : UNDO_RECORD(index), topLeft{object.x, object.y}, glued(link != nullptr),
          glueOffset(link ? link->GetOffset() : POINT{})
    {
    }
    POINT topLeft;
    bool glued;
    POINT glueOffset;
};

// The size and the top-left corner: a grip sizes an object around its
// centre, so its corner moves with its size.
class UNDO_FREE_SIZE : public UNDO_SIZE {
public:
    UNDO_FREE_SIZE(int index, const FREE_OBJECT &object) : UNDO_SIZE(index, object), topLeft{object.x, object.y} {}
    POINT topLeft;
};

// The link of each glued object, when a record needs it.
GLUE_INDEX IndexGlue(const DIAGRAM_MODEL *diagram, int action)
{
    GLUE_INDEX index;
    if (diagram && action == UNDO_POSITIONS)
        for (GLUE_LINK *link : Elements<GLUE_LINK>(diagram->glueLinks))
            index.emplace(link->GetObject(), link);
    return index;
}

GLUE_LINK *LinkOf(const GLUE_INDEX &index, const FREE_OBJECT *object)
{
    const auto found = index.find(object);
    return found == index.end() ? nullptr : found->second;
}

UNDO_RECORD *RecordOf(int action, int index, const FREE_OBJECT &object, const GLUE_INDEX &glue, DIAGRAM_MODEL *diagram)
{
    switch (action) {
    case UNDO_CREATED: return new UNDO_EMPTY(index);
    case UNDO_DELETED: return new UNDO_GLUED_COPY(index, new FREE_OBJECT(object), diagram, &object);
    case UNDO_TEXT_CHANGED: return new UNDO_TEXT(index, object.GetText());
    case UNDO_LOOK: return new UNDO_ATTRIBUTES(index, object.attributes);
    case UNDO_POSITIONS: return new UNDO_FREE_POSITION(index, object, LinkOf(glue, &object));
    case UNDO_SIZES: return new UNDO_FREE_SIZE(index, object);
    default: return nullptr;
    }
}

void Restore(FREE_OBJECT *&object, const UNDO_RECORD *record, int action, const GLUE_INDEX &glue)
{
    if (action == UNDO_CREATED) {
        delete object;
        object = nullptr;
    } else if (auto *text = dynamic_cast<const UNDO_TEXT *>(record); text && action == UNDO_TEXT_CHANGED) {
        object->SetText(text->text.c_str());
    } else if (auto *look = dynamic_cast<const UNDO_ATTRIBUTES *>(record); look && action == UNDO_LOOK) {
        object->attributes = look->attributes;
    } else if (auto *place = dynamic_cast<const UNDO_FREE_POSITION *>(record); place && action == UNDO_POSITIONS) {
        object->x = place->topLeft.x;
        object->y = place->topLeft.y;
        if (GLUE_LINK *link = LinkOf(glue, object); link && place->glued)
            link->SetOffset(place->glueOffset.x, place->glueOffset.y);
    } else if (auto *size = dynamic_cast<const UNDO_SIZE *>(record); size && action == UNDO_SIZES) {
        object->width = size->size.cx;
        object->height = size->size.cy;
        if (auto *sized = dynamic_cast<const UNDO_FREE_SIZE *>(size)) {
            object->x = sized->topLeft.x;
            object->y = sized->topLeft.y;
        }
    }
}

} // namespace

// Every object, with or without an embedded item, can be copied for the
// undo of its deletion: a copy has an item of its own.
void FREE_OBJECT_LIST::SaveUndoRecords(UNDO_RECORD_LIST &records, int action)
{
    const GLUE_INDEX glue = IndexGlue(diagram, action);
    int index = 0;
    for (FREE_OBJECT *object : Elements<FREE_OBJECT>(*this)) {
        if (object->selected)
            if (UNDO_RECORD *record = RecordOf(action, index, *object, glue, diagram))
                records.AddTail(record);
        ++index;
    }
}

// Positions name the objects as they stood when the records were made, also
// when an undone insertion deletes several of them.
bool FREE_OBJECT_LIST::RestoreUndoRecords(UNDO_RECORD_LIST &records, int action)
{
    std::vector<FREE_OBJECT *> objects = Objects();
    if (objects.empty() && action != UNDO_DELETED)
        return false;
    const GLUE_INDEX glue = IndexGlue(diagram, action);
    for (const UNDO_RECORD *record : Elements<UNDO_RECORD>(records)) {
        const int i = record->itemIndex;
        if (i < 0 || size_t(i) > objects.size())
            continue;
        if (action == UNDO_DELETED) {
            auto *saved = dynamic_cast<const UNDO_ITEM_COPY *>(record);
            if (auto *copy = saved ? dynamic_cast<const FREE_OBJECT *>(saved->GetItem()) : nullptr) {
                auto *restored = new FREE_OBJECT(*copy);
                AddTail(restored);
                if (auto *glued = dynamic_cast<const UNDO_GLUED_COPY *>(saved))
                    glued->RestoreGlue(diagram, restored);
            }
        } else if (size_t(i) < objects.size() && objects[size_t(i)]) {
            Restore(objects[size_t(i)], record, action, glue);
        }
    }
    return false;
}
