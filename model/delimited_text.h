// Multi-byte aware pieces of text work: the ANSI code page as the text
// helpers see it, character-wise searching and trimming, and
// DELIMITED_TEXT, which finds, removes or extracts the spans of a text that
// lie between an opening and a closing character.
//
// Texts are the bytes of the ANSI code page. In a double-byte code page a
// lead byte and the byte after it make one character, so a search never
// matches a trail byte.
#pragma once
#include "platform/win_types.h"
#include <string>
#include <string_view>
#include <vector>

// The code page the text helpers work in: its largest character size (the
// application records it at start) and its lead-byte test.
struct TEXT_CODE_PAGE {
    UINT maxCharSize;
    BOOL (*isLeadByte)(BYTE);
};

// The program-wide code page of the text helpers; the system's ANSI code
// page unless a caller puts another in place.
extern TEXT_CODE_PAGE g_textCodePage;

namespace mbtext {

// Bytes of the character that starts at `at` (1 or 2; 0 at the end). A lead
// byte at the very end counts as one byte.
size_t CharSize(std::string_view text, size_t at);
// First occurrence of `token` that starts on a character boundary at or
// after `from`; -1 when none or when the token is empty.
int Find(std::string_view text, std::string_view token, size_t from = 0);
// Start of the last occurrence on a character boundary, -1 when none.
int ReverseFind(std::string_view text, std::string_view token);
bool StartsWith(std::string_view text, std::string_view token);
// Ends with the token as its last character (a boundary walk in a
// double-byte code page).
bool EndsWith(std::string_view text, std::string_view token);
bool IsBlank(char c);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);

} // namespace mbtext

// One span of a delimited text: byte positions of its opening and closing
// characters; the end is -1 while the span is open.
struct TEXT_SPAN {
    int start;
    int end;
};

class DELIMITED_TEXT {
public:
    explicit DELIMITED_TEXT(std::string_view fromText) : text(fromText) {}

    // The first and the last character of a text as a text; empty for an
    // empty text.
    static std::string FirstChar(std::string_view text);
    static std::string LastChar(std::string_view text);

    // Records a span for every opening character and closes, for every
    // closing character, the last span still open that starts before it,
    // so that nested pairs match inside out. Each delimiter counts as its
    // first character; nothing happens when either is empty.
    void FindSpans(std::string_view opening, std::string_view closing);
    // The text without the closed spans (delimiters included); the spans
    // are dropped.
    std::string RemoveSpans(int openLength, int closeLength);
    // The contents of the closed spans run together, or the whole text when
    // they are empty; the spans are dropped.
    std::string SpanContents(int openLength, int closeLength);
    void DropSpans() { spans.clear(); }
    const std::vector<TEXT_SPAN> &Spans() const { return spans; }

private:
    std::string text;
    std::vector<TEXT_SPAN> spans;
};
