#include "query_runner.h"
#include "platform/folders.h"
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

// The library's published interface: it exports one table whose slot n is
// entry n; 2 runs the wizard, 4 reads a query file. Texts handed out are
// allocated with malloc.
constexpr const char *ENTRY_TABLE_SYMBOL = "KelmOdbcEntries";
constexpr unsigned ENTRY_SLOTS = 11;
constexpr unsigned ENTRY_RUN_WIZARD = 2;
constexpr unsigned ENTRY_LOAD_QUERY = 4;

struct ENTRY_TABLE {
    uint32_t count;
    void (*entries[ENTRY_SLOTS])(void);
};
using RUN_WIZARD = void *(*)(void *query, void *parent, char **text, int *flag, int *status, const char *appName);
using LOAD_QUERY = void *(*)(const char *path, int *status);

constexpr const char *APP_NAME = "Kestrova";

bool IsControlBreak(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

} // namespace

QUERY_RUNNER::~QUERY_RUNNER()
{
    if (library)
        dlclose(library);
}

int QUERY_RUNNER::Load()
{
    const std::string folder = GetProgramFolder();
    if (folder.empty())
        return 0;
    library = dlopen(JoinPath(folder, LIBRARY_FILE).c_str(), RTLD_NOW | RTLD_LOCAL);
    return library ? 1 : 0;
}

void *QUERY_RUNNER::Entry(unsigned number) const
{
    if (!library)
        return nullptr;
    const auto *table = static_cast<const ENTRY_TABLE *>(dlsym(library, ENTRY_TABLE_SYMBOL));
    if (!table || number >= table->count || number >= ENTRY_SLOTS)
        return nullptr;
    return reinterpret_cast<void *>(table->entries[number]);
}

// The wizard's windows belong to the library's own window table, so it is
// given no parent handle from this program's table; its dialogs are modal
// for the whole application.
int QUERY_RUNNER::RunWizard(void *query)
{
    connectString.clear();
    sqlText.clear();
    const auto run = reinterpret_cast<RUN_WIZARD>(Entry(ENTRY_RUN_WIZARD));
    if (!run)
        return -1;
    char *text = nullptr;
    int flag = -1, status = 0;
    run(query, nullptr, &text, &flag, &status, APP_NAME);
    if (status != 0) {
        std::free(text);
        return -1;
    }
    connectString = ParseConnectString(text);
    sqlText = ParseSqlText(text);
    std::free(text);
    return !connectString.empty() && !sqlText.empty() ? 0 : -1;
}

void *QUERY_RUNNER::LoadQueryFile(const std::string &path)
{
    const auto load = reinterpret_cast<LOAD_QUERY>(Entry(ENTRY_LOAD_QUERY));
    if (path.empty() || !load)
        return nullptr;
    int status = 0;
    return load(path.c_str(), &status);
}

// Every character inside single quotes before "/SELECT", the quotes and
// line breaks left out; runs in several quotes are joined.
std::string QUERY_RUNNER::ParseConnectString(const char *text)
{
    if (!text)
        return {};
    std::string_view rest(text);
    rest = rest.substr(0, rest.find("/SELECT"));
    std::string result;
    bool inside = false;
    for (char c : rest) {
        if (c == '\'')
            inside = !inside;
        else if (inside && !IsControlBreak(c))
            result += c;
    }
    return result;
}

// From "/SELECT" to the word VARIABLE, without '/' and line breaks, cut at
// the last full stop.
std::string QUERY_RUNNER::ParseSqlText(const char *text)
{
    if (!text)
        return {};
    std::string_view rest(text);
    rest = rest.substr(0, rest.find("VARIABLE"));
    const size_t select = rest.find("/SELECT");
    if (select == std::string_view::npos)
        return {};
    std::string result;
    for (char c : rest.substr(select))
        if (c != '/' && !IsControlBreak(c))
            result += c;
    const size_t stop = result.rfind('.');
    if (stop != std::string::npos)
        result.erase(stop);
    return result;
}

bool QUERY_RUNNER::IsSingleSelect(const std::string &sql)
{
    size_t at = sql.find_first_not_of(" \t\r\n\f");
    if (at == std::string::npos || sql.size() - at < 6)
        return false;
    for (size_t i = 0; i < 6; ++i)
        if (std::toupper(static_cast<unsigned char>(sql[at + i])) != "SELECT"[i])
            return false;
    char quote = 0; // the closing character of the quoted run we are in
    for (size_t i = at; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"' || c == '`')
            quote = c;
        else if (c == '[')
            quote = ']';
        else if (c == ';' || (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') ||
                 (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*'))
            return false;
    }
    return quote == 0;
}
