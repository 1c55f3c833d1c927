/*
 * Answers questions about a data source from three INI files: whether it is listed, whether a
 * table or field is enabled, and its alias or variable name. The Lookup functions hand a reader
 * for one file to LookupFiles, which tries the files from a start index down to 0. The readers
 * parse the file on each call and go on only if it lists the source. File places are cached with
 * their failures until ForgetDictionaryFiles clears them.
 */
#include "dictionary.h"
#include "kelm_settings.h"
#include "kelm_text.h"
#include "message_box.h"
#include "string_table.h"
#include "platform/config_files.h"
#include "platform/profile.h"
#include <array>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The position is the file's index, and lookups run downwards, so a later name here is asked
// before an earlier one.
constexpr const char *FILE_NAMES[DICTIONARY_FILE_COUNT] = {"dba01.inf", "dba02.inf", "dba03.inf"};
// 8 shifted by 20 bits is 8,388,608 bytes.
constexpr size_t MAX_FILE_SIZE = 8u << 20;
constexpr size_t MAX_TEXT = 997;        // key list, data-source values, aliases
constexpr size_t MAX_ENABLE_VALUE = 8;

// The cache of the files' places: empty = not searched yet.
std::array<std::string, DICTIONARY_FILE_COUNT> &Locations()
{
    static std::array<std::string, DICTIONARY_FILE_COUNT> locations;
    return locations;
}

bool IsReadableFile(const std::string &path)
{
    struct stat info {};
    // The regular-file test keeps out a folder that happens to bear the name.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

std::string SearchFile(const char *name)
{
    char folder[4096];
    if (!GetKELMPath(folder, sizeof folder)) {
        QwMessageBox(QwLoadString(IDS_FAILED_IN_LIBRARY_PATH));
        return {};
    }
    // The name is appended without a separator, so the folder must already end in one; the PATH
    // entries below get theirs added.
    if (IsReadableFile(std::string(folder) + name))
        return std::string(folder) + name;
    // The search path: PATH, whose folders are separated by ':' here.
    const char *path = std::getenv("PATH");
    if (!path) {
        QwMessageBox(QwLoadString(IDS_FAILED_IN_ENVIRONMENT));
        return {};
    }
    const std::string_view list(path);
    // For "/a::/b" the entries are "/a", an empty one that is skipped, and "/b"; start then
    // becomes 7, beyond the length of 6, and the loop ends.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string_view::npos)
            end = list.size();
        const std::string_view entry = list.substr(start, end - start);
        start = end + 1;
        if (entry.empty())
            continue;
        const std::string candidate = std::string(entry) + "/" + name;
        if (IsReadableFile(candidate))
            return candidate;
    }
    return {};
}

// The file as the profile functions see it: a missing or unreadable file
// has no sections.
bool ReadProfile(const std::string &path, IniFile &ini)
{
    // The marker stands in the cache in place of a path, so it must never be opened as a file.
    if (path.empty() || path == DictionaryNotFoundMarker())
        return false;
    std::string text;
    if (ReadWholeFile(path, MAX_FILE_SIZE, text) != ReadFileResult::read)
        return false;
    ini.Parse(text);
    return true;
}

// A value that does not fit its buffer is reported and gives no answer.
bool Fits(size_t length, size_t limit)
{
    // A length equal to the limit still fits.
    if (length <= limit)
        return true;
    QwMessageBox(QwLoadString(IDS_BUFFER_TOO_SMALL));
    return false;
}

// Builds the stem of the section names: for a source Sales it is the keyword and "_Sales". Callers
// append "_" and a table name for fields, or "_" and the enable word for flags.
std::string SourceSection(std::string_view dataSource)
{
    return QwLoadString(IDS_DSN_KEYWORD) + "_" + std::string(dataSource);
}

// Whether the parsed file lists the data source; false also when its key
// list or a value does not fit.
bool Lists(const IniFile &ini, std::string_view dataSource)
{
    const std::string section = QwLoadString(IDS_DATA_SOURCES);
    const std::vector<std::string> keys = ini.EntryNames(section);
    size_t listLength = 0;
    // Each key counts one character more than its length, so the keys "a" and "bc" take 2 + 3 = 5
    // of the limit.
    for (const std::string &key : keys)
        listLength += key.size() + 1;
    if (!Fits(listLength, MAX_TEXT))
        return false;
    for (const std::string &key : keys) {
        const std::string *value = ini.Find(section, key);
        // One value that does not fit ends the search, even if a later entry would have matched.
        if (!value || !Fits(value->size(), MAX_TEXT))
            return false;
        // The source is recognised by the entry's value, not its key, and the case must match.
        if (*value == dataSource)
            return true;
    }
    return false;
}

// Runs the reader over the files from the start index down; stops at the
// first answer the stop test accepts, else gives the last file's answer.
int LookupFiles(int startIndex, const std::function<int(const std::string &)> &read,
                const std::function<bool(int)> &stop)
{
    // Remains the answer when no file is found. Otherwise each file read overwrites it: if file 2
    // gives no alias, file 1 does not list the source and file 0 is missing, the result is "not
    // listed".
    int answer = DICTIONARY_NOT_LISTED;
    for (int index = startIndex; index >= 0; --index) {
        const std::string path = LocateDictionaryFile(index);
        // An index beyond the last file gives an empty path and is skipped as well, so a start
        // index that is too high does no harm.
        if (path.empty() || path == DictionaryNotFoundMarker())
            continue;
        answer = read(path);
        if (stop(answer))
            break;
    }
    return answer;
}

} // namespace

std::string DictionaryNotFoundMarker() { return QwLoadString(IDS_DICTIONARY_NOT_FOUND); }

std::string LocateDictionaryFile(int index)
{
    if (index < 0 || index >= DICTIONARY_FILE_COUNT)
        return {};
    std::string &cached = Locations()[static_cast<size_t>(index)];
    if (cached.empty()) {
        cached = SearchFile(FILE_NAMES[index]);
        // Caching the failure keeps later calls from searching again and repeating the search's
        // messages.
        if (cached.empty())
            cached = DictionaryNotFoundMarker();
    }
    return cached;
}

void ForgetDictionaryFiles()
{
    for (std::string &location : Locations())
        location.clear();
}

int IsDataSourceListed(const std::string &path, std::string_view dataSource)
{
    IniFile ini;
    return ReadProfile(path, ini) && Lists(ini, dataSource) ? DICTIONARY_FOUND : DICTIONARY_NOT_LISTED;
}

int ReadEnableFlag(const std::string &path, std::string_view dataSource, bool isField, std::string_view table,
                   std::string_view item, int &enabled)
{
    // Set before anything can fail, so an item counts as enabled unless a file says no.
    enabled = 1;
    IniFile ini;
    if (!ReadProfile(path, ini) || !Lists(ini, dataSource))
        return DICTIONARY_NOT_LISTED;
    const std::string section = SourceSection(dataSource) + "_" + QwLoadString(IDS_ENABLE);
    // Fields and tables share one section, so a field's key carries its table's name: Price in
    // Orders is looked up as Orders_Price.
    const std::string key = isField ? std::string(table) + "_" + std::string(item) : std::string(item);
    const std::string *value = ini.Find(section, key);
    // A missing entry means yes.
    const std::string flag = value ? *value : QwLoadString(IDS_YES);
    if (!Fits(flag.size(), MAX_ENABLE_VALUE))
        return DICTIONARY_NOT_LISTED;
    // Only the exact word for no disables. DICTIONARY_FOUND thus reports a disabled item, and any
    // other text that fits gives DICTIONARY_LISTED.
    if (flag == QwLoadString(IDS_NO)) {
        enabled = 0;
        return DICTIONARY_FOUND;
    }
    return DICTIONARY_LISTED;
}

int LookupEnableFlag(int startIndex, std::string_view dataSource, bool isField, std::string_view table,
                     std::string_view item, int &enabled)
{
    int flag = 1;
    const int answer = LookupFiles(
        startIndex, [&](const std::string &path) { return ReadEnableFlag(path, dataSource, isField, table, item, flag); },
        [&](int result) { return result == DICTIONARY_FOUND && flag == 0; });
    enabled = flag;
    return answer;
}

int AliasFromFile(const std::string &path, std::string_view dataSource, bool isField, std::string_view table,
                  std::string_view item, std::string &alias)
{
    IniFile ini;
    if (!ReadProfile(path, ini) || !Lists(ini, dataSource))
        return DICTIONARY_NOT_LISTED;
    // A field's alias stands in its table's own section, a table's alias in that of the source.
    const std::string section = isField ? SourceSection(dataSource) + "_" + std::string(table) : SourceSection(dataSource);
    const std::string *value = ini.Find(section, item);
    // An empty entry counts as no alias, so LookupFiles goes on to the next file. The caller's
    // alias is written only on success.
    if (!value || value->empty())
        return DICTIONARY_NO_ALIAS;
    if (!Fits(value->size(), MAX_TEXT))
        return DICTIONARY_NOT_LISTED;
    alias = *value;
    return DICTIONARY_FOUND;
}

int LookupAlias(int startIndex, std::string_view dataSource, bool isField, std::string_view table,
                std::string_view item, std::string &alias)
{
    // The first alias met wins, so a file with a higher index overrides those below it.
    return LookupFiles(
        startIndex, [&](const std::string &path) { return AliasFromFile(path, dataSource, isField, table, item, alias); },
        [](int result) { return result == DICTIONARY_FOUND; });
}

int ReadVariableName(const std::string &path, std::string_view dataSource, std::string_view table,
                     std::string_view field, std::string &name)
{
    IniFile ini;
    if (!ReadProfile(path, ini) || !Lists(ini, dataSource))
        return DICTIONARY_NOT_LISTED;
    const std::string section = SourceSection(dataSource) + "_" + std::string(table);
    // The suffix keeps the variable name apart from the field's alias, which stands in the same
    // section under the plain field name.
    const std::string *value = ini.Find(section, std::string(field) + "_" + QwLoadString(IDS_VARIABLE));
    if (!value || value->empty())
        return DICTIONARY_NO_VARIABLE;
    name = *value;
    // A name that is too long is reported and cut but still counts as found, so no further file is
    // asked for a shorter one.
    if (name.size() > static_cast<size_t>(MAX_VARIABLE_NAME)) {
        QwMessageBox("The variable name can only be of 8-characters. One of the field has got variable name "
                     "defined as more than 8-characters in length. It will be truncated to first 8-characters.");
        name.resize(MAX_VARIABLE_NAME);
    }
    return DICTIONARY_FOUND;
}

int LookupDictionaryVariableName(int startIndex, std::string_view dataSource, std::string_view table,
                                 std::string_view field, std::string &name)
{
    // Stops at the first file that names a variable; name keeps the caller's text if none does.
    return LookupFiles(
        startIndex, [&](const std::string &path) { return ReadVariableName(path, dataSource, table, field, name); },
        [](int result) { return result == DICTIONARY_FOUND; });
}
