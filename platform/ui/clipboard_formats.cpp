/*
 * Gives each name a number by its position in one process-wide list: the first name gets 0xC000,
 * the third 0xC002. Registering searches the list before it appends, and reading a name back
 * subtracts the base again. Numbers already given out stay right only while entries are never
 * removed or reordered.
 */
#include "clipboard_formats.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr UINT FIRST_REGISTERED_FORMAT = 0xC000;
constexpr UINT LAST_REGISTERED_FORMAT = 0xFFFF;

std::string Fold(std::string_view name)
{
    std::string folded(name);
    for (char &c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

std::vector<std::string> &Names()
{
    static std::vector<std::string> names;
    return names;
}

} // namespace

UINT RegisterClipboardFormat(const char *name)
{
    if (!name || !*name)
        return 0;
    auto &names = Names();
    const std::string folded = Fold(name);
    for (size_t i = 0; i < names.size(); ++i)
        if (Fold(names[i]) == folded)
            return FIRST_REGISTERED_FORMAT + static_cast<UINT>(i);
    // The range holds 0x4000 names: with 16384 stored the sum is 0x10000, and a new name gets 0.
    if (FIRST_REGISTERED_FORMAT + names.size() > LAST_REGISTERED_FORMAT)
        return 0;
    names.emplace_back(name);
    return FIRST_REGISTERED_FORMAT + static_cast<UINT>(names.size() - 1);
}

int GetClipboardFormatName(UINT format, char *buffer, int bufferMax)
{
    const auto &names = Names();
    if (format < FIRST_REGISTERED_FORMAT || format - FIRST_REGISTERED_FORMAT >= names.size() || !buffer ||
        bufferMax <= 0)
        return 0;
    const std::string &name = names[format - FIRST_REGISTERED_FORMAT];
    // One byte is kept for the terminator, so bufferMax 5 copies at most 4 characters.
    const size_t length = std::min(name.size(), static_cast<size_t>(bufferMax - 1));
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}
