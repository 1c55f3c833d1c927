// Section 19 of the main document file: the first free-object list.
#include "coordinate_limits.h"
#include "doc_file_version.h"
#include "free_object.h"
#include "free_object_list.h"
#include "platform/archive.h"
#include <memory>

namespace {

constexpr int32_t PICTURE_VERSION = 6263;
constexpr int32_t TEXT_LIMIT = 100000; // longer texts are not taken
// Rectangle, look, text length, layer; then the picture size.
constexpr size_t MIN_RECORD = 4 * 4 + ITEM_ATTRIBUTES::STORED_SIZE + 4 + 1;

// ReadObject reads the same fields in the same order; a field added here needs its counterpart
// there, and a version check for files that lack it.
void WriteObject(Archive &ar, const FREE_OBJECT &object)
{
    ar << int32_t(object.x) << int32_t(object.y) << int32_t(object.width) << int32_t(object.height);
    WriteItemAttributes(ar, object.attributes);
    ar.WriteCountedText(object.GetText());
    ar << object.layer;
    // Called without a buffer, GetEnhMetaFileBits returns the number of bytes needed; the second
    // call below fills a buffer of that size.
    const UINT size = object.GetPicture() ? GetEnhMetaFileBits(object.GetPicture(), 0, nullptr) : 0;
    ar << int32_t(size);
    if (size > 0) {
        std::vector<BYTE> bits(size);
        GetEnhMetaFileBits(object.GetPicture(), size, bits.data());
        ar.Write(bits.data(), bits.size());
    }
}

// A text that is too long is skipped byte for byte, so that the records
// after it stay readable.
void ReadText(Archive &ar, FREE_OBJECT &object)
{
    int32_t length = 0;
    ar >> length;
    // Length 0 leaves the object without a text, whereas length 1, a lone zero byte, gives it an
    // empty one.
    if (length <= 0)
        return;
    // The check comes before the buffer is made, because a damaged length could ask for almost 2
    // GB.
    ar.CheckRemaining(uint64_t(length));
    if (length >= TEXT_LIMIT) {
        ar.Seek(length, FileBase::current);
        return;
    }
    std::string text(size_t(length), '\0');
    ar.Read(text.data(), text.size());
    // The stored length counts the closing zero: "abc" is stored with length 4, and the cut at the
    // first zero brings the string back to 3 characters. Without a zero every byte read is kept.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    object.SetText(text.c_str());
}

// Bits that are no enhanced metafile leave the object without a picture.
void ReadPicture(Archive &ar, FREE_OBJECT &object)
{
    int32_t size = 0;
    ar >> size;
    if (size <= 0)
        return;
    ar.CheckRemaining(uint64_t(size));
    std::vector<BYTE> bits(size_t(size), 0);
    ar.Read(bits.data(), bits.size());
    object.SetPicture(OWNED_PICTURE(SetEnhMetaFileBits(UINT(size), bits.data())));
}

void ReadObject(Archive &ar, FREE_OBJECT &object)
{
    int32_t left = 0, top = 0, width = 0, height = 0;
    ar >> left >> top >> width >> height;
    // The values are tested while still in local variables, so the object takes a rectangle only
    // when all four are in range.
    if (!IsModelCoordinate(left) || !IsModelCoordinate(top) || !IsModelSize(width) || !IsModelSize(height))
        throw ArchiveException(ArchiveException::badIndex);
    object.x = left;
    object.y = top;
    object.width = width;
    object.height = height;
    ReadItemAttributes(ar, object.attributes);
    ReadText(ar, object);
    ar >> object.layer;
    if (g_readingVersion >= PICTURE_VERSION)
        ReadPicture(ar, object);
}

} // namespace

void WriteFreeObjects(Archive &ar, FREE_OBJECT_LIST &objects)
{
    const std::vector<FREE_OBJECT *> all = objects.Objects();
    if (all.empty())
        return;
    ar << int32_t(all.size());
    for (const FREE_OBJECT *object : all)
        WriteObject(ar, *object);
}

void ReadFreeObjects(Archive &ar, FREE_OBJECT_LIST &objects)
{
    // An object with neither text nor picture takes exactly this many bytes, the 4 for the picture
    // size only from PICTURE_VERSION on.
    const size_t minRecord = MIN_RECORD + (g_readingVersion >= PICTURE_VERSION ? 4 : 0);
    const int32_t n = ar.ReadElementCount(minRecord);
    // The objects wait here until the last one has been read. If a record throws, the vector
    // deletes those made so far and the list stays as it was.
    std::vector<std::unique_ptr<FREE_OBJECT>> read;
    read.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        read.push_back(std::make_unique<FREE_OBJECT>());
        ReadObject(ar, *read.back());
    }
    // From here on the list holds the objects, so the pointers give them up.
    for (std::unique_ptr<FREE_OBJECT> &object : read)
        objects.AddTail(object.release());
}
