// The engine's settings in the registry tree the program names, and its
// open sessions, for the engine's own dialogs.
#pragma once
#include <string>

// A string value under the current user (or the local machine), or the
// fallback when the tree or the value is missing.
std::string EngineSetting(bool machine, const char *name, const std::string &fallback);
// The option flags (DWORD values under the current user).
bool EngineFlag(const char *name);
// False when no tree is named or the value cannot be written.
bool SetEngineFlag(const char *name, bool on);
// Every open session reads the user word list at the path again.
void ReloadEngineWordList(const std::string &path);
