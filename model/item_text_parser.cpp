/*
 * Splits one outline line into its parts and builds changed lines from them. Parse takes off a
 * leading comment, which may hold a directive, then notes where the tokens stand and sets the line
 * class with the connection text, goto target or label. The questions and the composing methods
 * work on what the last Parse left, so it must run first; the composing ones return a new text and
 * leave the parser as it is. Token texts come from the outline settings and are kept after
 * loading, while SettingsKey describes the settings as they are now.
 */
#include "item_text_parser.h"
#include "delimited_text.h"
#include "settings/outline_prefs.h"
#include "item_attributes.h"
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <climits>

namespace {

constexpr const char *OPEN_PAREN = "(";
constexpr const char *CLOSE_PAREN = ")";
constexpr const char *GOTO_MARK = ">";
constexpr const char *LABEL_MARK = "-";
constexpr const char *DIRECTIVE_PREFIX = "*";
constexpr const char *SHAPE_WORD = "SHAPE";
constexpr const char *ATTACH_WORD = "ATTACH";

bool StartsWithNoCase(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

// The decimal value at the start of a text (blanks and a sign first), 0 when
// there is none; values beyond an int stop at its limits.
int DecimalValue(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && mbtext::IsBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        // Tested after each digit, so the long long cannot overflow however long the number is.
        // For -2147483648 this also gives the right value, INT_MIN.
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return int(negative ? -value : value);
}

size_t FirstBlank(std::string_view text)
{
    for (size_t at = 0; at < text.size(); ++at)
        if (mbtext::IsBlank(text[at]))
            return at;
    return std::string_view::npos;
}

// "(" + inner + ")" + rest.
std::string Parenthesized(std::string_view inner, std::string_view rest)
{
    std::string text;
    text.reserve(inner.size() + rest.size() + 2);
    text.append("(").append(inner).append(")").append(rest);
    return text;
}

bool Contains(const char *markerText, std::string_view ch)
{
    // A marker text may hold several characters; one of them is enough for a match.
    return mbtext::Find(markerText, ch) >= 0;
}

} // namespace

// ---- parsing -------------------------------------------------------------

// The searched texts, by TOKEN, as the outline settings give them now.
static std::array<std::string, ITEM_TEXT_PARSER::TOKEN_COUNT> TokenTexts()
{
    // LoadTokens copies these by index, so their order must stay that of TOKEN.
    const OUTLINE_PREFS &prefs = GetOutlinePrefs();
    return {
        ITEM_TEXT_PARSER::ASSISTANT_MARKER,
        DELIMITED_TEXT::FirstChar(prefs.commentStart),
        DELIMITED_TEXT::FirstChar(prefs.commentEnd),
        OPEN_PAREN,
        CLOSE_PAREN,
        DELIMITED_TEXT::FirstChar(prefs.newTextLine),
        GOTO_MARK,
        LABEL_MARK,
        DELIMITED_TEXT::FirstChar(prefs.textSelectStart),
        DELIMITED_TEXT::FirstChar(prefs.textSelEnd),
        DELIMITED_TEXT::FirstChar(prefs.newTextArea),
    };
}

std::string ITEM_TEXT_PARSER::SettingsKey()
{
    // The zero byte after each text keeps neighbours apart: "ab" and "c" give another key than "a"
    // and "bc".
    std::string key;
    for (const std::string &text : TokenTexts())
        key.append(text).push_back('\0');
    // The code page is told apart by the pointer's value, not by what it points to, so a key has
    // meaning only within the running process.
    const auto codePage = reinterpret_cast<uintptr_t>(g_textCodePage.isLeadByte);
    key.append(std::to_string(g_textCodePage.maxCharSize)).push_back('\0');
    key.append(std::to_string(codePage));
    return key;
}

void ITEM_TEXT_PARSER::LoadTokens()
{
    const std::array<std::string, TOKEN_COUNT> texts = TokenTexts();
    for (int i = 0; i < TOKEN_COUNT; ++i)
        tokens[i].text = texts[i];
    // The order is fixed: the composing methods name a marker by its index here, 0 for Stop up to
    // 6 for the period, and GetCoreTextRange leaves out the last one at the end of a text.
    const char *markers[7] = {STOP_MARKER, ASSISTANT_MARKER, TREE_MARKER, CASE_MARKER,
                              IF_MARKER, LOOP_MARKER, PERIOD_MARKER};
    for (int i = 0; i < 7; ++i)
        markerChars[i] = DELIMITED_TEXT::FirstChar(markers[i]);
    initialised = true;
}

void ITEM_TEXT_PARSER::Reset()
{
    // The token texts stay loaded; their positions belong to the line parsed before.
    for (TOKEN_ENTRY &token : tokens)
        token.position = -1;
    workingText.clear();
    secondShapeNumber = -1;
    lineClass = LINE_CLASS_EMPTY;
    boxType = -1;
    connectionTextFlag = stopPrefix = assistantPrefix = 0;
    directiveKind = DIRECTIVE_NONE;
    for (std::string *text : {&gotoTarget, &labelName, &connectionText, &remainder, &directiveArgument,
                              &directiveText, &textWithoutAssistant})
        text->clear();
}

void ITEM_TEXT_PARSER::FindTokens()
{
    // Positions are those of the first occurrence in the working text, so this must run again
    // whenever that text is replaced.
    for (TOKEN_ENTRY &token : tokens)
        token.position = mbtext::Find(workingText, token.text);
}

void ITEM_TEXT_PARSER::Parse(std::string_view text)
{
    if (!initialised)
        LoadTokens();
    Reset();
    workingText = mbtext::TrimLeft(mbtext::TrimRight(text));
    if (workingText.empty())
        return;
    const std::string &start = tokens[TOKEN_COMMENT_START].text;
    const std::string &end = tokens[TOKEN_COMMENT_END].text;
    const int commentStart = mbtext::Find(workingText, start);
    const int commentEnd = mbtext::Find(workingText, end);
    // Taken before ReadLeadingComment shortens the working text: commentEnd is a position in the
    // full text and is compared with the full length below.
    const size_t length = workingText.size();
    if (commentStart == 0 && commentEnd > 0) {
        ReadLeadingComment(commentEnd);
        // Trailing blanks are already trimmed, so a comment followed by blanks alone still counts
        // as a comment line. The token positions stay -1 for it.
        if (size_t(commentEnd) + end.size() == length) {
            lineClass = LINE_CLASS_COMMENT;
            return;
        }
    }
    // The search comes after the comment is gone, so that position 0 below means the first
    // character of the real text.
    FindTokens();
    lineClass = LINE_CLASS_PLAIN;
    const std::string first = DELIMITED_TEXT::FirstChar(workingText);
    if (Contains(ASSISTANT_MARKER, first))
        textWithoutAssistant = workingText.substr(first.size());
    const int close = TokenAt(TOKEN_CLOSE_PAREN);
    // "(Yes) Go on" has its closing parenthesis at 4: the connection text is the three characters
    // "Yes" and the remainder "Go on". "()" also sets the flag, with an empty connection text.
    if (TokenAt(TOKEN_OPEN_PAREN) == 0 && close > 0) {
        connectionTextFlag = 1;
        connectionText = workingText.substr(1, size_t(close) - 1);
        remainder = mbtext::TrimLeft(std::string_view(workingText).substr(size_t(close) + 1));
    }
    // The mark counts at the start of the line or right after the connection text: "(Yes) >End"
    // goes to "End", while "a > b" stays plain.
    if (TokenAt(TOKEN_GOTO) >= 0) {
        if (connectionTextFlag && mbtext::StartsWith(remainder, GOTO_MARK)) {
            gotoTarget = remainder.substr(1);
            lineClass = LINE_CLASS_GOTO;
        } else if (!connectionTextFlag && TokenAt(TOKEN_GOTO) == 0) {
            gotoTarget = workingText.substr(1);
            lineClass = LINE_CLASS_GOTO;
        }
    }
    // This cannot undo a goto found above, since such a line opens with a parenthesis or the goto
    // mark.
    if (TokenAt(TOKEN_LABEL) == 0) {
        labelName = workingText.substr(1);
        lineClass = LINE_CLASS_LABEL;
    }
}

// The comment that opens the line leaves the working text; its content is
// the directive text, and a "*" in front of it makes it a directive.
void ITEM_TEXT_PARSER::ReadLeadingComment(int commentEnd)
{
    const size_t startLength = tokens[TOKEN_COMMENT_START].text.size();
    const size_t endLength = tokens[TOKEN_COMMENT_END].text.size();
    // A copy, so that the source of both cuts stays intact while workingText is replaced.
    const std::string full = workingText;
    // With braces as comment characters, "{*SHAPE 5} Text" has its end at 9: eight characters from
    // position 1 give "*SHAPE 5", and "Text" is left to parse.
    directiveText = mbtext::TrimLeft(std::string_view(full).substr(startLength, size_t(commentEnd) - startLength));
    workingText = mbtext::TrimLeft(std::string_view(full).substr(size_t(commentEnd) + endLength));
    if (mbtext::StartsWith(directiveText, DIRECTIVE_PREFIX))
        ReadDirective();
}

void ITEM_TEXT_PARSER::ReadDirective()
{
    directiveArgument = mbtext::TrimLeft(std::string_view(directiveText).substr(1));
    std::string_view word;
    // No blank is needed after the word: "*shape5" and "*SHAPE 5" both give the argument "5".
    if (StartsWithNoCase(directiveArgument, SHAPE_WORD)) {
        directiveKind = DIRECTIVE_SHAPE;
        word = SHAPE_WORD;
    } else if (StartsWithNoCase(directiveArgument, ATTACH_WORD)) {
        directiveKind = DIRECTIVE_ATTACH;
        word = ATTACH_WORD;
    } else {
        // An unknown word leaves the kind at DIRECTIVE_NONE, but the argument keeps the text after
        // the "*".
        return;
    }
    directiveArgument = mbtext::Trim(std::string_view(directiveArgument).substr(word.size()));
}

// ---- questions -----------------------------------------------------------

// An empty text is no marker.
int ITEM_TEXT_PARSER::ClassifyMarkerChar(std::string_view ch)
{
    if (ch.empty())
        return MARKER_NONE;
    // The order of these tests settles a character that stands in more than one marker text: the
    // first match wins. The period marker is not tested and gives MARKER_NONE.
    if (Contains(ASSISTANT_MARKER, ch))
        return MARKER_ASSISTANT;
    if (Contains(IF_MARKER, ch))
        return MARKER_IF;
    if (Contains(TREE_MARKER, ch))
        return MARKER_TREE;
    if (Contains(CASE_MARKER, ch))
        return MARKER_CASE;
    if (Contains(STOP_MARKER, ch))
        return MARKER_STOP;
    if (Contains(LOOP_MARKER, ch))
        return MARKER_LOOP;
    return MARKER_NONE;
}

std::string ITEM_TEXT_PARSER::FirstOfRemainder() const
{
    // After a connection text the marker is looked for behind the parenthesis, so "(Yes)" does not
    // hide it.
    return DELIMITED_TEXT::FirstChar(connectionTextFlag ? remainder : workingText);
}

int ITEM_TEXT_PARSER::GetBoxTypeFromMarker()
{
    // The marker at the end outranks the one in front: a Stop marker in front and an If marker at
    // the end give BOX_IF. The result is also kept in boxType, and -1 means that the line names no
    // box type.
    boxType = -1;
    if (lineClass != LINE_CLASS_PLAIN)
        return boxType;
    const int last = ClassifyMarkerChar(DELIMITED_TEXT::LastChar(workingText));
    int type = BOX_FLOW_STEP;
    switch (last) {
    case MARKER_IF: type = BOX_IF; break;
    case MARKER_CASE: type = BOX_CASE; break;
    case MARKER_TREE: type = BOX_TREE; break;
    case MARKER_STOP: type = BOX_STOP; break;
    case MARKER_LOOP: return boxType = BOX_LOOP;
    default: break;
    }
    // Reached with a flow step when the end has no type of its own; only then does the front
    // decide, and only for Stop and Assistant.
    if (type == BOX_FLOW_STEP) {
        const int first = ClassifyMarkerChar(FirstOfRemainder());
        if (first == MARKER_STOP)
            type = BOX_STOP;
        else if (first == MARKER_ASSISTANT)
            type = BOX_ASSISTANT;
    }
    // An assistant marker at the end withdraws the type, even one that the front has just given.
    if (last == MARKER_ASSISTANT)
        type = -1;
    return boxType = type;
}

int ITEM_TEXT_PARSER::StartsWithAmpersand()
{
    // The result is false for comment, goto, label and empty lines, whatever character they start
    // with.
    assistantPrefix = lineClass == LINE_CLASS_PLAIN && ClassifyMarkerChar(FirstOfRemainder()) == MARKER_ASSISTANT;
    return assistantPrefix;
}

int ITEM_TEXT_PARSER::StartsWithExclamationMark()
{
    stopPrefix = lineClass == LINE_CLASS_PLAIN && ClassifyMarkerChar(FirstOfRemainder()) == MARKER_STOP;
    return stopPrefix;
}

int ITEM_TEXT_PARSER::GetShapeDirective()
{
    // "12 3" returns 12 and sets the second number to 3; "12" alone leaves the second at -1. "abc"
    // returns -1, as does a line without a shape directive.
    secondShapeNumber = -1;
    if (directiveKind != DIRECTIVE_SHAPE)
        return -1;
    std::string_view shapeText = directiveArgument;
    const size_t blank = FirstBlank(directiveArgument);
    if (blank != std::string_view::npos) {
        shapeText = shapeText.substr(0, blank);
        const std::string second = mbtext::TrimLeft(std::string_view(directiveArgument).substr(blank + 1));
        secondShapeNumber = second == "0" ? 0 : DecimalValue(second);
    }
    // DecimalValue gives 0 for a text without a number too, so a real "0" has to be recognised
    // before it.
    if (shapeText == "0")
        return 0;
    const int shape = DecimalValue(shapeText);
    return shape != 0 ? shape : -1;
}

// Names are separated by blanks; a name in double quotes may hold blanks.
// Each entry is the name, the separator, "#" for the first entry only, and
// ";". An argument without names gives one entry with an empty name; a rest
// left empty after the last name adds no entry.
std::string ITEM_TEXT_PARSER::GetAttachDirective() const
{
    // For the argument A "B C" the first pass takes A up to the blank and adds it with "#;", the
    // second takes B C between the quotes and adds it with ";". The rest is then empty, so the
    // loop ends without a third entry.
    if (directiveKind != DIRECTIVE_ATTACH)
        return {};
    std::string result;
    bool first = true;
    auto addEntry = [&](std::string_view name) {
        result.append(name).append(ATTACH_SEPARATOR).append(first ? "#;" : ";");
        first = false;
    };
    std::string_view rest = directiveArgument;
    std::string restText;
    for (;;) {
        std::string_view name;
        size_t closing = std::string_view::npos;
        if (!rest.empty() && rest.front() == '"')
            closing = rest.find('"', 1);
        if (closing != std::string_view::npos) {
            name = rest.substr(1, closing - 1);
            rest = rest.substr(closing + 1);
        } else {
            // A quote without a partner is dropped, and the name then ends at the next blank like
            // an unquoted one.
            if (!rest.empty() && rest.front() == '"')
                rest.remove_prefix(1);
            const size_t blank = FirstBlank(rest);
            // The last unquoted name has no blank behind it and stays in rest, to be added after
            // the loop.
            if (blank == std::string_view::npos)
                break;
            name = rest.substr(0, blank);
            rest = rest.substr(blank + 1);
        }
        addEntry(name);
        // Skips the whole run of blanks, which would otherwise give entries with empty names.
        while (!rest.empty() && mbtext::IsBlank(rest.front()))
            rest.remove_prefix(1);
    }
    if (first || !rest.empty())
        addEntry(rest);
    return result;
}

// Comments go first, then the parenthesised texts when the line opens with
// a connection text.
std::string ITEM_TEXT_PARSER::GetDisplayText() const
{
    std::string text = workingText;
    const int start = TokenAt(TOKEN_COMMENT_START);
    if (start >= 0 && TokenAt(TOKEN_COMMENT_END) > start) {
        DELIMITED_TEXT comments(text);
        comments.FindSpans(tokens[TOKEN_COMMENT_START].text, tokens[TOKEN_COMMENT_END].text);
        text = comments.RemoveSpans(int(tokens[TOKEN_COMMENT_START].text.size()),
                                    int(tokens[TOKEN_COMMENT_END].text.size()));
    }
    if (connectionTextFlag) {
        // The spans are looked for anew in the text without comments, since positions from before
        // the removal no longer fit it.
        DELIMITED_TEXT parens(text);
        parens.FindSpans(OPEN_PAREN, CLOSE_PAREN);
        text = parens.RemoveSpans(1, 1);
    }
    return text;
}

std::string ITEM_TEXT_PARSER::GetShownText() const
{
    std::string text = GetDisplayText();
    // A text of blanks alone gives npos, which min turns into the text's length, so the whole text
    // goes.
    if (connectionTextFlag)
        text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    return text;
}

// The core is the shown text without one marker in front and one at the end. Returns 0 with its
// byte range in the working text, end exclusive: "(Yes) Go on" gives 6 and 11. On -1 start and end
// are left untouched, so callers must test the result before using them.
int ITEM_TEXT_PARSER::GetCoreTextRange(int &start, int &end) const
{
    // The blank after a connection text is no part of the core: typing over
    // the core keeps "(Yes) " as it was.
    std::string core = GetDisplayText();
    const size_t blanks = core.find_first_not_of(' ');
    core.erase(0, blanks == std::string::npos ? core.size() : blanks);
    const std::string first = DELIMITED_TEXT::FirstChar(core);
    for (const std::string &marker : markerChars)
        if (!first.empty() && first == marker) {
            core.erase(0, first.size());
            break;
        }
    // Six of the seven markers: a period at the end is part of the sentence and stays in the core.
    for (int i = 0; i < 6 && !core.empty(); ++i) {
        const int at = mbtext::Find(core, markerChars[i]);
        if (at >= 0 && size_t(at) + markerChars[i].size() == core.size()) {
            core.erase(size_t(at));
            break;
        }
    }
    // The core must stand in the working text as one run. When a comment was cut out of its middle
    // it is not found, and there is no range to give.
    const int at = core.empty() ? -1 : mbtext::Find(workingText, core);
    if (at < 0)
        return -1;
    start = at;
    end = at + int(core.size());
    return 0;
}

// ---- composing -----------------------------------------------------------

std::string ITEM_TEXT_PARSER::AddMarker(std::string_view marker, bool atEnd) const
{
    // A marker that is already there is not added again, so a repeated call changes nothing.
    const std::string c(marker);
    if (atEnd)
        return mbtext::EndsWith(workingText, c) ? workingText : workingText + c;
    // The marker goes behind the connection text, where FirstOfRemainder looks for it. The
    // remainder has lost its leading blanks: "(Yes) Go" with "!" becomes "(Yes)!Go".
    if (connectionTextFlag)
        return mbtext::StartsWith(remainder, c) ? workingText : Parenthesized(connectionText, c + remainder);
    return mbtext::StartsWith(workingText, c) ? workingText : c + workingText;
}

std::string ITEM_TEXT_PARSER::RemoveMarker(std::string_view marker, bool atEnd) const
{
    const std::string c(marker);
    if (atEnd)
        return mbtext::EndsWith(workingText, c) ? workingText.substr(0, workingText.size() - c.size()) : workingText;
    return RemoveLeading(workingText, c);
}

std::string ITEM_TEXT_PARSER::RemoveLeading(const std::string &text, const std::string &marker) const
{
    if (!connectionTextFlag)
        return mbtext::StartsWith(text, marker) ? text.substr(marker.size()) : text;
    // Looked for in the given text rather than taken from the tokens, since StripExclamationMarks
    // passes a text that has already been shortened.
    const int close = mbtext::Find(text, CLOSE_PAREN);
    if (close < 0)
        return text;
    const std::string rest = mbtext::TrimLeft(std::string_view(text).substr(size_t(close) + 1));
    // Without the marker the text returns as it came, blanks included; with it the parts are
    // joined without a blank, so "(Yes) !Go" becomes "(Yes)Go".
    if (!mbtext::StartsWith(rest, marker))
        return text;
    return Parenthesized(connectionText, std::string_view(rest).substr(marker.size()));
}

std::string ITEM_TEXT_PARSER::RejoinConnectionText(std::string_view text) const
{
    if (!connectionTextFlag)
        return std::string(text);
    // No blank is put between the two, so the given text has to bring its own.
    return Parenthesized(connectionText, text);
}

std::string ITEM_TEXT_PARSER::PrefixParenthesized(std::string_view lineText) const
{
    // The display text no longer holds the old connection text, so this replaces it: "(Yes) Go"
    // with "No" becomes "(No) Go".
    return Parenthesized(lineText, GetDisplayText());
}

std::string ITEM_TEXT_PARSER::WithoutConnectionText(std::string_view text) const
{
    std::string out(text);
    if (!connectionTextFlag)
        return out;
    const std::string branch = Parenthesized(connectionText, "");
    // Searched for rather than expected at 0, since the given text may differ from the parsed one
    // and have something in front, such as a comment.
    const size_t at = out.find(branch);
    if (at == std::string::npos)
        return out;
    // The blanks and tabs behind the parenthesis go too, so the rest does not start with a gap.
    size_t end = at + branch.size();
    while (end < out.size() && (out[end] == ' ' || out[end] == '\t'))
        ++end;
    out.erase(at, end - at);
    return out;
}

// These read markerChars, which are empty until LoadTokens has run.
std::string ITEM_TEXT_PARSER::PrefixExclamationMark() const { return AddMarker(markerChars[0], false); }
std::string ITEM_TEXT_PARSER::SuffixExclamationMark() const { return AddMarker(markerChars[0], true); }
std::string ITEM_TEXT_PARSER::PrefixAmpersand() const { return AddMarker(markerChars[1], false); }
std::string ITEM_TEXT_PARSER::WithBackslash() const { return AddMarker(markerChars[2], true); }
std::string ITEM_TEXT_PARSER::WithColon() const { return AddMarker(markerChars[3], true); }
std::string ITEM_TEXT_PARSER::WithQuestionMark() const { return AddMarker(markerChars[4], true); }
std::string ITEM_TEXT_PARSER::WithSemicolon() const { return AddMarker(markerChars[5], true); }
std::string ITEM_TEXT_PARSER::WithPeriod() const { return AddMarker(markerChars[6], true); }
std::string ITEM_TEXT_PARSER::StripAmpersand() const { return RemoveMarker(markerChars[1], false); }

std::string ITEM_TEXT_PARSER::StripExclamationMarks() const
{
    // The end goes first and the front is then tested on what is left, so a line of one lone
    // marker becomes empty and the second step finds nothing.
    return RemoveLeading(RemoveMarker(markerChars[0], true), markerChars[0]);
}
