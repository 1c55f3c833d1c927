// Lays a box's text out inside the text areas of the box's shape: the text
// is cut into words (or letters), the words are laid line by line into the
// span each text area has at the line's height, the lines are centred
// vertically in the area, and the text flows on into the next area. The
// fitted lines go to the box for painting, with the box's text-fits bit.
// The fit commands grow or shrink the box, or change its font, until the
// text fits; a diagram title's text is laid out as centred lines instead.
//
// Text is measured on the given device context with its integer extents.
//
// Sources: box_text_fitter.cpp (tokens, fonts, titles),
// box_text_layout.cpp (text areas), box_fit_commands.cpp (fit commands).
#pragma once
#include "box_text_line.h"
#include "platform/gdi/font.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BOX;
class DeviceContext;
class SHAPE;

// The program setting "WrapByLetterFlag": box texts break between any two
// letters instead of between words. The program settings set it.
extern bool g_wrapByLetter;

// The fit commands, by their offset from the first command id.
enum FIT_COMMAND {
    FIT_GROW_PROPORTIONALLY = 0, // "Grow Box to Text"
    FIT_GROW_HORIZONTALLY = 1,
    FIT_GROW_VERTICALLY = 2,
    FIT_ADJUST_PROPORTIONALLY = 3, // "Fit Box to Text"
    FIT_ADJUST_HORIZONTALLY = 4,
    FIT_ADJUST_VERTICALLY = 5,
    FIT_FONT_AUTO = 6, // "Fit Text Font to Box"
    FIT_FONT_REDUCE = 7,
    FIT_FONT_ENLARGE = 8,
};
constexpr int FIRST_FIT_COMMAND_ID = 32839;

class BOX_TEXT_FITTER {
public:
    // Takes the box's display text, selects the box's font into the context
    // and reads its metrics and the two text-control symbols.
    BOX_TEXT_FITTER(DeviceContext &dc, BOX &box);
    // Selects the context's earlier font again.
    ~BOX_TEXT_FITTER();
    BOX_TEXT_FITTER(const BOX_TEXT_FITTER &) = delete;
    BOX_TEXT_FITTER &operator=(const BOX_TEXT_FITTER &) = delete;

    // The text to lay out: the box's display text without comments and
    // without its leading connection text.
    void PrepareText();
    // Cuts the text into measured tokens; resets the box's text-fits bit.
    void BuildLines();
    // Lays the tokens into the shape's text areas and gives the lines to
    // the box; the text-fits bit is set when every token found a place.
    // Nothing without a library shape. Answers whether the text fits.
    bool FitToShape();
    // BuildLines, then FitToShape (LayoutTitle for a diagram title).
    void Fit();
    // Lays the text out again with a font made from the description;
    // answers whether the text fits.
    bool RefitWithFont(const LOGFONT &logFont);
    // Runs fit command n (FIT_COMMAND) on the box: 0 when the box has no
    // library shape or its shape no text area, else 1.
    int ApplyFitCommand(int n);
    // The box grows in proportion until its text fits; a text that fits
    // no size up to the fit commands' limit leaves the box as it was.
    // Answers whether the text fits.
    bool GrowToShowText();
    // A diagram title's text as centred lines; the title takes their size.
    void LayoutTitle();

    const std::string &GetText() const { return text; }
    // Digests of everything a fit reads, never 0. ContextKey: the context's
    // mapping and resolution, the text-control symbols, the settings the
    // text's parse reads, the wrap setting and the shape library; the same
    // for every box of a pass. InputKey adds the box's display text, kind,
    // shape, text setting, size, place and font description.
    static uint64_t ContextKey(DeviceContext &dc);
    static uint64_t InputKey(uint64_t contextKey, const BOX &box, const std::string &displayText);

private:
    enum TOKEN_KIND { TOKEN_WORD, TOKEN_BLANK, TOKEN_LINE_BREAK, TOKEN_AREA_BREAK };
    struct TOKEN {
        TOKEN_KIND kind;
        std::string text;
        int width = 0;
    };
    // What one layout of a text area gives.
    struct AREA_LAYOUT {
        std::vector<BOX_TEXT_LINE> lines;
        int linesUsed = 0;
        size_t cursorAfter = 0; // the first token not placed
        bool ended = false;     // the text, or the area's part of it, was placed
    };
    // The geometry of one line of an attempt.
    struct LINE_SLOT {
        int x0 = 0;      // span start from the box rectangle's left
        int width = 0;   // room for the text
        int y = 0;       // top from the box rectangle's top
    };

    void ReadMetrics();
    void SelectFont(const Font *font);
    void AddToken(TOKEN_KIND kind, std::string_view piece);
    void TokenizeByLetter();
    void TokenizeByWord();
    SHAPE *LookUpShape() const;
    AREA_LAYOUT LayoutIntoArea(SHAPE &shape, int mode) const;
    bool TryLines(SHAPE &shape, const RECT &r, int unit, int firstTop, int n, AREA_LAYOUT &out) const;
    void LineSlot(SHAPE &shape, const RECT &r, int unit, int top, LINE_SLOT &slot) const;
    int LastLineWithSameRoom(const RECT &r, int firstTop, int step, int k, int n) const;
    int NextWordWidth(size_t at) const;
    int WidestRoom(SHAPE &shape, const RECT &r, int unit, int firstTop, int n) const;
    // Fills one line from the cursor; answers 0 to go on, 1 at the end of
    // the tokens, 2 at an area break.
    int FillLine(size_t &cursor, const LINE_SLOT &slot, AREA_LAYOUT &out) const;
    void GrowBoxToText(int n);
    void AdjustBoxToText(int n);
    void FitFontToBox(int n);
    // Sets the half sizes and lays the text out again.
    bool TrySize(int halfWidth, int halfHeight);

    DeviceContext &dc;
    BOX &box;
    std::string text;
    std::vector<TOKEN> tokens;
    size_t cursor = 0;
    int leading = 0;    // tmExternalLeading
    int lineHeight = 0; // tmHeight
    int blankWidth = 0;
    std::string newLineSymbol;
    std::string newAreaSymbol;
    Font *previousFont = nullptr;
    bool fontSelected = false;
    Font refitFont;
};

// Refits a diagram title's height to its text on a memory context: 1 when
// the height changed and the title has no manual offset, so that the
// diagram needs a new layout; 0 for every other box.
int FitTitleBoxHeight(BOX *box);

// GrowToShowText on a memory context, for a box made or given a new text
// from an outline line, so that the whole text shows; the fitted lines stay
// with the box. A box whose size the user fixed keeps it.
void GrowBoxToShowText(BOX *box);
// Whether the box has the size its text gives it: the diagram's default
// size, grown by GrowBoxToShowText; a size the user chose is another.
bool BoxIsSizedByItsText(BOX *box);
// The box takes the size its text gives it, smaller than it was too.
void RefitBoxToText(BOX *box);
