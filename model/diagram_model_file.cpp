// The model's own parts of the file: emptying before a load, the custom
// colours (section 26), the workbook block, the positions kept from a file
// older than version 6266, and the page layout of a new diagram.
#include "diagram_model.h"
#include "page_setup.h"
#include "model/box.h"
#include "platform/gdi/color_palette.h"
#include "platform/archive.h"

namespace {

constexpr int CUSTOM_COLOR_COUNT = 16;
constexpr COLORREF KEEP_CURRENT_COLOR = 0x00FFFFFF;

} // namespace

// The lines go before the boxes they join; the fonts, the outline, the
// settings, the page layout, the second free objects and the data
// queries stay. The saved paths and the trace go with the boxes they name,
// and the engine drops its nodes.
void DIAGRAM_MODEL::Empty()
{
    pathTrace.Clear();
    paths.Clear();
    glueLinks.DeleteAll();
    gotoConnections.DeleteAll();
    flowConnections.DeleteAll();
    drawingLines.DeleteAll();
    freeObjects.DeleteAll();
    deployTables.DeleteAll();
    titles.DeleteAll();
    DeleteAll();
    treeRoot.DeleteChildren();
    if (engine)
        engine->DeleteNodes();
}

void DIAGRAM_MODEL::FreeWorkbookBlob()
{
    workbookBlock.clear();
    workbookBlock.shrink_to_fit();
}

void DIAGRAM_MODEL::WriteCustomColors(Archive &ar) const
{
    for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i)
        ar << static_cast<uint32_t>(COLOR_PALETTE[FIRST_CUSTOM_COLOR + i]);
}

// A stored white keeps the current colour. The colours are the program's,
// so reading a file changes them for every open diagram.
void DIAGRAM_MODEL::ReadCustomColors(Archive &ar)
{
    ar.CheckRemaining(4 * CUSTOM_COLOR_COUNT);
    uint32_t stored[CUSTOM_COLOR_COUNT];
    for (uint32_t &color : stored)
        ar >> color;
    for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i)
        if (stored[i] != KEEP_CURRENT_COLOR)
            COLOR_PALETTE[FIRST_CUSTOM_COLOR + i] = stored[i];
}

void DIAGRAM_MODEL::SaveOldPositions()
{
    oldPositions.clear();
    for (const BOX *box : Boxes())
        oldPositions.push_back({box->x, box->y});
}

void DIAGRAM_MODEL::FreeOldPositions()
{
    oldPositions.clear();
    oldPositions.shrink_to_fit();
}

// Without the application's page setup (a tool, a test) the paper is
// letter with one-inch margins.
void DIAGRAM_MODEL::ApplyPrinterPageLayout()
{
    const PAGE_SETUP letter;
    const PAGE_SETUP *setup = PAGE_SETUP::Current() ? PAGE_SETUP::Current() : &letter;
    setup->ApplyToLayout(pageLayout);
    pageLayout.SetDefaultFonts();
    const SIZE page = pageLayout.GetPageSize();
    pageBreaks.SetPageSize(page);
}

void DIAGRAM_MODEL::FitPageToBands()
{
    const SIZE stored = pageLayout.GetPageSize();
    pageLayout.UpdatePageSize();
    const SIZE page = pageLayout.GetPageSize();
    if (page.cx == stored.cx && page.cy == stored.cy)
        return;
    if (pageBreaks.pageWidth == stored.cx && pageBreaks.pageHeight == stored.cy) {
        pageBreaks.SetPageSize(page);
        Rebuild(0);
    }
}

void DIAGRAM_MODEL::RepaginateForPageLayout()
{
    const SIZE page = pageLayout.GetPageSize();
    pageBreaks.SetPageSize(page);
    Rebuild(0);
    PAGE_LAYOUT_SETTINGS layoutSettings;
    pageLayout.GetSettings(layoutSettings);
    layoutSettings.scaling.pagesAcross = pageBreaks.pagesAcross;
    layoutSettings.scaling.pagesDown = pageBreaks.pagesDown;
    pageLayout.SetSettings(layoutSettings);
}
