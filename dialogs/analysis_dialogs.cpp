/*
 * Opens the analysis windows for the document's commands, with the main frame as the default
 * parent. The confirmation, result and settings windows are modal, so each lives on the stack for
 * one call. The progress window is modeless and has to outlive the call that opens it.
 */
#include "analysis_dialogs.h"
#include "analysis_progress_dlg.h"
#include "analysis_settings_dlg.h"
#include "run_process_dlg.h"
#include "tool_window_list.h"
#include "walk_navigator.h"
#include "document/analysis_commands.h"
#include "platform/ui/app.h"
#include "platform/ui/message_loop.h"
#include <memory>

namespace {

Window *MainFrame()
{
    App *app = GetApp();
    return app ? app->GetMainWnd() : nullptr;
}

} // namespace

bool ANALYSIS_DIALOGS::ConfirmRun(unsigned templateId, VANTO_DOC &document)
{
    RUN_PROCESS_DLG dialog(templateId, MainFrame(), &document);
    return dialog.DoModal() == IDOK;
}

AnalysisProgress *ANALYSIS_DIALOGS::OpenProgress(unsigned templateId, Window *parent)
{
    auto dialog = std::make_unique<ANALYSIS_PROGRESS_DLG>();
    // On failure the unique_ptr deletes the dialog and the caller gets null; on success release()
    // passes ownership to the caller.
    if (!dialog->CreateModeless(templateId, parent ? parent : MainFrame()))
        return nullptr;
    dialog->ShowWindow(SW_SHOW);
    // Handles the messages already waiting, so that the new window can paint before the caller
    // goes on.
    PumpWaitingMessages();
    return dialog.release();
}

void ANALYSIS_DIALOGS::ShowSummary(unsigned templateId, const RUN_SUMMARY &summary)
{
    ANALYSIS_PROGRESS_DLG dialog(templateId, MainFrame(), summary);
    dialog.DoModal();
}

void ANALYSIS_DIALOGS::EditSettings()
{
    ANALYSIS_SETTINGS_DLG dialog(MainFrame());
    dialog.DoModal();
}

void ANALYSIS_DIALOGS::ShowWalkNavigator()
{
    TOOL_WINDOW_LIST *list = TOOL_WINDOW_LIST::Current();
    // A navigator already in the list is left as it is, so no second one is asked for.
    if (list && list->Find(WALK_NAVIGATOR::TOOL_ID))
        return;
    if (Window *main = MainFrame())
        main->SendMessage(WM_COMMAND, ID_WALK_NAVIGATOR);
}
