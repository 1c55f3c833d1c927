// Saving the document, or an export of it, chosen by the extension of the
// target's file name: the main document file, the template, the outline as
// text. Every writer replaces a file only with a complete new one.
#include "vanto_doc.h"
#include "html_output.h"
#include "outline_text_export.h"
#include "document_file.h"
#include "graphics_export_job.h"
#include "wmu_messages.h"
#include "platform/ui/view.h"
#include "model/outline_item.h"
#include "platform/archive.h"
#include "platform/file_replace.h"
#include "platform/mem_file.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr UINT IDS_TYPE_NOT_SUPPORTED = 331;
constexpr const char *TYPE_NOT_SUPPORTED = "This file type is not supported by Kestrova.";

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

void ReportNotSupported(const std::string &path)
{
    std::string message = LoadResourceString(IDS_TYPE_NOT_SUPPORTED);
    if (message.empty())
        message = TYPE_NOT_SUPPORTED;
    AppMessageBox((path + "\n" + message).c_str(), MB_ICONEXCLAMATION);
}

} // namespace

std::string VANTO_DOC::FinalExtension(const std::string &path)
{
    const size_t nameStart = path.find_last_of('/');
    const std::string name = nameStart == std::string::npos ? path : path.substr(nameStart + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : Upper(name.substr(dot));
}

// One writer, by the final extension only: a name like "out.kvm.txt" is an
// outline text, and no two writers ever write the same file in turn.
BOOL VANTO_DOC::SaveByExtension(const char *path, int pageFlag)
{
    const std::string target = path ? path : "";
    const std::string extension = FinalExtension(target);
    if (pageFlag == 1)
        model.pageLayout.crossings.Build(model.pageBreaks.pageWidth, model.pageBreaks.pageHeight);
    BOOL saved = FALSE;
    if (extension == ".KVM")
        saved = DoSave(target.c_str(), TRUE);
    else if (extension == ".KVT")
        saved = SaveTemplateFile(target);
    else if (extension == ".TXT")
        saved = SaveOutlineText(target);
    else if (extension == ".WMF" || extension == ".EMF")
        saved = SaveMetafile(target, pageFlag, extension == ".EMF");
    else if (extension == ".XLS" || extension == ".XLSX")
        saved = SaveWorkbookExport(target.substr(0, target.size() - extension.size()) + ".xlsx");
    else if ((extension == ".HTML" || extension == ".HTM") && HTML_OUTPUT::Current())
        saved = SaveHtmlPages(target, pageFlag);
    else if (!GRAPHICS_EXPORT_JOB::FindExportFilter(target).empty())
        saved = SaveGraphics(target, pageFlag, automationSave != 0);
    else
        ReportNotSupported(target);
    ClearPendingPath();
    automationSave = 0;
    return saved;
}

// The worksheet view writes the boxes' notes and data fields as a workbook;
// it shows why when it cannot. The file holds .xlsx content, so an .xls
// name given for it becomes that of an .xlsx file.
BOOL VANTO_DOC::SaveWorkbookExport(const std::string &path)
{
    View *sheet = FindView(VIEW_KIND_SHEET);
    if (!sheet) {
        ReportNotSupported(path);
        return FALSE;
    }
    return sheet->SendMessage(WMU_EXPORT_XLS, 0, reinterpret_cast<LPARAM>(path.c_str())) != 0 ? TRUE : FALSE;
}

BOOL VANTO_DOC::SaveTemplateFile(const std::string &path)
{
    try {
        WriteTemplateFile(path);
    } catch (const std::exception &error) {
        ReportSaveLoadException(path.c_str(), &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    return TRUE;
}

// A plain main document file (no compound file) with the saving-template
// flag set for the writer, which adds the preview picture. Throws on a
// file that cannot be written.
void VANTO_DOC::WriteTemplateFile(const std::string &path)
{
    MemFile bytes;
    MakeTemplatePreview();
    model.savingTemplate = 1;
    try {
        Archive ar(bytes, Archive::store);
        WriteDiagramFile(ar);
        ar.Close();
    } catch (...) {
        model.savingTemplate = 0;
        throw;
    }
    model.savingTemplate = 0;
    SaveFileSafely(path, bytes.Detach());
}

BOOL VANTO_DOC::SaveOutlineText(const std::string &path)
{
    try {
        const std::string text = OutlineText();
        SaveFileSafely(path, reinterpret_cast<const uint8_t *>(text.data()), text.size());
    } catch (const std::exception &error) {
        ReportSaveLoadException(path.c_str(), &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    return TRUE;
}

// Every outline line, hidden ones too, as the outline's text export writes
// it: each box text with its construct's end marker, one tab a level below
// the first.
std::string VANTO_DOC::OutlineText() const
{
    return OutlineExportText(const_cast<OUTLINE_LIST &>(model.outline));
}
