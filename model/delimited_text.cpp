/*
 * Finds, trims and cuts ANSI text without splitting a double-byte character. The walks start at
 * the first byte and step by CharSize, because a byte's role as lead or trail follows from the
 * bytes before it; a single-byte code page lets the searches go straight to the string_view
 * functions. In DELIMITED_TEXT, FindSpans records byte positions in a list, and RemoveSpans or
 * SpanContents then reads that list and empties it, so another extraction needs another FindSpans.
 */
#include "delimited_text.h"
#include "platform/code_page.h"

TEXT_CODE_PAGE g_textCodePage{GetMaxCharSize(), IsDBCSLeadByte};

namespace mbtext {

static bool SingleByte()
{
    return g_textCodePage.maxCharSize <= 1;
}

size_t CharSize(std::string_view text, size_t at)
{
    if (at >= text.size())
        return 0;
    // The lead-byte test waits until a following byte is known to exist, so a step never carries a
    // walk past the end of the text.
    if (!SingleByte() && at + 1 < text.size() && g_textCodePage.isLeadByte(BYTE(text[at])))
        return 2;
    return 1;
}

// Whether the token matches at the boundary `at` and ends on a boundary, so
// that a one-byte token never matches the lead byte of a character.
static bool MatchesAt(std::string_view text, std::string_view token, size_t at)
{
    // Callers ensure that at + token.size() stays within the text; compare throws when `at` lies
    // beyond the end.
    if (text.compare(at, token.size(), token) != 0)
        return false;
    size_t end = at;
    while (end < at + token.size())
        end += CharSize(text, end);
    return end == at + token.size();
}

int Find(std::string_view text, std::string_view token, size_t from)
{
    if (token.empty() || token.size() > text.size())
        return -1;
    if (SingleByte()) {
        const size_t at = text.find(token, from);
        return at == std::string_view::npos ? -1 : int(at);
    }
    // Starts at 0 even when `from` is larger, since `from` may fall inside a character; matches
    // before it are passed over.
    for (size_t at = 0; at + token.size() <= text.size(); at += CharSize(text, at))
        if (at >= from && MatchesAt(text, token, at))
            return int(at);
    return -1;
}

int ReverseFind(std::string_view text, std::string_view token)
{
    if (token.empty() || token.size() > text.size())
        return -1;
    if (SingleByte()) {
        const size_t at = text.rfind(token);
        return at == std::string_view::npos ? -1 : int(at);
    }
    int last = -1;
    // Walks forward and keeps the newest match, as boundaries cannot be told reliably from the
    // back.
    for (size_t at = 0; at + token.size() <= text.size(); at += CharSize(text, at))
        if (MatchesAt(text, token, at))
            last = int(at);
    return last;
}

bool StartsWith(std::string_view text, std::string_view token)
{
    return !token.empty() && token.size() <= text.size() && MatchesAt(text, token, 0);
}

bool EndsWith(std::string_view text, std::string_view token)
{
    // An occurrence that touches the end has the highest possible start, so checking the last one
    // is enough.
    const int at = ReverseFind(text, token);
    return at >= 0 && size_t(at) + token.size() == text.size();
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string TrimLeft(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return std::string(text.substr(at));
}

// Walks the characters, so that a trail byte is never taken for a blank.
std::string TrimRight(std::string_view text)
{
    size_t end = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t size = CharSize(text, at);
        // `end` stays just behind the last character that is not blank; a text of blanks leaves it
        // 0 and gives an empty result.
        if (size > 1 || !IsBlank(text[at]))
            end = at + size;
        at += size;
    }
    return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text)
{
    return TrimLeft(TrimRight(text));
}

} // namespace mbtext

std::string DELIMITED_TEXT::FirstChar(std::string_view text)
{
    return std::string(text.substr(0, mbtext::CharSize(text, 0)));
}

std::string DELIMITED_TEXT::LastChar(std::string_view text)
{
    if (text.empty())
        return {};
    if (g_textCodePage.maxCharSize <= 1)
        return std::string(text.substr(text.size() - 1));
    size_t last = 0;
    for (size_t at = 0; at < text.size(); at += mbtext::CharSize(text, at))
        last = at;
    return std::string(text.substr(last));
}

// One pass: a closing character closes the newest open span, which is the
// last recorded span still open that starts before it.
void DELIMITED_TEXT::FindSpans(std::string_view opening, std::string_view closing)
{
    if (opening.empty() || closing.empty())
        return;
    const std::string open = FirstChar(opening);
    const std::string close = FirstChar(closing);
    std::vector<size_t> openSpans;
    for (size_t at = 0; at < text.size(); at += mbtext::CharSize(text, at)) {
        const std::string_view ch = std::string_view(text).substr(at, mbtext::CharSize(text, at));
        // Closing is tested before opening, so a character cannot close the span it opens itself.
        // "(a(b)c)" records {0, 6} and {2, 4}, in order of their starts; a closing character with
        // nothing open is ignored.
        if (ch == close && !openSpans.empty()) {
            spans[openSpans.back()].end = int(at);
            openSpans.pop_back();
        }
        if (ch == open) {
            openSpans.push_back(spans.size());
            spans.push_back({int(at), -1});
        }
    }
}

std::string DELIMITED_TEXT::RemoveSpans(int, int closeLength)
{
    std::string result;
    int cursor = 0;
    for (const TEXT_SPAN &span : spans) {
        // Skips open spans and those nested in a span already cut. With closeLength 1, "x(a(b)c)y"
        // moves the cursor to 8 after {1, 7}, so {3, 5} is skipped and "xy" remains.
        if (span.end < 0 || span.end <= cursor)
            continue;
        if (span.start > cursor)
            result.append(text, size_t(cursor), size_t(span.start - cursor));
        cursor = span.end + closeLength;
    }
    if (size_t(cursor) < text.size())
        result.append(text, size_t(cursor), std::string::npos);
    spans.clear();
    return result;
}

std::string DELIMITED_TEXT::SpanContents(int openLength, int)
{
    std::string result;
    for (const TEXT_SPAN &span : spans) {
        const int from = span.start + openLength;
        // An open span's end of -1 fails this test too.
        if (span.end > from)
            result.append(text, size_t(from), size_t(span.end - from));
    }
    spans.clear();
    return result.empty() ? text : result;
}
