// Main document files in memory: a model written into bytes and read back,
// the section table's slots, and files put together from raw sections for
// older versions and damage.
#pragma once
#include "model/diagram_model.h"
#include "document/doc_file_header.h"
#include "document/document_file.h"
#include "model/archive_bytes.h"
#include <utility>
#include <vector>

namespace kvtest {

inline Bytes Save(DIAGRAM_MODEL &model)
{
    return Stored([&](Archive &ar) { WriteDocumentFile(ar, model); });
}

// Reads the bytes into the model; returns the bytes left after the archive's
// final position.
inline uint64_t Load(const Bytes &bytes, DIAGRAM_MODEL &model)
{
    return Loaded(bytes, [&](Archive &ar) { ReadDocumentFile(ar, model); });
}

inline int32_t Int32At(const Bytes &bytes, size_t at)
{
    return int32_t(uint32_t(bytes.at(at)) | uint32_t(bytes.at(at + 1)) << 8 | uint32_t(bytes.at(at + 2)) << 16 |
                   uint32_t(bytes.at(at + 3)) << 24);
}

inline int32_t Slot(const Bytes &bytes, int k)
{
    return Int32At(bytes, size_t(4 * k));
}

// A file of the version holding the given sections, in the order given.
inline Bytes Crafted(int32_t version, const std::vector<std::pair<int, Bytes>> &sections)
{
    Bytes file(DOC_FILE_HEADER::SIZE);
    for (int k = 0; k < DOC_FILE_HEADER::SLOT_COUNT; ++k)
        PutInt32(file, size_t(4 * k), k == 0 ? version : -1);
    for (const auto &[k, bytes] : sections) {
        PutInt32(file, size_t(4 * k), int32_t(file.size()));
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    return file;
}

// The bytes of one section of a written file: from its offset to the next
// offset above it, or to the end.
inline Bytes SectionOf(const Bytes &file, int k)
{
    const int32_t start = Slot(file, k);
    int32_t end = int32_t(file.size());
    for (int other = 1; other <= DOC_FILE_HEADER::SECTION_COUNT; ++other)
        if (Slot(file, other) > start && Slot(file, other) < end)
            end = Slot(file, other);
    return Bytes(file.begin() + start, file.begin() + end);
}

inline Bytes Int32s(std::initializer_list<int32_t> values)
{
    Bytes bytes(4 * values.size());
    size_t at = 0;
    for (int32_t value : values) {
        PutInt32(bytes, at, value);
        at += 4;
    }
    return bytes;
}

} // namespace kvtest
