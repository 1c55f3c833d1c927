#include "connect_password.h"
#include "kelm_text.h"
#include "string_table.h"
#include <algorithm>

namespace {

// The end of the value that begins at start: after its closing brace when
// it is in braces, then at the next ';' or the end of the text.
size_t ValueEnd(const std::string &connect, size_t start)
{
    size_t end = start;
    if (end < connect.size() && connect[end] == '{') {
        for (++end; end < connect.size(); ++end) {
            if (connect[end] != '}')
                continue;
            if (end + 1 < connect.size() && connect[end + 1] == '}')
                ++end;
            else
                break;
        }
        end = std::min(end + 1, connect.size());
    }
    return std::min(connect.find(';', end), connect.size());
}

} // namespace

bool FindConnectPassword(const std::string &connect, size_t &begin, size_t &end)
{
    const std::string keyword = QwLoadString(IDS_PWD_KEYWORD); // "PWD="
    const std::string key = keyword.substr(0, keyword.size() - 1);
    for (size_t item = 0; item < connect.size();) {
        const size_t equals = connect.find('=', item);
        const size_t semicolon = connect.find(';', item);
        if (equals == std::string::npos)
            return false;
        if (semicolon < equals) {
            item = semicolon + 1;
            continue;
        }
        const size_t valueEnd = ValueEnd(connect, equals + 1);
        if (EqualsNoCase(TrimBlanks(std::string_view(connect).substr(item, equals - item)), key)) {
            begin = equals + 1;
            end = valueEnd;
            return true;
        }
        item = valueEnd + 1;
    }
    return false;
}
