// Section 21 of the main document file: the glue links.
#include "box.h"
#include "connection_line.h"
#include "diagram_model.h"
#include "free_object.h"
#include "glue_list.h"
#include "platform/archive.h"
#include <span>
#include <unordered_map>
#include <vector>

namespace {

// The fields are read and written one by one, since GLUE_RECORD in memory is larger through
// padding.
constexpr size_t RECORD_SIZE = 18;

struct GLUE_RECORD {
    uint8_t boxKind = 0;
    int32_t box = -1;
    uint8_t objectKind = 0;
    int32_t object = -1;
    int32_t dx = 0, dy = 0;
};

// The objects a record can name: free objects of the first list (kind 4)
// and drawing-tool lines (kind 5), by their position in their list.
struct GLUED_OBJECTS {
    std::vector<DIAGRAM_ITEM *> free;
    std::vector<DIAGRAM_ITEM *> lines;

    // Writer and reader both number the objects by this walk, so its order gives a stored position
    // its meaning. Without a diagram both lists stay empty and At finds nothing.
    explicit GLUED_OBJECTS(DIAGRAM_MODEL *diagram)
    {
        if (!diagram)
            return;
        for (FREE_OBJECT *object : diagram->freeObjects.Objects())
            free.push_back(object);
        for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(diagram->drawingLines))
            lines.push_back(line);
    }
    const std::vector<DIAGRAM_ITEM *> *ListOf(uint8_t kind) const
    {
        // Null for another kind, which At takes as not found.
        return kind == ITEM_FREE_OBJECT ? &free : kind == ITEM_TOOL_LINE ? &lines : nullptr;
    }
};

DIAGRAM_ITEM *At(const std::vector<DIAGRAM_ITEM *> *list, int32_t position)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return list && position >= 0 && size_t(position) < list->size() ? (*list)[size_t(position)] : nullptr;
}

} // namespace

void WriteGlueLinks(Archive &ar, GLUE_LIST &links)
{
    if (links.IsEmpty())
        return;
    const GLUED_OBJECTS objects(links.diagram);
    // Built once, so that a link's object is found without a walk through its list.
    std::unordered_map<const DIAGRAM_ITEM *, int32_t> positions;
    for (const std::vector<DIAGRAM_ITEM *> *list : {&objects.free, &objects.lines})
        for (size_t i = 0; i < list->size(); ++i)
            positions.emplace((*list)[i], int32_t(i));
    ar << int32_t(links.GetCount());
    for (const GLUE_LINK *link : Elements<GLUE_LINK>(links)) {
        const auto *box = dynamic_cast<const BOX *>(link->GetBox());
        const DIAGRAM_ITEM *object = link->GetObject();
        const auto found = positions.find(object);
        // A box end that is no BOX is written as kind 0 with index -1, and the reader drops that
        // record.
        ar << uint8_t(box ? box->kind : uint8_t(ITEM_NONE)) << int32_t(box ? box->index : -1);
        ar << uint8_t(object ? object->kind : uint8_t(ITEM_NONE)) << int32_t(found == positions.end() ? -1 : found->second);
        ar << int32_t(link->GetOffset().x) << int32_t(link->GetOffset().y);
    }
}

void ReadGlueLinks(Archive &ar, GLUE_LIST &links)
{
    const int32_t n = ar.ReadElementCount(RECORD_SIZE);
    std::vector<GLUE_RECORD> records(static_cast<size_t>(n));
    // The whole section is read before the first link is made, so an exception part-way leaves the
    // list as it was.
    for (GLUE_RECORD &r : records)
        ar >> r.boxKind >> r.box >> r.objectKind >> r.object >> r.dx >> r.dy;
    DIAGRAM_MODEL *diagram = links.diagram;
    const std::span<BOX *const> boxes = diagram ? diagram->Boxes() : std::span<BOX *const>();
    const GLUED_OBJECTS objects(diagram);
    for (const GLUE_RECORD &r : records) {
        DIAGRAM_ITEM *box = r.box >= 0 && size_t(r.box) < boxes.size() ? boxes[size_t(r.box)] : nullptr;
        DIAGRAM_ITEM *object = At(objects.ListOf(r.objectKind), r.object);
        if (!box || !object)
            continue;
        auto *link = new GLUE_LINK;
        // SetOffset ignores its values until both ends are set, so it comes last.
        link->SetBox(box);
        link->SetObject(object);
        link->SetOffset(r.dx, r.dy);
        links.AddTail(link);
    }
}
