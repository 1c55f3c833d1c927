// The box-text fitter: the text and its tokens, the fonts, and the layout
// of a diagram title's text.
#include "box_text_fitter.h"
#include "box.h"
#include "settings/outline_prefs.h"
#include "item_text_parser.h"
#include "platform/code_page.h"
#include "platform/gdi/device_context.h"
#include "shapes/draw_globals.h"
#include <cstddef>
#include <cstring>
#include <algorithm>

// Turns a box's display text into measured tokens and lays them out, titles through LayoutTitle
// and other kinds through FitToShape. The constructor prepares the text, selects the box's font
// and reads its metrics; Fit then tokenizes by letter or by word, as g_wrapByLetter says. Token
// widths hold only for the font selected at that moment, so RefitWithFont selects, measures and
// tokenizes anew. ContextKey and InputKey digest device state, settings and box data into numbers
// that can be compared in place of the inputs.
bool g_wrapByLetter = false;

namespace {

// The texts the tokens stand for; a title's lines keep them.
constexpr std::string_view LINE_BREAK_TEXT = "  ";
constexpr std::string_view AREA_BREAK_TEXT = "   ";

bool IsLeadByte(char c)
{
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    return IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE;
}

} // namespace

BOX_TEXT_FITTER::BOX_TEXT_FITTER(DeviceContext &context, BOX &fittedBox) : dc(context), box(fittedBox)
{
    PrepareText();
    // Must come before ReadMetrics, which measures with whatever font the context holds. A box
    // without a font is measured with the context's current one.
    if (Font *font = box.GetFont())
        SelectFont(font);
    ReadMetrics();
    const OUTLINE_PREFS &prefs = GetOutlinePrefs();
    newLineSymbol = prefs.newTextLine;
    newAreaSymbol = prefs.newTextArea;
}

BOX_TEXT_FITTER::~BOX_TEXT_FITTER()
{
    // Puts back the font the context held before the first selection, so it is not left holding a
    // font of the box or the fitter.
    if (fontSelected && previousFont)
        dc.SelectObject(previousFont);
}

void BOX_TEXT_FITTER::PrepareText()
{
    ITEM_TEXT_PARSER parser;
    parser.Parse(box.GetDisplayText());
    text = parser.GetDisplayText();
}

namespace {

// FNV-1a over the pieces, each followed by its length so that two pieces
// cannot run into each other.
class INPUT_DIGEST {
public:
    void Add(const void *data, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<const unsigned char *>(data)[i]) * 1099511628211ull;
        hash = (hash ^ size) * 1099511628211ull;
    }
    void Add(std::string_view piece) { Add(piece.data(), piece.size()); }
    // Hashes the raw bytes, so a type with padding could give different keys for equal values; int
    // arrays have none.
    template <class T> void AddValue(const T &value) { Add(&value, sizeof value); }
    // Zero is never returned, which leaves it free to mean "no key".
    uint64_t Value() const { return hash == 0 ? 1 : hash; }

private:
    uint64_t hash = 1469598103934665603ull;
};

} // namespace

uint64_t BOX_TEXT_FITTER::ContextKey(DeviceContext &dc)
{
    INPUT_DIGEST digest;
    const SIZE window = dc.GetWindowExt(), viewport = dc.GetViewportExt();
    // Text extents depend on the mapping mode, the extents and the resolution, so a change in one
    // of them has to change the key.
    const int fields[] = {dc.GetMapMode(), window.cx, window.cy, viewport.cx, viewport.cy,
                          dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY), dc.IsPrinting()};
    digest.AddValue(fields);
    const OUTLINE_PREFS &prefs = GetOutlinePrefs();
    digest.Add(prefs.newTextLine);
    digest.Add(prefs.newTextArea);
    digest.Add(ITEM_TEXT_PARSER::SettingsKey());
    digest.AddValue(g_wrapByLetter);
    digest.AddValue(g_shapeLibrary);
    return digest.Value();
}

uint64_t BOX_TEXT_FITTER::InputKey(uint64_t contextKey, const BOX &box, const std::string &displayText)
{
    INPUT_DIGEST digest;
    digest.AddValue(contextKey);
    digest.Add(displayText);
    const int fields[] = {box.kind, box.attributes.shape, box.attributes.GetTextSetting(),
                          box.x, box.y, box.width, box.height};
    digest.AddValue(fields);
    LOGFONT font;
    if (const Font *own = box.GetFont())
        own->GetLogFont(&font);
    digest.Add(&font, offsetof(LOGFONT, lfFaceName));
    // Only the name up to its zero byte is hashed; bytes behind it have no meaning and could tell
    // equal fonts apart.
    digest.Add(std::string_view(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)));
    return digest.Value();
}

void BOX_TEXT_FITTER::SelectFont(const Font *font)
{
    Font *replaced = dc.SelectObject(const_cast<Font *>(font));
    // Only the first replaced font is kept. A later call, as from RefitWithFont, gets back the
    // fitter's own earlier choice, which must not be restored at the end.
    if (!fontSelected) {
        previousFont = replaced;
        fontSelected = true;
    }
}

void BOX_TEXT_FITTER::ReadMetrics()
{
    TEXTMETRIC metrics;
    dc.GetTextMetrics(&metrics);
    leading = metrics.tmExternalLeading;
    lineHeight = metrics.tmHeight;
    blankWidth = dc.GetTextExtent(" ").cx;
}

void BOX_TEXT_FITTER::AddToken(TOKEN_KIND kind, std::string_view piece)
{
    TOKEN token{kind, std::string(piece), 0};
    // Break tokens keep width 0, as their text only stands for the break.
    if (kind == TOKEN_WORD || kind == TOKEN_BLANK)
        token.width = dc.GetTextExtent(piece).cx;
    tokens.push_back(std::move(token));
}

void BOX_TEXT_FITTER::BuildLines()
{
    // Cleared first because RefitWithFont builds the tokens a second time with another font.
    tokens.clear();
    if (g_wrapByLetter)
        TokenizeByLetter();
    else
        TokenizeByWord();
    box.attributes.SetTextFits(false);
    cursor = 0;
}

// A return and its line feed make one line break, as in word wrapping.
void BOX_TEXT_FITTER::TokenizeByLetter()
{
    const std::string_view all = text;
    // Only a symbol of exactly one character can match here; a longer one is split into letters
    // like other text.
    auto equals = [](const std::string &symbol, char c) { return symbol.size() == 1 && symbol[0] == c; };
    for (size_t i = 0; i < all.size(); ++i) {
        const char c = all[i];
        if (IsLeadByte(c) && i + 1 < all.size()) {
            // Takes both bytes as one letter; the increment here and the loop's own step past the
            // pair. A lead byte at the very end of the text goes through the tests below as a
            // single byte.
            AddToken(TOKEN_WORD, all.substr(i++, 2));
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n')
                ++i;
            AddToken(TOKEN_LINE_BREAK, LINE_BREAK_TEXT);
        } else if (equals(newLineSymbol, c)) {
            AddToken(TOKEN_LINE_BREAK, LINE_BREAK_TEXT);
        } else if (equals(newAreaSymbol, c)) {
            AddToken(TOKEN_AREA_BREAK, AREA_BREAK_TEXT);
        } else {
            AddToken(c == ' ' ? TOKEN_BLANK : TOKEN_WORD, all.substr(i, 1));
        }
    }
}

// Words end at a blank, a return or the first character of either symbol.
// A return skips the line feed after it only when there is one.
void BOX_TEXT_FITTER::TokenizeByWord()
{
    const std::string_view all = text;
    auto startsSymbol = [](const std::string &symbol, char c) { return !symbol.empty() && symbol[0] == c; };
    auto isDelimiter = [&](char c) {
        return c == ' ' || c == '\r' || startsSymbol(newLineSymbol, c) || startsSymbol(newAreaSymbol, c);
    };
    size_t start = 0, i = 0;
    while (i < all.size()) {
        // Pairs are stepped over whole, so a second byte that happens to equal a delimiter does
        // not split the character.
        if (IsLeadByte(all[i]) && i + 1 < all.size()) {
            i += 2;
            continue;
        }
        if (!isDelimiter(all[i])) {
            ++i;
            continue;
        }
        // Skipped when nothing lies between two delimiters, so no empty words arise: "ab  cd"
        // gives a word, two blanks and a word.
        if (i > start)
            AddToken(TOKEN_WORD, all.substr(start, i - start));
        const std::string_view rest = all.substr(i);
        if (all[i] == '\r') {
            AddToken(TOKEN_LINE_BREAK, LINE_BREAK_TEXT);
            i += rest.size() > 1 && rest[1] == '\n' ? 2 : 1;
        } else if (!newLineSymbol.empty() && rest.starts_with(newLineSymbol)) {
            AddToken(TOKEN_LINE_BREAK, LINE_BREAK_TEXT);
            i += newLineSymbol.size();
        } else if (!newAreaSymbol.empty() && rest.starts_with(newAreaSymbol)) {
            AddToken(TOKEN_AREA_BREAK, AREA_BREAK_TEXT);
            i += newAreaSymbol.size();
        } else {
            AddToken(all[i] == ' ' ? TOKEN_BLANK : TOKEN_WORD, rest.substr(0, 1));
            ++i;
        }
        start = i;
    }
    if (start < all.size())
        AddToken(TOKEN_WORD, all.substr(start));
}

void BOX_TEXT_FITTER::Fit()
{
    BuildLines();
    if (box.kind == ITEM_TITLE)
        LayoutTitle();
    else
        FitToShape();
}

bool BOX_TEXT_FITTER::RefitWithFont(const LOGFONT &logFont)
{
    box.Recalc();
    refitFont.DeleteObject();
    refitFont.CreateFontIndirect(&logFont);
    // The font goes in before the metrics and tokens are taken, since both are measured with the
    // selected font.
    SelectFont(&refitFont);
    ReadMetrics();
    BuildLines();
    return FitToShape();
}

// A line break starts a new line whose text begins with the break's two
// blanks; the title keeps its top and centre and takes the lines' size,
// at least 50 units of text height.
void BOX_TEXT_FITTER::LayoutTitle()
{
    // Starts with one line, so an empty text still yields a line.
    std::vector<BOX_TEXT_LINE> lines(1);
    for (const TOKEN &token : tokens) {
        if (token.kind == TOKEN_LINE_BREAK)
            lines.emplace_back();
        lines.back().text += token.text;
    }
    const int step = leading + lineHeight;
    int total = static_cast<int>(lines.size()) * step;
    // Centres short text in the minimum height. Two lines of height 16 without leading make 32, so
    // the shift is 9, the lines sit at 9 and 25, and the total becomes 50.
    const int shift = total < 50 ? (50 - total) / 2 : 0;
    total = std::max(total, 50);
    int widest = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        lines[k].spanWidth = dc.GetTextExtent(lines[k].text).cx;
        lines[k].y = leading + static_cast<int>(k) * step + shift;
        widest = std::max(widest, lines[k].spanWidth);
    }
    for (BOX_TEXT_LINE &line : lines) {
        // Needs the line's own width, so it comes before spanWidth is overwritten with the common
        // one. A line of 60 in a widest of 100 starts at 20.
        line.x = (widest - line.spanWidth) / 2;
        line.spanWidth = widest;
    }
    const RECT old = box.GetRect();
    RECT fitted{box.x - widest / 2, old.top, 0, old.top + leading + total};
    // The rectangle is pushed right, not cut: with centre 30 and width 100 the left edge goes from
    // -20 to 1 and the right edge to 101, so the centre moves.
    if (fitted.left < 0)
        fitted.left = 1;
    fitted.right = fitted.left + widest;
    SetItemRect(&box, fitted);
    box.textLines = std::move(lines);
}

// Refits a title's box and returns 1 only if its height changed and it carries no own or branch
// offset. Null and boxes of other kinds give 0 and stay untouched.
int FitTitleBoxHeight(BOX *box)
{
    if (!box || box->kind != ITEM_TITLE)
        return 0;
    const int before = box->height;
    box->Recalc();
    DeviceContext dc;
    dc.CreateCompatibleDC(nullptr);
    // The temporary fitter ends with this statement and so restores the context's font before the
    // context itself goes.
    BOX_TEXT_FITTER(dc, *box).Fit();
    const bool offset = box->ownOffset.cx || box->ownOffset.cy || box->branchOffset.cx || box->branchOffset.cy;
    // FIXME: also 0 while the box tree answers its layout query with 1,
    // once the tree keeps that query.
    return box->height != before && !offset ? 1 : 0;
}
