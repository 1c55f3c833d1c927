// Printing the diagram from its canvas: the pages of the page grid that
// hold something (or all of them), scaled to the requested grid while the
// job runs, each painted by the canvas's own drawing with the printer as
// draw target; the page layout maps each page onto the paper and adds the
// border, header, footer and page connectors.
#include "diagram_view.h"
#include <utility>
#include "document/vanto_doc.h"
#include "model/diagram_model.h"
#include "platform/ui/app.h"
#include "platform/win_math.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/message_box.h"
#include "settings/preferences.h"
#include "shapes/draw_globals.h"

namespace {

[[maybe_unused]] constexpr UINT IDS_UNFITTED_WARNING = 274;
constexpr UINT IDS_SCALING_PROBLEM = 287;
constexpr UINT IDS_COMMAND_FAILED = 61705;

// Canvas units to thousandths of an inch, the printer's units.
LONG ToThousandths(LONG canvas)
{
    return MulDiv(canvas, 1000, 96);
}

} // namespace

// "Some boxes are too small to fit text": FALSE when the user declines.
// The viewer prints the diagram as it was laid out and asks nothing; nor
// does a print no one attends.
BOOL DIAGRAM_VIEW::ConfirmUnfittedText()
{
#ifdef KV_VIEWER
    return TRUE;
#else
    DIAGRAM_MODEL *diagram = GetDiagram();
    bool selectedOne = false;
    const App *app = GetApp();
    if (!diagram || (app && app->unattendedPrint) || !GetProgramPreferences().warnings[WARNING_FLAGS::SHOW_UNFITTED] ||
        !diagram->AnyUnfittedBox(selectedOne))
        return TRUE;
    return AppMessageBox(IDS_UNFITTED_WARNING, MB_YESNO | MB_ICONQUESTION) == IDYES;
#endif
}

void DIAGRAM_VIEW::OnFilePrintCommand()
{
    OnFilePrint();
}

// Nothing while the program works in place inside another one (no
// in-place frame exists here yet).
void DIAGRAM_VIEW::DoPrintPreview()
{
    unfittedConfirmed = false;
    if (!ConfirmUnfittedText())
        return;
    // Printing from the preview asks no second time about the same diagram.
    unfittedConfirmed = true;
    if (!DoPrintPreviewJob())
        AppMessageBox(IDS_COMMAND_FAILED, MB_ICONEXCLAMATION);
}

// The printer's paper is the page layout's.
void DIAGRAM_VIEW::SetJobPaper(PrintInfo &info) const
{
    const PAGE_LAYOUT &layout = GetDiagram()->pageLayout;
    info.paper.paperCode = layout.GetPaperCode();
    info.paper.orientation = layout.GetOrientation();
    const SIZE paper = layout.GetPaperSize();
    if (paper.cx > 0 && paper.cy > 0) {
        // The layout holds the sheet as it lies; the printer takes it upright.
        const bool landscape = layout.GetOrientation() == DMORIENT_LANDSCAPE;
        const LONG w = ToThousandths(paper.cx), h = ToThousandths(paper.cy);
        info.paper.size = landscape ? SIZE{h, w} : SIZE{w, h};
    }
    const RECT m = layout.GetMinMargins();
    info.paper.minMargins = RECT{ToThousandths(m.left), ToThousandths(m.top), ToThousandths(m.right),
                                 ToThousandths(m.bottom)};
}

BOOL DIAGRAM_VIEW::OnPreparePrinting(PrintInfo *info)
{
    VANTO_DOC *document = GetDiagramDocument();
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!document || !diagram)
        return FALSE;
    if (!info->preview) {
        const bool confirmed = std::exchange(unfittedConfirmed, false);
        if (!confirmed && !ConfirmUnfittedText())
            return FALSE;
        document->currentObject.Set(0, nullptr);
        diagram->DeselectAll();
    }
    wasModified = document->IsModified();
    SetJobPaper(*info);
    info->numPreviewPages = 1;
    NumberPrintPages();
    info->SetMaxPage(UINT(std::max(1, printPages)));
    if (DoPreparePrinting(info))
        return TRUE;
    // The job ends before it began: the diagram leaves its print layout.
    EndPrintLayout();
    return FALSE;
}

// Scales the diagram to the requested grid when asked, builds the page
// crossings and numbers the cells of the grid.
void DIAGRAM_VIEW::NumberPrintPages()
{
    VANTO_DOC &document = *GetDiagramDocument();
    DIAGRAM_MODEL &diagram = document.model;
    PAGE_LAYOUT &layout = diagram.pageLayout;
    layout.StorePageGrid();
    PAGE_LAYOUT_SETTINGS settings;
    layout.GetSettings(settings);
    const int across = std::max(1, settings.scaling.pagesAcross);
    [[maybe_unused]] const int down = std::max(1, settings.scaling.pagesDown);
    FitPageToBands();
    int cells = diagram.pageBreaks.GridPageCount();
    layout.SetPageCount(cells);
    SIZE page{diagram.pageBreaks.pageWidth, diagram.pageBreaks.pageHeight};
    // The viewer prints the pages as they are laid out.
#ifndef KV_VIEWER
    ScaleForPrinting(across, down, cells, page);
#endif
    layout.crossings.Build(0, 0);
    if (settings.connectors.printConnectors && diagram.settings.avoidPageBreaks)
        layout.crossings.Build(page.cx, page.cy);
    printPageTable.assign(size_t(std::max(cells, 0)), -1);
    int counter = 1;
    for (int i = 0; i < cells; ++i) {
        const RECT cell{page.cx * (i % across), page.cy * (i / across), page.cx * (i % across) + page.cx,
                        page.cy * (i / across) + page.cy};
        if (settings.scaling.printEmptyPages) {
            printPageTable[size_t(i)] = i + 1;
            ++counter;
        } else if (!diagram.IsAreaEmpty(cell)) {
            printPageTable[size_t(i)] = counter++;
        }
    }
    printPages = counter - 1;
}

// The bands are measured on this screen; a page size stored without them
// (a layout made where nothing could measure them) would push the footer
// off the paper, so the page takes the room the bands leave, and the
// diagram is paged on it.
void DIAGRAM_VIEW::FitPageToBands()
{
    DIAGRAM_MODEL &diagram = *GetDiagram();
    PAGE_LAYOUT &layout = diagram.pageLayout;
    if (layout.GetPrintableSize().cx <= 0 || layout.GetPrintableSize().cy <= 0) {
        layout.MeasureHeader();
        layout.MeasureFooter();
        return;
    }
    // The viewer never lays the diagram out again.
#ifndef KV_VIEWER
    diagram.FitPageToBands();
#endif
}

// Lays the diagram out on the scaled page for the job. The rebuild is
// recorded as an undo step that the end of the job takes back; a grid the
// rebuild does not reach is taken back at once. The document's modified
// state is the user's and stays as it was.
void DIAGRAM_VIEW::ScaleForPrinting(int across, int down, int &cells, SIZE &page)
{
    VANTO_DOC &document = *GetDiagramDocument();
    DIAGRAM_MODEL &diagram = document.model;
    PAGE_LAYOUT &layout = diagram.pageLayout;
    scalingUndone = 0;
    scalingStep = nullptr;
    SIZE scaled{};
    if (!layout.ComputeScaledPageSize(scaled))
        return;
    cells = across * down;
    page = scaled;
    document.SaveUndoCanvas();
    scalingStep = document.undoSteps.GetTail();
    diagram.pageBreaks.SetPageSize(scaled);
    diagram.Rebuild(0);
    if (diagram.pageBreaks.pagesAcross == across && diagram.pageBreaks.pagesDown == down)
        return;
    RestoreLayoutPageSize();
    UndoScaling();
    scalingUndone = 1;
    AppMessageBox(IDS_SCALING_PROBLEM, MB_ICONEXCLAMATION);
}

void DIAGRAM_VIEW::RestoreLayoutPageSize()
{
    DIAGRAM_MODEL &diagram = *GetDiagram();
    const SIZE size = diagram.pageLayout.GetPageSize();
    diagram.pageBreaks.SetPageSize(size);
}

// Takes back the job's own undo step only: one the user made since is no
// business of printing.
void DIAGRAM_VIEW::UndoScaling()
{
    VANTO_DOC &document = *GetDiagramDocument();
    if (scalingStep && document.undoSteps.GetTail() == scalingStep)
        document.OnEditUndo();
    scalingStep = nullptr;
}

void DIAGRAM_VIEW::EndPrintLayout()
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    printPageTable.clear();
    if (!diagram)
        return;
    PAGE_LAYOUT &layout = diagram->pageLayout;
    const SIZE scaled = layout.GetScaledPageSize(), size = layout.GetPageSize();
    if (scaled.cx != size.cx || scaled.cy != size.cy) {
        RestoreLayoutPageSize();
        if (!scalingUndone)
            UndoScaling();
    }
    scalingUndone = 1;
    layout.crossings.Build(0, 0);
#ifndef KV_VIEWER
    diagram->Rebuild(0);
#endif
    if (VANTO_DOC *document = GetDiagramDocument())
        document->SetModifiedFlag(wasModified);
}

void DIAGRAM_VIEW::OnBeginPrinting(DeviceContext *, PrintInfo *)
{
    SetDrawTarget(DRAW_PRINT);
    if (App *app = GetApp())
        app->BeginWaitCursor();
}

// The cell whose number the page carries becomes the layout's current page;
// a page number no cell carries prints nothing.
void DIAGRAM_VIEW::OnPrint(DeviceContext *dc, PrintInfo *info)
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!diagram)
        return;
    PAGE_LAYOUT &layout = diagram->pageLayout;
    PAGE_LAYOUT_SETTINGS settings;
    layout.GetSettings(settings);
    const int across = std::max(1, settings.scaling.pagesAcross);
    const SIZE scaled = layout.GetScaledPageSize();
    for (size_t i = 0; i < printPageTable.size(); ++i) {
        if (printPageTable[i] != int(info->curPage))
            continue;
        const int cell = int(i);
        layout.SetCurrentPage(cell + 1, POINT{scaled.cx * (cell % across), scaled.cy * (cell / across)});
        OnDraw(dc);
        return;
    }
}

void DIAGRAM_VIEW::OnEndPrinting(DeviceContext *, PrintInfo *)
{
    SetDrawTarget(DRAW_SCREEN);
    if (App *app = GetApp())
        app->EndWaitCursor();
    EndPrintLayout();
    DiscardPicture();
    Invalidate();
}
