// Whole metafile files: read with a size limit, and written beside the old
// file so that the old one stays until the new one is complete.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Null when the file cannot be opened or is larger than maxBytes.
std::optional<std::vector<uint8_t>> ReadMetafileBytes(const std::string &path, uint64_t maxBytes);
// False when the file cannot be written; the old file is then untouched.
bool SaveMetafileBytes(const std::string &path, const std::vector<uint8_t> &bytes);

// Copies a metafile's bits the way the Get...Bits calls do: the size alone
// when buffer is null, 0 when size is too small, otherwise the bytes copied.
uint32_t CopyMetafileBits(const std::vector<uint8_t> &bits, uint32_t size, void *buffer);

// Metafile files larger than this are refused.
constexpr uint64_t MAX_METAFILE_BYTES = 1ULL << 30;
