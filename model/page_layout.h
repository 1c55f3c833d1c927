// The page layout stored with each diagram (file section 15): the paper,
// margins and page size in canvas units (96 per inch), the settings of the
// Page Layout Properties dialog (scaling to fit, print options, page
// connectors, border, header, footer), the page fill and layout grid, and
// the canvas's two display switches. It paints what belongs to pages
// rather than to items: on the screen the fill, grid and page breaks, on
// paper the border, fill, header and footer, and it maps one page cell
// onto the paper's printable area.
//
// The records, units, sizes, scaling to fit and the file section belong to
// the diagram model and are built with the document: page_layout.cpp,
// page_layout_file.cpp. The drawing half is the shell's and is built with
// it: app/page_layout_draw.cpp (page background and print mapping),
// app/page_layout_bands.cpp (header, footer and page-map labels), so only
// programs that paint pages link it.
#pragma once
#include "model/page_crossing_list.h"
#include "platform/win_types.h"
#include <cstdint>
#include <string>
#include <vector>

class Archive;
class DeviceContext;
class DIAGRAM_MODEL;

// Unit codes of the layout: what the Page Setup dialog measured in.
constexpr int16_t UNITS_THOUSANDTHS_INCH = 4;
constexpr int16_t UNITS_HUNDREDTHS_MM = 8;

// On which pages a header or footer prints.
enum PAGE_LOCATION { PAGE_LOCATION_ALL = 0, PAGE_LOCATION_FIRST = 1, PAGE_LOCATION_LAST = 2 };

// Equal in every field and in the face name up to its end.
bool SameLogFont(const LOGFONT &a, const LOGFONT &b);
// One cell of the diagram's page grid as the diagram lays it out (during a
// scaled print job the scaled page size); the fallback without a diagram.
SIZE PageCellSize(const DIAGRAM_MODEL *diagram, SIZE fallback);

// 7 x int32.
struct PAGE_SCALING {
    int32_t flags = 0;           // bit 0 scale to fit, bit 1 maintain proportions
    int32_t reserved = 0;
    int32_t printEmptyPages = 1;
    int32_t printBackground = 0; // the page fill is printed too
    int32_t colorPrinting = 1;   // 0 prints black lines and texts on white fills
    int32_t pagesAcross = 1;
    int32_t pagesDown = 1;
    friend bool operator==(const PAGE_SCALING &, const PAGE_SCALING &) = default;
};

// 5 x int32 and a LOGFONT.
struct CONNECTOR_STYLE {
    CONNECTOR_STYLE();
    int32_t printConnectors = 1;
    int32_t type = 0;      // a connector family of the connector shape list
    int32_t size = 0;      // 0 small, 1 medium, 2 large
    int32_t fillColor = 47;
    int32_t textColor = 40;
    LOGFONT font;
};
bool operator==(const CONNECTOR_STYLE &a, const CONNECTOR_STYLE &b);

// 4 x int32.
struct PAGE_BORDER {
    int32_t color = 40;
    int32_t width = 1;
    int32_t penStyle = 0; // PS_SOLID; 5 draws none
    int32_t spare = 1;    // always 1, only stored
    friend bool operator==(const PAGE_BORDER &, const PAGE_BORDER &) = default;
};

// A header or footer: flags, location, six switches, the description, its
// colour and font.
struct PAGE_HEADER {
    static constexpr int32_t PRINT = 1;     // flags bit 0
    static constexpr int32_t PAGE_MAPS = 2; // flags bit 1

    explicit PAGE_HEADER(int fontHeight = -12);
    int32_t flags = PRINT | PAGE_MAPS;
    int32_t location = PAGE_LOCATION_ALL;
    int32_t showUserName = 1;
    int32_t showCompanyName = 1;
    int32_t showPageNumber = 1;
    int32_t showFileName = 1;
    int32_t showDateTime = 1;
    int32_t showDescription = 1;
    std::string description;
    int32_t textColor = 40;
    LOGFONT font;

    bool Prints() const { return (flags & PRINT) != 0; }
};
bool operator==(const PAGE_HEADER &a, const PAGE_HEADER &b);
using PAGE_FOOTER = PAGE_HEADER;

// What the Page Layout Properties dialog edits; compared as a whole.
struct PAGE_LAYOUT_SETTINGS {
    PAGE_SCALING scaling;
    CONNECTOR_STYLE connectors;
    PAGE_BORDER border;
    PAGE_HEADER header;
    PAGE_FOOTER footer;
    friend bool operator==(const PAGE_LAYOUT_SETTINGS &, const PAGE_LAYOUT_SETTINGS &) = default;
};

// The page fill and the layout grid, 6 x int32 in this order; the file
// puts the four spacing values before the two fill values. Spacing choices
// 0, 1 and 2 draw at 20, 26 and 100 canvas units, 3 at the custom spacing.
struct GRID_SETTINGS {
    int32_t fillColor = 47;   // white
    int32_t fillPattern = 0;  // solid
    int32_t horizontalChoice = 1; // between the grid's vertical lines
    int32_t verticalChoice = 1;   // between its horizontal lines
    int32_t customHorizontal = 48;
    int32_t customVertical = 48;
    friend bool operator==(const GRID_SETTINGS &, const GRID_SETTINGS &) = default;
};

class PAGE_LAYOUT {
public:
    static constexpr int DEFAULT_PAGE_WIDTH = 816; // 8.5 x 11 inches
    static constexpr int DEFAULT_PAGE_HEIGHT = 1056;

    PAGE_LAYOUT();
    PAGE_LAYOUT(const PAGE_LAYOUT &) = delete;
    PAGE_LAYOUT &operator=(const PAGE_LAYOUT &) = delete;

    // --- Units: layout units (1000 or 2540 per inch) and canvas units.
    void SetUnits(int16_t code);
    void ToCanvasUnits(int32_t *values, int n) const;
    void FromCanvasUnits(int32_t *values, int n) const;

    // --- Paper, given in layout units and kept in canvas units.
    void SetPaperSize(SIZE size);
    void SetPrintableSize(SIZE size);
    void SetMargins(RECT margins);
    void SetMinMargins(RECT margins);
    void SetPageOrigin(POINT origin);
    void SetPaperCode(int16_t code) { paperCode = code; }
    void SetOrientation(int16_t value) { orientation = value; }
    SIZE GetPageSize() const { return pageSize; }
    SIZE GetScaledPageSize() const { return scaledPageSize; }
    SIZE GetPaperSize() const { return paperSize; }
    SIZE GetPrintableSize() const { return printableSize; }
    RECT GetMargins() const { return margins; }
    RECT GetMinMargins() const { return minMargins; }
    POINT GetPageOrigin() const { return pageOrigin; }
    int16_t GetOrientation() const { return orientation; }
    int16_t GetPaperCode() const { return paperCode; }
    int16_t GetUnitCode() const { return unitCode; }
    int16_t GetUnitsPerInch() const { return unitsPerInch; }
    // The page number and the top-left of its cell, given in canvas units
    // and rounded to the layout unit grid; printing sets it per page.
    void SetCurrentPage(int page, POINT origin);
    int GetCurrentPage() const { return currentPage; }
    // While scaling to fit, pages across x down instead of n.
    void SetPageCount(int n);
    int GetPageCount() const { return pageCount; }

    // Page size = printable size less the header and footer bands; kept
    // as it was when that leaves no page.
    void UpdatePageSize();
    // Band height = height of "S" in the band's font + border width + 4,
    // measured on the main window; nothing without one.
    void MeasureHeader();
    void MeasureFooter();
    int GetHeaderHeight() const { return headerHeight; }
    int GetFooterHeight() const { return footerHeight; }

    void GetSettings(PAGE_LAYOUT_SETTINGS &out) const { out = settings; }
    void SetSettings(const PAGE_LAYOUT_SETTINGS &in) { settings = in; }
    // Pages across and down of the diagram at the unscaled page size.
    void GetPageGrid(int &across, int &down) const;
    // Scaling off: the diagram's page grid becomes the requested one.
    void StorePageGrid();
    // The page size that puts the diagram on the requested pages; 1 when
    // it differs from the page size (and is stored as the scaled size).
    int ComputeScaledPageSize(SIZE &size);
    // Connector, header and footer faces from the string table.
    void SetDefaultFonts();

    // --- File section 15 (page_layout_file.cpp). Read keeps what an older
    // version lacks at the defaults; a damaged section (paper, margins or
    // border beyond any paper included) throws ArchiveException.
    void Write(Archive &ar);
    void Read(Archive &ar);

    // --- Drawing (app/page_layout_draw.cpp), by the output mode
    // (DRAW_SCREEN, DRAW_PRINT or DRAW_METAFILE), in the order the canvas
    // calls them: border, fill, background, the layers, decorations.
    void DrawBorder(int mode, DeviceContext &dc);
    void DrawPageFill(int mode, DeviceContext &dc);
    // On the screen only: the grid, then the page breaks.
    void DrawBackground(int mode, DeviceContext &dc);
    void DrawGrid(DeviceContext &dc);
    void DrawPageBreaks(DeviceContext &dc);
    // When printing: page connectors, header and footer.
    void DrawDecorations(int mode, DeviceContext &dc);
    // Maps the current page cell (SetCurrentPage) onto the paper of a
    // printer context, clips to it and stores the clip as the diagram's
    // paint rectangle.
    void PreparePrintDC(DeviceContext &dc);
    // app/page_layout_bands.cpp.
    void DrawHeader(DeviceContext &dc);
    void DrawFooter(DeviceContext &dc);
    void DrawPageConnectors(DeviceContext &dc);

    PAGE_CROSSING_LIST crossings;
    DIAGRAM_MODEL *diagram = nullptr;
    int32_t showGrid = 1;
    int32_t showPageBreaks = 1;
    GRID_SETTINGS grid;
    PAGE_LAYOUT_SETTINGS settings;

private:
    struct BAND;
    int MeasureBand(const PAGE_HEADER &band, int &sampleWidth) const;
    // Layout units of canvas x (or y), then printer pixels.
    int ToDeviceX(DeviceContext &dc, int canvasX) const;
    int ToDeviceY(DeviceContext &dc, int canvasY) const;
    void SetBandViewport(DeviceContext &dc, bool footer) const;
    void DrawBand(DeviceContext &dc, BAND &band);
    void CollectBandTexts(BAND &band) const;
    void PlaceBandTexts(DeviceContext &dc, BAND &band) const;
    LOGFONT FitBandFont(DeviceContext &dc, BAND &band) const;
    void DrawBandItems(DeviceContext &dc, const BAND &band);
    std::vector<std::string> PageMapLabels() const;
    void DrawPageMapLabels(DeviceContext &dc, const BAND &band);
    COLORREF ColorByPrinting(int index) const;

    int headerSampleWidth = 0, headerHeight = 0;
    int footerSampleWidth = 0, footerHeight = 0;
    POINT pageOrigin{0, 0};
    SIZE paperSize{0, 0};
    SIZE pageSize{DEFAULT_PAGE_WIDTH, DEFAULT_PAGE_HEIGHT};
    SIZE scaledPageSize{DEFAULT_PAGE_WIDTH, DEFAULT_PAGE_HEIGHT};
    RECT margins{0, 0, 0, 0};
    RECT minMargins{0, 0, 0, 0};
    int16_t orientation = 1;
    int16_t paperCode = -1;
    int16_t unitCode = 0;
    int16_t unitsPerInch = 1000;
    SIZE printableSize{0, 0};
    int currentPage = 1;
    int pageCount = 1;
};
