// The viewer's File Open: main document files only.
#include "viewer_app.h"
#include "dialogs/preview_file_dialog.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"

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
    const std::string saved = EnterOpenFolder(openedBefore, programFolder);
    const std::string filter = LoadResourceString(IDS_KVM_TYPE) + "|";
    PREVIEW_FILE_DIALOG dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, filter.c_str(),
                               GetMainWnd());
    if (dialog.DoModal() != IDOK) {
        LeaveOpenFolder(saved);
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
