/*
 * Turns strings in the code page into UTF-8 and back. On the way out each byte is looked up with
 * AnsiCharacter and encoded by AppendUtf8. On the way in NextCharacter cuts off one character at a
 * time and reports its length, by which the loop advances, and AnsiByte decides whether the code
 * page has a byte for it. What cannot be kept becomes '?' and may be gathered in a list that
 * CodePointNames turns into message text.
 */
#include "outside/workbook/cp1252.h"
#include "platform/code_page.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

void AppendUtf8(std::string &out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // The longest form written is three bytes, so cp must not exceed U+FFFF. U+20AC gives E2
        // 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The character at text[i] and how many bytes it takes; U+FFFD for a byte
// that begins no well-formed character (which then takes one byte).
char32_t NextCharacter(const std::string &text, size_t i, size_t &length)
{
    const unsigned char b = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell how many bytes follow; -1 marks a continuation byte or a
    // value from 0xF8 up.
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // Stays 1 on every failing return, so that the caller skips one byte and tries again at the
    // next.
    length = 1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size())
        return extra == 0 ? b : 0xFFFD;
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three following bytes.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (c & 0x3F);
    }
    length = static_cast<size_t>(extra) + 1;
    return cp;
}

} // namespace

std::string Cp1252ToUtf8(const std::string &text)
{
    std::string out;
    for (unsigned char b : text)
        AppendUtf8(out, AnsiCharacter(b));
    return out;
}

std::string Utf8ToCp1252(const std::string &text, std::vector<char32_t> *unkept)
{
    std::string out;
    for (size_t i = 0, length = 1; i < text.size(); i += length) {
        const char32_t cp = NextCharacter(text, i, length);
        char byte = '?';
        // U+FFFD is the failure mark of NextCharacter, so a genuine U+FFFD in the text is treated
        // the same way.
        if (cp != 0xFFFD && AnsiByte(cp, byte)) {
            out += byte;
            continue;
        }
        out += '?';
        if (unkept && std::find(unkept->begin(), unkept->end(), cp) == unkept->end())
            unkept->push_back(cp);
    }
    return out;
}

std::string CodePointNames(const std::vector<char32_t> &characters)
{
    std::string names;
    for (char32_t cp : characters) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
        if (!names.empty())
            names += ' ';
        names += name;
    }
    return names;
}
