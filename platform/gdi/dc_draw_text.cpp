// Device context: DrawText, formatted text in a rectangle.
//
// Lines end at carriage returns and line feeds (not with DT_SINGLELINE).
// With DT_WORDBREAK a line also breaks at the last space before the text
// would pass the rectangle's right edge; the spaces at a break are dropped.
// A word wider than the rectangle is never split: it goes on a line of its
// own and sticks out, and DT_CALCRECT then widens the rectangle to it. The
// lines are drawn with ExtTextOut, so recording contexts see them.
#include "device_context.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A line as a piece of the text, with the position of its underlined
// character (-1 for none).
struct TextLine {
    size_t start = 0, length = 0;
    int underline = -1;
};

// Removes the prefix marks: "&x" underlines x, "&&" stands for "&".
std::string StripPrefixes(std::string_view text, int &underline)
{
    std::string out;
    underline = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && underline < 0)
                underline = static_cast<int>(out.size());
        }
        out += text[i];
    }
    return out;
}

class Layout {
public:
    Layout(const DeviceContext &dc, const std::string &text, UINT format, int width)
        : dc(dc), text(text), format(format), width(width)
    {
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        tabWidth = std::max(1, 8 * static_cast<int>(tm.tmAveCharWidth));
    }

    // Width of text[start, start + length), tabs expanded when asked for.
    int Measure(size_t start, size_t length) const
    {
        int x = 0;
        size_t from = start;
        const size_t end = start + length;
        while (from <= end) {
            size_t tab = (format & DT_EXPANDTABS) ? text.find('\t', from) : std::string::npos;
            if (tab == std::string::npos || tab >= end)
                tab = end;
            x += dc.GetTextExtent(std::string_view(text).substr(from, tab - from)).cx;
            if (tab == end)
                break;
            x = (x / tabWidth + 1) * tabWidth;
            from = tab + 1;
        }
        return x;
    }

    std::vector<TextLine> Lines() const
    {
        std::vector<TextLine> lines;
        if (format & DT_SINGLELINE) {
            lines.push_back({0, text.size()});
            return lines;
        }
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find_first_of("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            if (format & DT_WORDBREAK)
                Wrap(start, end, lines);
            else
                lines.push_back({start, end - start});
            if (end == text.size())
                break;
            start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
            if (start == text.size())
                break;
        }
        return lines;
    }

    bool ExpandsTabs() const { return (format & DT_EXPANDTABS) != 0; }

private:
    // Lays text[start, end) into lines no wider than the rectangle where spaces allow.
    void Wrap(size_t start, size_t end, std::vector<TextLine> &lines) const
    {
        size_t pos = start;
        do {
            const size_t lineStart = pos;
            size_t fitEnd = 0;
            bool any = false;
            while (pos < end) {
                size_t next = pos;
                while (next < end && text[next] == ' ')
                    ++next;
                while (next < end && text[next] != ' ')
                    ++next;
                if (any && Measure(lineStart, next - lineStart) > width)
                    break;
                fitEnd = next;
                any = true;
                pos = next;
            }
            if (!any)
                fitEnd = end;
            lines.push_back({lineStart, fitEnd - lineStart});
            pos = fitEnd;
            while (pos < end && text[pos] == ' ')
                ++pos;
        } while (pos < end);
    }

    const DeviceContext &dc;
    const std::string &text;
    UINT format;
    int width;
    int tabWidth = 1;
};

// Draws one line, piece by piece between tabs, with its underline.
void DrawLine(DeviceContext &dc, const Layout &layout, const std::string &text, const TextLine &line, POINT at,
              UINT options, const RECT &clip, int ascent)
{
    size_t from = line.start;
    const size_t end = line.start + line.length;
    while (from <= end) {
        size_t tab = text.find('\t', from);
        if (tab == std::string::npos || tab > end || !layout.ExpandsTabs())
            tab = end;
        const int x = at.x + layout.Measure(line.start, from - line.start);
        dc.ExtTextOut(x, at.y, options, &clip, text.data() + from, static_cast<UINT>(tab - from), nullptr);
        from = tab + 1;
    }
    if (line.underline < 0)
        return;
    const int x = at.x + layout.Measure(line.start, static_cast<size_t>(line.underline));
    const int width = dc.GetTextExtent(std::string_view(text).substr(line.start + line.underline, 1)).cx;
    Pen pen(PS_SOLID, 0, dc.GetTextColor());
    Pen *previous = dc.SelectObject(&pen);
    const POINT position = dc.MoveTo(x, at.y + ascent + 1);
    dc.LineTo(x + width, at.y + ascent + 1);
    dc.MoveTo(position);
    dc.SelectObject(previous);
}

void DrawLines(DeviceContext &dc, const Layout &layout, const std::string &text, const std::vector<TextLine> &lines,
               const RECT &rect, int top, int lineHeight, UINT format)
{
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    const UINT previousAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    int y = top;
    for (const TextLine &line : lines) {
        const int width = layout.Measure(line.start, line.length);
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.right - rect.left - width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - width;
        DrawLine(dc, layout, text, line, {x, y}, options, rect, tm.tmAscent);
        y += lineHeight;
    }
    dc.SetTextAlign(previousAlign);
}

} // namespace

int DeviceContext::DrawText(std::string_view text, RECT *rect, UINT format)
{
    return DrawText(text.data(), static_cast<int>(text.size()), rect, format);
}

int DeviceContext::DrawText(const char *text, int count, RECT *rect, UINT format)
{
    if (!rect || (!text && count != 0))
        return 0;
    const std::string_view raw = count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
    int underline = -1;
    const std::string shown = (format & DT_NOPREFIX) ? std::string(raw) : StripPrefixes(raw, underline);
    const Layout layout(*this, shown, format, rect->right - rect->left);
    std::vector<TextLine> lines = shown.empty() && !(format & DT_SINGLELINE) ? std::vector<TextLine>() : layout.Lines();
    TEXTMETRIC tm;
    GetTextMetrics(&tm);
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    const int total = lineHeight * static_cast<int>(lines.size());
    int top = rect->top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        top = rect->top + (rect->bottom - rect->top - total) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        top = rect->bottom - total;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine &line : lines)
            widest = std::max(widest, layout.Measure(line.start, line.length));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    for (TextLine &line : lines)
        if (underline >= static_cast<int>(line.start) && underline < static_cast<int>(line.start + line.length))
            line.underline = underline - static_cast<int>(line.start);
    DrawLines(*this, layout, shown, lines, *rect, top, lineHeight, format);
    return (top - rect->top) + total;
}
