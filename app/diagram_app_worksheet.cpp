// The worksheet commands the application answers: in analysis mode Paste
// Function into the active cell and Import from File into the current
// sheet; in both modes the printed workbook and notes reports.
#include "diagram_app.h"
#include "dialogs/paste_function_dlg.h"
#include "dialogs/tab_dialog.h"
#include "dialogs/workbook_dialogs.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/cmd_ui.h"
#include "views/main_ss_view.h"
#include "views/sheet_controller.h"

// Gives the sheet view the analysis commands work on, or null without an active document, outside
// analysis mode, or while the view has no book. The commands and their menu updates share this
// test, so they agree on when they apply.
MAIN_SS_VIEW *DIAGRAM_APP::AnalysisSheetView()
{
    VANTO_DOC *document = GetActiveDocument();
    if (!document || !document->analysisMode)
        return nullptr;
    auto *view = dynamic_cast<MAIN_SS_VIEW *>(document->FindView(VIEW_KIND_SHEET));
    return view && view->Book() ? view : nullptr;
}

void DIAGRAM_APP::OnPasteFunction()
{
    MAIN_SS_VIEW *view = AnalysisSheetView();
    if (!view || !view->CurrentController().CanEditActiveCell())
        return;
    PASTE_FUNCTION_DLG dialog(GetMainWnd());
    if (dialog.DoModal() != IDOK)
        return;
    // Cancel has returned by now, so the view is marked changed only for an accepted function. The
    // entry goes into the cell before the redraw, and editing starts last, on the new content.
    BookControl *control = view->GetControl();
    view->MarkChanged();
    control->Book().SetActiveCellEntry(dialog.result);
    control->Refresh();
    control->StartEdit(false, true, false);
}

void DIAGRAM_APP::OnUpdatePasteFunction(CmdUI *cmdUI)
{
    MAIN_SS_VIEW *view = AnalysisSheetView();
    cmdUI->Enable(view && view->CurrentController().CanEditActiveCell());
}

void DIAGRAM_APP::OnImportData()
{
    if (MAIN_SS_VIEW *view = AnalysisSheetView())
        IMPORT_DATA_DLG::Run(GetMainWnd(), view);
}

void DIAGRAM_APP::OnUpdateImportData(CmdUI *cmdUI)
{
    cmdUI->Enable(AnalysisSheetView() != nullptr);
}

namespace {

constexpr UINT ID_PRINT_WORKBOOK = 33001;

// Asks for neither a mode nor a book, unlike AnalysisSheetView, so the reports stay available in
// diagram mode.
View *ActiveSheetView()
{
    VANTO_DOC *document = GetActiveDocument();
    return document ? document->FindView(VIEW_KIND_SHEET) : nullptr;
}

} // namespace

void DIAGRAM_APP::OnPrintWorkbook(UINT id)
{
    // Posted, so the command returns before the view handles it; ID_PRINT_WORKBOOK sends 2 and any
    // other id 3.
    if (View *view = ActiveSheetView())
        view->PostMessage(WMU_PRINT_WORKBOOK, id == ID_PRINT_WORKBOOK ? 2 : 3);
}

void DIAGRAM_APP::OnUpdatePrintWorkbook(CmdUI *cmdUI)
{
    cmdUI->Enable(ActiveSheetView() != nullptr);
}
