// One open registry key, through which every registry access of the main
// program goes: typed reads that report a value only when it exists with the
// expected type and fitting size (so the caller's default stays otherwise),
// typed writes, and the key closed when the object goes.
#pragma once
#include "platform/registry.h"
#include <string>
#include <string_view>

class REGISTRY_KEY {
public:
    REGISTRY_KEY() = default;
    ~REGISTRY_KEY(); // closes the key
    REGISTRY_KEY(const REGISTRY_KEY &) = delete;
    REGISTRY_KEY &operator=(const REGISTRY_KEY &) = delete;

    // Open an existing key, or create it (opening it when it exists), under
    // the current user or the local machine with read, create-subkey and
    // set-value access. A key already open is closed first. 1 on success.
    BOOL OpenUserKey(std::string_view path);
    BOOL OpenMachineKey(std::string_view path);
    BOOL CreateUserKey(std::string_view path);
    BOOL CreateMachineKey(std::string_view path);

    // Every read and write returns 0 when no key is open.
    BOOL QueryValue(std::string_view name, DWORD &type, DWORD &size); // 1 when the value exists
    BOOL ReadString(std::string_view name, std::string &text);        // a REG_SZ, up to its first zero
    BOOL ReadDword(std::string_view name, DWORD &value);              // a REG_DWORD of 4 bytes
    // A REG_BINARY no longer than the buffer, copied into its first bytes (the
    // rest is left as it was); a longer value is refused and the buffer kept.
    BOOL ReadBinary(std::string_view name, void *buffer, DWORD size);

    BOOL WriteString(std::string_view name, std::string_view text); // REG_SZ of length + 1 bytes
    BOOL WriteDword(std::string_view name, DWORD value);
    BOOL WriteBinary(std::string_view name, const void *data, DWORD size);
    BOOL WriteValue(std::string_view name, const void *data, DWORD type, DWORD size);

    // Closes an open key (writing its hive when it changed) and forgets the handle.
    void Close();

private:
    BOOL Open(HKEY root, std::string_view path);
    BOOL Create(HKEY root, std::string_view path);

    HKEY key = nullptr; // null when none is open
};
