// A file held in memory: a growable byte buffer with a position, behaving
// as a File does, for undo snapshots, clipboard pieces and compound-file streams.
#pragma once
#include "file.h"
#include <vector>

class MemFile : public FileBase {
public:
    MemFile() = default;
    // Starts with the given bytes at position 0.
    explicit MemFile(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}

    size_t Read(void *buffer, size_t count) override;
    void Write(const void *buffer, size_t count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetPosition() const override { return position; }
    uint64_t GetLength() const override { return data.size(); }
    void SetLength(uint64_t length) override;
    void Flush() override {}
    // Frees the bytes and returns to position 0.
    void Close() override;
    std::string GetFilePath() const override { return {}; }

    const std::vector<uint8_t> &Data() const { return data; }
    // Hands the bytes over and leaves the file empty.
    std::vector<uint8_t> Detach();

private:
    std::vector<uint8_t> data;
    uint64_t position = 0;
};
