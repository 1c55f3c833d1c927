// The line label: text, measuring, drawing and its record.
#include "line_label.h"
#include "connection_line.h"
#include "coordinate_limits.h"
#include "fixed_pool.h"
#include "settings/outline_prefs.h"
#include "platform/archive.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cstdlib>
#include <limits>

// Turns a line's text into measured pieces, keeps the rectangle they fill, draws them and carries
// them through the line record. Drawing goes through Measure, which, while no measured pieces are
// held, splits the text, sizes the block, has Place set the spot and then lets TakeKeptSpot shift
// it. A kept shift counts only while GeometryKey gives the value it was stored with.
// SegmentExitPoint is separate geometry: where a segment leaves a rectangle.
LINE_LABEL::LINE_LABEL(CONNECTION_LINE *owner) : SIZED_ITEM(ITEM_LINE_LABEL, 0, 0, owner ? 64 : 0, 0), line(owner) {}

void *LINE_LABEL::operator new(size_t size)
{
    return FIXED_POOL<LINE_LABEL>::Take(size);
}

void LINE_LABEL::operator delete(void *block, size_t size)
{
    FIXED_POOL<LINE_LABEL>::Give(block, size);
}

// An empty string still counts as a text and measures to an empty block; after null, Measure
// returns at once and leaves the rectangle as it stands.
void LINE_LABEL::SetText(const char *newText)
{
    // Cleared on every call, so a caller that wants the flag must set it afterwards.
    if (line)
        line->flags &= static_cast<uint8_t>(~CONNECTION_LINE::LABEL_HOLDS_BRANCH_TEXT);
    lines.reset();
    keptFor = 0;
    spotFromRecord = false;
    if (newText)
        text = newText;
    else
        text.reset();
}

const std::vector<LABEL_TEXT_LINE> &LINE_LABEL::Lines() const
{
    // Gives callers a valid reference to an empty list before the text is measured.
    static const std::vector<LABEL_TEXT_LINE> none;
    return lines ? *lines : none;
}

// The pieces of the text between new-line symbols; empty pieces and pieces
// that are the symbol itself are dropped.
std::vector<LABEL_TEXT_LINE> LINE_LABEL::Split() const
{
    const std::string symbol = GetOutlinePrefs().newTextLine;
    // An empty symbol would be found at every start and the loop below would never advance, hence
    // the fallback.
    const std::string_view NEW_LINE_SYMBOL = symbol.empty() ? std::string_view("|") : std::string_view(symbol);
    std::vector<LABEL_TEXT_LINE> pieces;
    const std::string_view all = text ? std::string_view(*text) : std::string_view();
    size_t start = 0;
    // With "|", "Yes|No" gives pieces at 0 and 4; start then becomes 7, past the size of 6, and
    // the loop ends.
    while (start <= all.size()) {
        size_t end = all.find(NEW_LINE_SYMBOL, start);
        if (end == std::string_view::npos)
            end = all.size();
        const std::string_view piece = all.substr(start, end - start);
        if (!piece.empty() && piece != NEW_LINE_SYMBOL)
            pieces.push_back({std::string(piece), 0, -1});
        start = end + NEW_LINE_SYMBOL.size();
    }
    return pieces;
}

void LINE_LABEL::Measure(DeviceContext &dc)
{
    if (!line || !text)
        return;
    Font *font = line->GetFont();
    // Selected before any measuring, because metrics and extents are those of the font in the
    // device context.
    Font *previous = font ? dc.SelectObject(font) : nullptr;
    if (!lines) {
        std::vector<LABEL_TEXT_LINE> measured = Split();
        line->flags |= CONNECTION_LINE::LABEL_MEASURED;
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        const int step = metrics.tmHeight + metrics.tmExternalLeading;
        int y = 0;
        blockWidth = 0;
        for (LABEL_TEXT_LINE &each : measured) {
            each.width = dc.GetTextExtent(each.text).cx;
            each.yOffset = y;
            y += step;
            blockWidth = std::max(blockWidth, each.width);
        }
        const int n = static_cast<int>(measured.size());
        lines = std::make_shared<const std::vector<LABEL_TEXT_LINE>>(std::move(measured));
        // Leading counts between lines but not after the last: height 13 and leading 2 give three
        // lines the offsets 0, 15 and 30 and a block of 43.
        blockHeight = n > 0 ? metrics.tmHeight * n + (n - 1) * metrics.tmExternalLeading : 0;
        Place();
        TakeKeptSpot();
    }
    // Set only now, because TakeKeptSpot compares the recorded width and height, still held here,
    // with the new block.
    width = blockWidth;
    height = blockHeight;
    if (font)
        dc.SelectObject(previous);
}

void LINE_LABEL::MeasureAs(const LINE_LABEL &measured)
{
    if (!line || !text || !measured.lines)
        return;
    // The list is shared, not copied; it is const, so neither label can change it for the other.
    lines = measured.lines;
    line->flags |= CONNECTION_LINE::LABEL_MEASURED;
    blockWidth = measured.blockWidth;
    blockHeight = measured.blockHeight;
    Place();
    TakeKeptSpot();
    width = blockWidth;
    height = blockHeight;
}

// Every text line is centred in the block, whatever the line's text
// alignment says: the alignment is stored and edited, not drawn.
void LINE_LABEL::Draw(DeviceContext &dc)
{
    Measure(dc);
    // Still null when the label has no line or no text.
    if (!lines)
        return;
    Font *font = line ? line->GetFont() : nullptr;
    Font *previous = font ? dc.SelectObject(font) : nullptr;
    const int mode = dc.SetBkMode(TRANSPARENT);
    const COLORREF color = dc.SetTextColor(line ? line->TextColor(line->attrs.textColor) : RGB(0, 0, 0));
    // A piece 40 wide in a block of 60 starts 10 to the right of x.
    for (const LABEL_TEXT_LINE &each : *lines)
        dc.TextOut(x + (blockWidth - each.width) / 2, y + each.yOffset, each.text);
    dc.SetTextColor(color);
    dc.SetBkMode(mode);
    if (font)
        dc.SelectObject(previous);
}

void WriteLineLabel(Archive &ar, const LINE_LABEL &label)
{
    ar << int32_t(label.x) << int32_t(label.y) << int32_t(label.width) << int32_t(label.height);
    ar.WriteCountedText(label.GetText());
}

void ReadLineLabel(Archive &ar, LINE_LABEL &label)
{
    int32_t x = 0, y = 0, width = 0, height = 0;
    ar >> x >> y >> width >> height;
    // Checked before the label is touched, so a bad record throws and leaves it unchanged.
    if (!IsModelCoordinate(x) || !IsModelCoordinate(y) || !IsModelSize(width) || !IsModelSize(height))
        throw ArchiveException(ArchiveException::badIndex);
    std::string text;
    const bool hasText = ar.ReadCountedText(text, std::numeric_limits<int32_t>::max());
    label.x = x;
    label.y = y;
    label.width = width;
    label.height = height;
    label.SetText(hasText ? text.c_str() : nullptr);
    // Must follow SetText, which clears this mark.
    label.spotFromRecord = hasText;
    label.recordSpot = {x, y};
}

// The spot the record holds was where the label stood when it was written,
// beside the line as it is read: it is kept when the record's block is the
// text's as measured now (on another device it may come out a unit or two
// wider or narrower); a block written before it was ever measured is not.
void LINE_LABEL::TakeKeptSpot()
{
    constexpr int MEASURE_SLACK = 2;
    // KeepSpot measures its shift from here, so this is taken before any shift is added.
    placedAt = {x, y};
    if (spotFromRecord) {
        // The recorded spot gets one chance, whether or not its size fits.
        spotFromRecord = false;
        if (width > 0 && std::abs(width - blockWidth) <= MEASURE_SLACK && std::abs(height - blockHeight) <= MEASURE_SLACK) {
            // Kept as a shift so that it still holds when the whole line moves: placed at (100,
            // 40) and recorded at (100, 70), it is (0, 30).
            keptShift = {recordSpot.x - x, recordSpot.y - y};
            keptFor = GeometryKey();
        }
    }
    // On a mismatch the shift is left stored, and applies again if the line returns to that shape.
    if (keptFor != 0 && keptFor == GeometryKey()) {
        x += keptShift.x;
        y += keptShift.y;
    }
}

void LINE_LABEL::KeepSpot()
{
    // Needs x and y already at the chosen spot; a block that has not moved keeps a zero shift.
    keptShift = {x - placedAt.x, y - placedAt.y};
    keptFor = GeometryKey();
}

uint64_t LINE_LABEL::GeometryKey() const
{
    if (!line)
        return 0;
    uint64_t key = 14695981039346656037ull; // FNV-1a
    auto take = [&key](int64_t value) {
        for (int i = 0; i < 8; ++i, value >>= 8) {
            key ^= uint64_t(value & 0xFF);
            key *= 1099511628211ull;
        }
    };
    take(line->attrs.LineType());
    take(line->attrs.TextPosition());
    take(line->attrs.TextAtEnd());
    take(line->attrs.fontIndex);
    const int type = line->attrs.LineType();
    if (type == LINE_SLANTED || type == LINE_CURVED) {
        for (const POINT &p : line->control) {
            // Differences from the first point, so moving the line as a whole leaves the key the
            // same.
            take(p.x - line->control[0].x);
            take(p.y - line->control[0].y);
        }
    } else {
        for (const POINT &p : line->points) {
            take(p.x - line->points.front().x);
            take(p.y - line->points.front().y);
        }
    }
    // 0 means nothing kept, so a hash that comes out as 0 is changed to 1.
    return key ? key : 1;
}

int SegmentExitPoint(const RECT &r, POINT e, POINT d, POINT &exit)
{
    // PtInRect leaves out the right and bottom edges, so an e lying on either gives -1.
    if (e == d || IsRectEmpty(&r) || !PtInRect(&r, e))
        return -1;
    if (d.x != e.x) {
        const float slope = static_cast<float>(d.y - e.y) / static_cast<float>(d.x - e.x);
        const auto crossing = [&](int edge) { return ClampToModel(e.y + (edge - e.x) * slope); };
        // An edge is tried only when d lies on or beyond it; a d strictly inside the rectangle
        // gives -1.
        if (d.x <= r.left) {
            const int y = crossing(r.left);
            if (r.top <= y && y <= r.bottom) {
                exit = {r.left, y};
                return 0;
            }
        }
        if (d.x >= r.right) {
            const int y = crossing(r.right);
            // In a rectangle from (0, 0) to (100, 80) with e at (40, 40), d at (140, 90) crosses
            // at y 70 and exits here; d at (140, 240) would cross at y 160, so it falls through to
            // the bottom edge at (60, 80). Through a corner, the side edge wins because it is
            // tried first.
            if (r.top <= y && y <= r.bottom) {
                exit = {r.right, y};
                return 2;
            }
        }
    }
    if (d.y != e.y) {
        const float slope = static_cast<float>(d.x - e.x) / static_cast<float>(d.y - e.y);
        const auto crossing = [&](int edge) { return ClampToModel(e.x + (edge - e.y) * slope); };
        if (d.y <= r.top) {
            const int x = crossing(r.top);
            if (r.left <= x && x <= r.right) {
                exit = {x, r.top};
                return 1;
            }
        }
        if (d.y >= r.bottom) {
            const int x = crossing(r.bottom);
            if (r.left <= x && x <= r.right) {
                exit = {x, r.bottom};
                return 3;
            }
        }
    }
    return -1;
}
