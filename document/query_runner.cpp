#include "query_runner.h"
#include "platform/folders.h"
#include "platform/sql_statement_check.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string_view>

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

// The lines of column labels the wizard may write after the statement.
constexpr std::string_view LABELS_MARKER = "VARIABLE LABELS";

// The first place of what outside single-quoted text (the connect string's
// quotes, whose own quotes are doubled).
size_t FindOutsideQuotes(std::string_view text, std::string_view what)
{
    bool inside = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'')
            inside = !inside;
        else if (!inside && text.substr(i).starts_with(what))
            return i;
    }
    return std::string_view::npos;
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

// Every character inside single quotes before the "/SELECT" marker, the
// quotes and line breaks left out; runs in several quotes are joined.
std::string QUERY_RUNNER::ParseConnectString(const char *text)
{
    if (!text)
        return {};
    std::string_view rest(text);
    rest = rest.substr(0, FindOutsideQuotes(rest, "/SELECT"));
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

// The statement runs from its "/SELECT" marker (outside the quoted connect
// string) to its full stop: the last one outside quoted text before the
// label lines ("VARIABLE LABELS") that may follow it. Its characters are
// kept as written, a column named VARIABLE_X or a date '1/2/05' included;
// outside quoted text a line break or tab becomes one blank, so that lines
// do not run words together.
std::string QUERY_RUNNER::ParseSqlText(const char *text)
{
    if (!text)
        return {};
    const std::string_view all(text);
    const size_t marker = FindOutsideQuotes(all, "/SELECT");
    if (marker == std::string_view::npos)
        return {};
    const std::string_view statement = all.substr(marker + 1);
    std::string result;
    size_t stop = std::string::npos; // in result: the last full stop outside quotes
    char quote = 0;
    for (size_t i = 0; i < statement.size(); ++i) {
        const char c = statement[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            result += c;
            continue;
        }
        if (stop != std::string::npos && statement.substr(i).starts_with(LABELS_MARKER) &&
            result.find_first_not_of(' ', stop + 1) == std::string::npos)
            break;
        if (c == '\r' && i + 1 < statement.size() && statement[i + 1] == '\n')
            continue; // a CR LF pair is one line break
        if (IsControlBreak(c)) {
            result += ' ';
            continue;
        }
        if (c == '.')
            stop = result.size();
        quote = SqlClosingQuote(c);
        result += c;
    }
    if (stop != std::string::npos)
        result.erase(stop);
    return result;
}
