#include "page_setup.h"
#include "page_layout.h"
#include "platform/ui/app.h"
#include "platform/ui/common_dialogs.h"

namespace {

PAGE_SETUP *current = nullptr;

constexpr int16_t ORIENT_PORTRAIT = 1, ORIENT_LANDSCAPE = 2;

} // namespace

PAGE_SETUP::PAGE_SETUP()
{
    SetLetterDefaults();
}

PAGE_SETUP::~PAGE_SETUP()
{
    if (current == this)
        current = nullptr;
}

PAGE_SETUP *PAGE_SETUP::Current()
{
    return current;
}

void PAGE_SETUP::MakeCurrent()
{
    current = this;
}

void PAGE_SETUP::InitFromDefaultPrinter()
{
    PageSetupDialog dialog(PSD_RETURNDEFAULT | PSD_NOWARNING | PSD_MARGINS);
    dialog.margins = {0, 0, 0, 0};
    if (dialog.DoModal() == IDOK) {
        // A printer found later (the Page Setup command asks again after a
        // cancel) makes the dialog usable again.
        printerPresent = 1;
        ReadDialogResult(dialog);
        return;
    }
    printerPresent = 0;
    SetLetterDefaults();
}

void PAGE_SETUP::SetLetterDefaults()
{
    paperSize = {8500, 11000};
    margins = {1000, 1000, 1000, 1000};
    minMargins = {1000, 1000, 1000, 1000};
    origin = {1000, 1000};
    printableSize = {6500, 9000};
    orientation = ORIENT_PORTRAIT;
    paperCode = -1;
}

// The layout's paper and margins start the dialog in the layout's own units. Without a
// printer the dialog sets up the page for the PDF printer, so the choice is
// kept for the document all the same.
int PAGE_SETUP::RunDialog(PAGE_LAYOUT *layout)
{
    DWORD flags = PSD_MARGINS;
    if (layout && layout->GetUnitCode() == UNITS_HUNDREDTHS_MM)
        flags |= PSD_INHUNDREDTHSOFMILLIMETERS;
    Window *owner = GetApp() ? GetApp()->GetMainWnd() : nullptr;
    PageSetupDialog dialog(flags, owner);
    if (layout) {
        dialog.landscape = layout->GetOrientation() == ORIENT_LANDSCAPE;
        dialog.paperCode = layout->GetPaperCode();
        const RECT m = layout->GetMargins();
        int32_t v[4] = {m.left, m.top, m.right, m.bottom};
        layout->FromCanvasUnits(v, 4);
        dialog.margins = {v[0], v[1], v[2], v[3]};
        // The layout's own paper, so that a paper without a code is shown as
        // the one the diagram prints on.
        const SIZE paper = layout->GetPaperSize();
        if (paper.cx > 0 && paper.cy > 0) {
            int32_t size[2] = {paper.cx, paper.cy};
            layout->FromCanvasUnits(size, 2);
            dialog.paperSize = {size[0], size[1]};
        }
    }
    if (dialog.DoModal() != IDOK)
        return 0;
    ReadDialogResult(dialog);
    if (layout)
        ApplyToLayout(*layout);
    return 1;
}

void PAGE_SETUP::ReadDialogResult(const PageSetupDialog &dialog)
{
    resultFlags = dialog.flags;
    if (resultFlags & PSD_INTHOUSANDTHSOFINCHES)
        unitCode = UNITS_THOUSANDTHS_INCH;
    else if (resultFlags & PSD_INHUNDREDTHSOFMILLIMETERS)
        unitCode = UNITS_HUNDREDTHS_MM;
    orientation = dialog.landscape ? ORIENT_LANDSCAPE : ORIENT_PORTRAIT;
    paperCode = dialog.paperCode;
    paperSize = dialog.paperSize;
    margins = dialog.margins;
    minMargins = dialog.minMargins;
    origin = {margins.left, margins.top};
    printableSize = {paperSize.cx - margins.right - margins.left, paperSize.cy - margins.bottom - margins.top};
}

void PAGE_SETUP::ApplyToLayout(PAGE_LAYOUT &layout) const
{
    layout.SetUnits(unitCode);
    layout.SetPaperSize(paperSize);
    layout.SetMargins(margins);
    layout.SetMinMargins(minMargins);
    layout.SetPrintableSize(printableSize);
    layout.UpdatePageSize();
    layout.SetPageOrigin(origin);
    layout.SetPaperCode(paperCode);
    layout.SetOrientation(orientation);
}
