/*
 * Finds resources by type and id in compiled sets, and builds the string loading and formatting on
 * that lookup. Registering a set only stores a pointer to its blob; the first search that reaches
 * it parses its directory into a sorted list. A search stops at the first module holding the key,
 * so a program's resource hides the framework's own with the same type and id.
 */
#include "resources.h"
#include "resource_reader.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

extern const ResourceBlob kvResourceBlob_framework;

namespace {

struct Entry {
    uint16_t type;
    uint16_t id;
    // A view into the blob's own bytes, not a copy, so the blob must outlive every span handed
    // out.
    std::span<const uint8_t> payload;
};

struct Module {
    const ResourceBlob *blob;
    std::vector<Entry> entries; // sorted by type and id
    bool parsed = false;
};

// Reads the directory; a damaged set keeps no entries.
void Parse(Module &module)
{
    // Set before the checks, so a damaged set is reported once and then searched as an empty one.
    module.parsed = true;
    const std::span<const uint8_t> bytes(module.blob->data, module.blob->size);
    ResourceReader reader(bytes);
    const bool magic = bytes.size() >= 4 && std::memcmp(bytes.data(), "KVRS", 4) == 0;
    reader.U32();
    const uint16_t version = reader.U16();
    const uint32_t count = reader.U32();
    // A directory entry takes 12 bytes (2 + 2 + 4 + 4). With 30 bytes left, a count of 3 is
    // refused because 30 / 12 is 2, so the loop below cannot read past the end.
    if (!magic || version != RESOURCE_FORMAT_VERSION || !reader.ok || count > reader.Remaining() / 12) {
        std::fprintf(stderr, "resources \"%s\" are damaged and are not used\n", module.blob->name);
        return;
    }
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t type = reader.U16(), id = reader.U16();
        const uint32_t offset = reader.U32(), size = reader.U32();
        // Offsets count from the start of the blob. Testing the offset first keeps the subtraction
        // from wrapping: in 100 bytes, offset 90 with size 20 fails, as 20 > 10.
        if (offset > bytes.size() || size > bytes.size() - offset) {
            std::fprintf(stderr, "resources \"%s\" are damaged and are not used\n", module.blob->name);
            return;
        }
        entries.push_back({type, id, bytes.subspan(offset, size)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.type != b.type ? a.type < b.type : a.id < b.id; });
    module.entries = std::move(entries);
}

// The list is made on first call, so registrations run by static objects in other source files
// find it ready whatever their order.
std::vector<Module> &ProgramModules()
{
    static std::vector<Module> modules;
    return modules;
}

Module &FrameworkModule()
{
    static Module module{&kvResourceBlob_framework, {}, false};
    return module;
}

const Entry *Find(Module &module, UINT type, UINT id)
{
    if (!module.parsed)
        Parse(module);
    const auto found = std::lower_bound(module.entries.begin(), module.entries.end(), std::make_pair(type, id),
                                        [](const Entry &e, const std::pair<UINT, UINT> &key) {
                                            return e.type != key.first ? e.type < key.first : e.id < key.second;
                                        });
    // The search yields the first entry not below the key, which may be a different resource, so
    // both parts are compared again.
    return found != module.entries.end() && found->type == type && found->id == id ? &*found : nullptr;
}

HINSTANCE ProgramHandle() { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)); }

} // namespace

ResourceRegistration::ResourceRegistration(const ResourceBlob &blob)
{
    RegisterResourceModule(blob);
}

// A blob is known by its address; registering it again changes neither the list nor its order.
void RegisterResourceModule(const ResourceBlob &blob)
{
    for (const auto &module : ProgramModules())
        if (module.blob == &blob)
            return;
    ProgramModules().push_back({&blob, {}, false});
}

void UnregisterResourceModule(const ResourceBlob &blob)
{
    auto &modules = ProgramModules();
    modules.erase(std::remove_if(modules.begin(), modules.end(), [&](const Module &m) { return m.blob == &blob; }),
                  modules.end());
}

HINSTANCE GetModuleHandle(const char *)
{
    return ProgramHandle();
}

HINSTANCE GetResourceHandle()
{
    return ProgramHandle();
}

std::span<const uint8_t> FindResourceData(UINT type, UINT id)
{
    for (auto &module : ProgramModules())
        if (const Entry *entry = Find(module, type, id))
            return entry->payload;
    if (const Entry *entry = Find(FrameworkModule(), type, id))
        return entry->payload;
    return {};
}

// Cuts the text to fit and returns the length without the terminator: "Kestrel" with bufferMax 5
// gives "Kest" and 4. A missing string gives an empty buffer and 0.
int LoadString(HINSTANCE, UINT id, char *buffer, int bufferMax)
{
    if (!buffer || bufferMax <= 0)
        return 0;
    std::string text;
    LoadResourceString(id, text);
    const size_t length = std::min(text.size(), static_cast<size_t>(bufferMax - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// The result tells a missing string (false) from one that exists but is empty (true); the overload
// returning a string cannot.
bool LoadResourceString(UINT id, std::string &text)
{
    for (auto &module : ProgramModules())
        if (const Entry *entry = Find(module, RT_STRING, id)) {
            text.assign(entry->payload.begin(), entry->payload.end());
            return true;
        }
    if (const Entry *entry = Find(FrameworkModule(), RT_STRING, id)) {
        text.assign(entry->payload.begin(), entry->payload.end());
        return true;
    }
    text.clear();
    return false;
}

std::string LoadResourceString(UINT id)
{
    std::string text;
    LoadResourceString(id, text);
    return text;
}

// The index counts from 0, and an empty last part still counts: in "Open;Save;" index 2 gives an
// empty part and true, index 3 gives false.
bool ExtractSubString(std::string &part, std::string_view full, int index, char separator)
{
    part.clear();
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t next = full.find(separator, start);
        if (next == std::string_view::npos)
            return false;
        start = next + 1;
    }
    const size_t end = full.find(separator, start);
    part = std::string(full.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    return true;
}

// Replaces %1 to %9 in one pass, so a "%1" inside an argument stays as it is. "%2 of %1" with "a"
// and "b" gives "b of a"; a number without an argument is dropped, and "%10" is %1 followed by a
// 0.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> arguments)
{
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (format[i] == '%' && next >= '1' && next <= '9') {
            const size_t n = static_cast<size_t>(next - '1');
            if (n < arguments.size())
                out += *(arguments.begin() + n);
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

std::string FormatResourceString(UINT id, std::initializer_list<std::string_view> arguments)
{
    return FormatText(LoadResourceString(id), arguments);
}
