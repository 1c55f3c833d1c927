// What the page layout paints and how it maps a page onto the printer: a
// 200 dpi printer page recorded call by call, a small diagram page grid,
// and the header band's texts, labels and separators.
#include "model/page_layout.h"
#include "model/diagram_model.h"
#include "page_layout_fixture.h"
#include "settings/preferences.h"
#include "platform/gdi/color_palette.h"
#include "shapes/draw_globals.h"
#include "platform/gdi/qt_device.h"
#include "platform/gdi/recording_dc.h"
#include "platform/ui/app.h"
#include "platform/ui/window.h"
#include "platform/win_math.h"
#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Call = RecordingDC::Call;
using kvtest::ApplyLetter;

QImage PrinterImage()
{
    QImage image(1700, 2200, QImage::Format_RGB32); // letter paper
    image.setDotsPerMeterX(7874); // 200 dpi
    image.setDotsPerMeterY(7874);
    return image;
}

// A 200 dpi printer surface for the recording context to report.
struct PrinterPage {
    PrinterPage() : image(PrinterImage()), surface(&image, true), dc(surface) {}

    QImage image;
    SurfaceDC surface;
    RecordingDC dc;
};

// A diagram of cols x rows pages; header and footer off unless asked.
void SetGrid(DIAGRAM_MODEL &model, int cols, int rows, SIZE page)
{
    model.pageBreaks.pagesAcross = cols;
    model.pageBreaks.pagesDown = rows;
    model.pageBreaks.pageWidth = page.cx;
    model.pageBreaks.pageHeight = page.cy;
}

std::vector<Call> Named(const RecordingDC &dc, const char *op)
{
    return dc.CallsNamed(op);
}

std::vector<std::string> Texts(const RecordingDC &dc)
{
    std::vector<std::string> texts;
    for (const Call &call : dc.CallsNamed("TextOut"))
        texts.push_back(call.text);
    return texts;
}

// A header with only the page number and the page maps, on every page.
void PageMapsOnly(PAGE_LAYOUT &layout)
{
    PAGE_HEADER &h = layout.settings.header;
    h.showUserName = h.showCompanyName = h.showFileName = h.showDateTime = h.showDescription = 0;
    layout.settings.footer.flags = 0;
}

TEST(PageLayoutDraw, ThePrintMappingPutsTheScaledCellOnThePaperPage)
{
    DIAGRAM_MODEL model;
    model.pageLayout.settings.header.flags = model.pageLayout.settings.footer.flags = 0;
    ApplyLetter(model.pageLayout);
    ASSERT_EQ(model.pageLayout.GetPageSize(), (SIZE{624, 912}));
    // Two pages of 600 x 800 scaled to one, with margins 20: a cell of 1240 x 840.
    SetGrid(model, 2, 1, {600, 800});
    model.pageBreaks.extent = {1200, 800};
    model.settings.boxDistanceX = model.settings.boxDistanceY = 20;
    model.pageLayout.settings.scaling.flags = 1;
    SIZE scaled{};
    ASSERT_EQ(model.pageLayout.ComputeScaledPageSize(scaled), 1);
    ASSERT_EQ(scaled, (SIZE{1240, 840}));
    // Printing lays the diagram out on the scaled cell; the paper keeps its page.
    SetGrid(model, 1, 1, scaled);
    model.pageLayout.settings.border.width = 3;
    model.pageLayout.SetCurrentPage(2, {1240, 0});

    PrinterPage page;
    model.pageLayout.PreparePrintDC(page.dc);
    const std::vector<Call> expected = {
        {"SetMapMode", {MM_ANISOTROPIC}, ""},
        {"SetWindowExt", {1240, 840}, ""},
        {"SetViewportExt", {1300, 1900}, ""}, // 6.5 x 9.5 inches at 200 dpi
        {"SetViewportOrg", {150, 100}, ""},   // margins less least margins
        {"SetWindowOrg", {1240, 0}, ""},
        {"IntersectClipRect", {1240, -2, 2480, 840}, ""},
    };
    ASSERT_EQ(page.dc.Calls().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(page.dc.Calls()[i].op, expected[i].op);
        EXPECT_EQ(page.dc.Calls()[i].args, expected[i].args) << expected[i].op;
    }
    EXPECT_EQ(model.paintRect, (RECT{1240, -2, 2480, 840}));
}

// A border far wider than the paper widens the clip rectangle far past the
// page; the paint rectangle, which the page fill and the items visit, keeps
// to what the paper shows.
TEST(PageLayoutDraw, APrintedPaintRectangleKeepsToThePaper)
{
    DIAGRAM_MODEL model;
    model.pageLayout.settings.header.flags = model.pageLayout.settings.footer.flags = 0;
    ApplyLetter(model.pageLayout);
    SetGrid(model, 1, 1, model.pageLayout.GetPageSize());
    model.pageLayout.settings.border.width = 1 << 20;
    model.pageLayout.SetCurrentPage(1, {0, 0});
    PrinterPage page;
    model.pageLayout.PreparePrintDC(page.dc);
    ASSERT_EQ(Named(page.dc, "IntersectClipRect").at(0).args[1], 1 - (1 << 20));
    RECT paper{};
    page.dc.GetClipBox(&paper);
    EXPECT_GE(model.paintRect.top, paper.top - 2);
    EXPECT_LE(model.paintRect.bottom, paper.bottom + 2);
    EXPECT_GE(model.paintRect.left, paper.left - 2);
}

TEST(PageLayoutDraw, APrintedHeaderTakesItsBandOffThePageAndShiftsThePaper)
{
    App app{"Pages"};
    Window main;
    ASSERT_TRUE(main.Create(nullptr, "Pages", 0, RECT{0, 0, 300, 200}, nullptr, 0));
    app.mainWindow = &main;
    DIAGRAM_MODEL model;
    model.pageLayout.settings.footer.flags = 0;
    model.pageLayout.settings.border.width = 2;
    ApplyLetter(model.pageLayout);
    app.mainWindow = nullptr;
    main.DestroyWindow();

    // The height of "S" in the 12-unit header font, the border and 4.
    const int band = model.pageLayout.GetHeaderHeight();
    EXPECT_GE(band, 12 + 2 + 4);
    EXPECT_LE(band, 16 + 2 + 4);
    EXPECT_EQ(model.pageLayout.GetPageSize(), (SIZE{624, 912 - band}));

    SetGrid(model, 1, 1, model.pageLayout.GetPageSize());
    model.pageLayout.SetCurrentPage(1, {0, 0});
    PrinterPage page;
    model.pageLayout.PreparePrintDC(page.dc);
    const int shift = MulDiv(MulDiv(band, 1000, 96), 200, 1000);
    EXPECT_EQ(Named(page.dc, "SetViewportOrg").at(0).args, (std::vector<int>{150, 100 + shift}));
    EXPECT_EQ(model.paintRect.top, -1 - band);
}

TEST(PageLayoutDraw, PageMapLabelsNameTheNeighboursRightToLeft)
{
    const struct {
        int page, count;
        std::vector<std::string> labels; // in drawing order, leftwards
    } cases[] = {
        {5, 9, {"L4", "T2", "R6", "B8"}},
        {1, 9, {"R2", "B4"}},
        {9, 9, {"L8", "T6"}},
        {1, 1, {}}, // one page: no labels even with the page maps on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        DIAGRAM_MODEL model;
        SetGrid(model, c.count == 1 ? 1 : 3, c.count == 1 ? 1 : 3, {624, 912});
        PageMapsOnly(model.pageLayout);
        model.pageLayout.SetPageCount(c.count);
        model.pageLayout.SetCurrentPage(c.page, {0, 0});
        PrinterPage page;
        model.pageLayout.DrawHeader(page.dc);
        std::vector<std::string> texts = Texts(page.dc);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "Page " + std::to_string(c.page) + " of " + std::to_string(c.count));
        texts.erase(texts.begin());
        EXPECT_EQ(texts, c.labels);
        // Each label stands left of the one before, with a separator between.
        const std::vector<Call> outs = Named(page.dc, "TextOut");
        for (size_t i = 2; i < outs.size(); ++i)
            EXPECT_LT(outs[i].args[0], outs[i - 1].args[0]);
        EXPECT_EQ(Named(page.dc, "LineTo").size(), 1 + c.labels.size());
    }
}

TEST(PageLayoutDraw, AHeaderForTheFirstPageLeavesAWhiteBandWithOneLineElsewhere)
{
    DIAGRAM_MODEL model;
    SetGrid(model, 2, 1, {624, 912});
    model.pageLayout.settings.header.location = PAGE_LOCATION_FIRST;
    model.pageLayout.settings.footer.flags = 0;
    model.pageLayout.SetPageCount(2);
    model.pageLayout.SetCurrentPage(2, {624, 0});
    PrinterPage page;
    model.pageLayout.DrawHeader(page.dc);
    EXPECT_TRUE(Texts(page.dc).empty());
    const std::vector<Call> pens = Named(page.dc, "SelectPen");
    ASSERT_GE(pens.size(), 2u);
    EXPECT_EQ(pens[0].args[2], int(PaletteColor(COLOR_WHITE)));
    EXPECT_EQ(pens[1].args[2], int(PaletteColor(COLOR_BLACK)));
    const std::vector<Call> rects = Named(page.dc, "Rectangle");
    ASSERT_EQ(rects.size(), 1u);
    const int left = rects[0].args[0], right = rects[0].args[2], bottom = rects[0].args[3];
    EXPECT_EQ(Named(page.dc, "MoveTo").at(0).args, (std::vector<int>{left, bottom}));
    ASSERT_EQ(Named(page.dc, "LineTo").size(), 1u);
    EXPECT_EQ(Named(page.dc, "LineTo")[0].args, (std::vector<int>{right - 1, bottom}));
}

TEST(PageLayoutDraw, AnEmptyDescriptionIsLeftOutButAnEmptyUserNameKeepsItsSeparator)
{
    PREFERENCES &preferences = GetProgramPreferences();
    const std::string savedUser = preferences.general.userName;
    preferences.general.userName.clear();
    DIAGRAM_MODEL model;
    SetGrid(model, 1, 1, {624, 912});
    PAGE_HEADER &h = model.pageLayout.settings.header;
    h.flags = PAGE_HEADER::PRINT;
    h.showCompanyName = h.showFileName = h.showDateTime = h.showPageNumber = 0;
    h.showDescription = 1;
    model.pageLayout.settings.footer.flags = 0;
    PrinterPage page;
    model.pageLayout.DrawHeader(page.dc);
    preferences.general.userName = savedUser;
    EXPECT_EQ(Texts(page.dc), (std::vector<std::string>{""}));
    EXPECT_EQ(Named(page.dc, "LineTo").size(), 1u);
}

TEST(PageLayoutDraw, ThePageFillFollowsTheModeAndTheColourSwitches)
{
    const struct {
        int mode, printBackground, colorPrinting;
        bool filled;
        int color; // palette index of the brush
    } cases[] = {
        {DRAW_SCREEN, 0, 1, true, 5},
        {DRAW_PRINT, 0, 1, false, 0},
        {DRAW_PRINT, 1, 1, true, 5},
        {DRAW_PRINT, 1, 0, true, COLOR_WHITE},
        {DRAW_METAFILE, 1, 1, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.printBackground * 10 + c.colorPrinting);
        DIAGRAM_MODEL model;
        SetGrid(model, 2, 1, {300, 400});
        model.pageLayout.grid.fillColor = 5;
        model.pageLayout.settings.scaling.printBackground = c.printBackground;
        model.pageLayout.settings.scaling.colorPrinting = c.colorPrinting;
        PrinterPage page;
        model.pageLayout.DrawPageFill(c.mode, page.dc);
        const std::vector<Call> rects = Named(page.dc, "Rectangle");
        if (!c.filled) {
            EXPECT_TRUE(rects.empty());
            continue;
        }
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[0].args, (std::vector<int>{2, 2, 300, 400}));
        EXPECT_EQ(rects[1].args, (std::vector<int>{302, 2, 600, 400}));
        EXPECT_EQ(Named(page.dc, "SelectBrush").at(0).args[1], int(PaletteColor(c.color)));
    }
}

TEST(PageLayoutDraw, WithoutColourPrintingTheBorderPrintsBlack)
{
    DIAGRAM_MODEL model;
    model.pageLayout.settings.border = {5, 2, PS_DASH, 1};
    model.pageLayout.settings.scaling.colorPrinting = 0;
    model.pageLayout.SetCurrentPage(1, {0, 0});
    PrinterPage page;
    model.pageLayout.DrawBorder(DRAW_SCREEN, page.dc);
    EXPECT_TRUE(page.dc.Calls().empty());
    model.pageLayout.DrawBorder(DRAW_PRINT, page.dc);
    EXPECT_EQ(Named(page.dc, "SelectPen").at(0).args,
              (std::vector<int>{PS_DASH, 2, int(PaletteColor(COLOR_BLACK))}));
    const SIZE cell = model.pageLayout.GetScaledPageSize();
    EXPECT_EQ(Named(page.dc, "Rectangle").at(0).args, (std::vector<int>{1, 0, cell.cx - 1, cell.cy}));
}

// The grid and the page breaks cover the whole page grid, however far past
// 16 bits it reaches, and only what lies in the visible rectangle is drawn.
TEST(PageLayoutDraw, GridAndPageBreaksCoverTheGridWhereVisible)
{
    DIAGRAM_MODEL model;
    SetGrid(model, 4, 1, {10000, 10000});
    model.pageLayout.grid.horizontalChoice = 3; // custom: 50 between the vertical lines
    model.pageLayout.grid.customHorizontal = 50;
    model.pageLayout.grid.verticalChoice = 0; // 20 between the horizontal lines
    model.pageLayout.grid.customVertical = 999;
    PrinterPage page;
    model.pageLayout.DrawGrid(page.dc);
    std::vector<Call> lines = Named(page.dc, "LineTo");
    ASSERT_EQ(lines.size(), 800u + 500u);
    EXPECT_EQ(lines[799].args, (std::vector<int>{39950, 10000}));
    EXPECT_EQ(lines[800].args, (std::vector<int>{40000, 0}));
    EXPECT_EQ(lines.back().args, (std::vector<int>{40000, 9980}));

    page.dc.Clear();
    model.pageLayout.DrawPageBreaks(page.dc);
    const std::vector<Call> outlines = Named(page.dc, "Polyline");
    ASSERT_EQ(outlines.size(), 4u);
    EXPECT_EQ(outlines.back().args,
              (std::vector<int>{30000, 0, 40000, 0, 40000, 10000, 30000, 10000, 30000, 0}));

    // Only the lines and cells that reach into the visible rectangle.
    model.paintRect = {35010, 90, 35100, 130};
    page.dc.Clear();
    model.pageLayout.DrawGrid(page.dc);
    lines = Named(page.dc, "LineTo");
    ASSERT_EQ(lines.size(), 2u + 2u);
    EXPECT_EQ(lines[0].args, (std::vector<int>{35050, 10000}));
    EXPECT_EQ(lines[2].args, (std::vector<int>{40000, 100}));
    page.dc.Clear();
    model.paintRect = {10000, 0, 20001, 500};
    model.pageLayout.DrawPageBreaks(page.dc);
    ASSERT_EQ(Named(page.dc, "Polyline").size(), 2u);
    EXPECT_EQ(Named(page.dc, "Polyline")[0].args[0], 10000);
}

} // namespace
