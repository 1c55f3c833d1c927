// The viewer's File Open: main document files only.
#include "viewer_app.h"
#include "dialogs/preview_file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include <filesystem>
#include <system_error>

namespace {

constexpr UINT IDS_KVM_TYPE = 246;
constexpr UINT IDS_TYPE_NOT_SUPPORTED = 331;

} // namespace

// The first Open starts in the program folder, later ones where the last one
// left off. The viewer converts nothing: a file that is not a main document
// file is refused by name, and the others are still opened.
void VIEWER_APP::OnFileOpen()
{
    if (inPlaceFrame)
        return;
    // The dialog starts in the current folder, so that is set before it is made.
    std::error_code error;
    const std::filesystem::path saved = std::filesystem::current_path(error);
    if (!openedBefore && !programFolder.empty())
        std::filesystem::current_path(programFolder, error);
    openedBefore = true;
    const std::string filter = LoadResourceString(IDS_KVM_TYPE) + "|";
    PREVIEW_FILE_DIALOG dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, filter.c_str(),
                               GetMainWnd());
    if (dialog.DoModal() != IDOK) {
        if (!saved.empty())
            std::filesystem::current_path(saved, error);
        return;
    }
    if (Window *main = GetMainWnd())
        main->UpdateWindow();
    for (const std::string &path : dialog.GetPathNames()) {
        if (IsViewerDocument(path))
            OpenDocumentFile(path.c_str());
        else
            AppMessageBox((path + "\n" + LoadResourceString(IDS_TYPE_NOT_SUPPORTED)).c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
}
