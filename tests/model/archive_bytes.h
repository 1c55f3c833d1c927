// Writing records into bytes and reading them back through an archive.
#pragma once
#include "model/doc_file_version.h"
#include "platform/archive.h"
#include "platform/mem_file.h"
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace kvtest {

using Bytes = std::vector<uint8_t>;

inline Bytes Stored(const std::function<void(Archive &)> &write)
{
    MemFile file;
    {
        Archive ar(file, Archive::store);
        write(ar);
        ar.Close();
    }
    return file.Data();
}

// Reads the bytes with the given function; returns how many were left over.
inline uint64_t Loaded(const Bytes &bytes, const std::function<void(Archive &)> &read)
{
    MemFile file(bytes);
    Archive ar(file, Archive::load);
    read(ar);
    return ar.Remaining();
}

// Sets the reading version for one scope.
struct ReadingVersion {
    explicit ReadingVersion(int32_t version) { g_readingVersion = version; }
    ~ReadingVersion() { g_readingVersion = DOC_FILE_VERSION; }
};

inline void PutInt32(Bytes &bytes, size_t at, int32_t value)
{
    if (at + 4 > bytes.size())
        throw std::out_of_range("PutInt32 past the end");
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

} // namespace kvtest
