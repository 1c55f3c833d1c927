// The page layout: section 15 written and read back byte for byte, the
// fields older versions lack, damaged sections, the units of the printer's
// page setup, and scaling to fit.
#include "model/page_layout.h"
#include "model/page_setup.h"
#include "model/diagram_model.h"
#include "model/archive_bytes.h"
#include "platform/exceptions.h"
#include "platform/ui/common_dialogs.h"
#include <cstring>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

int32_t Int32At(const Bytes &bytes, size_t at)
{
    return int32_t(uint32_t(bytes.at(at)) | uint32_t(bytes.at(at + 1)) << 8 | uint32_t(bytes.at(at + 2)) << 16 |
                   uint32_t(bytes.at(at + 3)) << 24);
}

// Every field away from its default, texts in both bands.
void FillLayout(PAGE_LAYOUT &layout)
{
    PAGE_SETUP setup;
    setup.resultFlags = 0x8; // hundredths of a millimetre
    setup.paperSize = {21000, 29700};
    setup.margins = {2000, 2500, 1500, 1000};
    setup.minMargins = {500, 500, 500, 500};
    setup.origin = {2000, 2500};
    setup.printableSize = {17500, 26200};
    setup.orientation = 2;
    setup.paperCode = 9;
    // ReadDialogResult is private: the unit code comes as it would from a dialog.
    setup.unitCode = UNITS_HUNDREDTHS_MM;
    layout.settings.header.flags = 0; // no bands: the page size is the printable size
    layout.settings.footer.flags = 0;
    setup.ApplyToLayout(layout);
    PAGE_LAYOUT_SETTINGS s;
    s.scaling = {3, 0, 0, 1, 0, 4, 2};
    s.connectors.type = 2;
    s.connectors.fillColor = 12;
    std::strcpy(s.connectors.font.lfFaceName, "Courier New");
    s.border = {7, 3, 2, 1};
    s.header.location = PAGE_LOCATION_FIRST;
    s.header.showCompanyName = 0;
    s.header.description = "Quarterly review";
    s.header.font.lfWeight = 700;
    s.footer.flags = PAGE_HEADER::PRINT;
    s.footer.description = std::string("He\0lo", 5); // kept whole, zero and all
    s.footer.textColor = 3;
    layout.SetSettings(s);
    layout.grid = {5, 3, 3, 2, 24, 30};
    layout.showGrid = 0;
    layout.showPageBreaks = 0;
}

Bytes Written(PAGE_LAYOUT &layout)
{
    return Stored([&](Archive &ar) { layout.Write(ar); });
}

} // namespace

TEST(PageLayout, SectionFifteenIsReadAndWrittenBackByteForByte)
{
    DIAGRAM_MODEL model;
    model.pageBreaks.pagesAcross = 4; // scaling is on, so the requested grid stays
    FillLayout(model.pageLayout);
    const Bytes bytes = Written(model.pageLayout);
    // 428 bytes with empty texts; the texts add their bytes and zeros.
    ASSERT_EQ(bytes.size(), 428u + 17 + 6);
    EXPECT_EQ(Int32At(bytes, 8), 794);  // paper width: 21000 / 2540 inch
    EXPECT_EQ(Int32At(bytes, 12), 1123);
    EXPECT_EQ(bytes[60], UNITS_HUNDREDTHS_MM);
    EXPECT_EQ(Int32At(bytes, 62) & 0xFFFF, 2540);
    EXPECT_EQ(Int32At(bytes, 72), 3);   // scaling flags
    EXPECT_EQ(Int32At(bytes, 196 + 32), 16); // header text length
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&bytes[196 + 36])), "Quarterly review");
    // The grid block: the spacings before the fill.
    EXPECT_EQ(Int32At(bytes, bytes.size() - 32), 3);
    EXPECT_EQ(Int32At(bytes, bytes.size() - 16), 5);

    DIAGRAM_MODEL again;
    EXPECT_EQ(Loaded(bytes, [&](Archive &ar) { again.pageLayout.Read(ar); }), 0u);
    PAGE_LAYOUT_SETTINGS a, b;
    model.pageLayout.GetSettings(a);
    again.pageLayout.GetSettings(b);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(again.pageLayout.grid, model.pageLayout.grid);
    EXPECT_EQ(again.pageLayout.GetUnitsPerInch(), 2540);
    again.pageBreaks.pagesAcross = 4;
    EXPECT_EQ(Written(again.pageLayout), bytes);
}

TEST(PageLayout, WritingWithoutScalingStoresTheDiagramsPageGrid)
{
    DIAGRAM_MODEL model;
    model.pageBreaks.pagesAcross = 3;
    model.pageBreaks.pagesDown = 2;
    const Bytes bytes = Written(model.pageLayout);
    EXPECT_EQ(Int32At(bytes, 72 + 20), 3);
    EXPECT_EQ(Int32At(bytes, 72 + 24), 2);
}

TEST(PageLayout, OlderVersionsKeepTheDefaultsOfWhatTheyLack)
{
    DIAGRAM_MODEL source;
    FillLayout(source.pageLayout);
    const Bytes current = Written(source.pageLayout);
    const size_t grid = current.size() - 32, switches = current.size() - 8;
    struct Case {
        int32_t version;
        size_t length;        // of the section in that version
        int32_t showGridStored;
        GRID_SETTINGS grid;
        int32_t showGrid;
    };
    const Case cases[] = {
        {6262, grid, 0, GRID_SETTINGS(), 1},
        {6263, switches, 0, source.pageLayout.grid, 1},
        {6264, current.size(), 0, source.pageLayout.grid, 0},
        {6276, current.size(), 7, source.pageLayout.grid, 1}, // out of range reads as shown
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        Bytes bytes(current.begin(), current.begin() + long(c.length));
        if (c.length == current.size())
            PutInt32(bytes, switches, c.showGridStored);
        const ReadingVersion version(c.version);
        DIAGRAM_MODEL model;
        model.pageLayout.showGrid = 0;
        model.pageLayout.grid.fillColor = 1;
        EXPECT_EQ(Loaded(bytes, [&](Archive &ar) { model.pageLayout.Read(ar); }), 0u);
        EXPECT_EQ(model.pageLayout.grid, c.grid);
        EXPECT_EQ(model.pageLayout.showGrid, c.showGrid);
    }
}

TEST(PageLayout, DamagedSectionsAreRefused)
{
    DIAGRAM_MODEL source;
    FillLayout(source.pageLayout);
    const Bytes good = Written(source.pageLayout);
    Bytes negative = good, huge = good, border = good, page = good, margin = good;
    PutInt32(negative, 196 + 32, -2);
    PutInt32(huge, 196 + 32, 0x7FFFFFF0);
    PutInt32(border, 184, 771751937); // the border width: its header items overflowed when printed
    PutInt32(page, 16, -0x40000000);
    PutInt32(margin, 24, 0x40000000);
    const Bytes cut(good.begin(), good.begin() + 150);
    const Bytes *const damaged[] = {&negative, &huge, &border, &page, &margin, &cut};
    for (const Bytes *bytes : damaged) {
        DIAGRAM_MODEL model;
        EXPECT_THROW(Loaded(*bytes, [&](Archive &ar) { model.pageLayout.Read(ar); }), ArchiveException);
    }
}

TEST(PageLayout, ANewDiagramWithoutAPrinterGetsLetterPaper)
{
    DIAGRAM_MODEL model;
    model.ApplyPrinterPageLayout();
    const PAGE_LAYOUT &layout = model.pageLayout;
    EXPECT_EQ(layout.GetPaperSize(), (SIZE{816, 1056}));
    EXPECT_EQ(layout.GetMargins(), (RECT{96, 96, 96, 96}));
    EXPECT_EQ(layout.GetPrintableSize(), (SIZE{624, 864}));
    EXPECT_EQ(layout.GetUnitCode(), 0);
    EXPECT_EQ(layout.GetUnitsPerInch(), 1000);
    EXPECT_EQ(model.pageBreaks.pageWidth, 624);
}

TEST(PageLayout, ScalingToFitTakesTheExtentPerRequestedPage)
{
    struct Case {
        int32_t flags;
        SIZE expected;
    };
    // Extent 1600 x 900 on a grid of 2 x 1 pages of 800 x 1000, margins 20.
    const Case cases[] = {
        {1, {1640, 940}},
        {3, {1640, 2040}}, // keeping proportions: across is the tighter axis
    };
    for (const Case &c : cases) {
        DIAGRAM_MODEL model;
        model.settings.boxDistanceX = model.settings.boxDistanceY = 20;
        model.pageBreaks.pagesAcross = 2;
        model.pageBreaks.extent = {1600, 900};
        PAGE_SETUP setup;
        setup.printableSize = {8333, 10417}; // 800 x 1000 canvas units
        model.pageLayout.settings.header.flags = model.pageLayout.settings.footer.flags = 0;
        setup.ApplyToLayout(model.pageLayout);
        model.pageLayout.settings.scaling.flags = c.flags;
        SIZE size{};
        EXPECT_EQ(model.pageLayout.ComputeScaledPageSize(size), 1);
        EXPECT_EQ(size, c.expected) << c.flags;
        EXPECT_EQ(model.pageLayout.GetScaledPageSize(), c.expected);
    }
    DIAGRAM_MODEL unscaled;
    SIZE size{};
    EXPECT_EQ(unscaled.pageLayout.ComputeScaledPageSize(size), 0);
    unscaled.pageLayout.settings.scaling = {1, 0, 1, 0, 1, 0, 1}; // no pages across: nothing to scale
    EXPECT_EQ(unscaled.pageLayout.ComputeScaledPageSize(size), 0);
}

TEST(PageLayout, ThePageSetupDialogsResultReachesTheLayoutInItsUnits)
{
    RECT starting{};
    short startingPaper = 0;
    int shown = 0;
    INT_PTR answer = IDOK;
    SetCommonDialogScript([&](CommonDialog &dialog) -> INT_PTR {
        auto &page = static_cast<PageSetupDialog &>(dialog);
        ++shown;
        starting = page.margins;
        startingPaper = page.paperCode;
        page.flags |= PSD_INHUNDREDTHSOFMILLIMETERS; // A4 in hundredths of a millimetre
        page.paperCode = 9;
        page.paperSize = {21000, 29700};
        page.margins = {2000, 2500, 2000, 2500};
        page.minMargins = {500, 500, 500, 500};
        return answer;
    });
    DIAGRAM_MODEL model;
    model.ApplyPrinterPageLayout();
    PAGE_SETUP setup;
    EXPECT_EQ(setup.RunDialog(&model.pageLayout), 1);
    EXPECT_EQ(starting, (RECT{1000, 1000, 1000, 1000})); // the layout's margins, in its units
    const PAGE_LAYOUT &layout = model.pageLayout;
    EXPECT_EQ(layout.GetUnitCode(), UNITS_HUNDREDTHS_MM);
    EXPECT_EQ(layout.GetUnitsPerInch(), 2540);
    EXPECT_EQ(layout.GetPaperSize(), (SIZE{794, 1123}));
    EXPECT_EQ(layout.GetMargins(), (RECT{76, 94, 76, 94}));
    EXPECT_EQ(layout.GetMinMargins(), (RECT{19, 19, 19, 19}));
    EXPECT_EQ(layout.GetPrintableSize(), (SIZE{643, 934})); // 17000 x 24700
    EXPECT_EQ(layout.GetPageOrigin(), (POINT{76, 94}));
    EXPECT_EQ(startingPaper, -1);
    EXPECT_EQ(layout.GetPaperCode(), 9);

    // Cancel changes nothing.
    answer = IDCANCEL;
    EXPECT_EQ(setup.RunDialog(&model.pageLayout), 0);
    EXPECT_EQ(layout.GetPaperSize(), (SIZE{794, 1123}));
    EXPECT_EQ(starting, (RECT{2011, 2487, 2011, 2487})); // on the canvas unit grid
    EXPECT_EQ(startingPaper, 9);
    EXPECT_EQ(shown, 2);
    SetCommonDialogScript({});
}

// With no printer installed the dialog is shown all the same (over the PDF
// printer) and its choice is kept by the document's layout.
TEST(PageLayout, PageSetupWithoutAPrinterStillSetsUpTheDocumentsPage)
{
    int shown = 0;
    SetCommonDialogScript([&](CommonDialog &dialog) -> INT_PTR {
        auto &page = static_cast<PageSetupDialog &>(dialog);
        ++shown;
        page.flags |= PSD_INTHOUSANDTHSOFINCHES;
        page.landscape = TRUE;
        page.paperCode = 1;
        page.paperSize = {11000, 8500}; // letter, landscape
        page.margins = {500, 500, 500, 500};
        page.minMargins = {0, 0, 0, 0};
        return IDOK;
    });
    DIAGRAM_MODEL model;
    model.ApplyPrinterPageLayout();
    PAGE_SETUP setup;
    setup.printerPresent = 0;
    EXPECT_EQ(setup.RunDialog(&model.pageLayout), 1);
    SetCommonDialogScript({});
    EXPECT_EQ(shown, 1);
    const PAGE_LAYOUT &layout = model.pageLayout;
    EXPECT_EQ(layout.GetOrientation(), 2);
    EXPECT_EQ(layout.GetPaperSize(), (SIZE{1056, 816}));
    EXPECT_EQ(layout.GetMargins(), (RECT{48, 48, 48, 48}));
    EXPECT_EQ(layout.GetPrintableSize(), (SIZE{960, 720}));
}
