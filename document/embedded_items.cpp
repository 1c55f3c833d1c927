/*
 * Saves and restores embedded items, each split between two places: the archive gets a numbered
 * record, the root storage gets the item's sub-storage under a name made from that number. Writing
 * takes the free objects that carry an item and numbers them from 1; reading joins both halves
 * again through the stored number. The records carry no field tags, so ReadItem must take the
 * fields in exactly the order WriteEmbeddedItems puts them.
 */
#include "embedded_items.h"
#include "model/diagram_model.h"
#include "model/free_object.h"
#include "platform/archive.h"
#include "platform/compound_file.h"
#include <memory>
#include <string>
#include <vector>

namespace {

// Item number, data length, picture size, rectangle.
constexpr size_t MIN_ITEM_RECORD = 4 + 4 + 4 + 16;
constexpr RECT NO_OBJECT_RECT{10, 10, 200, 200};

std::string StorageName(int32_t number)
{
    return "Embedding " + std::to_string(number);
}

void WriteCountedBytes(Archive &ar, const std::vector<uint8_t> &bytes)
{
    ar << static_cast<int32_t>(bytes.size());
    if (!bytes.empty()) // an empty vector's data may be null
        ar.Write(bytes.data(), bytes.size());
}

std::vector<uint8_t> ReadCountedBytes(Archive &ar)
{
    int32_t size = 0;
    ar >> size;
    // Cast to an unsigned size, a negative length would turn into a huge one.
    if (size < 0)
        throw ArchiveException(ArchiveException::badIndex);
    // The length is checked against the archive's rest before the vector is sized, so a damaged
    // one does not first claim up to 2 GB.
    ar.CheckRemaining(uint64_t(size));
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!bytes.empty())
        ar.Read(bytes.data(), bytes.size());
    return bytes;
}

std::vector<uint8_t> PictureBits(HENHMETAFILE picture)
{
    std::vector<uint8_t> bits;
    if (picture) {
        // Without a buffer the call only answers the size needed; the second call fills in the
        // bits.
        bits.resize(GetEnhMetaFileBits(picture, 0, nullptr));
        GetEnhMetaFileBits(picture, UINT(bits.size()), bits.data());
    }
    return bits;
}

void WriteRect(Archive &ar, const RECT &r)
{
    ar << int32_t(r.left) << int32_t(r.top) << int32_t(r.right) << int32_t(r.bottom);
}

std::vector<FREE_OBJECT *> ItemObjects(DIAGRAM_MODEL &model)
{
    std::vector<FREE_OBJECT *> objects;
    for (FREE_OBJECT *object : Elements<FREE_OBJECT>(model.freeObjects2))
        if (object->GetOleItem())
            objects.push_back(object);
    return objects;
}

std::unique_ptr<FREE_OBJECT> ReadItem(Archive &ar, const CompoundStorage &root)
{
    int32_t number = 0;
    ar >> number;
    auto item = std::make_unique<VT_OLECLT_ITEM>();
    item->storedData = ReadCountedBytes(ar);
    const std::vector<uint8_t> bits = ReadCountedBytes(ar);
    if (!bits.empty())
        item->SetPicture(OWNED_PICTURE(SetEnhMetaFileBits(UINT(bits.size()), bits.data())));
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    ar >> left >> top >> right >> bottom;
    const std::string name = StorageName(number);
    // An item whose sub-storage is absent is still read and keeps the storage it was constructed
    // with.
    if (root.HasStorage(name))
        item->storage = root.GetStorage(name);
    auto object = std::make_unique<FREE_OBJECT>(std::move(item));
    object->SetRect({left, top, right, bottom});
    return object;
}

} // namespace

void WriteEmbeddedItems(Archive &ar, CompoundStorage &root, DIAGRAM_MODEL &model)
{
    const std::vector<FREE_OBJECT *> objects = ItemObjects(model);
    ar << static_cast<int32_t>(objects.size());
    int32_t number = 0;
    for (FREE_OBJECT *object : objects) {
        const VT_OLECLT_ITEM &item = *object->GetOleItem();
        ar << ++number;
        WriteCountedBytes(ar, item.storedData);
        WriteCountedBytes(ar, PictureBits(item.GetPicture()));
        WriteRect(ar, item.GetLinkedObject() ? object->GetRect() : NO_OBJECT_RECT);
        root.SetStorage(StorageName(number), item.storage);
    }
}

void ReadEmbeddedItems(Archive &ar, const CompoundStorage &root, DIAGRAM_MODEL &model)
{
    if (ar.Remaining() == 0)
        return;
    const int32_t count = ar.ReadElementCount(MIN_ITEM_RECORD);
    // Objects gather here first: if a later record throws, the unique pointers free the earlier
    // ones and the model is untouched.
    std::vector<std::unique_ptr<FREE_OBJECT>> read;
    for (int32_t i = 0; i < count; ++i)
        read.push_back(ReadItem(ar, root));
    for (std::unique_ptr<FREE_OBJECT> &object : read)
        model.freeObjects2.AddTail(object.release());
}
