// The two kinds of file the archive works over, as interchangeable fixtures
// for typed tests: each starts empty, open for reading and writing.
#pragma once
#include "platform/file.h"
#include "platform/mem_file.h"
#include "common/test_util.h"
#include <vector>

struct DiskBackend {
    kvtest::TempFolder folder;
    File file{folder.File("data.bin"), File::modeCreate | File::modeReadWrite};

    FileBase &Get() { return file; }
    std::vector<uint8_t> Bytes() { return kvtest::ReadBytes(file.GetFilePath()); }
    void SetBytes(const std::vector<uint8_t> &bytes)
    {
        file.SetLength(0);
        file.SeekToBegin();
        file.Write(bytes.data(), bytes.size());
        file.SeekToBegin();
    }
};

struct MemBackend {
    MemFile file;

    FileBase &Get() { return file; }
    std::vector<uint8_t> Bytes() { return file.Data(); }
    void SetBytes(const std::vector<uint8_t> &bytes) { file = MemFile(bytes); }
};
