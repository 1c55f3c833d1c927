// What the installer registers for the graphics exports: the program
// folder's PNG and JPEG filters under the local machine's Export Options.
#pragma once
#include "platform/registry.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace kvtest {

constexpr const char *FILTERS_KEY = "SOFTWARE\\HALVERN\\Kestrova\\Kestrova 5.1\\Export Options";

inline void RegisterFilters()
{
    for (const auto &[sub, extension, dll] : {std::tuple{"PNG", "PNG", "expng9.flt"}, {"JPEG", "JPG", "exjpg9.flt"}}) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, (std::string(FILTERS_KEY) + "\\" + sub).c_str(), &key),
                  ERROR_SUCCESS);
        RegSetValueEx(key, "Extension", 0, REG_SZ, reinterpret_cast<const BYTE *>(extension),
                      DWORD(strlen(extension) + 1));
        RegSetValueEx(key, "DLL", 0, REG_SZ, reinterpret_cast<const BYTE *>(dll), DWORD(strlen(dll) + 1));
        RegCloseKey(key);
    }
}

} // namespace kvtest
