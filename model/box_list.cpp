// The box list: ownership, ids, deletion and the box list file section.
#include "box_list.h"
#include "box_node.h"
#include "diagram_model.h"
#include "doc_file_version.h"
#include "sheet_link.h"
#include "platform/archive.h"
#include <algorithm>

namespace {

constexpr int32_t NEXT_ID_VERSION = 6270;
// The shortest box record of any version: centre, half sizes, own offset and
// saved sizes (int32 x 8), picture id (2), attributes (17), three empty texts.
constexpr size_t MIN_BOX_RECORD = 8 * 4 + 2 + ITEM_ATTRIBUTES::STORED_SIZE + 3 * 4;

} // namespace

BOX_LIST::BOX_LIST(bool onlyRefersFlag) : onlyRefers(onlyRefersFlag) {}

BOX_LIST::~BOX_LIST()
{
    if (!onlyRefers)
        DeleteAll();
    grid.FreeCells();
}

void BOX_LIST::DeleteAll()
{
    while (LIST_LINK *first = GetHead())
        delete static_cast<BOX *>(first);
    array.Free();
}

std::span<BOX *const> BOX_LIST::Boxes()
{
    BOX *const *boxes = GetArray();
    return boxes ? std::span<BOX *const>(boxes, size_t(GetArrayCount())) : std::span<BOX *const>();
}

void BOX_LIST::AddBox(BOX *box)
{
    if (!box)
        return;
    AddTail(box);
    AssignId(box);
    if (diagram)
        diagram->treeRoot.AppendChild(new BOX_NODE(box));
    // Only the diagram's own boxes have rows on its "Data" sheet.
    if (diagram && diagram == this && diagram->sheet)
        diagram->sheet->AddBoxRow(*box);
}

void BOX_LIST::AssignId(BOX *box)
{
    box->boxId = nextBoxId++;
}

void BOX_LIST::DeleteBox(BOX *box)
{
    if (!box)
        return;
    // Only the diagram's own boxes are on its paths and have sheet rows. The engine keeps box
    // numbers as positions in the list, so it is told the box's position
    // now, which its index only holds until the list changes.
    if (diagram && diagram == this) {
        if (diagram->sheet)
            diagram->sheet->DropBoxRow(*box);
        diagram->paths.OnBoxDeleted(box);
        diagram->pathTrace.ForgetBox(box);
        if (diagram->engine) {
            const std::span<BOX *const> boxes = Boxes();
            const auto at = std::find(boxes.begin(), boxes.end(), box);
            if (at != boxes.end())
                diagram->engine->OnBoxDeleted(uint32_t(at - boxes.begin()));
        }
    }
    Detach(box);
    if (diagram)
        diagram->ForgetObject(box);
    // The node leaves the tree first; the box then takes it along, leaving
    // the node's children without a parent.
    if (box->treeNode)
        box->treeNode->Unlink();
    delete box;
}

void BOX_LIST::Write(Archive &ar)
{
    const std::span<BOX *const> boxes = Boxes();
    if (boxes.empty())
        return;
    ar << int32_t(boxes.size()) << int32_t(nextBoxId);
    for (BOX *box : boxes)
        WriteBoxRecord(ar, *box);
}

void BOX_LIST::Read(Archive &ar)
{
    const int32_t n = ar.ReadElementCount(MIN_BOX_RECORD);
    if (g_readingVersion >= NEXT_ID_VERSION) {
        int32_t id = 1;
        ar >> id;
        nextBoxId = id;
    }
    std::vector<BOX *> added;
    added.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        added.push_back(new BOX);
        AddTail(added.back());
    }
    for (BOX *box : added)
        ReadBoxRecord(ar, *box);
    for (BOX *box : added)
        if (box->boxId == -1)
            AssignId(box);
}

void BOX_LIST::ReadBoxBodies(Archive &ar)
{
    int32_t n = 0;
    ar >> n;
    // Records read into the wrong boxes would misread the rest of the state.
    if (n != GetCount())
        throw ArchiveException(ArchiveException::badIndex);
    if (g_readingVersion >= NEXT_ID_VERSION) {
        int32_t id = 1;
        ar >> id;
        nextBoxId = id;
    }
    for (BOX *box : Boxes())
        ReadBoxRecord(ar, *box);
}
