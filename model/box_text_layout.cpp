// Laying a box's tokens into the text areas of its shape.
//
// Shape coordinates run over a 96 by 48 design grid (48 by 48 for a square
// shape, which is laid into the square in the middle of the box). Each text
// area is tried with an odd and an even number of lines, centred on the
// area's middle; the attempt with more lines follows while the text does
// not fit and the lines stay inside the area.
#include "box.h"
#include "box_text_fitter.h"
#include "coordinate_limits.h"
#include "shapes/draw_globals.h"
#include "shapes/shape_library.h"
#include <algorithm>
#include <limits>

namespace {

// The rectangle the shape is laid into, and its design width.
struct SHAPE_FRAME {
    RECT r;
    int unit;
};

SHAPE_FRAME FrameOf(const BOX &box, const SHAPE &shape)
{
    const RECT rect = box.GetRect();
    if (!shape.square)
        return {rect, 96};
    const int side = std::min(rect.right - rect.left, rect.bottom - rect.top);
    const int left = box.x - side / 2, top = box.y - side / 2;
    return {{left, top, left + side, top + side}, 48};
}

} // namespace

SHAPE *BOX_TEXT_FITTER::LookUpShape() const
{
    if (!g_shapeLibrary)
        return nullptr;
    SHAPE_LIST &list = box.kind == ITEM_PAGE_CONNECTOR ? g_shapeLibrary->connectors : g_shapeLibrary->shapes;
    return list.GetAt(box.attributes.shape);
}

bool BOX_TEXT_FITTER::FitToShape()
{
    SHAPE *shape = LookUpShape();
    if (!shape)
        return false;
    box.textLines.clear();
    cursor = 0;
    std::vector<BOX_TEXT_LINE> result;
    for (bool more = shape->FirstTextArea(); more && cursor < tokens.size(); more = shape->NextTextArea()) {
        AREA_LAYOUT odd = LayoutIntoArea(*shape, 1);
        AREA_LAYOUT even = LayoutIntoArea(*shape, 2);
        if (odd.cursorAfter == cursor && even.cursorAfter == cursor)
            continue;
        bool evenWins;
        if (!odd.ended)
            evenWins = even.ended || even.cursorAfter > odd.cursorAfter ||
                       (even.cursorAfter == odd.cursorAfter && odd.linesUsed >= even.linesUsed);
        else
            evenWins = even.ended && odd.linesUsed % 2 == 0;
        AREA_LAYOUT &winner = evenWins ? even : odd;
        cursor = winner.cursorAfter;
        std::move(winner.lines.begin(), winner.lines.end(), std::back_inserter(result));
    }
    const bool fits = cursor >= tokens.size();
    box.attributes.SetTextFits(fits);
    box.textLines = std::move(result);
    box.fitKey = 0; // the caller that knows the inputs records them
    return fits;
}

// Mode 1 tries 1, 3, 5 ... lines, mode 2 tries 2, 4, 6 ...; the result is
// the first attempt that places the rest of the text (or of the area's
// part of it), else the last attempt that stays inside the area.
BOX_TEXT_FITTER::AREA_LAYOUT BOX_TEXT_FITTER::LayoutIntoArea(SHAPE &shape, int mode) const
{
    AREA_LAYOUT result;
    result.cursorAfter = cursor;
    const auto *area = static_cast<const TEXT_AREA *>(shape.TextAreas().GetCursor());
    const SHAPE_FRAME frame = FrameOf(box, shape);
    const int height = frame.r.bottom - frame.r.top;
    if (!area || area->leftEdge.empty() || height <= 0 || frame.r.right <= frame.r.left)
        return result;
    // Within the design grid's rows: the text area of a damaged palette may
    // reach far past them, and the lines tried stay the box's (in 64 bits,
    // as such a reach overflows).
    const int64_t gridTop = int64_t{box.y} - height / 2;
    auto inGrid = [&](int64_t y) { return int(std::clamp<int64_t>(y, gridTop, gridTop + height)); };
    const int yTop = inGrid(int64_t{height} * area->leftEdge.front().y / 48 + gridTop);
    const int yBottom = inGrid(int64_t{height} * area->leftEdge.back().y / 48 + gridTop);
    const int step = leading + lineHeight;
    // Halved rounding down wherever the box stands: halved toward zero, a
    // box above or left of the origin (where a new box is grown to its
    // text) laid its lines one unit off from where the same box shows them
    // once placed, and in a diamond that unit can decide whether a line
    // fits.
    auto half = [](int64_t v) { return int(v >= 0 ? v / 2 : -((1 - v) / 2)); };
    int m = mode == 1 ? half(int64_t{yTop} + yBottom - lineHeight)
                      : half(int64_t{yTop} + yBottom - leading) - lineHeight;
    for (int n = mode; m >= yTop; n += 2, m -= step) {
        AREA_LAYOUT attempt;
        const bool ended = TryLines(shape, frame.r, frame.unit, m, n, attempt);
        const size_t stuckAt = attempt.cursorAfter;
        result = std::move(attempt);
        if (ended || step <= 0)
            break;
        // A word wider than every line the attempts to come can use stops
        // each of them before it, so none ends: the last attempt is the
        // result, and those between are passed over.
        const int more = (m - yTop) / step;
        if (more > 0 && NextWordWidth(stuckAt) > WidestRoom(shape, frame.r, frame.unit, m - more * step,
                                                            n + 2 * more)) {
            AREA_LAYOUT last;
            TryLines(shape, frame.r, frame.unit, m - more * step, n + 2 * more, last);
            return last;
        }
    }
    return result;
}

// The width of the first word at or after the token, past its blanks; 0
// when another token comes first.
int BOX_TEXT_FITTER::NextWordWidth(size_t at) const
{
    while (at < tokens.size() && tokens[at].kind == TOKEN_BLANK)
        ++at;
    return at < tokens.size() && tokens[at].kind == TOKEN_WORD ? tokens[at].width : 0;
}

// The widest room of the lines of an attempt, found once per stretch of
// lines that share their room.
int BOX_TEXT_FITTER::WidestRoom(SHAPE &shape, const RECT &r, int unit, int firstTop, int n) const
{
    const int step = leading + lineHeight;
    int widest = std::numeric_limits<int>::min();
    for (int k = 0; k < n; ++k) {
        LINE_SLOT slot;
        LineSlot(shape, r, unit, firstTop + k * step, slot);
        widest = std::max(widest, slot.width);
        k = LastLineWithSameRoom(r, firstTop, step, k, n);
    }
    return widest;
}

// A word that fits no room on a line fits none of the lines after it that
// have the same room: those are passed over, so that a text that stays
// stuck in a very tall box costs the changes of room, not every line.
bool BOX_TEXT_FITTER::TryLines(SHAPE &shape, const RECT &r, int unit, int firstTop, int n, AREA_LAYOUT &out) const
{
    const int step = leading + lineHeight;
    size_t at = cursor;
    for (int k = 0; k < n; ++k) {
        const int top = firstTop + k * step;
        LINE_SLOT slot;
        LineSlot(shape, r, unit, top, slot);
        const size_t before = at;
        const int state = FillLine(at, slot, out);
        if (state != 0) {
            out.cursorAfter = at;
            out.ended = true;
            return true;
        }
        if (at == before && step > 0)
            k = LastLineWithSameRoom(r, firstTop, step, k, n);
    }
    out.cursorAfter = at;
    out.ended = at >= tokens.size();
    return out.ended;
}

// A line's room follows from the design rows of its top and its bottom
// (LineSlot: the offset from the rectangle's top times 48, divided by the
// height toward zero), which rise with the line: the lines k .. returned
// share both with line k.
int BOX_TEXT_FITTER::LastLineWithSameRoom(const RECT &r, int firstTop, int step, int k, int n) const
{
    const int64_t height = r.bottom - r.top;
    const int64_t base = int64_t{firstTop} - r.top;
    auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    auto ceilDiv = [&](int64_t a, int64_t b) { return -floorDiv(-a, b); };
    // The first line whose scaled offset (base + extra + line * step) * 48
    // reaches the next value at which its row changes.
    auto firstChanged = [&](int64_t extra) {
        const int64_t x = (base + extra + int64_t{k} * step) * 48;
        const int64_t next = x >= 0 ? (x / height + 1) * height : (x / height) * height + 1;
        return ceilDiv(ceilDiv(next, 48) - base - extra, step);
    };
    const int64_t changed = std::min(firstChanged(0), firstChanged(lineHeight));
    return int(std::clamp<int64_t>(changed - 1, k, n - 1));
}

// The span of a line is where the area is wide enough at both its top and
// its bottom. A height outside the area gives no span, and so no room.
void BOX_TEXT_FITTER::LineSlot(SHAPE &shape, const RECT &r, int unit, int top, LINE_SLOT &slot) const
{
    const int height = r.bottom - r.top, width = r.right - r.left;
    const int relativeTop = top - r.top;
    int leftAtBottom = 0, leftAtTop = 0;
    const int spanAtBottom = shape.GetTextSpan((relativeTop + lineHeight) * 48 / height, &leftAtBottom);
    const int spanAtTop = shape.GetTextSpan(relativeTop * 48 / height, &leftAtTop);
    const int64_t left = std::max(leftAtBottom, leftAtTop);
    const int64_t right = std::min(int64_t{leftAtBottom} + spanAtBottom, int64_t{leftAtTop} + spanAtTop);
    slot.x0 = ClampToModel(left * width / unit + 2);
    slot.width = ClampToModel(width * (right - left) / unit - 3);
    slot.y = top - r.top;
}

// Blanks before a word are collected and go onto the line with the word; a
// word that does not fit ends the line and waits, with its blanks less the
// one the line broke at, for the next line.
int BOX_TEXT_FITTER::FillLine(size_t &at, const LINE_SLOT &slot, AREA_LAYOUT &out) const
{
    std::string line;
    int lineWidth = 0, blanks = 0;
    size_t firstBlank = at;
    bool used = false;
    int state = 1;
    while (at < tokens.size()) {
        const TOKEN &token = tokens[at];
        if (token.kind == TOKEN_BLANK) {
            if (blanks++ == 0)
                firstBlank = at;
            ++at;
            continue;
        }
        if (token.kind != TOKEN_WORD) {
            ++at;
            used = used || token.kind == TOKEN_LINE_BREAK;
            state = token.kind == TOKEN_LINE_BREAK ? 0 : 2;
            break;
        }
        const int needed = lineWidth + blanks * blankWidth + token.width;
        if (needed > slot.width) {
            if (blanks > 0)
                at = firstBlank + 1;
            state = 0;
            break;
        }
        line.append(size_t(blanks), ' ');
        line += token.text;
        lineWidth = needed;
        blanks = 0;
        used = true;
        ++at;
    }
    if (used)
        ++out.linesUsed;
    if (!line.empty()) {
        const int align = box.attributes.GetTextSetting();
        const int shift = align == 1 ? (slot.width - lineWidth + 1) / 2 : align == 2 ? slot.width - lineWidth : 0;
        out.lines.push_back({std::move(line), slot.x0 + shift, slot.y, slot.x0, slot.width});
    }
    return state;
}
