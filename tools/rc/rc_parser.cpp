/*
 * Turns the token list of a resource script into resources, each with a type, an id and its
 * payload bytes. Parse runs Statement until the tokens end; Statement reads id and type and calls
 * the method for that type, which reads the body, builds the payload and passes it to Add. All
 * methods share one cursor, position, and expressions move it too. Lists that are stored behind
 * their count are first gathered in a buffer of their own, because the count is known only at the
 * end. An error throws CompileError with file and line, so the first one ends the run.
 */
#include "rc_parser.h"
#include "rc_expr.h"
#include "platform/text_codec.h"
#include "platform/ui/control_styles.h"
#include "platform/ui/resource_format.h"
#include "platform/ui/window_styles.h"
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace rc {

namespace {

// Compares without regard to case; both words must also end at the same place, so "MENU" does not
// match "MENUEX". The casts are needed because toupper is undefined for negative char values.
bool SameWord(const std::string &a, const char *b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

// Words that SkipOptions reads past; they leave no trace in the output.
const char *const kMemoryOptions[] = {"PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED", "DISCARDABLE", "PURE", "IMPURE",
                                      "SHARED", "NONSHARED"};
// Resource types that Statement skips together with their block, so they produce no resource.
const char *const kIgnoredTypes[] = {"TEXTINCLUDE", "DESIGNINFO", "DLGINIT", "AFX_DIALOG_LAYOUT", "HTML", "RCDATA"};

// The class and default style of each control statement (WS_CHILD | WS_VISIBLE is added to all).
struct ControlKind {
    const char *keyword;
    // Empty for CONTROL, whose statement names the class itself.
    const char *className;
    uint32_t style;
    // True when the statement starts with a text, or an image number in its place, before the
    // control id.
    bool hasText;
};
const ControlKind kControls[] = {
    {"LTEXT", "Static", SS_LEFT | WS_GROUP, true},
    {"RTEXT", "Static", SS_RIGHT | WS_GROUP, true},
    {"CTEXT", "Static", SS_CENTER | WS_GROUP, true},
    {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"PUSHBOX", "Button", BS_PUSHBOX | WS_TABSTOP, true},
    {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"STATE3", "Button", BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", "Button", BS_AUTO3STATE | WS_TABSTOP, true},
    {"RADIOBUTTON", "Button", BS_RADIOBUTTON, true},
    {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON, true},
    {"GROUPBOX", "Button", BS_GROUPBOX, true},
    {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", "ComboBox", CBS_SIMPLE | WS_TABSTOP, false},
    {"LISTBOX", "ListBox", LBS_NOTIFY | WS_BORDER, false},
    {"SCROLLBAR", "ScrollBar", SBS_HORZ, false},
    {"ICON", "Static", SS_ICON, true},
    {"CONTROL", "", 0, true},
};

// The canonical spelling of the standard control classes.
std::string ClassName(const std::string &name)
{
    // "button" becomes "Button"; a name that is not in this list is kept as written.
    for (const char *known : {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"})
        if (SameWord(name, known))
            return known;
    return name;
}

// The size test comes first so that the comparison does not read past the end of a short file.
bool IsPng(const std::vector<uint8_t> &bytes)
{
    static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::equal(std::begin(signature), std::end(signature), bytes.begin());
}

// Looks for the tag in the first 512 bytes instead of at the very start, so an XML declaration or
// a comment may stand before it.
bool IsSvg(const std::vector<uint8_t> &bytes)
{
    const std::string head(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 512));
    return head.find("<svg") != std::string::npos;
}

} // namespace

// Writes the length and then the bytes, with no terminator; an empty text is just a length of 0.
void Bytes::Text(const std::string &text)
{
    U16(static_cast<uint32_t>(text.size()));
    data.insert(data.end(), text.begin(), text.end());
}

Parser::Parser(const Preprocessor &preprocessor, const std::vector<Token> &tokens)
    : preprocessor(preprocessor), tokens(tokens)
{
}

// The list is moved out at the end, so a parser delivers its resources once. The image paths
// gathered in files stay behind for the caller.
std::vector<Resource> Parser::Parse()
{
    while (position < tokens.size())
        Statement();
    return std::move(resources);
}

// --- Token helpers

const Token &Parser::Peek(size_t ahead) const
{
    // Stands in for tokens past the end, so callers can look ahead without checking the length
    // first.
    static const Token end;
    return position + ahead < tokens.size() ? tokens[position + ahead] : end;
}

const Token &Parser::Next()
{
    if (position >= tokens.size())
        Fail("the script ends too early");
    return tokens[position++];
}

// Reports the next unread token, or the last token when the script has run out. Methods that must
// point at an earlier place keep a copy of that token and throw CompileError themselves.
void Parser::Fail(const std::string &message) const
{
    const Token &at = position < tokens.size() ? tokens[position] : (tokens.empty() ? Token() : tokens.back());
    throw CompileError(at.file, at.line, message);
}

// Looks without moving. Keywords are ordinary identifiers here, so a quoted "BEGIN" does not count
// as one.
bool Parser::IsKeyword(const char *word) const
{
    return Peek().kind == TokenKind::identifier && SameWord(Peek().text, word);
}

// Moves past the sign only when it is there, which is how optional parts are tested throughout the
// parser.
bool Parser::Accept(const char *punct)
{
    if (!Peek().Is(punct))
        return false;
    ++position;
    return true;
}

void Parser::Expect(const char *punct)
{
    if (!Accept(punct))
        Fail(std::string("'") + punct + "' expected");
}

void Parser::Begin()
{
    if (IsKeyword("BEGIN") || Peek().Is("{"))
        ++position;
    else
        Fail("BEGIN expected");
}

// Takes the closing END or } when it returns true, so it fits as a loop condition but must not be
// asked again for the same block: a second call would test the enclosing one. Running out of
// tokens is an error, not an end.
bool Parser::AtEnd()
{
    if (IsKeyword("END") || Peek().Is("}")) {
        ++position;
        return true;
    }
    if (position >= tokens.size())
        Fail("END expected");
    return false;
}

// Repeats until a whole pass finds nothing, so options may come in whatever order and more than
// once.
void Parser::SkipOptions()
{
    while (true) {
        bool skipped = false;
        for (const char *option : kMemoryOptions)
            if (IsKeyword(option)) {
                ++position;
                skipped = true;
            }
        if (IsKeyword("LANGUAGE")) {
            ++position;
            // The values are read only to move the cursor, but names in them must still resolve.
            Expression();
            Expect(",");
            Expression();
            skipped = true;
        } else if (IsKeyword("CHARACTERISTICS") || IsKeyword("VERSION")) {
            ++position;
            Expression();
            skipped = true;
        }
        if (!skipped)
            return;
    }
}

// Skips whatever stands before the opening word, then counts nested blocks. For BEGIN { } END the
// depth goes 1, 2, 1, 0. The closing word is taken as well, and a block left open fails in Next.
void Parser::SkipBlock()
{
    while (!IsKeyword("BEGIN") && !Peek().Is("{"))
        Next();
    Begin();
    int depth = 1;
    while (depth > 0) {
        if (IsKeyword("BEGIN") || Peek().Is("{"))
            ++depth;
        else if (IsKeyword("END") || Peek().Is("}"))
            --depth;
        Next();
    }
}

// The expression parser gets position by reference, so the cursor stands behind the expression
// afterwards. Names are looked up as macros; an unknown one is an error.
int64_t Parser::Expression()
{
    ExprParser parser(tokens, position, [this](const Token &t, int64_t &v) { return preprocessor.EvaluateMacro(t, v); });
    return parser.Parse();
}

int64_t Parser::ExpressionWithoutOr()
{
    ExprParser parser(tokens, position, [this](const Token &t, int64_t &v) { return preprocessor.EvaluateMacro(t, v); });
    return parser.ParseWithoutOr();
}

// Collects the bits to set and the bits to clear separately, so the caller can apply them to a
// default. Each term is read without a top-level '|', so NOT covers one term: WS_CHILD | NOT
// WS_VISIBLE | WS_BORDER sets the first and last and clears the middle one.
Parser::Style Parser::StyleExpression()
{
    Style style;
    do {
        if (IsKeyword("NOT")) {
            ++position;
            style.cleared |= static_cast<uint32_t>(ExpressionWithoutOr());
        } else {
            style.set |= static_cast<uint32_t>(ExpressionWithoutOr());
        }
    } while (Accept("|"));
    return style;
}

// Checks before narrowing, since a plain cast would turn 65536 into 0. The bounds 0 and 65535 are
// accepted.
uint16_t Parser::ResourceId(const Token &at, int64_t value)
{
    if (value < 0 || value > 0xFFFF)
        throw CompileError(at.file, at.line, "resource id " + std::to_string(value) + " is not a 16-bit number");
    return static_cast<uint16_t>(value);
}

// A macro counts as a string only when its body is exactly one string token. This decides between
// text and number where a statement allows both, and it does not move the cursor.
bool Parser::StringNext() const
{
    if (Peek().kind == TokenKind::string)
        return true;
    if (Peek().kind != TokenKind::identifier)
        return false;
    const auto found = preprocessor.Macros().find(Peek().text);
    return found != preprocessor.Macros().end() && found->second.tokens.size() == 1 &&
           found->second.tokens[0].kind == TokenKind::string;
}

// Joins neighbouring strings, written directly or through macros: "ab" "cd" gives abcd. At least
// one is required; what names the place in the error message.
std::string Parser::String(const char *what)
{
    if (!StringNext())
        Fail(std::string(what) + ": a string is expected");
    std::string text;
    while (StringNext()) {
        const Token &t = Next();
        // The lookup cannot miss, because StringNext has just found this macro.
        text += Text(t.kind == TokenKind::string ? t : preprocessor.Macros().at(t.text).tokens[0]);
    }
    return text;
}

// Converts the UTF-8 token text to the one-byte character set. Converting back and comparing finds
// characters that were lost on the way, so they become an error instead of wrong text.
std::string Parser::Text(const Token &t) const
{
    const QString unicode = QString::fromUtf8(t.text.data(), static_cast<qsizetype>(t.text.size()));
    std::string bytes = QStringToAnsi(unicode);
    if (AnsiToQString(bytes) != unicode)
        throw CompileError(t.file, t.line, "text has characters outside Windows-1252");
    return bytes;
}

// Type and id together form the key, so a menu and a dialog may share a number. The place of
// definition is stored so that a later duplicate can name it.
void Parser::Add(uint16_t type, uint16_t id, Bytes payload, const Token &at)
{
    for (const auto &r : resources)
        if (r.type == type && r.id == id)
            throw CompileError(at.file, at.line, "resource " + std::to_string(id) + " of type " + std::to_string(type) +
                                                     " is already defined at " + r.origin);
    resources.push_back({type, id, std::move(payload.data), at.file + ":" + std::to_string(at.line)});
}

// --- Statements

void Parser::Statement()
{
    // LANGUAGE and STRINGTABLE have no id in front, so they must be handled before an id is read.
    if (IsKeyword("LANGUAGE")) {
        SkipOptions();
        return;
    }
    if (IsKeyword("STRINGTABLE")) {
        ++position;
        StringTable();
        return;
    }
    const Token start = Peek();
    // The type is the second token, after the id. Testing it before the id is evaluated lets a
    // skipped block have an id that is not a known name.
    for (const char *ignored : kIgnoredTypes)
        if (Peek(1).kind == TokenKind::identifier && SameWord(Peek(1).text, ignored)) {
            position += 2;
            SkipBlock();
            return;
        }
    // The expression ends by itself before the type, because an identifier cannot continue it.
    const uint16_t id = ResourceId(start, Expression());
    const Token typeToken = Next();
    if (typeToken.kind != TokenKind::identifier)
        throw CompileError(typeToken.file, typeToken.line, "resource type expected");
    const std::string &type = typeToken.text;
    // Options may stand between the type and the body, so the methods below start at the body.
    // Most of them use the token just before it as the place for errors.
    SkipOptions();
    if (SameWord(type, "MENU") || SameWord(type, "MENUEX"))
        Menu(id);
    else if (SameWord(type, "ACCELERATORS"))
        Accelerators(id);
    else if (SameWord(type, "DIALOG") || SameWord(type, "DIALOGEX"))
        Dialog(id, SameWord(type, "DIALOGEX"));
    else if (SameWord(type, "TOOLBAR"))
        ToolBar(id);
    else if (SameWord(type, "BITMAP"))
        Image(RT_BITMAP, id);
    else if (SameWord(type, "ICON"))
        Image(RT_ICON, id);
    else if (SameWord(type, "CURSOR"))
        Image(RT_CURSOR, id);
    else if (SameWord(type, "VERSIONINFO"))
        VersionInfo(id);
    else
        throw CompileError(typeToken.file, typeToken.line, "unknown resource type '" + type + "'");
}

// Each entry becomes a resource of its own, so an id must be unique across all string tables of
// the script.
void Parser::StringTable()
{
    SkipOptions();
    Begin();
    while (!AtEnd()) {
        const Token at = Peek();
        const uint16_t id = ResourceId(at, Expression());
        // The comma between id and text is optional.
        Accept(",");
        Bytes text;
        const std::string value = String("STRINGTABLE");
        // The payload is the bare text, without the length that Bytes::Text would put in front.
        text.data.assign(value.begin(), value.end());
        Add(RT_STRING, id, std::move(text), at);
    }
}

void Parser::Menu(uint16_t id)
{
    const Token at = tokens[position - 1];
    Bytes out;
    MenuItems(out);
    Add(RT_MENU, id, std::move(out), at);
}

// Writes the number of items, then for each its flags, command and text. A popup is followed
// directly by its own list in the same form, written by a recursive call, so a reader must descend
// at MF_POPUP before it goes on to the next sibling.
void Parser::MenuItems(Bytes &out)
{
    Begin();
    Bytes items;
    uint32_t count = 0;
    while (!AtEnd()) {
        const bool popup = IsKeyword("POPUP");
        if (!popup && !IsKeyword("MENUITEM"))
            Fail("MENUITEM or POPUP expected");
        ++position;
        ++count;
        if (!popup && IsKeyword("SEPARATOR")) {
            ++position;
            // A separator gets command 0 and an empty text, so it has the same fields as other
            // items.
            items.U16(MF_SEPARATOR);
            items.U16(0);
            items.Text({});
            continue;
        }
        const std::string text = String("menu item");
        uint32_t flags = popup ? MF_POPUP : 0, command = 0;
        if (!popup) {
            Expect(",");
            const Token at = Peek();
            const int64_t value = Expression();
            if (value < 0 || value > 0xFFFF)
                throw CompileError(at.file, at.line, "menu command ids are 16-bit numbers");
            command = static_cast<uint32_t>(value);
        }
        // Options may be separated by commas or only by spaces. The next MENUITEM, POPUP or END is
        // an identifier too; it enters the loop, matches nothing and is left unread by the break.
        while (Accept(",") || Peek().kind == TokenKind::identifier) {
            if (IsKeyword("CHECKED")) flags |= MF_CHECKED;
            else if (IsKeyword("GRAYED")) flags |= MF_GRAYED;
            else if (IsKeyword("INACTIVE")) flags |= MF_DISABLED;
            else if (IsKeyword("HELP")) flags |= MF_HELP;
            else if (IsKeyword("MENUBREAK")) flags |= MF_MENUBREAK;
            else if (IsKeyword("MENUBARBREAK")) flags |= MF_MENUBARBREAK;
            else break;
            ++position;
        }
        items.U16(flags);
        items.U16(command);
        items.Text(text);
        // Must come after the popup's own fields, as its items follow them in the payload.
        if (popup)
            MenuItems(items);
    }
    out.U16(count);
    out.data.insert(out.data.end(), items.data.begin(), items.data.end());
}

// Writes the number of entries, then flags, key and command for each. The key is given as a string
// or as a number, and its final value is settled only after the options, since VIRTKEY changes how
// a string is read.
void Parser::Accelerators(uint16_t id)
{
    const Token at = tokens[position - 1];
    Begin();
    Bytes entries;
    uint32_t count = 0;
    while (!AtEnd()) {
        const Token event = Peek();
        std::string keyText;
        int64_t key = 0;
        if (event.kind == TokenKind::string) {
            keyText = Text(Next());
            // The text is already in the one-byte set, so size counts characters. A single "^" is
            // an ordinary key.
            if (keyText.empty() || keyText.size() > 2 || (keyText.size() == 2 && keyText[0] != '^'))
                throw CompileError(event.file, event.line, "an accelerator key is one character or ^ and one");
        } else {
            key = Expression();
        }
        Expect(",");
        const uint16_t command = ResourceId(Peek(), Expression());
        uint32_t flags = 0;
        bool ascii = false;
        while (Accept(",") || Peek().kind == TokenKind::identifier) {
            if (IsKeyword("VIRTKEY")) flags |= FVIRTKEY;
            else if (IsKeyword("ASCII")) ascii = true;
            else if (IsKeyword("NOINVERT")) flags |= FNOINVERT;
            else if (IsKeyword("SHIFT")) flags |= FSHIFT;
            else if (IsKeyword("CONTROL")) flags |= FCONTROL;
            else if (IsKeyword("ALT")) flags |= FALT;
            else break;
            ++position;
        }
        // ASCII is the default and is not stored; the word matters only for this check.
        if (ascii && (flags & FVIRTKEY))
            throw CompileError(event.file, event.line, "an accelerator is ASCII or VIRTKEY, not both");
        if (keyText.size() == 2) {
            if (flags & FVIRTKEY)
                throw CompileError(event.file, event.line, "a ^ key cannot be a VIRTKEY");
            // Control characters lie 0x40 below the capital letters: "^c" becomes 'C', 0x43, and
            // then 3.
            key = std::toupper(static_cast<unsigned char>(keyText[1])) - 0x40;
        } else if (!keyText.empty()) {
            const unsigned char c = static_cast<unsigned char>(keyText[0]);
            // Virtual-key codes of letters equal their capitals, so "a" gives 0x41 with VIRTKEY
            // and 0x61 without.
            key = (flags & FVIRTKEY) ? std::toupper(c) : c;
        }
        // Also catches ^ keys with no control character: "^1" gives 0x31 - 0x40, which is
        // negative.
        if (key <= 0 || key > 0xFFFF)
            throw CompileError(event.file, event.line, "accelerator key out of range");
        entries.U8(flags);
        entries.U16(static_cast<uint32_t>(key));
        entries.U16(command);
        ++count;
    }
    Bytes out;
    out.U16(count);
    out.data.insert(out.data.end(), entries.data.begin(), entries.data.end());
    Add(RT_ACCELERATOR, id, std::move(out), at);
}

// Reads the position and size, then the optional statements in free order up to the block, and
// writes a header with a fixed set of fields followed by the controls.
void Parser::Dialog(uint16_t id, bool extended)
{
    const Token at = tokens[position - 1];
    int64_t rect[4];
    for (int i = 0; i < 4; ++i) {
        if (i)
            Expect(",");
        rect[i] = Expression();
    }
    uint32_t helpId = 0;
    if (extended && Accept(","))
        helpId = static_cast<uint32_t>(Expression());
    // Flags are needed because a written value can equal the default: STYLE 0 is not the same as
    // no STYLE, and an empty CAPTION still counts.
    bool hasStyle = false, hasCaption = false, hasFont = false;
    Style style;
    uint32_t exStyle = 0, menu = 0, pointSize = 0, weight = FW_NORMAL, italic = 0, charset = DEFAULT_CHARSET;
    std::string caption, className, face;
    while (!IsKeyword("BEGIN") && !Peek().Is("{")) {
        if (IsKeyword("STYLE")) {
            ++position;
            style = StyleExpression();
            hasStyle = true;
        } else if (IsKeyword("EXSTYLE")) {
            ++position;
            exStyle = static_cast<uint32_t>(Expression());
        } else if (IsKeyword("CAPTION")) {
            ++position;
            caption = String("CAPTION");
            hasCaption = true;
        } else if (IsKeyword("FONT")) {
            ++position;
            pointSize = static_cast<uint32_t>(Expression());
            Expect(",");
            face = String("FONT");
            hasFont = true;
            // Weight, italic and charset can be left out only from the end; what is missing keeps
            // the default set above.
            if (Accept(",")) {
                weight = static_cast<uint32_t>(Expression());
                if (Accept(",")) {
                    italic = Expression() ? 1 : 0;
                    if (Accept(","))
                        charset = static_cast<uint32_t>(Expression());
                }
            }
        } else if (IsKeyword("MENU")) {
            ++position;
            menu = ResourceId(Peek(), Expression());
        } else if (IsKeyword("CLASS")) {
            ++position;
            className = String("CLASS");
        } else if (IsKeyword("LANGUAGE") || IsKeyword("CHARACTERISTICS") || IsKeyword("VERSION")) {
            SkipOptions();
        } else {
            Fail("unknown dialog statement '" + Peek().text + "'");
        }
    }
    uint32_t finalStyle = hasStyle ? style.Apply(0) : (WS_POPUP | WS_BORDER | WS_SYSMENU);
    // The statements themselves switch on these bits, so a script need not repeat them in STYLE.
    if (hasCaption)
        finalStyle |= WS_CAPTION;
    if (hasFont)
        finalStyle |= DS_SETFONT;
    Bytes out;
    out.U32(finalStyle);
    out.U32(exStyle);
    // Keeps the low 16 bits, so a negative coordinate is stored in two's complement: -10 becomes
    // 0xFFF6.
    for (int64_t v : rect)
        out.U16(static_cast<uint32_t>(v) & 0xFFFF);
    out.U32(helpId);
    out.Text(caption);
    out.U16(menu);
    out.Text(className);
    // The font fields are written even without a FONT statement, then with size 0 and an empty
    // face, so the layout does not vary.
    out.U16(pointSize);
    out.U16(weight);
    out.U8(italic);
    out.U8(charset);
    out.Text(face);
    DialogControls(out, extended);
    Add(RT_DIALOG, id, std::move(out), at);
}

// Writes the number of controls and then their records, each appended by Control.
void Parser::DialogControls(Bytes &out, bool extended)
{
    Begin();
    Bytes controls;
    uint32_t count = 0;
    while (!AtEnd()) {
        if (Peek().kind != TokenKind::identifier)
            Fail("control statement expected");
        const std::string keyword = Next().text;
        Control(controls, keyword, extended);
        ++count;
    }
    out.U16(count);
    out.data.insert(out.data.end(), controls.data.begin(), controls.data.end());
}

// The caller has already taken the keyword. Most statements read text, id, rectangle and then
// optional styles; CONTROL has its class and style between id and rectangle.
void Parser::Control(Bytes &out, const std::string &keyword, bool extended)
{
    const ControlKind *kind = nullptr;
    for (const auto &k : kControls)
        if (SameWord(keyword, k.keyword))
            kind = &k;
    if (!kind)
        Fail("unknown control statement '" + keyword + "'");
    const bool isControl = SameWord(keyword, "CONTROL");
    const bool isIcon = SameWord(keyword, "ICON");
    std::string text;
    uint32_t imageId = 0;
    if (kind->hasText) {
        // Text is tested first, so a macro that stands for a string is used as text and not
        // evaluated as a number.
        if (StringNext()) {
            text = String(kind->keyword);
        } else {
            const Token at = Peek();
            imageId = ResourceId(at, Expression()); // an image resource by number
        }
        Expect(",");
    }
    const int64_t id = Expression();
    Expect(",");
    std::string className = kind->className;
    Style style;
    if (isControl) {
        // The class may be a string or a bare word; both are brought to the standard spelling.
        if (StringNext())
            className = ClassName(String("CONTROL class"));
        else if (Peek().kind == TokenKind::identifier)
            className = ClassName(Next().text);
        else
            Fail("control class expected");
        Expect(",");
        style = StyleExpression();
        Expect(",");
    }
    int64_t rect[4] = {0, 0, 0, 0};
    // ICON may omit its width and height, which then stay 0. In the loop its third and fourth
    // values are read only if a comma follows, while the other controls require all four.
    const int required = isIcon ? 2 : 4;
    for (int i = 0; i < 4; ++i) {
        if (i >= required && !Accept(","))
            break;
        if (i > 0 && i < required)
            Expect(",");
        rect[i] = Expression();
    }
    uint32_t exStyle = 0, helpId = 0;
    // CONTROL has read its style already, so the first value after its rectangle is the extended
    // style.
    if (!isControl && Accept(","))
        style = StyleExpression();
    if (Accept(",")) {
        exStyle = static_cast<uint32_t>(Expression());
        if (extended && Accept(","))
            helpId = static_cast<uint32_t>(Expression());
    }
    if (extended && (IsKeyword("BEGIN") || Peek().Is("{")))
        SkipBlock(); // control data, not used here
    out.U32(style.Apply(WS_CHILD | WS_VISIBLE | kind->style));
    out.U32(exStyle);
    out.U32(helpId);
    for (int64_t v : rect)
        out.U16(static_cast<uint32_t>(v) & 0xFFFF);
    // Control ids are not limited to 16 bits like resource ids: -1 is stored as 0xFFFFFFFF.
    out.U32(static_cast<uint32_t>(id));
    out.Text(className);
    out.Text(text);
    out.U16(imageId);
}

// Reads the size of one button, 1 to 256 each way, and then the buttons in order.
void Parser::ToolBar(uint16_t id)
{
    const Token at = tokens[position - 1];
    const int64_t width = Expression();
    Expect(",");
    const int64_t height = Expression();
    if (width <= 0 || height <= 0 || width > 256 || height > 256)
        throw CompileError(at.file, at.line, "toolbar button size out of range");
    Begin();
    std::vector<uint32_t> ids;
    while (!AtEnd()) {
        if (IsKeyword("SEPARATOR")) {
            ++position;
            // A separator takes a place in the list with id 0 and is included in the count written
            // below.
            ids.push_back(0);
        } else if (IsKeyword("BUTTON")) {
            ++position;
            ids.push_back(ResourceId(Peek(), Expression()));
        } else {
            Fail("BUTTON or SEPARATOR expected");
        }
    }
    Bytes out;
    out.U16(1);
    out.U16(static_cast<uint32_t>(width));
    out.U16(static_cast<uint32_t>(height));
    out.U16(static_cast<uint32_t>(ids.size()));
    for (uint32_t v : ids)
        out.U16(v);
    Add(RT_TOOLBAR, id, std::move(out), at);
}

// The type only decides where the image is filed; icons, cursors and bitmaps pass the same content
// test and are stored as the unchanged file.
void Parser::Image(uint16_t type, uint16_t id)
{
    const Token at = Peek();
    const std::string name = String("image file");
    // The file of the token is passed along so that the search can take the script's own place
    // into account.
    const std::string path = preprocessor.FindFile(name, at.file);
    if (path.empty())
        throw CompileError(at.file, at.line, "cannot find image \"" + name + "\"");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened yields no bytes and so fails here as well.
    if (!IsPng(bytes) && !IsSvg(bytes))
        throw CompileError(at.file, at.line, "\"" + name + "\" is neither PNG nor SVG");
    // Recorded so that the caller can list the image among the dependencies of the output.
    files.push_back(path);
    Bytes out;
    out.data = std::move(bytes);
    Add(type, id, std::move(out), at);
}

// Writes the eight version words, the five values, the counted string blocks and the counted
// translation numbers, in this order.
void Parser::VersionInfo(uint16_t id)
{
    const Token at = tokens[position - 1];
    uint32_t fixed[8] = {0, 0, 0, 0, 0, 0, 0, 0}; // versions as 4 dwords of two words each, then 5 values
    // Defaults in the order of valueNames; the two arrays are used with the same index.
    uint32_t values[5] = {VS_FFI_FILEFLAGSMASK, 0, VOS__WINDOWS32, VFT_APP, VFT2_UNKNOWN};
    const char *const valueNames[5] = {"FILEFLAGSMASK", "FILEFLAGS", "FILEOS", "FILETYPE", "FILESUBTYPE"};
    while (!IsKeyword("BEGIN") && !Peek().Is("{")) {
        const bool file = IsKeyword("FILEVERSION"), product = IsKeyword("PRODUCTVERSION");
        if (file || product) {
            ++position;
            for (int i = 0; i < 4; ++i) {
                // Missing numbers stay 0: FILEVERSION 1,2 gives 1, 2, 0, 0. The file version fills
                // words 0 to 3, the product version words 4 to 7.
                if (i && !Accept(","))
                    break;
                fixed[(product ? 4 : 0) + i] = static_cast<uint32_t>(Expression()) & 0xFFFF;
            }
            continue;
        }
        bool known = false;
        for (int i = 0; i < 5; ++i)
            if (IsKeyword(valueNames[i])) {
                ++position;
                values[i] = static_cast<uint32_t>(Expression());
                known = true;
            }
        if (!known)
            Fail("unknown VERSIONINFO statement '" + Peek().text + "'");
    }
    Bytes blocks, translations;
    uint32_t blockCount = 0, translationCount = 0;
    Begin();
    while (!AtEnd()) {
        if (!IsKeyword("BLOCK"))
            Fail("BLOCK expected");
        ++position;
        const std::string outer = String("BLOCK");
        Begin();
        while (!AtEnd()) {
            if (IsKeyword("VALUE")) { // VarFileInfo: "Translation", language, code page, ...
                ++position;
                // The key is read and dropped; only the numbers after it are kept.
                String("VALUE");
                while (Accept(",")) {
                    translations.U16(static_cast<uint32_t>(Expression()));
                    // Counts single numbers, not pairs, so one language with its code page adds 2.
                    ++translationCount;
                }
                continue;
            }
            if (!IsKeyword("BLOCK"))
                Fail("BLOCK or VALUE expected in " + outer);
            ++position;
            // The block name goes out at once, but its pairs wait in their own buffer until their
            // number is known. The name of the outer block is not stored.
            blocks.Text(String("BLOCK"));
            Begin();
            Bytes pairs;
            uint32_t pairCount = 0;
            while (!AtEnd()) {
                if (!IsKeyword("VALUE"))
                    Fail("VALUE expected");
                ++position;
                const std::string key = String("VALUE");
                Expect(",");
                std::string value = String("VALUE");
                // Scripts often end these values with \0. Lengths are stored, so the zeros are
                // dropped: "1.0\0" is kept as three characters.
                while (!value.empty() && value.back() == '\0')
                    value.pop_back();
                pairs.Text(key);
                pairs.Text(value);
                ++pairCount;
            }
            blocks.U16(pairCount);
            blocks.data.insert(blocks.data.end(), pairs.data.begin(), pairs.data.end());
            ++blockCount;
        }
    }
    Bytes out;
    for (uint32_t v : fixed)
        out.U16(v);
    for (uint32_t v : values)
        out.U32(v);
    out.U16(blockCount);
    out.data.insert(out.data.end(), blocks.data.begin(), blocks.data.end());
    out.U16(translationCount);
    out.data.insert(out.data.end(), translations.data.begin(), translations.data.end());
    Add(RT_VERSION, id, std::move(out), at);
}

} // namespace rc
