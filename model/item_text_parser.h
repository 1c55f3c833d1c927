// Reads the marks a user types into an outline line or a box text: the end
// marker that decides the construct type, a leading Stop or Assistant mark,
// a connection text in leading parentheses, goto (">" label) and label
// ("-" label) lines, comments between the outline's comment symbols and the
// "SHAPE" and "ATTACH" directives inside a comment that opens the line. It
// also composes texts back (adds or removes a marker, puts the connection
// text back in front).
//
// A parser is a short-lived local object: Parse one text, then ask; every
// answer refers to the last text parsed.
#pragma once
#include <string>
#include <string_view>

// Answer of ClassifyMarkerChar. The period has no class.
enum MARKER_CLASS {
    MARKER_NONE = -1,
    MARKER_IF = 1,
    MARKER_CASE = 2,
    MARKER_TREE = 3,
    MARKER_STOP = 4,
    MARKER_LOOP = 5,
    MARKER_ASSISTANT = 6,
};

// What a parsed line is. The value 2 is not produced.
enum LINE_CLASS {
    LINE_CLASS_EMPTY = 1,   // nothing but blanks
    LINE_CLASS_PLAIN = 3,   // a step, a construct head or a text
    LINE_CLASS_GOTO = 4,    // ">" and a label name
    LINE_CLASS_LABEL = 5,   // "-" and a label name
    LINE_CLASS_COMMENT = 6, // the whole line is one comment
};

enum DIRECTIVE_KIND {
    DIRECTIVE_NONE = 0,
    DIRECTIVE_SHAPE = 1,  // "SHAPE" number [fill colour]
    DIRECTIVE_ATTACH = 2, // "ATTACH" file names
};

class ITEM_TEXT_PARSER {
public:
    // The markers, each the character written twice, as the program's
    // string table holds them; a character is a marker when its text
    // contains it.
    static constexpr const char *PERIOD_MARKER = "....";   // ends a plain step
    static constexpr const char *IF_MARKER = "??";
    static constexpr const char *TREE_MARKER = "\\\\";
    static constexpr const char *CASE_MARKER = "::";
    static constexpr const char *STOP_MARKER = "!!";
    static constexpr const char *LOOP_MARKER = ";;";
    static constexpr const char *ASSISTANT_MARKER = "&&";
    // The separator between the entries of an attachments text.
    static constexpr const char *ATTACH_SEPARATOR = "&&& &&& ";

    // The searched tokens, in this order.
    enum TOKEN {
        TOKEN_ASSISTANT,
        TOKEN_COMMENT_START,
        TOKEN_COMMENT_END,
        TOKEN_OPEN_PAREN,
        TOKEN_CLOSE_PAREN,
        TOKEN_NEW_TEXT_LINE,
        TOKEN_GOTO,
        TOKEN_LABEL,
        TOKEN_TEXT_SELECT_START,
        TOKEN_TEXT_SELECT_END,
        TOKEN_NEW_TEXT_AREA,
        TOKEN_COUNT,
    };

    ITEM_TEXT_PARSER() = default;

    // Classifies the text; must come before every other question.
    void Parse(std::string_view text);
    // What a parse reads besides the text (the token texts of the outline
    // settings and the code page), as one text: a reading of a text kept
    // while this stays the same is what a parse would give.
    static std::string SettingsKey();

    static int ClassifyMarkerChar(std::string_view ch);
    // The BOX_TYPE that the markers of a plain line give (kept); -1 for
    // every other line class and for a trailing Assistant marker.
    int GetBoxTypeFromMarker();
    // 1 when the first character (after the connection text, when there
    // is one) of a plain line is the Assistant, resp. the Stop, marker.
    int StartsWithAmpersand();
    int StartsWithExclamationMark();
    // The shape number of a shape directive, or -1; the fill colour that may
    // follow it becomes the second number.
    int GetShapeDirective();
    // The attachments text of an attachments directive, or empty.
    std::string GetAttachDirective() const;
    // The working text without comments and connection texts.
    std::string GetDisplayText() const;
    // The display text as a list or a cell shows a box: without the blanks
    // left in front where a leading connection text ("(Yes) ") was taken off.
    std::string GetShownText() const;
    // The core (the display text without one leading and one trailing
    // marker) as a range of the working text: 0, or -1 when it is empty.
    int GetCoreTextRange(int &start, int &end) const;

    // Composed copies of the working text; the parser keeps its texts.
    std::string AddMarker(std::string_view marker, bool atEnd) const;
    std::string RemoveMarker(std::string_view marker, bool atEnd) const;
    std::string RejoinConnectionText(std::string_view text) const;
    std::string PrefixParenthesized(std::string_view lineText) const;
    // The text (the one parsed last) without its leading connection text
    // and the blanks after it; a comment before it stays.
    std::string WithoutConnectionText(std::string_view text) const;

    std::string PrefixExclamationMark() const;
    std::string SuffixExclamationMark() const;
    std::string PrefixAmpersand() const;
    std::string WithBackslash() const;
    std::string WithColon() const;
    std::string WithQuestionMark() const;
    std::string WithSemicolon() const;
    std::string WithPeriod() const;
    std::string StripExclamationMarks() const;
    std::string StripAmpersand() const;

    int GetLineClass() const { return lineClass; }
    int HasConnectionText() const { return connectionTextFlag; }
    const std::string &GetConnectionText() const { return connectionText; }
    const std::string &GetRemainder() const { return remainder; }
    const std::string &GetGotoTarget() const { return gotoTarget; }
    const std::string &GetLabelName() const { return labelName; }
    int GetDirectiveKind() const { return directiveKind; }
    const std::string &GetDirectiveArgument() const { return directiveArgument; }
    const std::string &GetDirectiveText() const { return directiveText; }
    int GetSecondShapeNumber() const { return secondShapeNumber; }
    const std::string &GetTextWithoutAssistant() const { return textWithoutAssistant; }
    const std::string &GetWorkingText() const { return workingText; }

private:
    struct TOKEN_ENTRY {
        std::string text;
        int position = -1; // first occurrence in the working text
    };

    void LoadTokens();
    void Reset();
    void ReadLeadingComment(int commentEnd);
    void ReadDirective();
    void FindTokens();
    int TokenAt(TOKEN token) const { return tokens[token].position; }
    // The first character of a plain line after its connection text.
    std::string FirstOfRemainder() const;
    // Removes the marker from the start of a text that may open with the
    // parsed connection text.
    std::string RemoveLeading(const std::string &text, const std::string &marker) const;

    TOKEN_ENTRY tokens[TOKEN_COUNT];
    std::string workingText;
    int secondShapeNumber = -1;
    int lineClass = LINE_CLASS_EMPTY;
    int boxType = -1;
    int connectionTextFlag = 0;
    int stopPrefix = 0;
    int assistantPrefix = 0;
    int directiveKind = DIRECTIVE_NONE;
    std::string gotoTarget;
    std::string labelName;
    std::string connectionText;
    std::string remainder;
    std::string directiveArgument;
    std::string directiveText;
    std::string textWithoutAssistant;
    // The first character of each marker: '!', '&', '\', ':', '?', ';', '.'.
    std::string markerChars[7];
    bool initialised = false;
};
