// A small caller of the query wizard library: loads libkelmodbc.so by its
// full path from the program folder, as the programs do, runs the wizard
// (entry 2) and prints what it handed back. With a query file, the query is
// read first (entry 4) and the wizard opens on it.
//
//   run_query_wizard [query.kmq]
#include "querywizard/kelmodbc.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace {

std::string LibraryPath()
{
    const QByteArray folder = qgetenv("KV_PROGRAM_DIR");
    const QString base = folder.isEmpty() ? QCoreApplication::applicationDirPath() + "/../kestrova"
                                          : QString::fromLocal8Bit(folder);
    return QDir(base).absoluteFilePath("libkelmodbc.so").toStdString();
}

template <typename T>
T Entry(const KELMODBC_ENTRY_TABLE *table, unsigned number)
{
    return reinterpret_cast<T>(KelmOdbcEntry(table, number));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::string path = LibraryPath();
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), dlerror());
        return 2;
    }
    const auto *table = static_cast<const KELMODBC_ENTRY_TABLE *>(dlsym(library, KELMODBC_ENTRY_TABLE_SYMBOL));
    auto run = Entry<RUN_CAPTURE_WIZARD>(table, KELMODBC_RUN_CAPTURE_WIZARD);
    auto load = Entry<LOAD_CAPTURE_QUERY>(table, KELMODBC_LOAD_CAPTURE_QUERY);
    if (!run || !load) {
        std::fprintf(stderr, "%s has no wizard entries\n", path.c_str());
        return 2;
    }
    QUERY_HANDLE query = nullptr;
    int status = 0, flag = 0;
    if (argc > 1 && !(query = load(argv[1], &status))) {
        std::fprintf(stderr, "cannot read %s (status %d)\n", argv[1], status);
        return 1;
    }
    char *text = nullptr;
    run(query, nullptr, &text, &flag, &status, "Kestrova");
    std::printf("status %d, flag %d\n", status, flag);
    if (text)
        std::printf("%s", text);
    std::free(text);
    // The library stays loaded: its windows and the toolkit's end with the program.
    return status == 0 ? 0 : 1;
}
