// File section 15, little-endian and packed, geometry in canvas units:
//   0 page origin (2 x int32), 8 paper size, 16 page size (2 x int32 each),
//   24 margins, 40 least margins (4 x int32 each: left, top, right, bottom),
//   56 orientation, 58 paper code, 60 unit code, 62 units per inch (int16),
//   64 printable size (2 x int32), 72 scaling (7 x int32),
//   100 connector style (5 x int32, LOGFONT), 180 border (4 x int32),
//   196 header block, then footer block, then the grid (6 x int32: the two
//   spacing choices, the two custom spacings, fill colour, fill pattern;
//   since 6263), then show grid and show page breaks (2 x int32; since 6264).
// A header or footer block: flags, location and the six switches
// (8 x int32), the text length n (int32), n + 1 bytes of text with its zero
// (none for n = 0), the text colour (int32) and the LOGFONT.
#include "page_layout.h"
#include "doc_file_version.h"
#include "coordinate_limits.h"
#include "model/font_table.h"
#include "model/page_breaks.h"
#include "platform/archive.h"
#include <algorithm>
#include <limits>

namespace {

constexpr int32_t VERSION_GRID = 6263;
constexpr int32_t VERSION_SHOW_SWITCHES = 6264;
// Paper, margins and border in canvas units lie far inside this, either
// way (a page less its bands may come out negative); larger values come
// only from damage and would overflow the page arithmetic.
constexpr int32_t MAX_LAYOUT_VALUE = 1 << 20;

bool InRange(int32_t value)
{
    return value >= -MAX_LAYOUT_VALUE && value <= MAX_LAYOUT_VALUE;
}

// A section whose paper, margins or border lie outside what paper can be
// is refused. (The page origin is a place in the diagram, which printing
// sets per page.)
void CheckGeometry(const SIZE *sizes, const RECT *margins, const PAGE_BORDER &border)
{
    bool sound = InRange(border.width);
    for (int i = 0; i < 3; ++i)
        sound = sound && InRange(sizes[i].cx) && InRange(sizes[i].cy);
    for (int i = 0; i < 2; ++i)
        for (LONG v : {margins[i].left, margins[i].top, margins[i].right, margins[i].bottom})
            sound = sound && InRange(v);
    if (!sound)
        throw ArchiveException(ArchiveException::badIndex);
}

void WritePoint(Archive &ar, int32_t x, int32_t y)
{
    ar << x << y;
}

void WriteRect(Archive &ar, const RECT &r)
{
    ar << int32_t(r.left) << int32_t(r.top) << int32_t(r.right) << int32_t(r.bottom);
}

void ReadRect(Archive &ar, RECT &r)
{
    int32_t v[4];
    ar >> v[0] >> v[1] >> v[2] >> v[3];
    r = {v[0], v[1], v[2], v[3]};
}

SIZE ReadSize(Archive &ar)
{
    int32_t cx = 0, cy = 0;
    ar >> cx >> cy;
    return {cx, cy};
}

void ReadFont(Archive &ar, LOGFONT &font)
{
    ReadLogFont(ar, font);
    font.lfFaceName[LF_FACESIZE - 1] = 0;
}

void WriteBand(Archive &ar, const PAGE_HEADER &band)
{
    ar << band.flags << band.location << band.showUserName << band.showCompanyName << band.showPageNumber
       << band.showFileName << band.showDateTime << band.showDescription;
    ar << static_cast<int32_t>(band.description.size());
    if (!band.description.empty())
        ar.Write(band.description.c_str(), band.description.size() + 1);
    ar << band.textColor;
    WriteLogFont(ar, band.font);
}

// A length that is negative or runs past the section is refused.
void ReadBand(Archive &ar, PAGE_HEADER &band)
{
    ar >> band.flags >> band.location >> band.showUserName >> band.showCompanyName >> band.showPageNumber >>
        band.showFileName >> band.showDateTime >> band.showDescription;
    int32_t length = 0;
    ar >> length;
    if (length < 0 || length == std::numeric_limits<int32_t>::max())
        throw ArchiveException(ArchiveException::badIndex);
    band.description.clear();
    if (length > 0) {
        ar.CheckRemaining(uint64_t(length) + 1);
        std::string text(size_t(length) + 1, '\0');
        ar.Read(text.data(), text.size());
        text.resize(size_t(length)); // kept whole, so that it is written back as read
        band.description = std::move(text);
    }
    ar >> band.textColor;
    ReadFont(ar, band.font);
}

void WriteScaling(Archive &ar, const PAGE_SCALING &s)
{
    ar << s.flags << s.reserved << s.printEmptyPages << s.printBackground << s.colorPrinting << s.pagesAcross
       << s.pagesDown;
}

// The most pages across or down the Options page takes for scaling to fit.
constexpr int32_t MAX_FIT_PAGES = 100;

// The pages across and down drive printing: read within what the Options
// page takes while scaling to fit, and within the largest page grid (a copy
// of the diagram's) otherwise.
void ReadScaling(Archive &ar, PAGE_SCALING &s)
{
    ar >> s.flags >> s.reserved >> s.printEmptyPages >> s.printBackground >> s.colorPrinting >> s.pagesAcross >>
        s.pagesDown;
    if (s.flags & 1) {
        s.pagesAcross = std::clamp(s.pagesAcross, 1, MAX_FIT_PAGES);
        s.pagesDown = std::clamp(s.pagesDown, 1, MAX_FIT_PAGES);
    }
    PAGE_BREAKS::LimitPageGrid(s.pagesAcross, s.pagesDown, s.pagesAcross, s.pagesDown);
}

void WriteConnectors(Archive &ar, const CONNECTOR_STYLE &c)
{
    ar << c.printConnectors << c.type << c.size << c.fillColor << c.textColor;
    WriteLogFont(ar, c.font);
}

void ReadConnectors(Archive &ar, CONNECTOR_STYLE &c)
{
    ar >> c.printConnectors >> c.type >> c.size >> c.fillColor >> c.textColor;
    ReadFont(ar, c.font);
}

void WriteGrid(Archive &ar, const GRID_SETTINGS &g)
{
    ar << g.horizontalChoice << g.verticalChoice << g.customHorizontal << g.customVertical << g.fillColor
       << g.fillPattern;
}

void ReadGrid(Archive &ar, GRID_SETTINGS &g)
{
    ar >> g.horizontalChoice >> g.verticalChoice >> g.customHorizontal >> g.customVertical >> g.fillColor >>
        g.fillPattern;
}

} // namespace

void PAGE_LAYOUT::Write(Archive &ar)
{
    StorePageGrid();
    WritePoint(ar, pageOrigin.x, pageOrigin.y);
    WritePoint(ar, paperSize.cx, paperSize.cy);
    WritePoint(ar, pageSize.cx, pageSize.cy);
    WriteRect(ar, margins);
    WriteRect(ar, minMargins);
    ar << orientation << paperCode << unitCode << unitsPerInch;
    WritePoint(ar, printableSize.cx, printableSize.cy);
    WriteScaling(ar, settings.scaling);
    WriteConnectors(ar, settings.connectors);
    const PAGE_BORDER &b = settings.border;
    ar << b.color << b.width << b.penStyle << b.spare;
    WriteBand(ar, settings.header);
    WriteBand(ar, settings.footer);
    WriteGrid(ar, grid);
    ar << showGrid << showPageBreaks;
}

// The fixed part is checked as a whole before it is read, and its geometry
// before any of it is kept.
void PAGE_LAYOUT::Read(Archive &ar)
{
    ar.CheckRemaining(196);
    int32_t x = 0, y = 0;
    ar >> x >> y;
    const POINT origin{ToModelCoordinate(x), ToModelCoordinate(y)}; // beyond the diagram's space: at its edge
    SIZE sizes[3];
    sizes[0] = ReadSize(ar); // paper
    sizes[1] = ReadSize(ar); // page
    RECT margin[2];
    ReadRect(ar, margin[0]);
    ReadRect(ar, margin[1]);
    int16_t orientationRead = 0, paperRead = 0, unitRead = 0, perInchRead = 0;
    ar >> orientationRead >> paperRead >> unitRead >> perInchRead;
    sizes[2] = ReadSize(ar); // printable
    PAGE_SCALING scaling;
    ReadScaling(ar, scaling);
    CONNECTOR_STYLE connectors;
    ReadConnectors(ar, connectors);
    PAGE_BORDER b;
    ar >> b.color >> b.width >> b.penStyle >> b.spare;
    CheckGeometry(sizes, margin, b);
    pageOrigin = origin;
    paperSize = sizes[0];
    pageSize = sizes[1];
    margins = margin[0];
    minMargins = margin[1];
    orientation = orientationRead;
    paperCode = paperRead;
    unitCode = unitRead;
    unitsPerInch = perInchRead;
    printableSize = sizes[2];
    settings.scaling = scaling;
    settings.connectors = connectors;
    settings.border = b;
    ReadBand(ar, settings.header);
    ReadBand(ar, settings.footer);
    grid = GRID_SETTINGS();
    if (g_readingVersion >= VERSION_GRID)
        ReadGrid(ar, grid);
    showGrid = 1;
    showPageBreaks = 1;
    if (g_readingVersion >= VERSION_SHOW_SWITCHES) {
        ar >> showGrid >> showPageBreaks;
        if (showGrid != 0 && showGrid != 1)
            showGrid = 1;
    }
    scaledPageSize = pageSize;
}
