// The registry calls the programs keep their settings with, with the
// documented names, values and buffer rules, over hives kept as text files
// in the user's configuration folder (see registry.cpp). Texts are
// Windows-1252 bytes; key and value names compare without regard to ASCII
// case and keep the case they were first written with. Single-threaded.
#pragma once
#include "win_types.h"

struct RegistryKeyHandle; // never defined: a handle is only a number
using HKEY = RegistryKeyHandle *;
using PHKEY = HKEY *;
using REGSAM = DWORD;
struct FILETIME; // last-write times are not kept

// The predefined keys. The classes root is an empty hive that cannot be
// changed: no program here registers classes.
inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));

// Results.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_WRITE_FAULT = 29;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_KEY_DELETED = 1018;

// Value types. Any other type number is stored and returned as it is.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

// Access rights, checked on every call as the system does.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// RegCreateKeyEx options (only non-volatile keys exist) and dispositions.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Sub-key paths join key names with backslashes; a null or empty path names
// the key itself. A key name has at most 255 characters and no control
// characters; keys nest at most 512 deep.
LONG RegOpenKeyEx(HKEY key, const char *subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegOpenKey(HKEY key, const char *subKey, PHKEY result); // all access
LONG RegCreateKeyEx(HKEY key, const char *subKey, DWORD reserved, char *keyClass, DWORD options,
                    REGSAM access, void *securityAttributes, PHKEY result, DWORD *disposition);
LONG RegCreateKey(HKEY key, const char *subKey, PHKEY result); // all access
// Closing a key that was changed through it writes its hive.
LONG RegCloseKey(HKEY key);
// Writes the key's hive now when it has unwritten changes.
LONG RegFlushKey(HKEY key);

// A null data pointer asks only for the type and size. Too small a buffer
// gives ERROR_MORE_DATA with the size needed in *dataSize. REG_SZ sizes
// count the terminating zero. A null or empty name is the default value.
LONG RegQueryValueEx(HKEY key, const char *valueName, DWORD *reserved, DWORD *type, BYTE *data, DWORD *dataSize);
LONG RegSetValueEx(HKEY key, const char *valueName, DWORD reserved, DWORD type, const BYTE *data, DWORD dataSize);
LONG RegDeleteValue(HKEY key, const char *valueName);
// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED when it has some).
LONG RegDeleteKey(HKEY key, const char *subKey);

// Subkeys and values are enumerated in the order of their names, compared
// without regard to case. *nameSize is the buffer's size in characters on
// entry and the name's length without its zero on success; a name that does
// not fit gives ERROR_MORE_DATA. Key classes are always empty.
LONG RegEnumKeyEx(HKEY key, DWORD index, char *name, DWORD *nameSize, DWORD *reserved, char *keyClass,
                  DWORD *classSize, FILETIME *lastWriteTime);
LONG RegEnumValue(HKEY key, DWORD index, char *valueName, DWORD *valueNameSize, DWORD *reserved, DWORD *type,
                  BYTE *data, DWORD *dataSize);

// Forgets every loaded hive and open handle without writing anything, as if
// the process had ended without its exit flush; the next call loads the hive
// files again (from the configuration folder as it is then). For tests.
void ResetRegistryState();
