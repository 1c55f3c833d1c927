/*
 * Reads and saves whole metafiles and copies their bytes to callers, turning file exceptions into
 * plain failure values.
 */
#include "metafile_file.h"
#include "../exceptions.h"
#include "../file.h"
#include <cstring>

std::optional<std::vector<uint8_t>> ReadMetafileBytes(const std::string &path, uint64_t maxBytes)
{
    try {
        File file;
        if (!file.Open(path, File::modeRead))
            return std::nullopt;
        const uint64_t length = file.GetLength();
        // The limit is tested before the vector is sized, so an oversized file costs no
        // allocation.
        if (length > maxBytes)
            return std::nullopt;
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        // A short read counts as failure, so a caller gets the whole file or nothing.
        if (file.Read(bytes.data(), bytes.size()) != bytes.size())
            return std::nullopt;
        return bytes;
    } catch (const FileException &) {
        return std::nullopt;
    }
}

bool SaveMetafileBytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    const std::string temporary = path + ".new";
    try {
        {
            // The inner block ends the file's life before the rename, so the name changes only
            // once the data is written, flushed and closed.
            File file(temporary, File::modeCreate | File::modeWrite);
            file.Write(bytes.data(), bytes.size());
            file.Flush();
            file.Close();
        }
        File::Rename(temporary, path);
        return true;
    } catch (const FileException &) {
        // Removing can throw as well, for instance if the temporary file was never created; the
        // caller still gets false.
        try {
            File::Remove(temporary);
        } catch (const FileException &) {
        }
        return false;
    }
}

uint32_t CopyMetafileBits(const std::vector<uint8_t> &bits, uint32_t size, void *buffer)
{
    if (!buffer)
        return static_cast<uint32_t>(bits.size());
    if (size < bits.size())
        return 0;
    std::memcpy(buffer, bits.data(), bits.size());
    return static_cast<uint32_t>(bits.size());
}
