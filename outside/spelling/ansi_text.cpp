/*
 * Sorts Windows-1252 bytes into letters and digits and changes their case by fixed ranges,
 * independent of the locale. The word functions work byte by byte, so a word keeps its length.
 * Convert handles whole texts and gives either the complete result or nothing.
 */
#include "ansi_text.h"
#include <cerrno>
#include <iconv.h>

namespace ansi_text {

// The letters above 0x7F: Š Œ Ž š œ ž Ÿ ƒ ª µ º and 0xC0 to 0xFF but × and ÷.
bool IsUpper(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F ||
           (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

bool IsLower(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x83 || c == 0xAA ||
           c == 0xB5 || c == 0xBA || (c >= 0xDF && c != 0xF7);
}

bool IsLetter(unsigned char c) { return IsUpper(c) || IsLower(c); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

static unsigned char ToLower(unsigned char c)
{
    if (c == 0x9F)
        return 0xFF;
    // These three lie 16 below their small letters, the other capitals 32: 0x8A gives 0x9A, 0xC0
    // gives 0xE0.
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return c + 0x10;
    return IsUpper(c) ? c + 0x20 : c;
}

static unsigned char ToUpper(unsigned char c)
{
    if (c == 0xFF)
        return 0x9F;
    if (c == 0x9A || c == 0x9C || c == 0x9E)
        return c - 0x10;
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    // IsLower also accepts 0x83, 0xAA, 0xB5, 0xBA and 0xDF, which have no capital in the code page
    // and stay as they are, so an upper-cased word can still hold bytes that IsLower accepts.
    return c;
}

std::string Lower(std::string_view word)
{
    std::string out(word);
    for (char &c : out)
        c = static_cast<char>(ToLower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view word)
{
    std::string out(word);
    for (char &c : out)
        c = static_cast<char>(ToUpper(static_cast<unsigned char>(c)));
    return out;
}

std::string Capitalized(std::string_view word)
{
    std::string out = Lower(word);
    if (!out.empty())
        out[0] = static_cast<char>(ToUpper(static_cast<unsigned char>(out[0])));
    return out;
}

std::optional<std::string> Convert(std::string_view bytes, const char *from, const char *to)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // A Windows-1252 byte needs at most three bytes in UTF-8 (0x80 becomes E2 82 AC). Should
    // another encoding need more room, iconv fails and the result is nothing.
    std::string out(bytes.size() * 4 + 8, '\0');
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = bytes.size();
    char *outPtr = out.data();
    size_t outLeft = out.size();
    const size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Any character converted inexactly counts as one that has no place.
    if (done != 0 || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace ansi_text
