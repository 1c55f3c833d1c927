// Small helpers shared by the test programs.
#pragma once
#include <string>
#include <vector>
#include <cstdint>

namespace kvtest {

// A fresh private folder for one test, removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string &Path() const { return path; }
    std::string File(const std::string &name) const { return path + "/" + name; }

private:
    std::string path;
};

std::vector<uint8_t> ReadBytes(const std::string &path);
void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes);

} // namespace kvtest
