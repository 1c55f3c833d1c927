#include "query_runner.h"
#include "platform/folders.h"
#include "platform/capture_command.h"
#include <algorithm>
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
constexpr unsigned ENTRY_DESTROY_QUERY = 3;
constexpr unsigned ENTRY_LOAD_QUERY = 4;

struct ENTRY_TABLE {
    uint32_t count;
    void (*entries[ENTRY_SLOTS])(void);
};
using RUN_WIZARD = void *(*)(void *query, void *parent, char **text, int *flag, int *status, const char *appName);
using DESTROY_QUERY = int (*)(void *query);
using LOAD_QUERY = void *(*)(const char *path, int *status);

constexpr const char *APP_NAME = "Kestrova";

} // namespace

// The query objects this command got go before the library that made them.
QUERY_RUNNER::~QUERY_RUNNER()
{
    if (const auto destroy = reinterpret_cast<DESTROY_QUERY>(Entry(ENTRY_DESTROY_QUERY)))
        for (void *query : queries)
            destroy(query);
    if (library)
        dlclose(library);
}

void QUERY_RUNNER::Keep(void *query)
{
    if (query && std::find(queries.begin(), queries.end(), query) == queries.end())
        queries.push_back(query);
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
    Keep(run(query, nullptr, &text, &flag, &status, APP_NAME));
    if (status != 0) {
        std::free(text);
        return -1;
    }
    connectString = CaptureConnectString(text ? text : "");
    sqlText = CaptureSqlText(text ? text : "");
    std::free(text);
    return !connectString.empty() && !sqlText.empty() ? 0 : -1;
}

void *QUERY_RUNNER::LoadQueryFile(const std::string &path)
{
    const auto load = reinterpret_cast<LOAD_QUERY>(Entry(ENTRY_LOAD_QUERY));
    if (path.empty() || !load)
        return nullptr;
    int status = 0;
    void *query = load(path.c_str(), &status);
    Keep(query);
    return query;
}
