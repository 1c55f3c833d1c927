/*
 * Wraps dlopen and dlsym so that the rest of the program can call filter modules as plain
 * functions. Each wrapper finds its entry point by name and falls back to a fixed result when the
 * module or the symbol is missing, so callers test results and not pointers. Mind the two
 * conventions: FilterGetVersion gives 1 for success, while FilterFree and FilterConvert give 0.
 */
#include "graphics_filter.h"
#include <cctype>
#include <dlfcn.h>

namespace {

constexpr const char *SUPPORT_LIBRARY = "isgdi32.so";

template <class PROC>
PROC Entry(FILTER_MODULE module, const char *name)
{
    // The null test matters: with glibc a null handle means RTLD_DEFAULT, and dlsym would search
    // the whole process. The cast is unchecked, so PROC must match the module's real signature.
    return module ? reinterpret_cast<PROC>(dlsym(module, name)) : nullptr;
}

} // namespace

FILTER_MODULE FilterLoad(const std::string &file)
{
    // Without a slash dlopen would search the system's library paths instead of one folder.
    if (file.empty() || file.find('/') == std::string::npos)
        return nullptr;
    // RTLD_NOW makes unresolved symbols fail here and not in the middle of a conversion.
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

FILTER_MODULE FilterLoadSupport(const std::string &filterPath)
{
    const size_t slash = filterPath.find_last_of('/');
    if (slash == std::string::npos)
        return nullptr;
    return FilterLoad(filterPath.substr(0, slash + 1) + SUPPORT_LIBRARY);
}

int32_t FilterFree(FILTER_MODULE module)
{
    if (!module)
        return 1;
    dlclose(module);
    return 0;
}

int32_t FilterFreeSupport(FILTER_MODULE module) { return FilterFree(module); }

intptr_t FilterCreateSetup(FILTER_MODULE module, int32_t a, int32_t b, int32_t c)
{
    auto entry = Entry<FilterCreateSetupProc>(module, "CreateSetup");
    return entry ? entry(0, a, b, c) : 0;
}

int32_t FilterDestroySetup(FILTER_MODULE module, intptr_t setup)
{
    auto entry = Entry<FilterDestroySetupProc>(module, "DestroySetup");
    return entry ? entry(setup) : 1;
}

// The unnamed argument is dropped; the entry point receives only y and z after the data.
int32_t FilterEscape(FILTER_MODULE module, intptr_t setup, int32_t code, int32_t size, const void *data, int32_t,
                     int32_t y, int32_t z)
{
    auto entry = Entry<FilterEscapeSetupProc>(module, "EscapeSetup");
    return entry ? entry(setup, code, size, data, y, z) : 1;
}

int32_t FilterEditSetup(FILTER_MODULE module, intptr_t setup, int32_t a, void *parent)
{
    auto entry = Entry<FilterEditSetupProc>(module, "EditSetup");
    return entry ? entry(setup, a, parent) : 1;
}

int32_t FilterGetVersion(FILTER_MODULE module, uint32_t *version)
{
    auto entry = Entry<FilterVersionProc>(module, "IMSGetFilterVersion");
    const uint32_t value = entry ? entry() : 0;
    if (version)
        *version = value;
    return entry ? 1 : 0;
}

int32_t FilterConvert(FILTER_MODULE importModule, FILTER_MODULE exportModule, const std::string &source,
                      const std::string &target, FILTER_CONVERT_PARAMS *params)
{
    auto import = Entry<FilterImportProc>(importModule, "ImportFile");
    auto exporter = Entry<FilterExportProc>(exportModule, "dd_entry");
    if (!import || !exporter || !params || !params->io)
        return 1;
    // Must be set before the call below: the import filter drives the conversion and gets the
    // export filter's entry through this block.
    params->io->exportEntry = exporter;
    int32_t zero = 0;
    // The entry point takes the target before the source, the reverse of this function's own
    // order.
    return import(0, &zero, target.c_str(), source.c_str(), params);
}

FilterStatusProc FilterCallbackInstance(void *, FilterStatusProc callback) { return callback; }

FilterStatusProc FilterCallbackRelease(FilterStatusProc callback) { return callback; }

std::string FilterNameOf(const std::string &file)
{
    const size_t slash = file.find_last_of('/');
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    if (name.size() < 6)
        return {};
    std::string shortName = name.substr(2, 3);
    for (char &c : shortName)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return shortName;
}

// The ranges are tested in order, so the special blocks win over the general formulas: 5 gives
// 2905, 1205 gives 4055. In the formulas each further 256 in the code moves the id by only 32, or
// by 10 from 0x4000 on: 600 gives 600 - 448 + 2936 = 3088.
uint32_t FilterErrorToMessageId(uint32_t code)
{
    if (code == 0 || code == 59)
        return 0;
    if (code <= 255)
        return code + 2900;
    if (code >= 1201 && code <= 1210)
        return code + 2850;
    if (code >= 1401 && code <= 1430)
        return code + 2600;
    if (code < 0x4000)
        return code - 224 * (code / 256) + 2936;
    return code - 246 * (code / 256) + 3260;
}
