// The document window's Save, Save As and Save As Template. Save As and
// Save As Template choose a path and post WMU_SAVE_TO_PATH to the window,
// which saves by the extension of the path once the dialog has closed.
#include "doc_window.h"
#include "diagram_app.h"
#include "dialogs/preview_file_dialog.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "document/graphics_export_job.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "settings/preferences.h"
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace {

constexpr UINT IDS_UNFITTED_WARNING = 274;
// The types Save As writes itself: main document, template, workbook, the
// two metafiles and outline text; the export filters' types follow them.
// The workbook is offered as the .xlsx it is written as.
constexpr std::initializer_list<UINT> SAVE_AS_TYPES = {246, 254, 1308, 249, 250, 253};
constexpr UINT IDS_TEMPLATE_TYPE = 254;

std::string Types(std::initializer_list<UINT> ids)
{
    std::string filter;
    for (UINT id : ids)
        filter += LoadResourceString(id);
    return filter;
}

std::string Filter(std::initializer_list<UINT> ids)
{
    return Types(ids) + "|";
}

std::string Lower(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "PNG (*.png)|*.png|" for each registered export filter.
std::string ExportFilterTypes()
{
    std::string types;
    for (const GRAPHICS_EXPORT_JOB::FILTER_ENTRY &filter : GRAPHICS_EXPORT_JOB::ListExportFilters()) {
        const std::string lower = Lower(filter.extension);
        types += filter.name + " (*." + lower + ")|*." + lower + "|";
    }
    return types;
}

} // namespace

BOOL DOC_WINDOW::ConfirmUnfittedBoxes(VANTO_DOC &document)
{
    bool selectedOne = false;
    if (!GetProgramPreferences().warnings[WARNING_FLAGS::SHOW_UNFITTED] ||
        !document.model.AnyUnfittedBox(selectedOne))
        return TRUE;
    return AppMessageBox(IDS_UNFITTED_WARNING, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void DOC_WINDOW::OnFileSave()
{
    DIAGRAM_APP *app = GetDiagramApp();
    VANTO_DOC *document = GetDiagramDocument();
    if (!document || (app && app->inPlaceFrame))
        return;
    document->CommitTyping();
    if (!ConfirmUnfittedBoxes(*document))
        return;
    if (document->GetPathName().empty()) {
        OnFileSaveAs();
        return;
    }
    if (document->IsModified())
        document->DoSave(document->GetPathName().c_str(), TRUE);
}

// A document never saved is not warned about its boxes; the chosen path
// becomes the pending path, with the type's extension when it has none.
// A name is proposed from the document's title in the folder last used, not
// wherever the program was started (a bare extension would name a hidden file).
std::string DOC_WINDOW::ProposedPath(DIAGRAM_APP &app, const VANTO_DOC &document, const char *extension)
{
    const std::string name = document.GetPathName().empty()
                                 ? document.GetTitle()
                                 : std::filesystem::path(document.GetPathName()).stem().string();
    return (std::filesystem::path(app.FirstOpenFolder()) / (name + extension)).string();
}

void DOC_WINDOW::OnFileSaveAs()
{
    DIAGRAM_APP *app = GetDiagramApp();
    VANTO_DOC *document = GetDiagramDocument();
    if (!document || !app || app->inPlaceFrame)
        return;
    document->CommitTyping();
    if (!document->GetPathName().empty() && !ConfirmUnfittedBoxes(*document))
        return;
    const std::string filter = Types(SAVE_AS_TYPES) + ExportFilterTypes() + "|";
    const std::string proposed =
        document->GetPathName().empty() ? ProposedPath(*app, *document, ".kvm") : document->GetPathName();
    PREVIEW_FILE_DIALOG dialog(FALSE, "kvm", proposed.c_str(),
                               OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLETEMPLATE, filter.c_str(),
                               app->GetMainWnd());
    dialog.childTemplateId = PREVIEW_FILE_DIALOG::IDD_SAVE_AS_EXTRA; // Output File per Page
    dialog.lastNonMetafileIndex = int32_t(SAVE_AS_TYPES.size());
    if (dialog.DoModal() != IDOK)
        return;
    std::string path = dialog.GetPathName();
    if (dialog.GetFileExt().empty())
        path += dialog.GetTypeExtension().empty() ? std::string(".kvm") : dialog.GetTypeExtension();
    app->RememberOpenFolder(path);
    app->pendingPath = path;
    PostMessage(WMU_SAVE_TO_PATH, WPARAM(dialog.outputFilePerPage ? 1 : 0));
}

void DOC_WINDOW::OnSaveAsTemplate()
{
    DIAGRAM_APP *app = GetDiagramApp();
    VANTO_DOC *document = GetDiagramDocument();
    if (!document || !app)
        return;
    if (!document->GetPathName().empty() && !ConfirmUnfittedBoxes(*document))
        return;
    const std::string filter = Filter({IDS_TEMPLATE_TYPE});
    const std::string proposed = ProposedPath(*app, *document, ".kvt");
    PREVIEW_FILE_DIALOG dialog(FALSE, "kvt", proposed.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(),
                               app->GetMainWnd());
    if (dialog.DoModal() != IDOK)
        return;
    std::string path = dialog.GetPathName();
    if (dialog.GetFileExt().empty())
        path += ".kvt";
    app->RememberOpenFolder(path);
    app->pendingPath = path;
    PostMessage(WMU_SAVE_TO_PATH, 0);
}
