// The library's persistent settings under the current user's registry key
// "Software\KELM\KELM for Windows\8.0\<section>", the library's folder, and
// the key of the scrambler of stored connection texts.
#pragma once
#include "platform/win_types.h"
#include <string>

// The wizard's only section.
inline constexpr const char *KELM_ODBC_SECTION = "ODBC";

// Sets the value (REG_SZ) under the section's key, creating the key. FALSE
// for a missing or empty name or text, and on a registry failure.
BOOL WriteKELMProfileStr(const char *section, const char *name, const char *text);
// Reads the value into the buffer (at most size bytes, always terminated).
// Missing section, name or buffer: nothing happens and the buffer comes back.
// When the value cannot be read or does not fit, the default is copied in
// (cut to the buffer) and the buffer returned, or null without a default.
char *GetProfileStr(const char *section, const char *name, char *buffer, DWORD size, const char *defaultText);

// The two check boxes the wizard remembers; 1 when never written. Only the
// values 0 to 9 survive a write and a read.
int ReadAutoJoin();
int ReadSortFields();
void WriteAutoJoin(int flag);
void WriteSortFields(int flag);

// The folder of the library's module with a trailing "/", in the buffer; 0
// for a null buffer, a path that does not fit, or one without a "/".
char *GetKELMPath(char *buffer, DWORD size);

// The scrambler's key: the setting "Scramble Key" of the ODBC section. A
// user who has none gets a new random key of 79 printable characters, stored
// there; query files move between users together with that setting.
const std::string &GetScrambleKey();
// Forgets the key read, so that the next use reads the setting again. For tests.
void ForgetScrambleKey();
