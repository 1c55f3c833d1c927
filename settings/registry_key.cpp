/*
 * Wraps one Windows registry key handle. The open and create calls for a user or machine key all
 * end in Open or Create, which set the shared handle that the reads and writes then use, so one of
 * them must succeed first. Typed reads first ask QueryValue for the stored type and size and fetch
 * the data only when these fit. Typed writes turn their value into bytes and pass through
 * WriteValue.
 */
#include "registry_key.h"
#include <cstring>
#include <vector>

namespace {

constexpr REGSAM KEY_ACCESS = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;

} // namespace

REGISTRY_KEY::~REGISTRY_KEY()
{
    Close();
}

BOOL REGISTRY_KEY::OpenUserKey(std::string_view path)
{
    return Open(HKEY_CURRENT_USER, path);
}

BOOL REGISTRY_KEY::OpenMachineKey(std::string_view path)
{
    return Open(HKEY_LOCAL_MACHINE, path);
}

BOOL REGISTRY_KEY::CreateUserKey(std::string_view path)
{
    return Create(HKEY_CURRENT_USER, path);
}

BOOL REGISTRY_KEY::CreateMachineKey(std::string_view path)
{
    return Create(HKEY_LOCAL_MACHINE, path);
}

BOOL REGISTRY_KEY::QueryValue(std::string_view name, DWORD &type, DWORD &size)
{
    DWORD foundType = 0;
    DWORD foundSize = 0;
    // With a null data pointer the call reports only type and size. Both land in locals, so the
    // caller's variables stay as they were on failure.
    if (!key || RegQueryValueEx(key, std::string(name).c_str(), nullptr, &foundType, nullptr, &foundSize) != ERROR_SUCCESS)
        return FALSE;
    type = foundType;
    size = foundSize;
    return TRUE;
}

BOOL REGISTRY_KEY::ReadString(std::string_view name, std::string &text)
{
    DWORD type = 0;
    DWORD size = 0;
    if (!QueryValue(name, type, size) || type != REG_SZ)
        return FALSE;
    // One zero byte more than stored: a string saved without its terminator still ends, and a
    // value of size 0 still gives a valid pointer.
    std::vector<char> bytes(size + 1, '\0');
    if (RegQueryValueEx(key, std::string(name).c_str(), nullptr, nullptr, reinterpret_cast<BYTE *>(bytes.data()), &size) !=
        ERROR_SUCCESS)
        return FALSE;
    // The stored size may count the terminator: "ab" held as 3 bytes gives a text of length 2.
    text.assign(bytes.data(), ::strnlen(bytes.data(), size));
    return TRUE;
}

BOOL REGISTRY_KEY::ReadDword(std::string_view name, DWORD &value)
{
    DWORD type = 0;
    DWORD size = 0;
    if (!QueryValue(name, type, size) || type != REG_DWORD || size != sizeof(DWORD))
        return FALSE;
    BYTE bytes[sizeof(DWORD)];
    if (RegQueryValueEx(key, std::string(name).c_str(), nullptr, nullptr, bytes, &size) != ERROR_SUCCESS)
        return FALSE;
    // Lowest byte first, matching WriteDword: 01 02 00 00 gives 513. The top byte is widened to
    // DWORD before the shift, since 0x80 or more shifted by 24 would not fit an int.
    value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<DWORD>(bytes[3]) << 24;
    return TRUE;
}

BOOL REGISTRY_KEY::ReadBinary(std::string_view name, void *buffer, DWORD size)
{
    DWORD type = 0;
    DWORD stored = 0;
    if (!QueryValue(name, type, stored) || type != REG_BINARY || stored > size || !buffer)
        return FALSE;
    return RegQueryValueEx(key, std::string(name).c_str(), nullptr, nullptr, static_cast<BYTE *>(buffer), &stored) ==
           ERROR_SUCCESS;
}

BOOL REGISTRY_KEY::WriteString(std::string_view name, std::string_view text)
{
    // Cuts at the first embedded zero; when there is none, find gives npos and substr keeps
    // everything.
    const std::string terminated(text.substr(0, text.find('\0')));
    return WriteValue(name, terminated.c_str(), REG_SZ, static_cast<DWORD>(terminated.size() + 1));
}

BOOL REGISTRY_KEY::WriteDword(std::string_view name, DWORD value)
{
    const BYTE bytes[sizeof(DWORD)] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                                       static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
    return WriteValue(name, bytes, REG_DWORD, sizeof bytes);
}

BOOL REGISTRY_KEY::WriteBinary(std::string_view name, const void *data, DWORD size)
{
    return WriteValue(name, data, REG_BINARY, size);
}

BOOL REGISTRY_KEY::WriteValue(std::string_view name, const void *data, DWORD type, DWORD size)
{
    if (!key)
        return FALSE;
    return RegSetValueEx(key, std::string(name).c_str(), 0, type, static_cast<const BYTE *>(data), size) == ERROR_SUCCESS;
}

void REGISTRY_KEY::Close()
{
    if (key)
        RegCloseKey(key);
    // Forgetting the handle makes a second Close, such as the destructor's, do nothing.
    key = nullptr;
}

BOOL REGISTRY_KEY::Open(HKEY root, std::string_view path)
{
    // The call below overwrites the handle, so an open key must be closed first or it would leak.
    Close();
    return RegOpenKeyEx(root, std::string(path).c_str(), 0, KEY_ACCESS, &key) == ERROR_SUCCESS;
}

BOOL REGISTRY_KEY::Create(HKEY root, std::string_view path)
{
    Close();
    DWORD disposition = 0;
    return RegCreateKeyEx(root, std::string(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ACCESS, nullptr,
                          &key, &disposition) == ERROR_SUCCESS;
}
