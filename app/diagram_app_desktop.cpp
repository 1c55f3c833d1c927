// Dorvin on the Linux desktop: its desktop entry and file types, and files
// handed over by a second start while it runs.
#include "diagram_app.h"
#include "platform/folders.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/window.h"

constexpr UINT IDR_MAINFRAME_ICON = 128, IDR_DIAGRAM_ICON = 129;

DESKTOP_PROGRAM DIAGRAM_APP::DesktopDescription(const std::string &exec)
{
    const std::string icon = IconResourceText(IDR_MAINFRAME_ICON), document = IconResourceText(IDR_DIAGRAM_ICON);
    return DESKTOP_PROGRAM{
        "kestrova-dorvin",
        "Dorvin",
        "Kestrova flowchart editor",
        exec,
        icon,
        {
            {"application/x-kestrova-diagram", "Kestrova diagram", {"*.kvm"}, document},
            {"application/x-kestrova-template", "Kestrova diagram template", {"*.kvt"}, document},
            {"application/x-kestrova-process", "Kestrova process file", {"*.kvp"}, document},
        },
    };
}

// Only the program itself registers: a test program that runs the start-up
// is no handler for diagrams.
void DIAGRAM_APP::DescribeDesktop()
{
    const std::string program = JoinPath(GetProgramFolder(), "dorvin");
    if (IsRunningProgram(program))
        desktopProgram = DesktopDescription(program);
}

int DIAGRAM_APP::HandOverToRunningProgram(const std::string &path)
{
    return ShellOpen::HandOver(SHELL_SERVICE, path);
}

// A file handed over opens here and the main window comes to the front;
// what the opening says (a file that cannot be opened) it says here.
void DIAGRAM_APP::ServeShellOpen()
{
    ShellOpen::Serve(SHELL_SERVICE, [this](const std::string &path) {
        OpenDocumentFile(path.c_str());
        if (Window *main = GetMainWnd()) {
            if (main->IsIconic())
                main->ShowWindow(SW_RESTORE);
            main->BringWindowToTop();
            main->SetForegroundWindow();
        }
    });
}
