// Text: fonts at the mapping, metrics, extents, placement and DrawText.
#include "pixel_probe.h"
#include "platform/gdi/qt_device.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>

namespace {

// A negative height asks for the character height without internal leading, a positive one for the
// whole cell. Escapement is in tenths of a degree, so 900 makes the text run vertically.
Font MakeFont(LONG height, LONG weight = FW_NORMAL, LONG escapement = 0)
{
    LOGFONT logFont;
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfEscapement = escapement;
    std::strcpy(logFont.lfFaceName, "Arial");
    Font font;
    font.CreateFontIndirect(&logFont);
    return font;
}

// Collects the lines DrawText hands to ExtTextOut.
class LineCatcher : public DeviceContext {
public:
    struct Line {
        POINT at;
        std::string text;
    };
    std::vector<Line> lines;
    // DrawText reaches this through the virtual call. The text is cut by count, so it need not be
    // terminated, and TRUE reports success although nothing is drawn.
    BOOL ExtTextOut(int x, int y, UINT, const RECT *, const char *text, UINT count, const INT *) override
    {
        lines.push_back({{x, y}, std::string(text, count)});
        return TRUE;
    }
};

} // namespace

TEST(DcText, ExtentsAreWholeStableAndAdditive)
{
    DeviceContext dc;
    Font font = MakeFont(-11);
    dc.SelectObject(&font);
    const SIZE word = dc.GetTextExtent("Hamburgefonstiv");
    // An exact width pins the font and the rounding of its advances; 83 could change with either.
    EXPECT_EQ(word.cx, 83);
    EXPECT_EQ(dc.GetTextExtent("Hamburgefonstiv"), word);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(word.cy, tm.tmHeight);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // The font was asked for 11 without leading, so whatever the cell has beyond 11 is internal
    // leading: a cell of 14 would give 3.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 11);
    // No kerning or ligatures: a text is as wide as its pieces.
    for (const char *pair : {"AV", "To", "fi", "ff", "W.", "Yo"})
        EXPECT_EQ(dc.GetTextExtent(pair).cx, dc.GetTextExtent(std::string(1, pair[0])).cx +
                                                dc.GetTextExtent(std::string(1, pair[1])).cx)
            << pair;
    EXPECT_EQ(dc.GetTextExtent("").cx, 0);
}

TEST(DcText, FontHeightsAreLogicalUnits)
{
    DeviceContext plain, zoomed;
    Font small = MakeFont(-11), large = MakeFont(-22);
    plain.SelectObject(&small);
    zoomed.SetMapMode(MM_ANISOTROPIC);
    // Two logical units make one pixel, so height 22 comes out as the same 11 pixel font. Its
    // extents are turned back into logical units and are therefore twice as large.
    zoomed.SetWindowExt(2, 2);
    zoomed.SetViewportExt(1, 1);
    zoomed.SelectObject(&large);
    EXPECT_EQ(zoomed.GetTextExtent("Process step 1").cx, 2 * plain.GetTextExtent("Process step 1").cx);

    // A positive height asks for the cell height.
    Font cell = MakeFont(20);
    plain.SelectObject(&cell);
    TEXTMETRIC tm;
    plain.GetTextMetrics(&tm);
    EXPECT_LE(tm.tmHeight, 20);
    EXPECT_GE(tm.tmHeight, 18);
    EXPECT_GT(tm.tmInternalLeading, 0);

    Font bold = MakeFont(-11, FW_BOLD);
    plain.SelectObject(&bold);
    plain.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_GT(plain.GetTextExtent("Process").cx, 0);
    char face[LF_FACESIZE];
    // The length 5 leaves out the terminator, which the buffer still receives, as the string
    // comparison needs.
    EXPECT_EQ(plain.GetTextFace(LF_FACESIZE, face), 5);
    EXPECT_STREQ(face, "Arial");
}

// TextOut puts the top-left corner of the text cell at the point; the text
// alignment moves the reference to the right, the centre, the baseline or
// the bottom.
TEST(DcText, TextOutPlacesTheCell)
{
    auto draw = [](UINT align) {
        QImage image = Canvas(200, 60);
        SurfaceDC dc(&image);
        Font font = MakeFont(-20);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(align);
        dc.TextOut(100, 30, "HHH");
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        return std::make_pair(InkBounds(image), tm);
    };
    const auto [topLeft, tm] = draw(TA_TOP | TA_LEFT);
    const int width = topLeft.width();
    EXPECT_GE(topLeft.left(), 100);
    EXPECT_LE(topLeft.left(), 103);
    EXPECT_GE(topLeft.top(), 30);
    EXPECT_EQ(topLeft.bottom(), 30 + tm.tmAscent - 1); // "H" sits on the baseline
    const QRect baseline = draw(TA_BASELINE).first;
    // Rows above the reference point 30 belong to the ascent, so a letter on the baseline ends at
    // 29. Moving it down by the ascent must give the top-left placement.
    EXPECT_EQ(baseline.bottom(), 29);
    EXPECT_EQ(baseline.translated(0, tm.tmAscent), topLeft);
    EXPECT_EQ(draw(TA_BOTTOM).first.translated(0, tm.tmHeight), topLeft);
    const QRect right = draw(TA_RIGHT).first;
    EXPECT_LT(right.right(), 100);
    EXPECT_EQ(right.width(), width);
    const QRect centre = draw(TA_CENTER).first;
    EXPECT_NEAR(centre.center().x(), 100, 2);
}

TEST(DcText, UpdateCurrentPosition)
{
    DeviceContext dc;
    Font font = MakeFont(-11);
    dc.SelectObject(&font);
    const int width = dc.GetTextExtent("step").cx;
    dc.SetTextAlign(TA_UPDATECP);
    dc.MoveTo(10, 5);
    // With TA_UPDATECP the arguments are ignored: the text starts at (10, 5) and the position
    // moves right by its width.
    dc.TextOut(999, 999, "step");
    EXPECT_EQ(dc.GetCurrentPosition(), (POINT{10 + width, 5}));
    // Right-aligned text ends at the position, which then moves left by the width, from 10 + width
    // back to 10.
    dc.SetTextAlign(TA_UPDATECP | TA_RIGHT);
    dc.TextOut(0, 0, "step");
    EXPECT_EQ(dc.GetCurrentPosition(), (POINT{10, 5}));
}

TEST(DcText, BackgroundAndClipping)
{
    QImage image = Canvas(200, 60);
    SurfaceDC dc(&image);
    Font font = MakeFont(-20);
    dc.SelectObject(&font);
    dc.SetBkColor(RGB(0, 255, 0));
    const SIZE extent = dc.GetTextExtent("Wide text");
    dc.TextOut(10, 10, "Wide text"); // OPAQUE: the cell takes the background colour
    // The background covers the cell exactly, so no glyph may stick out and no row or column may
    // be left white at the edges.
    EXPECT_EQ(InkBounds(image), QRect(10, 10, extent.cx, extent.cy));
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 255, 0));

    image.fill(0xFFFFFFFFu);
    dc.SetBkMode(TRANSPARENT);
    const RECT clip{20, 0, 40, 60};
    dc.ExtTextOut(10, 10, ETO_CLIPPED, &clip, "Wide text", 9, nullptr);
    EXPECT_TRUE(QRect(20, 0, 20, 60).contains(InkBounds(image)));
    const RECT fill{150, 40, 160, 50};
    // ETO_OPAQUE fills its rectangle with the background colour without any text, even though the
    // mode is still TRANSPARENT.
    dc.ExtTextOut(0, 0, ETO_OPAQUE, &fill, nullptr, 0, nullptr);
    EXPECT_EQ(image.pixel(155, 45), qRgb(0, 255, 0));
}

// An underline (and a strike-out) runs under (through) the text it belongs
// to, wherever the text stands, and stays inside the text's cell.
TEST(DcText, DecorationsStayWithTheirText)
{
    // The second place lies far from the origin, so a decoration positioned apart from its text
    // would miss the cell there.
    for (const POINT at : {POINT{10, 5}, POINT{289, 156}}) {
        auto draw = [&](BYTE underline, BYTE strikeOut) {
            QImage image = Canvas(400, 220);
            SurfaceDC dc(&image);
            LOGFONT logFont;
            logFont.lfHeight = -11;
            logFont.lfUnderline = underline;
            logFont.lfStrikeOut = strikeOut;
            std::strcpy(logFont.lfFaceName, "Arial");
            Font font;
            font.CreateFontIndirect(&logFont);
            dc.SelectObject(&font);
            dc.SetBkMode(TRANSPARENT);
            const RECT clip{at.x, at.y, at.x + 100, at.y + 30};
            dc.ExtTextOut(at.x, at.y, ETO_CLIPPED, &clip, "In stock?", 9, nullptr);
            TEXTMETRIC tm;
            dc.GetTextMetrics(&tm);
            return std::make_pair(InkBounds(image), tm);
        };
        const auto [plain, tm] = draw(0, 0);
        const QRect underlined = draw(1, 0).first;
        // "In stock?" has no descenders, so an underline has to be the lowest ink.
        EXPECT_GT(underlined.bottom(), plain.bottom()) << at.x;
        EXPECT_LT(underlined.bottom(), at.y + tm.tmHeight) << at.x;
        EXPECT_LE(underlined.left(), plain.left() + 1) << at.x;
        EXPECT_GE(underlined.left(), at.x) << at.x;
        EXPECT_TRUE(plain.united(QRect(at.x, at.y, 100, tm.tmHeight)).contains(draw(0, 1).first)) << at.x;
    }
}

// On the screen (and its bitmaps) text is smoothed; on a printer it is
// drawn in the text colour alone. Either way it keeps the same whole-pixel
// extent and lies in the same cell.
TEST(DcText, ScreenTextIsSmoothedAndPrintedTextIsNot)
{
    QImage screen = Canvas(200, 40), printed = Canvas(200, 40);
    SurfaceDC screenDC(&screen);
    SurfaceDC printerDC(&printed, true);
    Font font = MakeFont(-13);
    SIZE extents[2];
    int index = 0;
    for (DeviceContext *dc : {static_cast<DeviceContext *>(&screenDC), static_cast<DeviceContext *>(&printerDC)}) {
        dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(5, 5, "More parcels");
        extents[index++] = dc->GetTextExtent("More parcels");
    }
    EXPECT_EQ(extents[0], extents[1]);
    const QRect cell(5, 5, extents[0].cx, extents[0].cy);
    EXPECT_TRUE(cell.contains(InkBounds(screen)));
    EXPECT_TRUE(cell.contains(InkBounds(printed)));
    // Black text on white can show other colours only at blended edges, so this counts smoothed
    // pixels.
    auto shades = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != qRgb(0, 0, 0) && image.pixel(x, y) != qRgb(255, 255, 255);
        return count;
    };
    EXPECT_GT(shades(screen), 20);
    EXPECT_EQ(shades(printed), 0);
}

TEST(DcText, ExtTextOutSpacesCharactersByDx)
{
    QImage image = Canvas(200, 40);
    SurfaceDC dc(&image);
    Font font = MakeFont(-16);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    // Each entry is the step from one character's origin to the next and replaces its own width;
    // the last has no following letter to move.
    const INT dx[] = {40, 40, 40};
    dc.ExtTextOut(10, 5, 0, nullptr, "III", 3, dx);
    std::vector<int> starts;
    // Row 15 cuts through the upright stems, so each letter gives one change from paper to ink.
    // Starting at 1 keeps x - 1 inside the image.
    for (int x = 1; x < 200; ++x)
        if (Inked(image, x, 15) && !Inked(image, x - 1, 15))
            starts.push_back(x);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1] - starts[0], 40);
    EXPECT_EQ(starts[2] - starts[1], 40);
}

TEST(DcText, EscapementDrawsVerticalText)
{
    QImage image = Canvas(60, 200);
    SurfaceDC dc(&image);
    Font font = MakeFont(-20, FW_NORMAL, 900);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    // At 90 degrees the text climbs from its reference point, so the ink lies above row 150, and
    // the cell's top edge becomes its left side at column 10.
    dc.TextOut(10, 150, "Vertical");
    const QRect ink = InkBounds(image);
    EXPECT_GT(ink.height(), 3 * ink.width());
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.bottom(), 150);
}

TEST(DcText, DrawTextBreaksAtSpaces)
{
    LineCatcher dc;
    Font font = MakeFont(-11);
    dc.SelectObject(&font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    const int twoWords = dc.GetTextExtent("Approve the").cx;
    // Two pixels beyond the first two words leave no room for a third, so the break comes before
    // "order".
    RECT rect{0, 0, twoWords + 2, 100};
    const int height = dc.DrawText("Approve the order  now", -1, &rect, DT_WORDBREAK);
    ASSERT_EQ(dc.lines.size(), 2u);
    EXPECT_EQ(dc.lines[0].text, "Approve the");
    // The space at the break is dropped, while the double space inside a line is kept.
    EXPECT_EQ(dc.lines[1].text, "order  now");
    EXPECT_EQ(dc.lines[1].at.y, tm.tmHeight);
    EXPECT_EQ(height, 2 * tm.tmHeight);

    // A word wider than the rectangle stays whole on a line of its own;
    // DT_CALCRECT widens the rectangle to it.
    dc.lines.clear();
    const int narrow = dc.GetTextExtent("a").cx * 3;
    RECT small{0, 0, narrow, 0};
    dc.DrawText("a Hamburgefonstiv b", -1, &small, DT_WORDBREAK);
    ASSERT_EQ(dc.lines.size(), 3u);
    EXPECT_EQ(dc.lines[1].text, "Hamburgefonstiv");
    // DT_CALCRECT rewrites small, so the two checks after it depend on this call having run.
    EXPECT_EQ(dc.DrawText("a Hamburgefonstiv b", -1, &small, DT_WORDBREAK | DT_CALCRECT), 3 * tm.tmHeight);
    EXPECT_EQ(small.right, dc.GetTextExtent("Hamburgefonstiv").cx);
    EXPECT_EQ(small.bottom, 3 * tm.tmHeight);

    // Line breaks in the text end lines with or without DT_WORDBREAK.
    dc.lines.clear();
    RECT wide{0, 0, 500, 0};
    dc.DrawText("one\r\ntwo\nthree", -1, &wide, 0);
    // A carriage return with its line feed counts as one break; taken as two they would give a
    // fourth line.
    ASSERT_EQ(dc.lines.size(), 3u);
    EXPECT_EQ(dc.lines[2].text, "three");
}

TEST(DcText, DrawTextMeasuresAndAligns)
{
    LineCatcher dc;
    Font font = MakeFont(-11);
    dc.SelectObject(&font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    const int width = dc.GetTextExtent("Decide?").cx;

    RECT calc{5, 5, 500, 500};
    EXPECT_EQ(dc.DrawText("Decide?", -1, &calc, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
    // Only the right and bottom edges move to fit the text; left and top stay at 5, and nothing is
    // output.
    EXPECT_EQ(calc, (RECT{5, 5, 5 + width, 5 + tm.tmHeight}));
    EXPECT_TRUE(dc.lines.empty());

    // The rectangle below is 100 by 60 from (10, 20), so centring adds half of what the text
    // leaves free: a height of 14 would start at 20 + 23, or 43.
    struct Case {
        UINT format;
        POINT at;
    } cases[] = {
        {DT_SINGLELINE, {10, 20}},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, {10 + (100 - width) / 2, 20 + (60 - tm.tmHeight) / 2}},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, {110 - width, 80 - tm.tmHeight}},
    };
    for (const Case &c : cases) {
        dc.lines.clear();
        RECT rect{10, 20, 110, 80};
        dc.DrawText("Decide?", -1, &rect, c.format);
        ASSERT_EQ(dc.lines.size(), 1u);
        EXPECT_EQ(dc.lines[0].at, c.at) << c.format;
    }

    // "&" marks the underlined character; "&&" is a plain "&".
    dc.lines.clear();
    RECT rect{0, 0, 200, 50};
    dc.DrawText("&File && more", -1, &rect, DT_SINGLELINE);
    dc.DrawText("&File", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
    ASSERT_EQ(dc.lines.size(), 2u);
    // The single mark is dropped and the double one shrinks to one; DT_NOPREFIX passes the text
    // through unchanged.
    EXPECT_EQ(dc.lines[0].text, "File & more");
    EXPECT_EQ(dc.lines[1].text, "&File");
    RECT withLeading{0, 0, 200, 0};
    EXPECT_EQ(dc.DrawText("W", -1, &withLeading, DT_CALCRECT | DT_EXTERNALLEADING | DT_NOCLIP),
              tm.tmHeight + tm.tmExternalLeading);
}

TEST(DcText, DrawTextExpandsTabs)
{
    LineCatcher dc;
    Font font = MakeFont(-11);
    dc.SelectObject(&font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    RECT rect{0, 0, 400, 50};
    dc.DrawText("a\tb", -1, &rect, DT_SINGLELINE | DT_EXPANDTABS);
    // The tab itself is not output: the text on either side goes out as a piece of its own.
    ASSERT_EQ(dc.lines.size(), 2u);
    EXPECT_EQ(dc.lines[1].text, "b");
    // The first stop lies eight average character widths from the left edge, and the narrow "a"
    // ends before it, so an average of 5 would place "b" at 40.
    EXPECT_EQ(dc.lines[1].at.x, 8 * tm.tmAveCharWidth);
}
