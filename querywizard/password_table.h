// The process-private table of the passwords that command texts stand in
// for with "#" and a token number. It lives only in this library's memory:
// never in a file, a shared table or the registry.
#pragma once
#include <cstdint>
#include <string>

// Makes the table now. A static object whose end releases passwords (the
// application object, which deletes the query objects left when the library
// unloads) calls it first, so that the table ends after it.
void StartPasswordTable();
// The password's token (1 to 32767), the same for the same password while
// the table holds it; counts one more user. 0 when the table is full.
uint16_t RegisterPassword(const std::string &password);
// Counts one user less; the last user's release removes the password.
void ReleasePassword(uint16_t token);
// Whether the token stands for a password now. For tests.
bool IsPasswordTokenInUse(uint16_t token);
