// The page layout's units, paper sizes, bands and scaling to fit.
#include "page_layout.h"
#include "diagram_model.h"
#include "model/font_table.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "platform/ui/app.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"
#include "platform/win_math.h"
#include <cstring>

namespace {

// Layout units become canvas units by the ratio of this to unitsPerInch: 8500 thousandths of an
// inch x 96 / 1000 = 816.
constexpr int CANVAS_PER_INCH = 96;
constexpr UINT IDS_CONNECTOR_FACE = 710, IDS_HEADER_FACE = 711, IDS_FOOTER_FACE = 712;

// Windows reads a negative height as the character height without internal leading and a positive
// one as the cell height; the constructors below pass -10 and callers of PAGE_HEADER default to
// -12.
LOGFONT ArialFont(LONG height)
{
    LOGFONT font;
    InitDefaultLogFont(&font);
    font.lfHeight = height;
    std::strcpy(font.lfFaceName, "Arial");
    return font;
}

// A face from the string table; a string that does not load keeps the face.
void SetFace(LOGFONT &font, UINT id)
{
    const std::string face = LoadResourceString(id);
    if (face.empty())
        return;
    std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    // strncpy writes no terminator when the face fills the whole count, so a long name is cut to
    // LF_FACESIZE - 1 characters and closed here.
    font.lfFaceName[LF_FACESIZE - 1] = 0;
}

} // namespace

// Compared field by field because bytes after the face name's terminator may differ between equal
// fonts: strcpy in ArialFont writes no further than the terminator.
bool SameLogFont(const LOGFONT &a, const LOGFONT &b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

CONNECTOR_STYLE::CONNECTOR_STYLE() : font(ArialFont(-10)) {}

// Written out because LOGFONT has no operator== for a defaulted one to use. A field added to the
// struct must be added here too, or settings differing only in it compare equal; the same goes for
// PAGE_HEADER below.
bool operator==(const CONNECTOR_STYLE &a, const CONNECTOR_STYLE &b)
{
    return a.printConnectors == b.printConnectors && a.type == b.type && a.size == b.size &&
           a.fillColor == b.fillColor && a.textColor == b.textColor && SameLogFont(a.font, b.font);
}

PAGE_HEADER::PAGE_HEADER(int fontHeight) : font(ArialFont(fontHeight)) {}

bool operator==(const PAGE_HEADER &a, const PAGE_HEADER &b)
{
    return a.flags == b.flags && a.location == b.location && a.showUserName == b.showUserName &&
           a.showCompanyName == b.showCompanyName && a.showPageNumber == b.showPageNumber &&
           a.showFileName == b.showFileName && a.showDateTime == b.showDateTime &&
           a.showDescription == b.showDescription && a.description == b.description &&
           a.textColor == b.textColor && SameLogFont(a.font, b.font);
}

SIZE PageCellSize(const DIAGRAM_MODEL *diagram, SIZE fallback)
{
    if (!diagram)
        return fallback;
    return {diagram->pageBreaks.pageWidth, diagram->pageBreaks.pageHeight};
}

PAGE_LAYOUT::PAGE_LAYOUT() = default;

void PAGE_LAYOUT::SetUnits(int16_t code)
{
    unitCode = code;
    // Every code but hundredths of a millimetre, 0 included, counts as 1000 per inch. Sizes
    // already stored are in canvas units and stay unchanged, so the units must be set before the
    // paper setters are called.
    unitsPerInch = code == UNITS_HUNDREDTHS_MM ? 2540 : 1000;
}

void PAGE_LAYOUT::ToCanvasUnits(int32_t *values, int n) const
{
    for (int i = 0; i < n; ++i)
        values[i] = MulDiv(values[i], CANVAS_PER_INCH, unitsPerInch);
}

void PAGE_LAYOUT::FromCanvasUnits(int32_t *values, int n) const
{
    for (int i = 0; i < n; ++i)
        values[i] = MulDiv(values[i], unitsPerInch, CANVAS_PER_INCH);
}

void PAGE_LAYOUT::SetPaperSize(SIZE size)
{
    int32_t v[2] = {size.cx, size.cy};
    ToCanvasUnits(v, 2);
    paperSize = {v[0], v[1]};
}

void PAGE_LAYOUT::SetPrintableSize(SIZE size)
{
    int32_t v[2] = {size.cx, size.cy};
    ToCanvasUnits(v, 2);
    printableSize = {v[0], v[1]};
}

void PAGE_LAYOUT::SetMargins(RECT rect)
{
    int32_t v[4] = {rect.left, rect.top, rect.right, rect.bottom};
    ToCanvasUnits(v, 4);
    margins = {v[0], v[1], v[2], v[3]};
}

void PAGE_LAYOUT::SetMinMargins(RECT rect)
{
    int32_t v[4] = {rect.left, rect.top, rect.right, rect.bottom};
    ToCanvasUnits(v, 4);
    minMargins = {v[0], v[1], v[2], v[3]};
}

void PAGE_LAYOUT::SetPageOrigin(POINT origin)
{
    int32_t v[2] = {origin.x, origin.y};
    ToCanvasUnits(v, 2);
    pageOrigin = {v[0], v[1]};
}

void PAGE_LAYOUT::SetCurrentPage(int page, POINT origin)
{
    currentPage = page;
    int32_t v[2] = {origin.x, origin.y};
    // SetPageOrigin expects layout units, hence the detour. These are finer than canvas units, so
    // the value comes back: at 1000 per inch 817 becomes 8510, then 816.96, rounded to 817.
    FromCanvasUnits(v, 2);
    SetPageOrigin({v[0], v[1]});
}

void PAGE_LAYOUT::SetPageCount(int n)
{
    pageCount = settings.scaling.flags & 1 ? settings.scaling.pagesAcross * settings.scaling.pagesDown : n;
}

// A layout without a printable area (a file that kept none) or with bands
// taller than it leaves no page: the page size stays as it was.
void PAGE_LAYOUT::UpdatePageSize()
{
    // Bands take height only, and only when they print: a printable 768 x 1008 with two bands of
    // 20 gives 768 x 968. Each is measured first, so a changed font or border width counts.
    SIZE page = printableSize;
    if (settings.header.Prints()) {
        MeasureHeader();
        page.cy -= headerHeight;
    }
    if (settings.footer.Prints()) {
        MeasureFooter();
        page.cy -= footerHeight;
    }
    if (page.cx > 0 && page.cy > 0)
        pageSize = page;
}

void PAGE_LAYOUT::MeasureHeader()
{
    headerHeight = MeasureBand(settings.header, headerSampleWidth);
}

void PAGE_LAYOUT::MeasureFooter()
{
    footerHeight = MeasureBand(settings.footer, footerSampleWidth);
}

// Keeps the last values when there is no main window to measure on.
int PAGE_LAYOUT::MeasureBand(const PAGE_HEADER &band, int &sampleWidth) const
{
    // The band's address tells header from footer, so the argument must be the member of settings
    // itself; a copy of the header would get the footer's height.
    const int old = &band == &settings.header ? headerHeight : footerHeight;
    Window *main = GetApp() ? GetApp()->GetMainWnd() : nullptr;
    DeviceContext *dc = main && main->GetSafeHwnd() ? main->GetDC() : nullptr;
    if (!dc)
        return old;
    Font font;
    font.CreateFontIndirect(&band.font);
    Font *previous = dc->SelectObject(&font);
    const SIZE sample = dc->GetTextExtent("S");
    // The font must leave the context before the context is released and before the local Font is
    // destroyed.
    dc->SelectObject(previous);
    main->ReleaseDC(dc);
    sampleWidth = sample.cx;
    return sample.cy + settings.border.width + 4;
}

void PAGE_LAYOUT::GetPageGrid(int &across, int &down) const
{
    across = diagram ? diagram->pageBreaks.pagesAcross : 1;
    down = diagram ? diagram->pageBreaks.pagesDown : 1;
}

void PAGE_LAYOUT::StorePageGrid()
{
    // While scaling to fit, these two fields hold the user's request, which the diagram's own grid
    // must not overwrite.
    if (settings.scaling.flags & 1)
        return;
    GetPageGrid(settings.scaling.pagesAcross, settings.scaling.pagesDown);
}

// The extent is the one the page breaks were last given; the margins are
// the settings' least box distances, the margins page-break avoidance
// keeps too. Nothing is scaled for a grid, a request or a page size that
// is not positive.
int PAGE_LAYOUT::ComputeScaledPageSize(SIZE &size)
{
    size = pageSize;
    // Set before the early returns, so that a result of 0 leaves both sizes at the unscaled page
    // rather than at an earlier scaling.
    scaledPageSize = pageSize;
    const PAGE_SCALING &s = settings.scaling;
    if (!(s.flags & 1) || !diagram)
        return 0;
    int a = 0, d = 0;
    GetPageGrid(a, d);
    const int across = s.pagesAcross, down = s.pagesDown;
    if ((across == a && down == d) || across <= 0 || down <= 0 || a <= 0 || d <= 0 || pageSize.cx <= 0 ||
        pageSize.cy <= 0)
        return 0;
    const int w = diagram->pageBreaks.extent.cx, h = diagram->pageBreaks.extent.cy;
    const double oldWidth = pageSize.cx, oldHeight = pageSize.cy;
    int width = w / across, height = h / down;
    if (s.flags & 2) {
        // The axis whose page count shrinks more sets the scale, and the other side follows the
        // page's proportions. With a page of 816 x 1056, an extent of 1600 x 1000 and a grid of 2
        // x 1 put on 1 x 1, rx = 0.5 is below ry = 1: width stays 1600 and height becomes int(1600
        // / 816 x 1056) = 2070.
        const double rx = double(across) / a, ry = double(down) / d;
        if (rx < ry) {
            height = int(width / oldWidth * oldHeight);
        } else if (rx > ry) {
            width = int(height / oldHeight * oldWidth);
        } else {
            // With equal ratios the larger factor wins, so that the extent fits both ways: 1500 x
            // 1900 on one 816 x 1056 page gives about 1.84 against 1.80, and height grows to 1941.
            const double fx = (w / across) / oldWidth;
            const double fy = static_cast<float>((h / down) / oldHeight);
            if (fx > fy)
                height = int(fx * oldHeight);
            else
                width = int(fy * oldWidth);
        }
    }
    // The distances are added on both sides after the proportions are settled: a width of 1600
    // with a distance of 10 gives 1620.
    size = {width + 2 * diagram->settings.boxDistanceX, height + 2 * diagram->settings.boxDistanceY};
    scaledPageSize = size;
    return 1;
}

// Replaces faces only; heights and the other font fields stay, and a missing string leaves the
// current face.
void PAGE_LAYOUT::SetDefaultFonts()
{
    SetFace(settings.connectors.font, IDS_CONNECTOR_FACE);
    SetFace(settings.header.font, IDS_HEADER_FACE);
    SetFace(settings.footer.font, IDS_FOOTER_FACE);
}
