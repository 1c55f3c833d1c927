#include "capture_command.h"
#include "sql_statement_check.h"

namespace {

constexpr std::string_view SELECT_MARKER = "/SELECT";
// The lines of column labels the wizard may write after the statement.
constexpr std::string_view LABELS_MARKER = "VARIABLE LABELS";

bool IsControlBreak(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The first place of what outside single-quoted text (the connect string's
// quotes, whose own quotes are doubled).
size_t FindOutsideQuotes(std::string_view text, std::string_view what)
{
    bool inside = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'')
            inside = !inside;
        else if (!inside && text.substr(i).starts_with(what))
            return i;
    }
    return std::string_view::npos;
}

// Whether the full stop at the front of rest ends the statement: only
// blanks follow it before a line break, the end of the text or the labels.
// A full stop inside a line ("t.x", "1.5", "t. Execute") does not.
bool EndsStatement(std::string_view rest)
{
    size_t at = 1;
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t'))
        ++at;
    return at == rest.size() || rest[at] == '\r' || rest[at] == '\n' || rest.substr(at).starts_with(LABELS_MARKER);
}

} // namespace

std::string CaptureConnectString(std::string_view text)
{
    text = text.substr(0, FindOutsideQuotes(text, SELECT_MARKER));
    std::string result;
    bool inside = false;
    for (char c : text) {
        if (c == '\'')
            inside = !inside;
        else if (inside && !IsControlBreak(c))
            result += c;
    }
    return result;
}

// Characters are kept as written, a column named VARIABLE_X or a date
// '1/2/05' included; outside quoted text a line break or tab becomes one
// blank, so that lines do not run words together.
std::string CaptureSqlText(std::string_view text)
{
    const size_t marker = FindOutsideQuotes(text, SELECT_MARKER);
    if (marker == std::string_view::npos)
        return {};
    const std::string_view statement = text.substr(marker + 1);
    std::string result;
    char quote = 0;
    for (size_t i = 0; i < statement.size(); ++i) {
        const char c = statement[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            result += c;
            continue;
        }
        if (c == '.' && EndsStatement(statement.substr(i)))
            break;
        if (c == '\r' && i + 1 < statement.size() && statement[i + 1] == '\n')
            continue; // a CR LF pair is one line break
        if (IsControlBreak(c)) {
            result += ' ';
            continue;
        }
        quote = SqlClosingQuote(c);
        result += c;
    }
    while (!result.empty() && result.back() == ' ')
        result.pop_back();
    return result;
}
