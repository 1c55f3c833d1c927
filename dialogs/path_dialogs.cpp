/*
 * Opens the path windows for callers that know only the PathWindows interface. The asking methods
 * run a modal dialog and write the caller's arguments only on OK, so a cancel leaves them
 * unchanged. Identify results go to a modeless window instead, found through the tool window list
 * or created on demand.
 */
#include "path_dialogs.h"
#include "identify_paths_dlg.h"
#include "path_results_dlg.h"
#include "path_stats_dlg.h"
#include "save_path_as_dlg.h"
#include "sort_paths_dlg.h"
#include "tool_window_list.h"
#include "document/wmu_messages.h"
#include "platform/ui/app.h"

namespace {

// Null without an application; the dialogs then get a null parent.
Window *MainFrame()
{
    App *app = GetApp();
    return app ? app->GetMainWnd() : nullptr;
}

} // namespace

bool PATH_DIALOGS::AskSortKeys(const std::vector<std::string> &headings, std::vector<int> &keys)
{
    SORT_PATHS_DLG dialog(MainFrame());
    dialog.SetReferences(headings);
    // Follows SetReferences, so the headings are in place when the default keys are set.
    dialog.SetDefaultKeys();
    if (dialog.DoModal() != IDOK)
        return false;
    keys = dialog.SortKeys();
    return true;
}

bool PATH_DIALOGS::AskIdentify(const std::vector<std::pair<std::string, int>> &fields, const bool exists[3],
                               IDENTIFY_REQUEST &request)
{
    IDENTIFY_PATHS_DLG dialog(fields, exists, MainFrame());
    if (dialog.DoModal() != IDOK)
        return false;
    request = dialog.request;
    return true;
}

// One results window: the open one shows the new request.
void PATH_DIALOGS::ShowIdentifyResults(const IDENTIFY_REQUEST &request)
{
    TOOL_WINDOW_LIST *list = TOOL_WINDOW_LIST::Current();
    Window *window = list ? list->Find(PATH_RESULTS_DLG::TOOL_ID) : nullptr;
    if (!window) {
        auto *dialog = new PATH_RESULTS_DLG;
        if (!dialog->Create(PATH_RESULTS_DLG::IDD, MainFrame())) {
            // Create failed, so the object is still this method's to delete; once created, the
            // window outlives the call.
            delete dialog;
            return;
        }
        dialog->ShowWindow(SW_SHOW);
        // Listed so that the next request finds this window.
        if (list)
            list->Add(dialog, PATH_RESULTS_DLG::TOOL_ID);
        window = dialog;
    }
    // SendMessage returns only after the window has handled the request and made its own copy, so
    // the pointer needs to hold just for this call.
    window->SendMessage(WMU_SHOW_PATH_RESULTS, 0, reinterpret_cast<LPARAM>(&request));
}

bool PATH_DIALOGS::AskNewPath(std::string &name, std::string &description)
{
    SAVE_PATH_AS_DLG dialog(MainFrame());
    dialog.name = name;
    dialog.description = description;
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.name;
    description = dialog.description;
    return true;
}

void PATH_DIALOGS::ShowPathStatistics(const PATH_RECORD &record, const std::string &name,
                                      const std::string &description)
{
    PATH_STATS_DLG dialog(&record, name, description, MainFrame());
    dialog.DoModal();
}
