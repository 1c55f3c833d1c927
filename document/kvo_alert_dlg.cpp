/*
 * Shows the converter's log and opens the source file in the desktop's viewer on request. The
 * button starts the viewer and then closes the dialog as cancelled, whether or not the start
 * succeeded.
 */
#include "kvo_alert_dlg.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

KV_BEGIN_MESSAGE_MAP(KVO_ALERT_DLG, Dialog)
    MapCommand(KVO_ALERT_DLG::IDC_SHOW_SOURCE, &KVO_ALERT_DLG::OnShowSource),
KV_END_MESSAGE_MAP()

KVO_ALERT_DLG::KVO_ALERT_DLG(std::string log, std::string sourcePath, Window *parent)
    : Dialog(IDD, parent), log(std::move(log)), sourcePath(std::move(sourcePath))
{
}

BOOL KVO_ALERT_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetDlgItemText(IDC_LOG, log.c_str());
    return TRUE;
}

void KVO_ALERT_DLG::OnShowSource()
{
    OpenInViewer(sourcePath);
    EndDialog(IDCANCEL);
}

// A child that starts the viewer and leaves at once, so that the viewer is
// nobody's child to wait for.
bool KVO_ALERT_DLG::OpenInViewer(const std::string &path)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        std::string program = "xdg-open", argument = path;
        char *arguments[] = {program.data(), argument.data(), nullptr};
        pid_t viewer = 0;
        // _exit skips the exit handlers and stream flushing inherited from the parent. The exit
        // code carries the outcome of the spawn back to it.
        _exit(posix_spawnp(&viewer, "xdg-open", nullptr, nullptr, arguments, environ) == 0 ? 0 : 1);
    }
    int status = 0;
    // Reaps the short-lived child; true means the viewer started, not that it could show the file.
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
