/*
 * Finds the iconv name for a table's reported code page and turns the table's texts into UTF-8
 * with it. The constructor resolves the name through NameOf and opens the converter; an empty name
 * leaves it unopened. ToUtf8 uses the converter without a test of its own, so callers must ask
 * Converts() first. The converter keeps state while it works, so one object must not convert on
 * two threads at once.
 */
#include "table_code_page.h"
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

struct LANGUAGE_DRIVER {
    int id;
    const char *codePage; // the converter's name; "" for Windows-1252
};

// The language drivers of dBASE tables and the code pages they stand for.
constexpr LANGUAGE_DRIVER DRIVERS[] = {
    {0x01, "CP437"}, {0x02, "CP850"}, {0x03, ""}, {0x04, "MACINTOSH"}, {0x08, "CP865"}, {0x09, "CP437"},
    {0x0A, "CP850"}, {0x0B, "CP437"}, {0x0D, "CP437"}, {0x0E, "CP850"}, {0x0F, "CP437"}, {0x10, "CP850"},
    {0x11, "CP437"}, {0x12, "CP850"}, {0x13, "CP932"}, {0x14, "CP850"}, {0x15, "CP437"}, {0x16, "CP850"},
    {0x17, "CP865"}, {0x18, "CP437"}, {0x19, "CP437"}, {0x1A, "CP850"}, {0x1B, "CP437"}, {0x1C, "CP863"},
    {0x1D, "CP850"}, {0x1F, "CP852"}, {0x22, "CP852"}, {0x23, "CP852"}, {0x24, "CP860"}, {0x25, "CP850"},
    {0x26, "CP866"}, {0x37, "CP850"}, {0x40, "CP852"}, {0x4D, "CP936"}, {0x4E, "CP949"}, {0x4F, "CP950"},
    {0x50, "CP874"}, {0x57, ""}, {0x58, ""}, {0x59, ""}, {0x64, "CP852"}, {0x65, "CP866"},
    {0x66, "CP865"}, {0x67, "CP861"}, {0x6A, "CP737"}, {0x6B, "CP857"}, {0x6C, "CP863"}, {0x78, "CP950"},
    {0x79, "CP949"}, {0x7A, "CP936"}, {0x7B, "CP932"}, {0x7C, "CP874"}, {0x86, "CP737"}, {0x87, "CP852"},
    {0x88, "CP857"}, {0x96, "MAC-CYRILLIC"}, {0x97, "MAC-CENTRALEUROPE"}, {0x98, "MACGREEK"}, {0xC8, "CP1250"},
    {0xC9, "CP1251"}, {0xCA, "CP1254"}, {0xCB, "CP1253"}, {0xCC, "CP1257"},
};

std::string Upper(std::string text)
{
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which bytes above 0x7F would be as a signed char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

std::string Trim(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string DriverCodePage(const std::string &number)
{
    // The number is decimal while the table is in hexadecimal: "87" finds 0x57. Text that is no
    // number gives 0, which no driver has, and so ends as an empty name.
    const int id = std::atoi(number.c_str());
    for (const LANGUAGE_DRIVER &driver : DRIVERS)
        if (driver.id == id)
            return driver.codePage;
    return {};
}

// A .cpg file's text: a converter name ("UTF-8", "CP1251"), a code page
// number ("437", "ANSI 1252") or an ISO 8859 part written "88591".
std::string CpgCodePage(const std::string &text)
{
    const size_t digits = text.find_first_of("0123456789");
    // "ANSI 1252" has its digits at 5 and the right prefix, so it counts as a number; "UTF-8" and
    // "CP1251" end in digits too but lack the prefix and are returned as they stand.
    const bool number = digits != std::string::npos && text.find_first_not_of("0123456789", digits) == std::string::npos &&
                        (digits == 0 || text.compare(0, 5, "ANSI ") == 0);
    if (!number)
        return text;
    const std::string code = text.substr(digits);
    // "885915" becomes "ISO-8859-15"; a bare "8859" has no part number and falls through to the CP
    // form.
    if (code.size() > 4 && code.compare(0, 4, "8859") == 0)
        return "ISO-8859-" + code.substr(4);
    return "CP" + code;
}

} // namespace

std::string TABLE_CODE_PAGE::NameOf(const std::string &reported)
{
    const std::string text = Upper(Trim(reported));
    const std::string name = text.compare(0, 5, "LDID/") == 0 ? DriverCodePage(text.substr(5)) : CpgCodePage(text);
    return name == "CP1252" || name == "WINDOWS-1252" ? std::string() : name;
}

TABLE_CODE_PAGE::TABLE_CODE_PAGE(const char *reported)
{
    const std::string name = NameOf(reported ? reported : "");
    // iconv_open reports failure with the same value as invalid(), so an unknown name leaves
    // Converts() false without a branch here.
    if (!name.empty())
        converter = iconv_open("UTF-8", name.c_str());
}

TABLE_CODE_PAGE::~TABLE_CODE_PAGE()
{
    if (Converts())
        iconv_close(converter);
}

std::string TABLE_CODE_PAGE::ToUtf8(const std::string &text) const
{
    std::string out;
    std::string in = text;
    char *from = in.data();
    size_t left = in.size();
    char buffer[256];
    // Puts the converter back in its initial state, so that nothing left from the text before
    // affects this one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    while (left > 0) {
        char *to = buffer;
        size_t room = sizeof buffer;
        const size_t done = iconv(converter, &from, &left, &to, &room);
        out.append(buffer, size_t(to - buffer));
        // E2BIG only means the buffer is full: the next round goes on from where iconv left the
        // input.
        if (done == size_t(-1) && errno != E2BIG) {
            out += '?'; // a byte the code page does not define, or one cut short
            ++from;
            --left;
        }
    }
    return out;
}
