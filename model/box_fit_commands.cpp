// The fit commands: grow the box until its text fits, shrink it to the
// text, or change the font size until the text fits the box. Sizes are
// half sizes and grow in steps of 5 up to 400; font heights change in steps
// of 2 between 6 and 71.
#include "box.h"
#include "box_text_fitter.h"
#include "diagram_model.h"
#include "platform/gdi/device_context.h"
#include "shapes/draw_globals.h"
#include "shapes/shape.h"
#include "shapes/shape_library.h"
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int SIZE_STEP = 5;
constexpr int SIZE_LIMIT = 400;
constexpr int ADJUST_START = 10;
constexpr int FONT_STEP = 2;
constexpr int SMALLEST_FONT = 6;
constexpr int LARGEST_FONT = 71;

// a x b / c; none when c is not positive (a box without a size has no
// proportions to keep).
bool Proportion(int a, int b, int c, int &result)
{
    if (c <= 0)
        return false;
    result = static_cast<int>(static_cast<long long>(a) * b / c);
    return true;
}

// Moves a font height's size by delta, keeping the height's sign (negative:
// character height, positive: cell height).
void StepHeight(LOGFONT &logFont, int delta)
{
    logFont.lfHeight += logFont.lfHeight < 0 ? -delta : delta;
}

} // namespace

int BOX_TEXT_FITTER::ApplyFitCommand(int n)
{
    SHAPE *shape = LookUpShape();
    if (!shape || !shape->FirstTextArea() || n < FIT_GROW_PROPORTIONALLY || n > FIT_FONT_ENLARGE)
        return 0;
    BuildLines();
    if (n <= FIT_GROW_VERTICALLY)
        GrowBoxToText(n);
    else if (n <= FIT_ADJUST_VERTICALLY)
        AdjustBoxToText(n);
    else
        FitFontToBox(n);
    return 1;
}

bool BOX_TEXT_FITTER::GrowToShowText()
{
    SHAPE *shape = LookUpShape();
    if (!shape || !shape->FirstTextArea())
        return false;
    BuildLines();
    const int w = box.width, h = box.height;
    GrowBoxToText(FIT_GROW_PROPORTIONALLY);
    if (box.attributes.TextFits())
        return true;
    TrySize(w, h);
    return false;
}

namespace {

// Without shapes there is nothing to measure against, and no font need be
// made (the build tools that write the shipped files have no fonts). A box
// whose size the user fixed is never fitted.
bool CanGrowToText(const BOX *box)
{
    if (!box || box->attributes.IsFixedSize())
        return false;
    SHAPE *shape = g_shapeLibrary ? g_shapeLibrary->shapes.GetAt(box->attributes.shape) : nullptr;
    return shape && shape->FirstTextArea();
}

void GrowToText(BOX &box)
{
    DeviceContext dc;
    dc.CreateCompatibleDC(nullptr);
    BOX_TEXT_FITTER(dc, box).GrowToShowText();
}

// The box at the diagram's default size, grown until its text shows.
bool GrowFromDefaultSize(BOX &box)
{
    const DIAGRAM_MODEL *diagram = box.GetDiagram();
    if (!diagram || !CanGrowToText(&box))
        return false;
    box.width = diagram->itemDefaults.halfWidth;
    box.height = diagram->itemDefaults.halfHeight;
    box.Recalc();
    GrowToText(box);
    return true;
}

} // namespace

void GrowBoxToShowText(BOX *box)
{
    if (CanGrowToText(box))
        GrowToText(*box);
}

bool BoxIsSizedByItsText(BOX *box)
{
    if (!box)
        return false;
    const int width = box->width, height = box->height;
    const bool sized = GrowFromDefaultSize(*box) && box->width == width && box->height == height;
    box->width = width;
    box->height = height;
    box->Recalc();
    return sized;
}

void RefitBoxToText(BOX *box)
{
    if (box)
        GrowFromDefaultSize(*box);
}

bool BOX_TEXT_FITTER::TrySize(int halfWidth, int halfHeight)
{
    box.width = halfWidth;
    box.height = halfHeight;
    box.Recalc();
    return FitToShape();
}

// Proportional growth steps the larger side and keeps the box's starting
// proportion; a text that never fits keeps the grown size there, while the
// one-sided commands restore the starting size.
void BOX_TEXT_FITTER::GrowBoxToText(int n)
{
    const int w = box.width, h = box.height;
    int width = w, height = h;
    bool fits = FitToShape();
    while (!fits && std::max(width, height) < SIZE_LIMIT) {
        bool stepped = true;
        if (n == FIT_GROW_HORIZONTALLY) {
            width += SIZE_STEP;
        } else if (n == FIT_GROW_VERTICALLY) {
            height += SIZE_STEP;
        } else if (w < h) {
            height += SIZE_STEP;
            stepped = Proportion(w, height, h, width);
        } else {
            width += SIZE_STEP;
            stepped = Proportion(h, width, w, height);
        }
        if (!stepped)
            break;
        fits = TrySize(width, height);
    }
    if (!fits && n != FIT_GROW_PROPORTIONALLY)
        TrySize(w, h);
}

// The adjusted side starts at 10 and grows until the text fits.
// Proportionally, the narrower side is adjusted and the other follows the
// starting proportion from the first step on.
void BOX_TEXT_FITTER::AdjustBoxToText(int n)
{
    const int w = box.width, h = box.height;
    const bool byWidth = n == FIT_ADJUST_HORIZONTALLY || (n == FIT_ADJUST_PROPORTIONALLY && w < h);
    int width = byWidth ? ADJUST_START : w;
    int height = byWidth ? h : ADJUST_START;
    bool fits = TrySize(width, height);
    while (!fits && std::max(width, height) < SIZE_LIMIT) {
        if (byWidth)
            width += SIZE_STEP;
        else
            height += SIZE_STEP;
        if (n == FIT_ADJUST_PROPORTIONALLY && (byWidth ? !Proportion(h, width, w, height) : !Proportion(w, height, h, width)))
            break;
        fits = TrySize(width, height);
    }
    if (!fits && n != FIT_ADJUST_PROPORTIONALLY)
        TrySize(w, h);
}

// The box ends with the entry of the diagram's font table that equals the
// final description (added when there is none).
void BOX_TEXT_FITTER::FitFontToBox(int n)
{
    DIAGRAM_MODEL *diagram = box.GetDiagram();
    if (!diagram)
        return;
    LOGFONT logFont = dc.CurrentLogFont();
    if (box.GetFont())
        box.GetLogFont(&logFont);
    bool fits = FitToShape();
    if (n == FIT_FONT_AUTO)
        n = fits ? FIT_FONT_ENLARGE : FIT_FONT_REDUCE;
    if (logFont.lfHeight != 0 && n == FIT_FONT_REDUCE) {
        while (!fits && std::abs(logFont.lfHeight) - FONT_STEP >= SMALLEST_FONT) {
            StepHeight(logFont, -FONT_STEP);
            fits = RefitWithFont(logFont);
        }
    } else if (logFont.lfHeight != 0) {
        int steps = 0;
        for (; fits && std::abs(logFont.lfHeight) <= LARGEST_FONT; ++steps) {
            StepHeight(logFont, FONT_STEP);
            fits = RefitWithFont(logFont);
        }
        if (steps > 0)
            StepHeight(logFont, -FONT_STEP);
    }
    const int index = diagram->fonts.AddFont(&logFont);
    if (index >= 0 && index <= 0xFF)
        box.attributes.fontIndex = static_cast<uint8_t>(index);
    if (const Font *font = box.GetFont())
        RefitWithFont(font->Value());
}
