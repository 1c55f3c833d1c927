// One registry hive in memory: a tree of keys holding typed values, loaded
// once from its text file and written back whole (see registry.cpp for the
// file format). Used only by registry.cpp.
#pragma once
#include "config_files.h"
#include "win_types.h"
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// ASCII lower case: key and value names compare without regard to ASCII case.
std::string FoldRegistryName(std::string_view name);

struct RegistryValue {
    std::string name; // as first written; empty for the key's default value
    DWORD type = 0;
    std::vector<BYTE> data;
};

// Walks a std::map by position: stepping through positions 0, 1, 2, ... costs
// one step each, so enumerating a key of n entries stays linear.
template <class Map>
class MapCursor {
public:
    typename Map::iterator At(Map &map, size_t index)
    {
        if (!valid || index < position) {
            current = map.begin();
            position = 0;
            valid = true;
        }
        for (; position < index && current != map.end(); ++position)
            ++current;
        return current;
    }
    void Reset() { valid = false; }

private:
    typename Map::iterator current {};
    size_t position = 0;
    bool valid = false;
};

// One key: its subkeys and values, each found by its folded name and
// enumerated in folded-name order.
class RegistryNode {
public:
    using SubkeyMap = std::map<std::string, std::unique_ptr<RegistryNode>>;
    using ValueMap = std::map<std::string, RegistryValue>;

    explicit RegistryNode(std::string name) : name(std::move(name)) {}

    const std::string &Name() const { return name; }

    RegistryNode *FindSubkey(std::string_view subkeyName);
    RegistryNode *AddSubkey(std::string_view subkeyName, bool *created = nullptr); // the existing one when present
    bool RemoveSubkey(std::string_view subkeyName);
    size_t SubkeyCount() const { return subkeys.size(); }
    RegistryNode *SubkeyAt(size_t index);

    const RegistryValue *FindValue(std::string_view valueName) const;
    void SetValue(std::string_view valueName, DWORD type, std::vector<BYTE> data);
    bool RemoveValue(std::string_view valueName);
    size_t ValueCount() const { return values.size(); }
    const RegistryValue *ValueAt(size_t index);

    const SubkeyMap &Subkeys() const { return subkeys; }
    const ValueMap &Values() const { return values; }

private:
    std::string name;
    SubkeyMap subkeys;
    ValueMap values;
    MapCursor<SubkeyMap> subkeyCursor;
    MapCursor<ValueMap> valueCursor;
};

// A change to a hive, kept from the change until the hive has been written,
// so that a flush can apply it again to a file that another program (or
// another copy of this layer in a loaded library) replaced meanwhile.
struct RegistryChange {
    enum Kind { createKey, setValue, deleteValue, deleteKey };
    Kind kind = createKey;
    std::vector<std::string> path; // key names below the root, as written
    std::string valueName;
    DWORD type = 0;
    std::vector<BYTE> data;
};

class RegistryHive {
public:
    // rootName is the name the file's key lines start with; a hive with an
    // empty filePath is never loaded or stored and refuses every change.
    RegistryHive(std::string rootName, std::string filePath);

    // The key at the path, or null; the first call loads the file.
    RegistryNode *Find(const std::vector<std::string> &path);
    // False for a hive without a file, and for one whose damaged file could
    // not be kept aside (it is then never written, so nothing is lost).
    bool IsWritable();
    // Makes the change in memory and keeps it until the next flush.
    void Change(RegistryChange change);
    bool IsDirty() const { return dirty; }
    // Writes the hive when it changed; false (errno in *error) when it could not.
    bool Flush(int *error = nullptr);

    // The hive's text and back. Parse keeps every line it understands and
    // returns false when any line was damaged.
    static std::string Format(const RegistryNode &root, std::string_view rootName);
    static bool Parse(std::string_view text, std::string_view rootName, RegistryNode &root);

private:
    void Load();
    // Reads the file as it is now; a damaged or unreadable file is kept aside.
    // False when such a file could not be moved out of the way.
    bool ReadFile(std::unique_ptr<RegistryNode> &tree);
    static void Apply(const RegistryChange &change, RegistryNode &tree);

    std::string rootName;
    std::string filePath;
    std::unique_ptr<RegistryNode> root;
    FileIdentity knownFile;               // the file as last read or written
    std::vector<RegistryChange> pending;  // changes not yet written
    bool loaded = false;
    bool writable = false;
    bool dirty = false;
};
