// Reads back the cells of the first sheet of an .xlsx file, enough for
// tests: the zip's members (stored or deflated), the shared strings and the
// cells' values by reference ("A1" -> "LINE #").
#pragma once
#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include <zlib.h>

namespace kvtest {

// Reads n bytes, at most 4, lowest first: 50 4B gives 0x4B50. Reading past the end throws from
// at().
inline uint32_t ZipLe(const std::vector<uint8_t> &z, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= static_cast<uint32_t>(z.at(at + static_cast<size_t>(i))) << (8 * i);
    return v;
}

// The member's text, or "" when the zip has no such member.
inline std::string ZipMember(const std::vector<uint8_t> &z, const std::string &name)
{
    if (z.size() < 22)
        return "";
    // The end record is 22 bytes long without its optional comment, so the search starts there and
    // moves back a byte at a time to allow for one.
    size_t eocd = z.size() - 22;
    while (eocd > 0 && ZipLe(z, eocd, 4) != 0x06054b50)
        --eocd;
    size_t at = ZipLe(z, eocd + 16, 4);
    for (uint32_t i = 0, n = ZipLe(z, eocd + 10, 2); i < n; ++i) {
        const uint32_t method = ZipLe(z, at + 10, 2), packed = ZipLe(z, at + 20, 4), size = ZipLe(z, at + 24, 4);
        const uint32_t nameLen = ZipLe(z, at + 28, 2), extra = ZipLe(z, at + 30, 2), comment = ZipLe(z, at + 32, 2);
        const uint32_t local = ZipLe(z, at + 42, 4);
        const std::string member(z.begin() + static_cast<long>(at + 46), z.begin() + static_cast<long>(at + 46 + nameLen));
        if (member == name) {
            // The local header's own name and extra lengths count here, since its extra field may
            // differ from the directory's. With a 5-byte name and no extra, the data starts 35
            // bytes after local.
            const size_t data = local + 30 + ZipLe(z, local + 26, 2) + ZipLe(z, local + 28, 2);
            if (method == 0)
                return std::string(z.begin() + static_cast<long>(data), z.begin() + static_cast<long>(data + size));
            std::string out(size, '\0');
            z_stream s = {};
            // Negative window bits mean raw deflate: zip members carry no zlib header or checksum.
            inflateInit2(&s, -15);
            s.next_in = const_cast<Bytef *>(z.data() + data);
            s.avail_in = packed;
            s.next_out = reinterpret_cast<Bytef *>(out.data());
            s.avail_out = size;
            inflate(&s, Z_FINISH);
            inflateEnd(&s);
            return out;
        }
        at += 46 + nameLen + extra + comment;
    }
    return "";
}

inline std::string XmlText(std::string text)
{
    // The ampersand comes last, so that "&amp;lt;" ends as the text "&lt;" and not as "<".
    const std::pair<const char *, const char *> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                                              {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto &[from, to] : entities)
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, std::char_traits<char>::length(from), to);
    return text;
}

// The first sheet's cells with a value, by reference.
inline std::map<std::string, std::string> XlsxCells(const std::vector<uint8_t> &zip)
{
    std::vector<std::string> strings;
    const std::string shared = ZipMember(zip, "xl/sharedStrings.xml");
    // An item whose text does not directly follow its opening tag, such as rich text, still
    // matches and adds an empty string, which keeps the later indexes right.
    const std::regex si("<si>(?:<t[^>]*>([^<]*)</t>)?");
    for (auto it = std::sregex_iterator(shared.begin(), shared.end(), si); it != std::sregex_iterator(); ++it)
        strings.push_back(XmlText((*it)[1].str()));
    std::map<std::string, std::string> cells;
    const std::string sheet = ZipMember(zip, "xl/worksheets/sheet1.xml");
    // A cell without a stored value does not match and is left out; for a formula the stored
    // result is taken.
    const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(?:<f>[^<]*</f>)?<v>([^<]*)</v>");
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), cell); it != std::sregex_iterator(); ++it) {
        const std::string value = (*it)[3].str();
        // With this type the value is an index from 0 into the shared strings, so 2 means the
        // third; an index beyond them throws from at().
        const bool shared = (*it)[2].str().find("t=\"s\"") != std::string::npos;
        cells[(*it)[1].str()] = shared ? strings.at(std::stoul(value)) : XmlText(value);
    }
    return cells;
}

} // namespace kvtest
