// The base sheet controller: binding, the editing question, printing.
#include "sheet_controller.h"
#include "main_ss_view.h"
#include "document/vanto_doc.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/clipboard.h"

void SHEET_CONTROLLER::Bind(MAIN_SS_VIEW *ownerView, VANTO_DOC *document, CF1Book *control)
{
    view = ownerView;
    doc = document;
    model = document ? &document->model : nullptr;
    book = control;
}

bool SHEET_CONTROLLER::CanEditActiveCell()
{
    return book && CanEditCell(book->ActiveRow(), book->ActiveCol());
}

void SHEET_CONTROLLER::Print()
{
    if (BookControl *control = view ? view->GetControl() : nullptr)
        control->FilePrint(false);
}

// The control's pages in the frame's preview mode.
void SHEET_CONTROLLER::PrintPreview()
{
    if (BookControl *control = view ? view->GetControl() : nullptr)
        control->FilePrintPreview(view);
}

bool SHEET_CONTROLLER::FirstRange(CellRange &range) const
{
    if (!book || book->SelectionCount() < 1)
        return false;
    range = book->SelectionRange(0);
    return true;
}

void SHEET_CONTROLLER::RememberFirstCell()
{
    CellRange range;
    if (FirstRange(range)) {
        firstRow = range.r1;
        firstCol = range.c1;
    }
}

bool SHEET_CONTROLLER::ClipboardHasText()
{
    return IsClipboardFormatAvailable(CF_TEXT) != FALSE;
}

// Every sheet holds cells a user reads or types, formulas among them: each
// shows the formula bar, which the Formula Bar command then switches on all
// of them together.
void SHEET_CONTROLLER::SetupCommon(bool editSwitchOff)
{
    if (!book)
        return;
    if (editSwitchOff)
        book->SetEditSwitch(false);
    book->SetShowFormulaBar(true);
}

SHEET_CONTROLLER::OwnSheet::OwnSheet(SHEET_CONTROLLER &controller)
    : view(controller.view), previous(controller.view ? controller.view->GetCurrentSheet() : 0)
{
    if (view)
        view->SelectSheet(controller.sheet);
}

SHEET_CONTROLLER::OwnSheet::~OwnSheet()
{
    if (view && previous)
        view->SelectSheet(previous);
}
