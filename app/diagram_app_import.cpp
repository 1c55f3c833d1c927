// The import of older diagrams, text outlines, workbooks and process files:
// the converter makes the intermediate files, a new document made from the
// blank template reads them. A failed reading closes that new document, which has no file:
// nothing is ever saved over an existing one.
#include "diagram_app.h"
#include "document/kvo_importer.h"
#include "document/kvo_reader.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"

namespace {

constexpr UINT IDS_CONVERTER_MISSING = 1301;

} // namespace

bool DIAGRAM_APP::IsImportExtension(const std::string &extension)
{
    return extension == ".KVO" || extension == ".TXT" || extension == ".XLS" || extension == ".XLSX" || extension == ".WK1" ||
           extension == ".DBF";
}

bool DIAGRAM_APP::IsReadableSource(const char *path)
{
    File probe;
    FileException error(FileException::none, {});
    if (probe.Open(path, File::modeRead, &error))
        return true;
    const std::string text = FormatResourceString(AFX_IDP_FAILED_TO_OPEN_DOC, {path}) + "\n" + error.what();
    AppMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

Document *DIAGRAM_APP::ImportFile(const char *path)
{
    if (!path || !IsReadableSource(path))
        return nullptr;
    KVO_IMPORTER importer(path, KVO_READER::DefaultWorkFolder(), programFolder);
    Window *main = GetMainWnd();
    if (!importer.Succeeded()) {
        if (importer.result == KVO_IMPORTER::RESULT_NO_PROGRAM_FOLDER)
            AppMessageBox(IDS_CONVERTER_MISSING, MB_OK | MB_ICONEXCLAMATION);
        else
            importer.ShowLog(nullptr);
        if (main)
            main->RedrawWindow();
        return nullptr;
    }
    UseDefaultTemplate();
    App::OnFileNew();
    VANTO_DOC *document = nullptr;
    if (main)
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    if (!document || !document->docWindow)
        return nullptr;
    const LRESULT read = document->docWindow->SendMessage(WMU_IMPORT_FILE, 0, reinterpret_cast<LPARAM>(path));
    if (!read)
        return nullptr;
    importer.ShowLog(nullptr); // what the converter left out, if anything
    return document;
}

Document *DIAGRAM_APP::OpenProcessFile(const char *path)
{
    if (!path || !IsReadableSource(path))
        return nullptr;
    UseDefaultTemplate();
    App::OnFileNew();
    VANTO_DOC *document = nullptr;
    if (Window *main = GetMainWnd())
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    if (!document || !document->docWindow)
        return nullptr;
    const LRESULT read = document->docWindow->SendMessage(WMU_OPEN_PROCESS_FILE, 0, reinterpret_cast<LPARAM>(path));
    return read ? document : nullptr;
}
