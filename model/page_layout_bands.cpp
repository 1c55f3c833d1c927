// The printed header and footer bands: the band's frame, its texts left to
// right with a separator after each, the page number at the right end and,
// left of it, the page-map labels naming the neighbouring pages.
#include "page_layout.h"
#include "diagram_model.h"
#include "document_link.h"
#include "platform/gdi/color_palette.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pen.h"
#include "platform/ui/resources.h"
#include "settings/preferences.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr UINT IDS_PAGE_OF = 705;
constexpr UINT IDS_LABEL_LEFT = 706, IDS_LABEL_TOP = 707, IDS_LABEL_RIGHT = 708, IDS_LABEL_BOTTOM = 709;

std::string CurrentDateTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    const size_t n = std::strftime(text, sizeof text, "%A, %B %d, %Y, %H:%M:%S", &local);
    return std::string(text, n);
}

std::string Formatted(UINT id, const char *fallback, int a, int b)
{
    std::string format = LoadResourceString(id);
    if (format.empty())
        format = fallback;
    char text[128];
    std::snprintf(text, sizeof text, format.c_str(), a, b);
    return text;
}

std::string Label(UINT id, const char *fallback, int page)
{
    std::string letter = LoadResourceString(id);
    if (letter.empty())
        letter = fallback;
    return letter + std::to_string(page);
}

} // namespace

// One band on the current page, in window (canvas) units.
struct PAGE_LAYOUT::BAND {
    PAGE_HEADER *block = nullptr;
    RECT rect{};        // the band's frame
    POINT text{};       // where the first text goes
    int lineBottom = 0; // where the separators end
    bool footer = false;
    // What it shows: the items left to right, the page number, and the
    // page-map labels leftwards from it.
    std::vector<std::string> items;
    std::string number;
    std::vector<std::string> labels;
    // Where, at the font selected when they were placed (PlaceBandTexts).
    std::vector<int> itemX, itemSeparator;
    int numberX = 0, separator = 0; // the page number and the line left of it
    bool rightLine = false;         // that line and the labels are drawn
    std::vector<int> labelX, labelSeparator;
    int itemLimit = 0; // the items end here: the leftmost line of the right end, or the band's end
    int overflow = 0;  // how far the items reach past itemLimit
};

void PAGE_LAYOUT::SetBandViewport(DeviceContext &dc, bool footer) const
{
    int y = margins.top - minMargins.top;
    if (footer) {
        y += pageSize.cy;
        if (settings.header.Prints())
            y += headerHeight;
    }
    dc.SetViewportOrg(ToDeviceX(dc, margins.left - minMargins.left), ToDeviceY(dc, y));
}

void PAGE_LAYOUT::DrawHeader(DeviceContext &dc)
{
    if (!settings.header.Prints())
        return;
    const POINT viewport = dc.GetViewportOrg();
    if (!(settings.scaling.flags & 1) || settings.scaling.pagesDown > 1)
        SetBandViewport(dc, false);
    const int bw = settings.border.width;
    BAND band;
    band.block = &settings.header;
    band.rect = {pageOrigin.x + bw - 1, pageOrigin.y + bw - 1, pageOrigin.x + scaledPageSize.cx - (bw - 1),
                 pageOrigin.y + headerHeight + bw - 1};
    band.text = {pageOrigin.x + bw - 1 + 4, pageOrigin.y + bw - 1 + 4};
    band.lineBottom = band.rect.bottom - (bw - 1);
    DrawBand(dc, band);
    dc.SetViewportOrg(viewport.x, viewport.y);
}

void PAGE_LAYOUT::DrawFooter(DeviceContext &dc)
{
    if (!settings.footer.Prints())
        return;
    const POINT viewport = dc.GetViewportOrg();
    SetBandViewport(dc, true);
    const int bw = settings.border.width;
    BAND band;
    band.block = &settings.footer;
    band.footer = true;
    const int top = pageOrigin.y - (bw - 1);
    band.rect = {pageOrigin.x + bw - 1, top, pageOrigin.x + scaledPageSize.cx - (bw - 1), top + footerHeight};
    band.text = {pageOrigin.x + bw - 1 + 4, pageOrigin.y + 2};
    band.lineBottom = band.rect.bottom;
    DrawBand(dc, band);
    dc.SetViewportOrg(viewport.x, viewport.y);
}

// The band's location decides whether it shows on this page; elsewhere it
// is a white band with one border line towards the diagram.
void PAGE_LAYOUT::DrawBand(DeviceContext &dc, BAND &band)
{
    PAGE_HEADER &block = *band.block;
    const PAGE_BORDER &border = settings.border;
    const RECT &r = band.rect;
    Pen borderPen(border.penStyle, border.width, ColorByPrinting(border.color));
    const bool here = block.location == PAGE_LOCATION_ALL ||
                      (block.location == PAGE_LOCATION_FIRST && currentPage == 1) ||
                      (block.location == PAGE_LOCATION_LAST && currentPage == pageCount);
    if (!here) {
        Pen white(border.penStyle, border.width, PaletteColor(COLOR_WHITE));
        Pen *old = dc.SelectObject(&white);
        dc.Rectangle(&r);
        dc.SelectObject(&borderPen);
        const int y = band.footer ? r.top : r.bottom;
        dc.MoveTo(r.left, y);
        dc.LineTo(r.right - 1, y);
        dc.SelectObject(old);
        return;
    }
    // The band prints in the stock system font's character set, which the
    // stored font takes on.
    block.font.lfCharSet = SystemCharSet();
    CollectBandTexts(band);
    const LOGFONT fitted = FitBandFont(dc, band);
    Font font;
    font.CreateFontIndirect(&fitted);
    Font *oldFont = dc.SelectObject(&font);
    PlaceBandTexts(dc, band);
    Pen *oldPen = dc.SelectObject(&borderPen);
    const COLORREF oldColor = dc.SetTextColor(ColorByPrinting(block.textColor));
    dc.Rectangle(&r);
    // Over the band's own fill: no text cell hides a neighbour's ink.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    DrawBandItems(dc, band);
    DrawPageMapLabels(dc, band);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

void PAGE_LAYOUT::CollectBandTexts(BAND &band) const
{
    const PAGE_HEADER &block = *band.block;
    const PREFERENCES &preferences = GetProgramPreferences();
    const std::string description = block.description.c_str(); // up to its first zero
    if (block.showDescription && !description.empty())
        band.items.push_back(description);
    if (block.showUserName)
        band.items.push_back(preferences.general.userName);
    if (block.showCompanyName)
        band.items.push_back(preferences.general.companyName);
    if (block.showDateTime)
        band.items.push_back(CurrentDateTime());
    if (block.showFileName)
        band.items.push_back(diagram && diagram->document ? diagram->document->GetDocumentTitle() : std::string());
    band.number = Formatted(IDS_PAGE_OF, "Page %d of %d", currentPage, pageCount);
    band.rightLine = block.showPageNumber || (block.flags & PAGE_HEADER::PAGE_MAPS);
    if (block.flags & PAGE_HEADER::PAGE_MAPS)
        band.labels = PageMapLabels();
}

// The texts left to right, each followed by a separator; the page number
// at the right end with a separator left of it, and the labels leftwards
// from there, each followed by a separator on its left. Measured with the
// context's font, as they will be drawn.
void PAGE_LAYOUT::PlaceBandTexts(DeviceContext &dc, BAND &band) const
{
    const int bw = settings.border.width;
    band.itemX.clear();
    band.itemSeparator.clear();
    int x = band.text.x;
    for (const std::string &item : band.items) {
        band.itemX.push_back(x);
        x += dc.GetTextExtent(item).cx + (bw - 1) + 3;
        band.itemSeparator.push_back(x);
        x += 3;
    }
    band.numberX = pageOrigin.x + scaledPageSize.cx - dc.GetTextExtent(band.number).cx - (bw - 1) - 3;
    band.separator = band.numberX - 3;
    band.labelX.clear();
    band.labelSeparator.clear();
    int separator = band.separator;
    for (const std::string &label : band.labels) {
        const int width = dc.GetTextExtent(label).cx;
        band.labelX.push_back(separator - width - 2);
        separator -= width + 5;
        band.labelSeparator.push_back(separator);
    }
    band.itemLimit = band.rightLine ? separator : band.rect.right;
    const int itemsEnd = band.items.empty() ? band.rect.left : band.itemSeparator.back();
    band.overflow = itemsEnd - band.itemLimit;
}

// The band's font, made smaller when its texts at the stored size would
// not fit side by side in the band: every text then shows whole and none
// runs into the next. The separators' gaps keep their size, so the size is
// narrowed down until the texts fit (or the font is one unit high).
LOGFONT PAGE_LAYOUT::FitBandFont(DeviceContext &dc, BAND &band) const
{
    LOGFONT logFont = band.block->font;
    for (;;) {
        Font trial;
        trial.CreateFontIndirect(&logFont);
        Font *old = dc.SelectObject(&trial);
        PlaceBandTexts(dc, band);
        int textWidth = 0;
        for (const std::string &text : band.items)
            textWidth += dc.GetTextExtent(text).cx;
        for (const std::string &text : band.labels)
            textWidth += dc.GetTextExtent(text).cx;
        textWidth += dc.GetTextExtent(band.number).cx;
        dc.SelectObject(old);
        // A stored height is read as it stands: the most negative one too.
        const LONG height =
            logFont.lfHeight == 0 ? 16 : LONG(std::min<int64_t>(std::abs(int64_t(logFont.lfHeight)), INT32_MAX));
        if (band.overflow <= 0 || height <= 1 || textWidth <= 0)
            return logFont;
        const double share = std::max(0.0, double(textWidth - band.overflow) / textWidth);
        const LONG smaller = std::clamp<LONG>(LONG(height * share), 1, height - 1);
        logFont.lfHeight = logFont.lfHeight > 0 ? smaller : -smaller;
        logFont.lfWidth = LONG(logFont.lfWidth * double(smaller) / height);
    }
}

// A band whose texts do not fit even at the smallest size keeps its items
// to their room, clear of the page number and the labels.
void PAGE_LAYOUT::DrawBandItems(DeviceContext &dc, const BAND &band)
{
    const bool clip = band.overflow > 0;
    if (clip) {
        dc.SaveDC();
        dc.IntersectClipRect(band.rect.left, band.rect.top, band.itemLimit, band.rect.bottom);
    }
    for (size_t i = 0; i < band.items.size(); ++i) {
        dc.TextOut(band.itemX[i], band.text.y, band.items[i]);
        dc.MoveTo(band.itemSeparator[i], band.rect.top);
        dc.LineTo(band.itemSeparator[i], band.lineBottom);
    }
    if (clip)
        dc.RestoreDC(-1);
    if (band.block->showPageNumber)
        dc.TextOut(band.numberX, band.text.y, band.number);
    if (band.rightLine) {
        dc.MoveTo(band.separator, band.rect.top);
        dc.LineTo(band.separator, band.lineBottom);
    }
}

// L, T, R and B with the neighbouring page numbers, right to left from the
// page number, each followed by a separator on its left.
std::vector<std::string> PAGE_LAYOUT::PageMapLabels() const
{
    int across = 1, down = 1;
    GetPageGrid(across, down);
    const int p = currentPage, n = pageCount;
    std::vector<std::string> labels;
    if (n == 1 || across <= 0)
        return labels;
    const int col = (p - 1) % across, row = (p - 1) / across;
    if (p != 1 && col > 0)
        labels.push_back(Label(IDS_LABEL_LEFT, "L", p - 1));
    if (p != 1 && row > 0)
        labels.push_back(Label(IDS_LABEL_TOP, "T", p - across));
    if (p != n && col + 1 != across)
        labels.push_back(Label(IDS_LABEL_RIGHT, "R", p + 1));
    if (p != n && row + 1 != down)
        labels.push_back(Label(IDS_LABEL_BOTTOM, "B", p + across));
    return labels;
}

void PAGE_LAYOUT::DrawPageMapLabels(DeviceContext &dc, const BAND &band)
{
    const int bottom = band.rect.bottom - (settings.border.width - 1);
    for (size_t i = 0; i < band.labels.size(); ++i) {
        dc.TextOut(band.labelX[i], band.text.y, band.labels[i]);
        dc.MoveTo(band.labelSeparator[i], band.rect.top);
        dc.LineTo(band.labelSeparator[i], bottom);
    }
}

// Letters run from 'a' to 'z' and round again; a hidden line's crossing
// uses its letter up without being drawn. Only while the diagram is paged.
void PAGE_LAYOUT::DrawPageConnectors(DeviceContext &dc)
{
    if (!diagram || !diagram->settings.avoidPageBreaks)
        return;
    char letter = 'a';
    for (const PAGE_CROSSING &crossing : crossings.Entries()) {
        if (letter > 'z')
            letter = 'a';
        if (crossing.visible)
            crossing.Draw(dc, letter, *this);
        ++letter;
    }
}
