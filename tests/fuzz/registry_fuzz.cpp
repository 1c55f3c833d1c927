// Registry hives: the input is the current user's hive file. Every key and
// value is walked through the registry calls, a value is written and the
// hive flushed (a damaged file is kept aside first), and the text the hive
// writes must read back intact and write the same text again.
#include "fuzz_support.h"
#include "platform/config_files.h"
#include "platform/registry.h"
#include "platform/registry_hive.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr int MAX_DEPTH = 8;

void WalkValues(HKEY key)
{
    for (DWORD index = 0;; ++index) {
        static char name[16384];
        DWORD nameSize = sizeof name, type = 0, dataSize = 0;
        if (RegEnumValue(key, index, name, &nameSize, nullptr, &type, nullptr, &dataSize) != ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(dataSize + 1);
        DWORD size = DWORD(data.size());
        RegQueryValueEx(key, name, nullptr, &type, data.data(), &size);
    }
}

void WalkKey(HKEY key, int depth)
{
    WalkValues(key);
    if (depth == MAX_DEPTH)
        return;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD nameSize = sizeof name;
        if (RegEnumKeyEx(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY subkey = nullptr;
        if (RegOpenKeyEx(key, name, 0, KEY_READ, &subkey) == ERROR_SUCCESS) {
            WalkKey(subkey, depth + 1);
            RegCloseKey(subkey);
        }
    }
}

// What the hive writes reads back whole and writes the same text.
void CheckRoundTrip(std::string_view text)
{
    RegistryNode root("HKEY_CURRENT_USER");
    RegistryHive::Parse(text, "HKEY_CURRENT_USER", root);
    const std::string written = RegistryHive::Format(root, "HKEY_CURRENT_USER");
    RegistryNode again("HKEY_CURRENT_USER");
    if (!RegistryHive::Parse(written, "HKEY_CURRENT_USER", again) ||
        RegistryHive::Format(again, "HKEY_CURRENT_USER") != written) {
        std::fprintf(stderr, "the hive's own text does not read back\n");
        std::abort();
    }
}

void EmptyConfigFolder()
{
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(GetConfigFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The hives must be the private folder's, never the user's.
    if (GetConfigFolder().rfind(kvfuzz::PrivateFolder() + "/", 0) != 0) {
        std::fprintf(stderr, "the settings folder is not the run's private one\n");
        std::abort();
    }
    ResetRegistryState();
    EmptyConfigFolder();
    std::filesystem::create_directories(GetConfigFolder());
    const std::string path = GetConfigFolder() + "/user.reg";
    {
        std::FILE *file = std::fopen(path.c_str(), "wb");
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    WalkKey(HKEY_CURRENT_USER, 0);
    HKEY key = nullptr;
    if (RegCreateKey(HKEY_CURRENT_USER, "Software\\Fuzz", &key) == ERROR_SUCCESS) {
        const DWORD value = 7;
        RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), sizeof value);
        RegFlushKey(key);
        RegCloseKey(key);
    }
    CheckRoundTrip(std::string_view(reinterpret_cast<const char *>(data), size));
    ResetRegistryState();
    EmptyConfigFolder();
    return 0;
}
