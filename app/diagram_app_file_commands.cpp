// The application's File Open, which opens every chosen file by the final
// extension of its name, and the enabling of Save.
#include "diagram_app.h"
#include "dialogs/preview_file_dialog.h"
#include "dialogs/workbook_dialogs.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include <filesystem>

namespace {

constexpr UINT IDS_KVM_TYPE = 246;
constexpr UINT IDS_IMPORT_TYPES = 1302;
constexpr UINT IDS_TYPE_NOT_SUPPORTED = 331;
constexpr const char *ALL_FILES = "All Files (*.*)";

} // namespace

// The first Open starts in the program folder; later ones where the last
// one left off. A file that is not a main document file is refused by name
// and the others are still opened.
// Older diagrams, text outlines, workbooks and process files are converted
// into new documents.
void DIAGRAM_APP::OnFileOpen()
{
    if (inPlaceFrame)
        return;
    const std::string saved = EnterOpenFolder(openedBefore, programFolder);
    std::string allFiles = LoadResourceString(AFX_IDS_ALLFILTER);
    const std::string filter = LoadResourceString(IDS_KVM_TYPE) + LoadResourceString(IDS_IMPORT_TYPES) +
                               (allFiles.empty() ? ALL_FILES : allFiles) + "|*.*||";
    PREVIEW_FILE_DIALOG dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_OVERWRITEPROMPT,
                               filter.c_str(), GetMainWnd());
    if (dialog.DoModal() != IDOK) {
        LeaveOpenFolder(saved);
        return;
    }
    if (Window *main = GetMainWnd())
        main->UpdateWindow();
    for (const std::string &path : dialog.GetPathNames()) {
        const std::string extension = VANTO_DOC::FinalExtension(path);
        if (extension == ".KVM") {
            OpenDocumentFile(path.c_str());
            continue;
        }
        if (extension == ".XLS") {
            OpenWorkbookFile(path);
            continue;
        }
        if (IsImportExtension(extension)) {
            ImportFile(path.c_str());
            continue;
        }
        if (extension == ".KVP") {
            OpenProcessFile(path.c_str());
            continue;
        }
        AppMessageBox((path + "\n" + LoadResourceString(IDS_TYPE_NOT_SUPPORTED)).c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
}

// The choice is written as a text outline (column A, or the named range's
// rows) into the private temporary folder, converted, and deleted.
void DIAGRAM_APP::OpenWorkbookFile(const std::string &path)
{
    std::string choice;
    settings.MakePath(DIR_TEMP, "tempxls.txt", choice);
    OPEN_WORKBOOK_DLG chooser(GetMainWnd(), path, choice);
    if (chooser.DoModal() == IDOK && chooser.result == 0) {
        ImportFile(choice.c_str());
        std::error_code ignored;
        std::filesystem::remove(choice, ignored);
    } else if (chooser.loadFailed) {
        ImportFile(path.c_str());
    }
}

// Save needs a document, and is not offered to a container that opened the
// program outside its own window.
void DIAGRAM_APP::OnUpdateSave(CmdUI *cmdUI)
{
    VANTO_DOC *document = nullptr;
    if (Window *main = GetMainWnd())
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    cmdUI->Enable(document != nullptr && !IsOutOfPlaceServer());
}
