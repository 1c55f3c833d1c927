/*
 * Reads and changes settings by section and entry name in one of two stores, chosen on each call
 * by whether registryKey is empty. For the INI store, LoadIni parses the file once into lines held
 * per section, indexes of folded names lead to the line to read or change, and Flush formats the
 * lines back into one text. For the registry store, SectionKey opens a key per section and caches
 * its handle until Flush or a change of registry key closes it. The indexes hold positions in
 * vectors, so a removal only marks a line or section and leaves the others where they are. INI
 * changes stay in memory until Flush.
 */
#include "profile.h"
#include "config_files.h"
#include "registry_hive.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t MAX_PROFILE_FILE_SIZE = 4u << 20;
// Holds no '\r', so Trim leaves a carriage return in place and EncodeValue has to test for one
// itself.
constexpr std::string_view BLANKS = " \t";

// The result is a view into the caller's characters and is valid only as long as they are. For "
// a b " the first non-blank is at 2 and the last at 4, so 3 characters from 2 remain: "a b".
std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

// The size test keeps a lone quote character from counting as both the opening and the closing
// one.
bool IsQuoted(std::string_view text)
{
    return text.size() >= 2 && text.front() == text.back() && (text.front() == '"' || text.front() == '\'');
}

// A value as the file holds it, so that reading it back gives the same text
// (a carriage return at its end would be read as the line's).
std::string EncodeValue(std::string_view value)
{
    // A value that already looks quoted gets a second pair, because Parse drops one: "a" with its
    // quotes is written as ""a"" and reads back with its own quotes intact.
    if (Trim(value).size() == value.size() && !IsQuoted(value) && (value.empty() || value.back() != '\r'))
        return std::string(value);
    std::string quoted(1, '"');
    quoted.append(value);
    quoted += '"';
    return quoted;
}

bool HasAny(std::string_view text, std::string_view characters)
{
    return text.find_first_of(characters) != std::string_view::npos;
}

// A ']' would end the header early when read back, and blanks at the ends would be trimmed away,
// so the section would come back under another name.
bool IsValidSection(std::string_view name) { return !name.empty() && Trim(name) == name && !HasAny(name, "]\r\n"); }

// A leading ';' would turn the line into a comment, and a leading '[' could turn it into a header:
// entry "[a" with value "b]" would be read as a section.
bool IsValidEntry(std::string_view name)
{
    return !name.empty() && Trim(name) == name && !HasAny(name, "=\r\n") && name[0] != '[' && name[0] != ';';
}

// Leading decimal digits with an optional sign; false when there are none.
bool ParseInt(std::string_view text, int &value)
{
    text = Trim(text);
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    size_t digits = 0;
    int64_t number = 0;
    // The cap keeps the 64-bit product from overflowing however many digits follow, since 2^32 *
    // 10 + 9 still fits.
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits)
        number = std::min<int64_t>(number * 10 + (text[digits] - '0'), int64_t {1} << 32);
    if (digits == 0)
        return false;
    // Going through uint32_t keeps the low 32 bits, so "-1" gives -1 and "4294967295" gives -1
    // too, the same bits a DWORD would hold.
    value = static_cast<int>(static_cast<uint32_t>(negative ? -number : number));
    return true;
}

} // namespace

// ---- IniFile ----

void IniFile::Parse(std::string_view text)
{
    *this = IniFile {};
    // Points into the sections vector, which may move when a section is added; it stays valid
    // because each header line sets it anew from AddSection's result.
    Section *current = &sections.front();
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without a line break this is one past the size, which ends the loop. A
        // text ending in a line break yields no extra empty line.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view trimmed = Trim(line);
        if (!trimmed.empty() && trimmed[0] == '[' && trimmed.find(']') != std::string_view::npos) {
            // A repeated header leads back to the section that already has the name, so the
            // entries below it join that section.
            current = &AddSection(Trim(trimmed.substr(1, trimmed.find(']') - 1)), false);
            continue;
        }
        Line entry;
        const size_t equals = trimmed.find('=');
        // A line such as "=x" has no name and is kept as plain text.
        if (!trimmed.empty() && trimmed[0] != ';' && equals != std::string_view::npos && equals > 0) {
            entry.isEntry = true;
            entry.name = Trim(trimmed.substr(0, equals));
            std::string_view value = Trim(trimmed.substr(equals + 1));
            entry.value = IsQuoted(value) ? value.substr(1, value.size() - 2) : value;
            // The index is the position the line is about to take, so this must come before the
            // push_back below. try_emplace leaves an earlier entry of the same name in place; the
            // later line is kept for Format but is not found by name.
            current->entries.try_emplace(FoldRegistryName(entry.name), current->lines.size());
        } else {
            entry.text = line;
        }
        current->lines.push_back(std::move(entry));
    }
}

std::string IniFile::Format() const
{
    std::string out;
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section &section = sections[i];
        if (section.removed)
            continue;
        // Section 0 holds the lines ahead of the first header and has no header of its own.
        if (i > 0)
            out += "[" + section.name + "]\n";
        for (const Line &line : section.lines) {
            if (line.removed)
                continue;
            out += line.isEntry ? line.name + "=" + EncodeValue(line.value) : line.text;
            // A line read from "...\r\r\n" ends in the carriage return its
            // line break does not take.
            out += !line.isEntry && !line.text.empty() && line.text.back() == '\r' ? "\r\n" : "\n";
        }
    }
    return out;
}

// Section 0 is not in the index, so entries ahead of the first header are written back but cannot
// be looked up.
const IniFile::Section *IniFile::FindSection(std::string_view name) const
{
    const auto found = sectionIndex.find(FoldRegistryName(name));
    return found == sectionIndex.end() ? nullptr : &sections[found->second];
}

// Returns the section of that name or appends an empty one. The reference is good only until the
// next section is added. With separate set, a blank line is first put at the end of the preceding
// section unless that one is empty or already ends in a blank line; Parse passes false so that
// loading adds no lines.
IniFile::Section &IniFile::AddSection(std::string_view name, bool separate)
{
    const auto [place, inserted] = sectionIndex.try_emplace(FoldRegistryName(name), sections.size());
    if (!inserted)
        return sections[place->second];
    // A section added by a change follows a blank line, as people write them.
    Section &last = sections.back();
    if (separate && !last.lines.empty() && (last.lines.back().isEntry || !Trim(last.lines.back().text).empty()))
        last.lines.push_back(Line {});
    sections.push_back(Section {std::string(name), {}, {}, false});
    return sections.back();
}

// The pointer leads into the stored line, so the caller has to copy the text before the next
// change to the file's contents.
const std::string *IniFile::Find(std::string_view section, std::string_view entry) const
{
    const Section *found = FindSection(section);
    if (!found)
        return nullptr;
    const auto line = found->entries.find(FoldRegistryName(entry));
    return line == found->entries.end() ? nullptr : &found->lines[line->second].value;
}

std::vector<std::string> IniFile::EntryNames(std::string_view section) const
{
    std::vector<std::string> names;
    if (const Section *found = FindSection(section)) {
        for (size_t i = 0; i < found->lines.size(); ++i) {
            const Line &line = found->lines[i];
            if (!line.isEntry || line.removed)
                continue;
            const auto first = found->entries.find(FoldRegistryName(line.name));
            // Passes over a repeated entry: only the line the index points to gives the name.
            if (first != found->entries.end() && first->second == i)
                names.push_back(line.name);
        }
    }
    return names;
}

// An existing entry keeps its place and the spelling of its name; only its value changes. A new
// one goes after the last line that is not blank.
void IniFile::Set(std::string_view section, std::string_view entry, std::string_view value)
{
    Section &target = AddSection(section, true);
    const auto [place, inserted] = target.entries.try_emplace(FoldRegistryName(entry), target.lines.size());
    if (inserted) {
        // Before the blank lines that end the section.
        size_t at = target.lines.size();
        // With the lines "a=1", "", "" this goes from 3 down to 1, so the new entry lands right
        // below "a=1" and the blank lines still separate the next section.
        while (at > 0 && !target.lines[at - 1].isEntry && Trim(target.lines[at - 1].text).empty())
            --at;
        if (at < target.lines.size()) {
            for (auto &[folded, index] : target.entries)
                if (index >= at && &index != &place->second)
                    ++index;
        }
        target.lines.insert(target.lines.begin() + static_cast<ptrdiff_t>(at), Line {{}, std::string(entry), {}, true, false});
        // The index was first filled with the old line count, which is the wrong place when blank
        // lines end the section.
        place->second = at;
    }
    // Serves both cases: the new line was inserted with an empty value.
    target.lines[place->second].value = value;
}

bool IniFile::Remove(std::string_view section, std::string_view entry)
{
    const auto found = sectionIndex.find(FoldRegistryName(section));
    if (found == sectionIndex.end())
        return false;
    Section &target = sections[found->second];
    const auto line = target.entries.find(FoldRegistryName(entry));
    if (line == target.entries.end())
        return false;
    // Erasing the line from the vector would shift the lines behind it and make their indexes
    // wrong. Format skips marked lines, and a later Set of the name adds a new line.
    target.lines[line->second].removed = true;
    target.entries.erase(line);
    return true;
}

bool IniFile::RemoveSection(std::string_view section)
{
    const auto found = sectionIndex.find(FoldRegistryName(section));
    if (found == sectionIndex.end())
        return false;
    // Marked rather than erased for the same reason: sectionIndex holds positions. Adding the name
    // again starts an empty section at the end.
    sections[found->second].removed = true;
    sectionIndex.erase(found);
    return true;
}

// ---- Profile ----

Profile::Profile(std::string programName) : programName(std::move(programName)) {}

// The result is dropped here, so a caller that must know whether the settings were saved has to
// call Flush first.
Profile::~Profile()
{
    Flush();
}

void Profile::SetRegistryKey(std::string_view key, std::string_view application)
{
    // The cache is keyed by section name alone, so handles kept from the old path would be taken
    // for sections of the new one.
    CloseSectionKeys();
    registryKey = key;
    appName = application;
}

std::string Profile::GetProfileString(std::string_view section, std::string_view entry, std::string_view defaultText)
{
    if (registryKey.empty()) {
        LoadIni();
        const std::string *value = ini.Find(section, entry);
        return value ? *value : std::string(defaultText);
    }
    const std::string name(entry);
    DWORD type = 0;
    DWORD size = 0;
    HKEY key = SectionKey(section, false);
    // The first query passes no buffer and only learns type and size; the second fetches the
    // bytes.
    if (!key || RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return std::string(defaultText);
    std::string text(size, '\0');
    if (RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(text.data()), &size) != ERROR_SUCCESS)
        return std::string(defaultText);
    // The stored size counts the terminating zero: "abc" comes as 4 bytes and is cut to 3. Data
    // without a zero is also handled, since c_str() ends in one.
    text.resize(std::strlen(text.c_str())); // up to the terminating zero
    return text;
}

UINT Profile::GetProfileInt(std::string_view section, std::string_view entry, int defaultValue)
{
    if (registryKey.empty()) {
        LoadIni();
        const std::string *text = ini.Find(section, entry);
        int value = defaultValue;
        // "12abc" gives 12. A negative number comes back as the UINT with the same bits, to be
        // cast to int by the caller.
        return static_cast<UINT>(text && ParseInt(*text, value) ? value : defaultValue);
    }
    const std::string name(entry);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    HKEY key = SectionKey(section, false);
    // A value longer than 4 bytes makes the query fail, and a shorter one is caught by the size
    // test, so both give the default.
    if (!key || RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(defaultValue);
    return value;
}

BOOL Profile::WriteProfileString(std::string_view section, const char *entry, const char *value)
{
    // The names and the text are checked for both stores, before anything is loaded or changed.
    if (!IsValidSection(section) || (entry && !IsValidEntry(entry)) || (value && HasAny(value, "\r\n")))
        return FALSE;
    if (registryKey.empty()) {
        // The file must be loaded before the change, as Parse starts from an empty IniFile and
        // would discard what was set earlier.
        LoadIni();
        if (!entry)
            iniDirty |= ini.RemoveSection(section);
        else if (!value)
            iniDirty |= ini.Remove(section, entry);
        else {
            ini.Set(section, entry, value);
            iniDirty = true;
        }
        return TRUE;
    }
    if (!entry) {
        // The cached handle has to go before its key is deleted; otherwise SectionKey would keep
        // returning a handle to a deleted key, and later writes to the section would fail.
        const auto cached = sectionKeys.find(FoldRegistryName(section));
        if (cached != sectionKeys.end()) {
            RegCloseKey(cached->second);
            sectionKeys.erase(cached);
        }
        HKEY appKey = nullptr;
        const std::string appPath = "Software\\" + registryKey + "\\" + appName;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, appPath.c_str(), 0, KEY_ALL_ACCESS, &appKey) != ERROR_SUCCESS)
            return TRUE; // no profile yet, so no section either
        const LONG result = RegDeleteKey(appKey, std::string(section).c_str());
        // Closing also writes the hive, because the deletion was made through this handle.
        RegCloseKey(appKey);
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    if (!value) {
        HKEY key = SectionKey(section, false);
        // A section without a key has no entry to delete, which is treated like a missing value:
        // success.
        const LONG result = key ? RegDeleteValue(key, entry) : ERROR_FILE_NOT_FOUND;
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    // The size includes the terminating zero, which belongs to a REG_SZ value.
    return WriteRegistryValue(section, entry, REG_SZ, value, static_cast<DWORD>(std::strlen(value) + 1));
}

BOOL Profile::WriteProfileInt(std::string_view section, std::string_view entry, int value)
{
    if (registryKey.empty()) {
        const std::string text = std::to_string(value);
        return WriteProfileString(section, std::string(entry).c_str(), text.c_str());
    }
    // The INI path above gets these checks from WriteProfileString; this path goes straight to the
    // registry and needs its own.
    if (!IsValidSection(section) || !IsValidEntry(entry))
        return FALSE;
    // -5 is stored as 0xFFFFFFFB, and GetProfileInt returns those bits unchanged.
    const auto number = static_cast<DWORD>(value);
    return WriteRegistryValue(section, entry, REG_DWORD, &number, sizeof number);
}

BOOL Profile::Flush()
{
    if (!registryKey.empty()) {
        BOOL ok = TRUE;
        // Flushed explicitly before closing, because RegCloseKey reports success even when its
        // write fails. A failure does not stop the loop, so the other keys still get their turn.
        for (const auto &[folded, key] : sectionKeys)
            if (RegFlushKey(key) != ERROR_SUCCESS)
                ok = FALSE;
        // Closed even after a failure; the next access opens the keys again.
        CloseSectionKeys();
        return ok;
    }
    if (!iniDirty)
        return TRUE;
    if (!iniWritable)
        return FALSE;
    const std::string folder = GetConfigFolder();
    if (folder.empty() || !WriteFileAtomically(folder + "/" + programName + ".ini", ini.Format()))
        return FALSE;
    // Reached only after a successful write, so after a failure the changes stay marked and the
    // next Flush tries again.
    iniDirty = false;
    return TRUE;
}

void Profile::LoadIni()
{
    if (iniLoaded)
        return;
    // Set before the attempt, so a failed read is not repeated on each access.
    iniLoaded = true;
    const std::string folder = GetConfigFolder();
    if (folder.empty()) {
        // Without a folder the profile works in memory, and Flush returns FALSE once something has
        // changed.
        iniWritable = false;
        return;
    }
    const std::string path = folder + "/" + programName + ".ini";
    std::string text;
    switch (ReadWholeFile(path, MAX_PROFILE_FILE_SIZE, text)) {
    case ReadFileResult::read:
        ini.Parse(text);
        break;
    case ReadFileResult::missing:
        // A missing file is an empty profile that may be written; the first successful Flush with
        // changes creates it.
        break;
    case ReadFileResult::failed:
        // Kept aside rather than replaced by what this run writes.
        const std::string aside = KeepFileAside(path);
        // If the unreadable file could not be moved, it still stands at path, and writing would
        // replace it.
        iniWritable = !aside.empty();
        std::fprintf(stderr, "kestrova: the profile %s cannot be read%s%s\n", path.c_str(),
                     aside.empty() ? "; changes will not be saved" : "; it was kept as ", aside.c_str());
        break;
    }
}

std::string Profile::RegistryPath(std::string_view section) const
{
    return "Software\\" + registryKey + "\\" + appName + "\\" + std::string(section);
}

// Returns null when the key cannot be opened or created. The handle belongs to the cache, so
// callers must not close it. "Main" and "main" share one handle.
HKEY Profile::SectionKey(std::string_view section, bool create)
{
    const std::string folded = FoldRegistryName(section);
    if (const auto cached = sectionKeys.find(folded); cached != sectionKeys.end())
        return cached->second;
    HKEY key = nullptr;
    const std::string path = RegistryPath(section);
    const LONG result = create ? RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                KEY_ALL_ACCESS, nullptr, &key, nullptr)
                               : RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key);
    // A failure is not cached, so a read of a section that does not exist yet does not keep a
    // later write from creating it.
    if (result != ERROR_SUCCESS)
        return nullptr;
    sectionKeys.emplace(folded, key);
    return key;
}

// Closing a handle that made changes also writes the hive. The map is cleared so that no closed
// handle is used or closed again.
void Profile::CloseSectionKeys()
{
    for (const auto &[folded, key] : sectionKeys)
        RegCloseKey(key);
    sectionKeys.clear();
}

BOOL Profile::WriteRegistryValue(std::string_view section, std::string_view entry, DWORD type, const void *data, DWORD size)
{
    // Writing creates the section's key when needed, while reading and deleting pass false and so
    // leave no empty keys behind.
    HKEY key = SectionKey(section, true);
    return key && RegSetValueEx(key, std::string(entry).c_str(), 0, type, static_cast<const BYTE *>(data), size) == ERROR_SUCCESS;
}
