// The commands that search and check the active diagram: Find, Replace,
// Spelling and Check Consistency. In analysis mode Find and Replace search
// the cells of the worksheet instead.
#include "diagram_app.h"
#include "dialogs/check_results_dlg.h"
#include "dialogs/find_replace_sheet.h"
#include "dialogs/sheet_find_dlg.h"
#include "dialogs/spell_check_dlg.h"
#include "dialogs/tab_dialog.h"
#include "document/consistency_checker.h"
#include "document/vanto_doc.h"
#include "platform/ui/cmd_ui.h"
#include "settings/preferences.h"
#include "views/main_ss_view.h"

namespace {

// Null both when no document is active and when the active one is in analysis mode, so a caller
// that gets null can't tell the two apart from this alone.
VANTO_DOC *DiagramModeDocument()
{
    VANTO_DOC *document = GetActiveDocument();
    return document && !document->analysisMode ? document : nullptr;
}

// Runs the worksheet search as a modal dialog, with startPage 0 for Find and 1 for Replace.
// Without an analysis sheet view it does nothing.
void FindInSheet(Window *parent, int startPage)
{
    if (MAIN_SS_VIEW *view = DIAGRAM_APP::AnalysisSheetView()) {
        SHEET_FIND_DLG dialog(parent, view, startPage);
        dialog.DoModal();
    }
}

} // namespace

void DIAGRAM_APP::OnFind()
{
    // The other branch also covers having no document at all; FindInSheet then finds no sheet view
    // and returns.
    if (DiagramModeDocument())
        VT_FindReplaceSheet::Open(0);
    else
        FindInSheet(GetMainWnd(), 0);
}

void DIAGRAM_APP::OnReplace()
{
    if (DiagramModeDocument())
        VT_FindReplaceSheet::Open(1);
    else
        FindInSheet(GetMainWnd(), 1);
}

void DIAGRAM_APP::OnUpdateFind(CmdUI *cmdUI)
{
    // Enabled when either route of OnFind and OnReplace has something to search: a diagram, or a
    // worksheet view.
    cmdUI->Enable(DiagramModeDocument() != nullptr || AnalysisSheetView() != nullptr);
}

void DIAGRAM_APP::OnSpelling()
{
    if (DiagramModeDocument() && settings.spellCheckerPresent)
        SPELL_CHECK_DLG::Start();
}

void DIAGRAM_APP::OnCheckConsistency()
{
    VANTO_DOC *document = DiagramModeDocument();
    if (!document)
        return;
    // Checks the diagram against the program's outline preferences, not settings of the document.
    // Declared before the dialog, the checker outlives it.
    const CONSISTENCY_CHECKER checker(document->model, GetProgramPreferences().outline);
    CHECK_RESULTS_DLG dialog(checker, GetMainWnd());
    dialog.DoModal();
}

void DIAGRAM_APP::OnUpdateDiagramMode(CmdUI *cmdUI)
{
    cmdUI->Enable(DiagramModeDocument() != nullptr);
}
