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
    PAGE_HEADER *block;
    RECT rect;        // the band's frame
    POINT text;       // where the first text goes
    int lineBottom;   // where the separators end
    bool footer;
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
    BAND band{&settings.header, {}, {}, 0, false};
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
    BAND band{&settings.footer, {}, {}, 0, true};
    const int top = pageOrigin.y - (bw - 1);
    band.rect = {pageOrigin.x + bw - 1, top, pageOrigin.x + scaledPageSize.cx - (bw - 1), top + footerHeight};
    band.text = {pageOrigin.x + bw - 1 + 4, pageOrigin.y + 2};
    band.lineBottom = band.rect.bottom;
    DrawBand(dc, band);
    dc.SetViewportOrg(viewport.x, viewport.y);
}

// The band's location decides whether it shows on this page; elsewhere it
// is a white band with one border line towards the diagram.
void PAGE_LAYOUT::DrawBand(DeviceContext &dc, const BAND &band)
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
    Font font;
    font.CreateFontIndirect(&block.font);
    Font *oldFont = dc.SelectObject(&font);
    Pen *oldPen = dc.SelectObject(&borderPen);
    const COLORREF oldColor = dc.SetTextColor(ColorByPrinting(block.textColor));
    dc.Rectangle(&r);
    const int separator = DrawBandItems(dc, band);
    if (block.flags & PAGE_HEADER::PAGE_MAPS)
        DrawPageMapLabels(dc, band, separator);
    dc.SetTextColor(oldColor);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

// The texts left to right, then the page number; returns the separator
// left of the page number.
int PAGE_LAYOUT::DrawBandItems(DeviceContext &dc, const BAND &band)
{
    const PAGE_HEADER &block = *band.block;
    const PREFERENCES &preferences = GetProgramPreferences();
    std::vector<std::string> items;
    const std::string description = block.description.c_str(); // up to its first zero
    if (block.showDescription && !description.empty())
        items.push_back(description);
    if (block.showUserName)
        items.push_back(preferences.general.userName);
    if (block.showCompanyName)
        items.push_back(preferences.general.companyName);
    if (block.showDateTime)
        items.push_back(CurrentDateTime());
    if (block.showFileName)
        items.push_back(diagram && diagram->document ? diagram->document->GetDocumentTitle() : std::string());
    const int bw = settings.border.width;
    int x = band.text.x;
    for (const std::string &item : items) {
        dc.TextOut(x, band.text.y, item);
        x += dc.GetTextExtent(item).cx + (bw - 1) + 3;
        dc.MoveTo(x, band.rect.top);
        dc.LineTo(x, band.lineBottom);
        x += 3;
    }
    const std::string number = Formatted(IDS_PAGE_OF, "Page %d of %d", currentPage, pageCount);
    const int numberX = pageOrigin.x + scaledPageSize.cx - dc.GetTextExtent(number).cx - (bw - 1) - 3;
    const int separator = numberX - 3;
    if (block.showPageNumber)
        dc.TextOut(numberX, band.text.y, number);
    if (block.showPageNumber || (block.flags & PAGE_HEADER::PAGE_MAPS)) {
        dc.MoveTo(separator, band.rect.top);
        dc.LineTo(separator, band.lineBottom);
    }
    return separator;
}

// L, T, R and B with the neighbouring page numbers, right to left from the
// page number, each followed by a separator on its left.
void PAGE_LAYOUT::DrawPageMapLabels(DeviceContext &dc, const BAND &band, int separator)
{
    int across = 1, down = 1;
    GetPageGrid(across, down);
    const int p = currentPage, n = pageCount;
    if (n == 1 || across <= 0)
        return;
    const int col = (p - 1) % across, row = (p - 1) / across;
    std::vector<std::string> labels;
    if (p != 1 && col > 0)
        labels.push_back(Label(IDS_LABEL_LEFT, "L", p - 1));
    if (p != 1 && row > 0)
        labels.push_back(Label(IDS_LABEL_TOP, "T", p - across));
    if (p != n && col + 1 != across)
        labels.push_back(Label(IDS_LABEL_RIGHT, "R", p + 1));
    if (p != n && row + 1 != down)
        labels.push_back(Label(IDS_LABEL_BOTTOM, "B", p + across));
    const int bottom = band.rect.bottom - (settings.border.width - 1);
    for (const std::string &label : labels) {
        const int width = dc.GetTextExtent(label).cx;
        dc.TextOut(separator - width - 2, band.text.y, label);
        separator -= width + 5;
        dc.MoveTo(separator, band.rect.top);
        dc.LineTo(separator, bottom);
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
