/*
 * Takes an attachments text apart from the front: entries are cut at each ";", and an entry's
 * fields at each "&&&". SplitAttachment passes one shrinking view through TakeField, so the order
 * of its calls decides which field gets which text. The address functions stand apart from this
 * and judge a text by its beginning alone. The results are strings of their own, and no state is
 * kept between calls.
 */
#include "attachment_list.h"
#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view FIELD_SEPARATOR = "&&&";

std::string Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    // A text of blanks alone comes back empty, which is what makes MenuText fall back to the
    // target.
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// The text up to the next separator, which leaves the rest; the whole text when there is none.
std::string TakeField(std::string_view &rest)
{
    const size_t at = rest.find(FIELD_SEPARATOR);
    if (at == std::string_view::npos) {
        std::string field(rest);
        // The emptied rest makes later calls return empty fields, so an entry may have fewer than
        // four.
        rest = {};
        return field;
    }
    std::string field(rest.substr(0, at));
    rest.remove_prefix(at + FIELD_SEPARATOR.size());
    return field;
}

size_t SeparatorCount(std::string_view text)
{
    size_t count = 0;
    // The search resumes after the whole separator, as TakeField does, so "&&&&" counts once in
    // both.
    for (size_t at = text.find(FIELD_SEPARATOR); at != std::string_view::npos;
         at = text.find(FIELD_SEPARATOR, at + FIELD_SEPARATOR.size()))
        ++count;
    return count;
}

} // namespace

std::string ATTACHMENT_ENTRY::MenuText() const
{
    std::string tag = Trimmed(launchTag);
    return tag.empty() ? target : tag;
}

ATTACHMENT_ENTRY SplitAttachment(std::string_view entry)
{
    // An entry with fewer fields (the attach directive writes three) still
    // ends in its default mark: it belongs to no field.
    const bool shortMarked = IsDefaultAttachment(entry) && SeparatorCount(entry) < 3;
    // For example "a.txt&&&-r#" has one separator: without this cut the parameters would be "-r#"
    // instead of "-r".
    if (shortMarked)
        entry.remove_suffix(1);
    ATTACHMENT_ENTRY fields;
    fields.target = TakeField(entry);
    fields.parameters = TakeField(entry);
    fields.launchTag = TakeField(entry);
    fields.defaultMark = shortMarked ? "#" : std::string(entry);
    return fields;
}

std::vector<std::string> AttachmentEntries(std::string_view text)
{
    std::vector<std::string> entries;
    // Two ";" in a row give an empty entry, which is kept.
    for (size_t end = text.find(';'); end != std::string_view::npos; end = text.find(';')) {
        entries.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return entries;
}

std::vector<ATTACHMENT_ENTRY> ParseAttachments(std::string_view text)
{
    std::vector<ATTACHMENT_ENTRY> parsed;
    for (const std::string &entry : AttachmentEntries(text))
        parsed.push_back(SplitAttachment(entry));
    return parsed;
}

bool IsDefaultAttachment(std::string_view entry)
{
    return !entry.empty() && entry.back() == '#';
}

std::string AddressScheme(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(text[first])))
        return {};
    std::string scheme;
    for (size_t i = first; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c) || c == '+' || c == '-' || c == '.') {
            scheme += static_cast<char>(std::tolower(c));
            continue;
        }
        // The first character that cannot belong to a scheme decides: "C:\docs" stops at the colon
        // with "c", and no "//" follows, so it has no scheme.
        if (c != ':')
            return {};
        const std::string_view rest = text.substr(i + 1);
        return rest.starts_with("//") || scheme == "mailto" ? scheme : std::string();
    }
    return {};
}

int IsWebAddress(std::string_view text)
{
    if (!AddressScheme(text).empty())
        return 1;
    const size_t first = text.find_first_not_of(" \t");
    // For a blank text the start is its size, giving an empty string; substr would throw on npos.
    std::string lower(text.substr(first == std::string_view::npos ? text.size() : first));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char *host : {"www.", "ftp.", "gopher."})
        if (lower.starts_with(host))
            return 1;
    return 0;
}

std::string TakeFirstAttachment(std::string &list)
{
    const size_t end = list.find(';');
    if (end == std::string::npos)
        return {};
    std::string_view entry(list.data(), end);
    // The view points into the list's own buffer, so the target must be copied out before the
    // erase.
    std::string target = TakeField(entry);
    list.erase(0, end + 1);
    return target;
}
