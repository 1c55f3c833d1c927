/*
 * Keeps one table of window classes whose names are built from their properties, so registering
 * equal properties again gives the same name, by which the properties are found later.
 */
#include "window_class.h"
#include "cursors.h"
#include "system_metrics.h"
#include "window_styles.h"
#include <map>

namespace {

std::map<std::string, WindowClassInfo> &Classes()
{
    static std::map<std::string, WindowClassInfo> classes;
    return classes;
}

} // namespace

const char *RegisterWindowClass(UINT classStyle, HCURSOR cursor, COLORREF background, HICON)
{
    const std::string name = "KvWindow:" + std::to_string(classStyle) + ":" +
                             std::to_string(reinterpret_cast<uintptr_t>(cursor)) + ":" + std::to_string(background);
    auto &entry = Classes()[name];
    entry = WindowClassInfo{classStyle, cursor, background};
    // The returned text is the map's own key. It stays valid because entries are not erased and
    // std::map does not move its nodes.
    return Classes().find(name)->first.c_str();
}

WindowClassInfo FindWindowClass(const char *name)
{
    if (name) {
        const auto found = Classes().find(name);
        if (found != Classes().end())
            return found->second;
    }
    return WindowClassInfo{CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), GetSysColor(COLOR_WINDOW)};
}
