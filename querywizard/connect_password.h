// Where a connect string holds its password, for masking it in command
// texts and for keeping it apart (scrambled) in query files.
#pragma once
#include <cstddef>
#include <string>

// The span [begin, end) of the value of the connect string's password item
// ("PWD=", key in any case), or false. Items are separated by ';'; a value
// in braces runs to its closing brace ("}}" inside stands for one), so a
// ';' inside braces belongs to the password.
bool FindConnectPassword(const std::string &connect, size_t &begin, size_t &end);
