/*
 * Picks a link out of a box's attachments text and writes the image map of an exported picture.
 * ImageMapHtml drives the path: Link extracts the address of each area, SafeHref refuses unwanted
 * schemes, and HtmlEscape prepares what is left for the attribute. PageNumber and IsDiagramLink
 * stand apart from that path; PageNumber is the one function here that changes an area.
 */
#include "image_map_area.h"
#include <algorithm>
#include <array>
#include <cctype>

namespace {

std::string Upper(std::string text)
{
    // The cast matters because toupper is undefined for the negative values a plain char can have.
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Division that truncates toward zero, as the page grid counts.
int32_t Truncated(int32_t value, int32_t by) { return by == 0 ? 0 : value / by; }

} // namespace

// Pages are counted along each row, then downward. With 3 pages across of 800 by 600, a corner at
// left 1700, top 650 gives 3 * 1 + 2 + 1 = 6. A page size of zero counts as row or column 0.
int32_t IMAGE_MAP_AREA::PageNumber(int32_t pagesAcross, int32_t pageWidth, int32_t pageHeight)
{
    // In 64 bits: a box far out on a small page lies beyond any int page.
    const int64_t number = int64_t{pagesAcross} * Truncated(top, pageHeight) + Truncated(left, pageWidth) + 1;
    // Clamped before narrowing, so a number too large for 32 bits stays at the limit instead of
    // wrapping to an unrelated page.
    pageNumber = int32_t(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
    return pageNumber;
}

std::string IMAGE_MAP_AREA::Link() const
{
    // The entry that counts ends in "#". From "a.doc&&&&&&&&&;b.doc&&&&&&&&&#;" the cut at "#" and
    // then after the last ";" leaves "b.doc&&&&&&&&&", whose first field is "b.doc". Without a "#"
    // the text's very first field is taken.
    std::string t = attachments;
    if (const size_t hash = t.rfind('#'); hash != std::string::npos) {
        t.resize(hash);
        if (const size_t semicolon = t.rfind(';'); semicolon != std::string::npos)
            t = t.substr(semicolon + 1);
    }
    const size_t fields = t.find("&&&");
    if (fields == std::string::npos)
        return {};
    t.resize(fields);
    const size_t start = t.find_first_not_of(" \t\r\n\f\v");
    t = start == std::string::npos ? std::string() : t.substr(start);
    if (t.size() >= 3 && Upper(t.substr(0, 3)) == "WWW")
        t = "http://" + t;
    return t;
}

bool IsDiagramLink(const std::string &link)
{
    const size_t end = link.find_last_not_of(" \t\r\n\f\v");
    const std::string upper = Upper(end == std::string::npos ? std::string() : link.substr(0, end + 1));
    if (upper.size() < 4 || upper.compare(upper.size() - 4, 4, ".KVM") != 0)
        return false;
    const size_t scheme = upper.find("://");
    return scheme == std::string::npos || upper.compare(0, scheme, "FILE") == 0;
}

std::string HtmlEscape(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    // One pass into a new string, so the "&" of an entity just written is not escaped again.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string SafeHref(const std::string &link)
{
    // A browser drops control characters and blanks before it reads the
    // scheme, so "java\tscript:" is still script: look at what it sees.
    std::string seen;
    for (char c : link)
        if (static_cast<unsigned char>(c) > ' ')
            seen += char(std::tolower(static_cast<unsigned char>(c)));
    if (seen.empty())
        return {};
    // A colon after the first "/", "?" or "#" belongs to the path or query: "docs/a:b" has no
    // scheme and passes as a relative link.
    const size_t colon = seen.find(':');
    const size_t end = seen.find_first_of("/?#");
    const bool hasScheme = colon != std::string::npos && (end == std::string::npos || colon < end);
    if (hasScheme) {
        const std::string scheme = seen.substr(0, colon);
        static const std::array<const char *, 5> allowed{"http", "https", "ftp", "mailto", "file"};
        // One letter before the colon is a drive ("c:\docs\a.doc"), not a scheme.
        const bool drive = scheme.size() == 1 && std::isalpha(static_cast<unsigned char>(scheme[0]));
        if (!drive && std::find(allowed.begin(), allowed.end(), scheme) == allowed.end())
            return {};
    }
    // The caller gets the link as it came; the reduced, lower-case copy serves the check alone.
    return link;
}

std::string ImageMapHtml(const std::string &mapName, const std::vector<IMAGE_MAP_AREA> &areas)
{
    std::string html = "<map name=\"" + HtmlEscape(mapName) + "\">\n";
    for (const IMAGE_MAP_AREA &area : areas) {
        const std::string href = SafeHref(area.Link());
        if (href.empty())
            continue;
        html += "<area shape=\"rect\" coords=\"" + std::to_string(area.left) + "," + std::to_string(area.top) + "," +
                std::to_string(area.right) + "," + std::to_string(area.bottom) + "\" href=\"" + HtmlEscape(href) +
                "\">\n";
    }
    return html + "</map>\n";
}
