// The registry calls over hives kept as text files.
//
// Files. Each hive is one file in the user's configuration folder
// (config_files.h): "user.reg" for HKEY_CURRENT_USER and "machine.reg" for
// HKEY_LOCAL_MACHINE. The local-machine hive is per user here: Linux has no
// machine-wide place a user's program may write, and the programs do write
// there (the spelling defaults), so each user gets a private one.
//
// Format, in the style of REGEDIT4 (lines end in "\n"; "\r\n" is read too):
//   REGEDIT4                          the first line
//   [HKEY_CURRENT_USER\Software\X]    a key, by its full path from the root
//   "Name"="text"                     REG_SZ; the terminating zero is implied
//   @="text"                          the key's default value
//   "Count"=dword:0000000a            REG_DWORD of 4 bytes (1 to 8 hex digits read)
//   "Blob"=hex:01,02,ff               REG_BINARY
//   "Other"=hex(2):41,00              any other type by its number in hex; also a
//                                     REG_SZ whose bytes are not printable ASCII
//                                     (Windows-1252 letters, control characters, a
//                                     missing final zero or inner zeros) as hex(1),
//                                     and a REG_DWORD of another size as hex(4),
//                                     so every value reads back byte for byte
// Blank lines and lines starting with ';' are skipped. Names and quoted texts
// escape '\' and '"' with a backslash; names are written as they are and may
// not hold control characters, so the file is ASCII unless a name holds
// Windows-1252 letters. Every key gets its line, so empty keys survive; keys
// and values are written in the order of their names, folded to lower case.
//
// Loading and writing. A hive is read on its first use in a process. Changes
// are written (the whole file, atomically: a new file, synced, renamed over
// the old one) when a key changed through a handle is closed, on RegFlushKey,
// and at process exit as a last resort. When another writer replaced the file
// after it was read, it is read again and this process's changes are applied
// to it before writing, so that two programs, or the query library's own copy
// of this layer in the same process, do not undo each other's settings.
//
// Damage. A damaged hive (a line that does not parse, a bad hex byte, a dword
// of more than 8 digits, a missing header, an unreadable or oversized file)
// never stops the program: the file is renamed to
// "<name>.damaged-<YYYYMMDD-HHMMSS>", every key and value that parsed is kept
// (values after a damaged key line are dropped, as their key is unknown) and
// written to a fresh file at the next flush, and the programs use their
// defaults for the rest. When the damaged file cannot be moved aside, the hive
// lives in memory only and is never written, so the file is never replaced.
#include "registry.h"
#include "config_files.h"
#include "registry_hive.h"
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

enum HiveId { CLASSES_ROOT_HIVE, USER_HIVE, MACHINE_HIVE, HIVE_COUNT };

constexpr uintptr_t PREDEFINED_BASE = 0x80000000u;
constexpr uintptr_t FIRST_HANDLE = 0x100; // opened keys count up from here, 4 apart, never reused
constexpr size_t MAX_KEY_NAME_LENGTH = 255;
constexpr size_t MAX_VALUE_NAME_LENGTH = 16383;
constexpr size_t MAX_KEY_DEPTH = 512;
constexpr DWORD MAX_VALUE_SIZE = 1u << 20;

struct OpenKey {
    HiveId hive = USER_HIVE;
    std::vector<std::string> path; // key names below the root, as stored
    REGSAM access = 0;
    bool changed = false; // a change was made through this handle
};

class RegistryState {
public:
    RegistryState()
    {
        for (int id = 0; id < HIVE_COUNT; ++id)
            predefined[id] = OpenKey {static_cast<HiveId>(id), {}, id == CLASSES_ROOT_HIVE ? KEY_READ : KEY_ALL_ACCESS};
    }

    // The last resort at exit: what was not flushed yet is written.
    void FlushAll()
    {
        for (auto &hive : hives)
            if (hive)
                hive->Flush();
    }

    RegistryHive &Hive(HiveId id)
    {
        if (!hives[id]) {
            static const char *const rootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
            static const char *const fileNames[] = {nullptr, "user.reg", "machine.reg"};
            const std::string folder = GetConfigFolder();
            std::string path = fileNames[id] && !folder.empty() ? folder + "/" + fileNames[id] : std::string();
            hives[id] = std::make_unique<RegistryHive>(rootNames[id], std::move(path));
        }
        return *hives[id];
    }

    OpenKey *Lookup(HKEY key)
    {
        const auto number = reinterpret_cast<uintptr_t>(key);
        if (number >= PREDEFINED_BASE && number < PREDEFINED_BASE + HIVE_COUNT)
            return &predefined[number - PREDEFINED_BASE];
        const auto found = handles.find(number);
        return found == handles.end() ? nullptr : &found->second;
    }

    static bool IsPredefined(HKEY key)
    {
        const auto number = reinterpret_cast<uintptr_t>(key);
        return number >= PREDEFINED_BASE && number < PREDEFINED_BASE + HIVE_COUNT;
    }

    HKEY Add(OpenKey key)
    {
        const uintptr_t number = nextHandle;
        nextHandle += 4;
        handles.emplace(number, std::move(key));
        return reinterpret_cast<HKEY>(number);
    }

    bool Remove(HKEY key, OpenKey &removed)
    {
        const auto found = handles.find(reinterpret_cast<uintptr_t>(key));
        if (found == handles.end())
            return false;
        removed = std::move(found->second);
        handles.erase(found);
        return true;
    }

    void Reset()
    {
        for (auto &hive : hives)
            hive.reset();
        handles.clear();
    }

private:
    std::array<std::unique_ptr<RegistryHive>, HIVE_COUNT> hives;
    std::array<OpenKey, HIVE_COUNT> predefined;
    std::unordered_map<uintptr_t, OpenKey> handles;
    uintptr_t nextHandle = FIRST_HANDLE;
};

// Never destroyed, so that objects destroyed late at exit (a profile closing
// its keys) still find it; the exit flush is registered when it is made.
RegistryState &State()
{
    static RegistryState *const state = [] {
        auto *made = new RegistryState;
        std::atexit([] { State().FlushAll(); });
        return made;
    }();
    return *state;
}

// What a call works on: the handle's entry, its hive and its key.
struct Target {
    OpenKey *key = nullptr;
    RegistryHive *hive = nullptr;
    RegistryNode *node = nullptr;
};

LONG Resolve(HKEY handle, REGSAM needed, Target &target)
{
    target.key = State().Lookup(handle);
    if (!target.key)
        return ERROR_INVALID_HANDLE;
    if ((target.key->access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    target.hive = &State().Hive(target.key->hive);
    target.node = target.hive->Find(target.key->path);
    return target.node ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

bool HasControlCharacter(std::string_view name)
{
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

// Splits a backslash path into key names; one trailing backslash is allowed.
bool SplitPath(const char *subKey, std::vector<std::string> &names)
{
    if (!subKey || !*subKey)
        return true;
    std::string_view rest(subKey);
    if (rest.back() == '\\')
        rest.remove_suffix(1);
    for (;;) {
        const size_t slash = rest.find('\\');
        const std::string_view name = rest.substr(0, slash);
        if (name.empty() || name.size() > MAX_KEY_NAME_LENGTH || HasControlCharacter(name))
            return false;
        names.emplace_back(name);
        if (slash == std::string_view::npos)
            return true;
        rest.remove_prefix(slash + 1);
    }
}

std::string_view ValueName(const char *name) { return name ? std::string_view(name) : std::string_view(); }

LONG CopyName(const std::string &name, char *buffer, DWORD *size)
{
    if (*size < name.size() + 1)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

LONG CopyData(const RegistryValue &value, DWORD *type, BYTE *data, DWORD *dataSize)
{
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    if (type)
        *type = value.type;
    if (!dataSize)
        return ERROR_SUCCESS;
    const auto size = static_cast<DWORD>(value.data.size());
    if (data && *dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    if (data && size > 0)
        std::memcpy(data, value.data.data(), size);
    *dataSize = size;
    return ERROR_SUCCESS;
}

RegistryChange ChangeOf(RegistryChange::Kind kind, std::vector<std::string> path, std::string_view valueName = {})
{
    RegistryChange change;
    change.kind = kind;
    change.path = std::move(path);
    change.valueName = valueName;
    return change;
}

// Records a change through a handle: the hive keeps it, the handle flushes it on close.
void MakeChange(Target &target, RegistryChange change)
{
    target.hive->Change(std::move(change));
    target.key->changed = true;
}

LONG ErrorFromErrno(int error)
{
    return error == EACCES || error == EPERM || error == EROFS ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT;
}

} // namespace

LONG RegOpenKeyEx(HKEY key, const char *subKey, DWORD, REGSAM access, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Target target;
    if (const LONG error = Resolve(key, 0, target))
        return error;
    std::vector<std::string> names;
    if (!SplitPath(subKey, names))
        return ERROR_FILE_NOT_FOUND;
    OpenKey opened {target.key->hive, target.key->path, access};
    if (target.key->hive == CLASSES_ROOT_HIVE)
        opened.access &= KEY_READ;
    RegistryNode *node = target.node;
    for (const std::string &name : names) {
        node = node->FindSubkey(name);
        if (!node)
            return ERROR_FILE_NOT_FOUND;
        opened.path.push_back(node->Name());
    }
    *result = State().Add(std::move(opened));
    return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY key, const char *subKey, PHKEY result)
{
    return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LONG RegCreateKeyEx(HKEY key, const char *subKey, DWORD, char *, DWORD options, REGSAM access, void *,
                    PHKEY result, DWORD *disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (options != REG_OPTION_NON_VOLATILE)
        return ERROR_INVALID_PARAMETER;
    Target target;
    if (const LONG error = Resolve(key, 0, target))
        return error;
    std::vector<std::string> names;
    if (!SplitPath(subKey, names) || target.key->path.size() + names.size() > MAX_KEY_DEPTH)
        return ERROR_INVALID_PARAMETER;
    OpenKey opened {target.key->hive, target.key->path, access};
    RegistryNode *node = target.node;
    size_t existing = 0;
    for (; existing < names.size() && (node = node->FindSubkey(names[existing])); ++existing)
        opened.path.push_back(node->Name());
    const bool creates = existing < names.size();
    if (creates) {
        if (!(target.key->access & KEY_CREATE_SUB_KEY) || !target.hive->IsWritable())
            return ERROR_ACCESS_DENIED;
        opened.path.insert(opened.path.end(), names.begin() + static_cast<ptrdiff_t>(existing), names.end());
        MakeChange(target, ChangeOf(RegistryChange::createKey, opened.path));
        opened.changed = true;
    }
    if (target.key->hive == CLASSES_ROOT_HIVE)
        opened.access &= KEY_READ;
    if (disposition)
        *disposition = creates ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = State().Add(std::move(opened));
    return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY key, const char *subKey, PHKEY result)
{
    return RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LONG RegCloseKey(HKEY key)
{
    if (RegistryState::IsPredefined(key))
        return ERROR_SUCCESS;
    OpenKey closed;
    if (!State().Remove(key, closed))
        return ERROR_INVALID_HANDLE;
    if (closed.changed)
        State().Hive(closed.hive).Flush(); // on failure the exit flush tries again
    return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key)
{
    const OpenKey *open = State().Lookup(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    int error = 0;
    return State().Hive(open->hive).Flush(&error) ? ERROR_SUCCESS : ErrorFromErrno(error);
}

LONG RegQueryValueEx(HKEY key, const char *valueName, DWORD *, DWORD *type, BYTE *data, DWORD *dataSize)
{
    Target target;
    if (const LONG error = Resolve(key, KEY_QUERY_VALUE, target))
        return error;
    const RegistryValue *value = target.node->FindValue(ValueName(valueName));
    return value ? CopyData(*value, type, data, dataSize) : ERROR_FILE_NOT_FOUND;
}

LONG RegSetValueEx(HKEY key, const char *valueName, DWORD, DWORD type, const BYTE *data, DWORD dataSize)
{
    Target target;
    if (const LONG error = Resolve(key, KEY_SET_VALUE, target))
        return error;
    const std::string_view name = ValueName(valueName);
    if ((!data && dataSize > 0) || dataSize > MAX_VALUE_SIZE || name.size() > MAX_VALUE_NAME_LENGTH ||
        HasControlCharacter(name))
        return ERROR_INVALID_PARAMETER;
    if (!target.hive->IsWritable())
        return ERROR_ACCESS_DENIED;
    RegistryChange change = ChangeOf(RegistryChange::setValue, target.key->path, name);
    change.type = type;
    if (dataSize > 0)
        change.data.assign(data, data + dataSize);
    MakeChange(target, std::move(change));
    return ERROR_SUCCESS;
}

LONG RegDeleteValue(HKEY key, const char *valueName)
{
    Target target;
    if (const LONG error = Resolve(key, KEY_SET_VALUE, target))
        return error;
    if (!target.node->FindValue(ValueName(valueName)))
        return ERROR_FILE_NOT_FOUND;
    if (!target.hive->IsWritable())
        return ERROR_ACCESS_DENIED;
    MakeChange(target, ChangeOf(RegistryChange::deleteValue, target.key->path, ValueName(valueName)));
    return ERROR_SUCCESS;
}

LONG RegDeleteKey(HKEY key, const char *subKey)
{
    Target target;
    if (const LONG error = Resolve(key, 0, target))
        return error;
    if (!subKey || !*subKey)
        return ERROR_INVALID_PARAMETER;
    std::vector<std::string> names;
    if (!SplitPath(subKey, names))
        return ERROR_FILE_NOT_FOUND;
    std::vector<std::string> path = target.key->path;
    RegistryNode *node = target.node;
    for (const std::string &name : names) {
        node = node->FindSubkey(name);
        if (!node)
            return ERROR_FILE_NOT_FOUND;
        path.push_back(node->Name());
    }
    if (node->SubkeyCount() > 0 || !target.hive->IsWritable())
        return ERROR_ACCESS_DENIED;
    MakeChange(target, ChangeOf(RegistryChange::deleteKey, std::move(path)));
    return ERROR_SUCCESS;
}

LONG RegEnumKeyEx(HKEY key, DWORD index, char *name, DWORD *nameSize, DWORD *, char *keyClass, DWORD *classSize,
                  FILETIME *)
{
    Target target;
    if (const LONG error = Resolve(key, KEY_ENUMERATE_SUB_KEYS, target))
        return error;
    if (!name || !nameSize)
        return ERROR_INVALID_PARAMETER;
    const RegistryNode *subkey = target.node->SubkeyAt(index);
    if (!subkey)
        return ERROR_NO_MORE_ITEMS;
    if (const LONG error = CopyName(subkey->Name(), name, nameSize))
        return error;
    if (keyClass && classSize) {
        if (*classSize > 0)
            keyClass[0] = '\0';
        *classSize = 0;
    }
    return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY key, DWORD index, char *valueName, DWORD *valueNameSize, DWORD *, DWORD *type, BYTE *data,
                  DWORD *dataSize)
{
    Target target;
    if (const LONG error = Resolve(key, KEY_QUERY_VALUE, target))
        return error;
    if (!valueName || !valueNameSize)
        return ERROR_INVALID_PARAMETER;
    const RegistryValue *value = target.node->ValueAt(index);
    if (!value)
        return ERROR_NO_MORE_ITEMS;
    if (const LONG error = CopyName(value->name, valueName, valueNameSize))
        return error;
    return CopyData(*value, type, data, dataSize);
}

void ResetRegistryState()
{
    State().Reset();
}
