// The program's resources: the compiled resource sets embedded in the
// program (searched in the order they were registered) and then the
// framework's own set, looked up by type and number.
#pragma once
#include "resource_format.h"
#include "resource_module.h"
#include "ui_types.h"
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

void RegisterResourceModule(const ResourceBlob &blob);
void UnregisterResourceModule(const ResourceBlob &blob);

// The handle standing for the program's resources. Resource calls take it
// where the Windows calls take a module; a null handle means the system
// (system cursors, for instance).
HINSTANCE GetModuleHandle(const char *moduleName);
HINSTANCE GetResourceHandle();

// The payload of a resource, empty when no module has it. A damaged set
// is treated as empty.
std::span<const uint8_t> FindResourceData(UINT type, UINT id);

// Copies the string (cut to bufferMax - 1 bytes, zero-terminated) and
// returns its length; 0 when the table has no such string.
int LoadString(HINSTANCE instance, UINT id, char *buffer, int bufferMax);
// The string's text; false (and an empty text) when there is none.
bool LoadResourceString(UINT id, std::string &text);
std::string LoadResourceString(UINT id);

// The index-th part of a text split at the separator; false past the last.
bool ExtractSubString(std::string &part, std::string_view full, int index, char separator = '\n');
// The string with %1, %2, ... replaced by the arguments.
std::string FormatResourceString(UINT id, std::initializer_list<std::string_view> arguments);
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> arguments);
