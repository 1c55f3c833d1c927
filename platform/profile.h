// A program's application profile: named sections of named entries, in the
// program's INI file in the configuration folder, or in the registry once the
// program has set a registry key (as the class library's application does).
// Texts are Windows-1252 bytes; section and entry names compare without
// regard to ASCII case.
#pragma once
#include "registry.h"
#include "win_types.h"
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The text of an INI file: "[section]" lines and "name=value" entries. Other
// lines (comments, blank lines, anything else) are kept as they are. Of two
// entries or sections with one name the first counts. Values are read with
// surrounding blanks removed and one pair of enclosing quotes (' or ")
// dropped, and written so that they read back the same.
class IniFile {
public:
    void Parse(std::string_view text);
    std::string Format() const;

    const std::string *Find(std::string_view section, std::string_view entry) const;
    // The names of the section's entries in file order, each name once.
    std::vector<std::string> EntryNames(std::string_view section) const;
    void Set(std::string_view section, std::string_view entry, std::string_view value);
    bool Remove(std::string_view section, std::string_view entry);
    bool RemoveSection(std::string_view section);

private:
    struct Line {
        std::string text; // the line as it stands, for a line that is not an entry
        std::string name;
        std::string value;
        bool isEntry = false;
        bool removed = false;
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
        std::unordered_map<std::string, size_t> entries; // folded name -> line
        bool removed = false;
    };

    const Section *FindSection(std::string_view name) const;
    Section &AddSection(std::string_view name, bool separate);

    std::vector<Section> sections {Section {}}; // the first holds the lines before any section
    std::unordered_map<std::string, size_t> sectionIndex; // folded name -> section
};

class Profile {
public:
    // The profile of the named program: "<programName>.ini" in the
    // configuration folder, read on first use and written on Flush.
    explicit Profile(std::string programName);
    // Flushes.
    ~Profile();
    Profile(const Profile &) = delete;
    Profile &operator=(const Profile &) = delete;

    // From now on the profile lives in the registry under HKEY_CURRENT_USER
    // at "Software\<registryKey>\<appName>", one key per section: strings as
    // REG_SZ, numbers as REG_DWORD.
    void SetRegistryKey(std::string_view registryKey, std::string_view appName);

    // The entry's text, or defaultText when the entry is missing (or, in the
    // registry, not a string).
    std::string GetProfileString(std::string_view section, std::string_view entry, std::string_view defaultText = {});
    // The entry as a number: in the INI file its leading decimal digits with
    // an optional sign (negative numbers are kept, as the registry keeps
    // them); defaultValue when the entry is missing or has no digits.
    UINT GetProfileInt(std::string_view section, std::string_view entry, int defaultValue);
    // A null entry removes the section, a null value removes the entry. Names
    // and texts that the file could not hold (line breaks, '=' or ']' in a
    // name, blanks around a name) are refused with FALSE.
    BOOL WriteProfileString(std::string_view section, const char *entry, const char *value);
    BOOL WriteProfileInt(std::string_view section, std::string_view entry, int value);
    // Writes what changed: the INI file atomically, or the registry hive.
    BOOL Flush();

private:
    void LoadIni();
    std::string RegistryPath(std::string_view section) const;
    HKEY SectionKey(std::string_view section, bool create);
    void CloseSectionKeys();
    BOOL WriteRegistryValue(std::string_view section, std::string_view entry, DWORD type, const void *data, DWORD size);

    std::string programName;
    std::string registryKey; // empty: the INI file
    std::string appName;
    IniFile ini;
    bool iniLoaded = false;
    bool iniWritable = true;
    bool iniDirty = false;
    std::map<std::string, HKEY> sectionKeys; // open section keys by folded name, closed by Flush
};
