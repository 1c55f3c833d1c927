/*
 * Keeps short text values under the current user's registry key, finds the folder of the module
 * this code runs in, and supplies the scrambler's key. Readers and writers build the same path
 * with KeyPath, and each opens and closes the registry key within one call. Flags travel as
 * decimal text through the general string reader and writer. The scrambler's key has a reader of
 * its own without a length limit, and stays cached in the process once it is read or made.
 */
#include "kelm_settings.h"
#include "platform/registry.h"
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <optional>
#include <random>

namespace {

constexpr const char *AUTO_JOIN = "AutoJoin";
constexpr const char *SORT_FIELDS = "Sort Fields";
constexpr const char *SCRAMBLE_KEY = "Scramble Key";
constexpr size_t SCRAMBLE_KEY_LENGTH = 79;

std::string KeyPath(const char *section)
{
    return std::string("Software\\") + "KELM" + "\\" + "KELM for Windows\\8.0" + "\\" + section;
}

int ReadFlag(const char *name)
{
    char buffer[2]; // one digit and its end: longer values read as the default
    GetProfileStr(KELM_ODBC_SECTION, name, buffer, sizeof buffer, "1");
    return std::atoi(buffer);
}

void WriteFlag(const char *name, int flag)
{
    const std::string text = std::to_string(flag);
    WriteKELMProfileStr(KELM_ODBC_SECTION, name, text.c_str());
}

std::string MakeScrambleKey()
{
    std::random_device random;
    // Both bounds are included: 94 characters with neither blank nor zero, so the key stays whole
    // when stored as zero-terminated text.
    std::uniform_int_distribution<int> printable('!', '~');
    std::string key;
    for (size_t i = 0; i < SCRAMBLE_KEY_LENGTH; ++i)
        key += static_cast<char>(printable(random));
    return key;
}

// A text value of the ODBC section whatever its length; false when missing.
bool ReadTextSetting(const char *name, std::string &text)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, KeyPath(KELM_ODBC_SECTION).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    // This query asks for type and size alone; the next one fills a buffer of exactly that size.
    bool found = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ;
    if (found) {
        std::string buffer(size, '\0');
        found = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE *>(buffer.data()), &size) ==
                ERROR_SUCCESS;
        // Copying from c_str() stops at the first zero and so drops the stored terminator, which
        // size counted.
        text = buffer.c_str();
    }
    RegCloseKey(key);
    return found;
}

std::optional<std::string> &CachedKey()
{
    // An empty optional means not read yet.
    static std::optional<std::string> key;
    return key;
}

} // namespace

BOOL WriteKELMProfileStr(const char *section, const char *name, const char *text)
{
    // Empty text is refused too, so a stored value cannot be blanked this way.
    if (!section || !*section || !name || !*name || !text || !*text)
        return FALSE;
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, KeyPath(section).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS)
        return FALSE;
    // The terminator is stored and counted: the flag "1" takes two bytes, just what ReadFlag's
    // buffer holds.
    const LONG result = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text),
                                      static_cast<DWORD>(std::strlen(text) + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

char *GetProfileStr(const char *section, const char *name, char *buffer, DWORD size, const char *defaultText)
{
    if (!section || !name || !buffer || size == 0)
        return buffer;
    HKEY key = nullptr;
    LONG result = RegOpenKeyEx(HKEY_CURRENT_USER, KeyPath(section).c_str(), 0, KEY_READ, &key);
    if (result == ERROR_SUCCESS) {
        DWORD type = 0;
        // Goes in as the buffer's capacity and comes back as the number of bytes stored.
        DWORD length = size;
        result = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE *>(buffer), &length);
        RegCloseKey(key);
        if (result == ERROR_SUCCESS && type != REG_SZ)
            result = ERROR_FILE_NOT_FOUND;
        if (result == ERROR_SUCCESS) {
            // A value that fills the buffer exactly has its last byte overwritten, normally its
            // own terminator.
            buffer[length < size ? length : size - 1] = '\0';
            return buffer;
        }
    }
    if (!defaultText)
        return nullptr;
    std::strncpy(buffer, defaultText, size - 1);
    // strncpy writes no terminator when the default fills the space.
    buffer[size - 1] = '\0';
    return buffer;
}

int ReadAutoJoin() { return ReadFlag(AUTO_JOIN); }
int ReadSortFields() { return ReadFlag(SORT_FIELDS); }
void WriteAutoJoin(int flag) { WriteFlag(AUTO_JOIN, flag); }
void WriteSortFields(int flag) { WriteFlag(SORT_FIELDS, flag); }

char *GetKELMPath(char *buffer, DWORD size)
{
    if (!buffer)
        return nullptr;
    // Looking up this function's own address yields the path of the module that contains it, not
    // of the program that loaded it.
    Dl_info info {};
    if (!dladdr(reinterpret_cast<void *>(&GetKELMPath), &info) || !info.dli_fname) {
        *buffer = '\0';
        return nullptr;
    }
    char resolved[PATH_MAX];
    const char *path = realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
    const char *slash = std::strrchr(path, '/');
    if (!slash) {
        *buffer = '\0';
        return nullptr;
    }
    // Counts the slash: "/opt/k/lib.so" gives 7, and the buffer needs 8 bytes with the terminator.
    const size_t length = static_cast<size_t>(slash - path) + 1;
    if (length >= size)
        return nullptr;
    std::memcpy(buffer, path, length);
    buffer[length] = '\0';
    return buffer;
}

const std::string &GetScrambleKey()
{
    std::optional<std::string> &key = CachedKey();
    if (!key) {
        std::string stored;
        // An empty stored key counts as none. A key of another length than 79 is used as it
        // stands.
        if (ReadTextSetting(SCRAMBLE_KEY, stored) && !stored.empty()) {
            key = stored;
        } else {
            key = MakeScrambleKey();
            WriteKELMProfileStr(KELM_ODBC_SECTION, SCRAMBLE_KEY, key->c_str());
        }
    }
    return *key;
}

// References handed out earlier by GetScrambleKey are invalid after this.
void ForgetScrambleKey() { CachedKey().reset(); }
