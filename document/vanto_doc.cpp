#include "vanto_doc.h"
#include "document_file.h"
#include "embedded_items.h"
#include "app/wmu_messages.h"
#include "model/canvas_link.h"
#include "model/diagram_title.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/compound_file.h"
#include "platform/mem_file.h"
#include "platform/ui/framework_ids.h"

KV_IMPLEMENT_DYNCREATE(VANTO_DOC, Document)

namespace {

constexpr const char *CONTENTS_STREAM = "Contents";
constexpr const char *DEFAULT_TITLE = "Title";

// Points the document at a storage for one read or write.
class StorageScope {
public:
    StorageScope(CompoundStorage *&slot, CompoundStorage &storage) : bound(slot) { bound = &storage; }
    ~StorageScope() { bound = nullptr; }
    StorageScope(const StorageScope &) = delete;
    StorageScope &operator=(const StorageScope &) = delete;

private:
    CompoundStorage *&bound;
};

} // namespace

VANTO_DOC::VANTO_DOC()
{
    model.document = this;
}

VANTO_DOC::~VANTO_DOC() = default;

BOOL VANTO_DOC::OnOpenDocument(const char *path)
{
    try {
        CompoundFile file = CompoundFile::Open(path);
        DeleteContents();
        SetModifiedFlag(TRUE); // while loading
        if (!file.Root().HasStream(CONTENTS_STREAM))
            throw ArchiveException(ArchiveException::badIndex, path);
        MemFile contents = file.Root().OpenStream(CONTENTS_STREAM);
        if (contents.GetLength() == 0) {
            MakeNewDiagram();
        } else {
            const StorageScope scope(storage, file.Root());
            Archive ar(contents, Archive::load);
            Serialize(ar);
        }
    } catch (const std::exception &error) {
        ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        DeleteContents();
        SetModifiedFlag(FALSE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL VANTO_DOC::OnSaveDocument(const char *path)
{
    try {
        CompoundFile file;
        MemFile contents;
        {
            const StorageScope scope(storage, file.Root());
            Archive ar(contents, Archive::store);
            Serialize(ar);
            ar.Close();
        }
        file.Root().SetStream(CONTENTS_STREAM, contents.Detach());
        file.Save(path);
    } catch (const std::exception &error) {
        ReportSaveLoadException(path, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void VANTO_DOC::DeleteContents()
{
    model.Empty();
    model.freeObjects2.DeleteAll();
    model.outline.DeleteAll();
    model.fonts.DeleteAll();
}

void VANTO_DOC::Serialize(Archive &ar)
{
    if (ar.IsStoring())
        StoreDiagram(ar);
    else
        LoadDiagram(ar);
    model.outline.needsRebuild = 0;
    if (!storage)
        return;
    if (ar.IsStoring())
        WriteEmbeddedItems(ar, *storage, model);
    else
        ReadEmbeddedItems(ar, *storage, model);
}

// A damaged file is refused like one of another version.
void VANTO_DOC::LoadDiagram(Archive &ar)
{
    model.document = this;
    model.Empty();
    model.fonts.DeleteAll();
    model.savingTemplate = 0;
    try {
        ReadDocumentFile(ar, model);
    } catch (const ArchiveException &) {
        model.loadStatus = -1;
    }
    if (model.loadStatus != 0)
        throw ArchiveException(ArchiveException::badIndex, GetPathName());
    int counter = -1;
    model.treeRoot.NumberPreorder(counter);
    model.SyncTreeNodeFlags();
    model.treeRoot.RestoreExpandStates();
    model.treeRoot.SetExpandState(1);
    // FIXME: the canvas takes the stored zoom, and a file older than 6266
    // is laid out and its boxes put back where it had them, with the
    // document's lifecycle.
    model.FreeOldPositions();
}

void VANTO_DOC::StoreDiagram(Archive &ar)
{
    model.savingTemplate = 0;
    WriteDocumentFile(ar, model);
}

// FIXME: the new diagram starts from the pending template with the
// document's lifecycle; until then it gets what a new diagram without one
// gets.
void VANTO_DOC::MakeNewDiagram()
{
    model.document = this;
    auto *title = new DIAGRAM_TITLE(DEFAULT_TITLE);
    model.titles.AddTail(title);
    title->PlaceDefault();
    model.fonts.AddDefaultFonts();
    model.ApplyPrinterPageLayout();
}

void VANTO_DOC::LoadWorkbookOnly(const std::string &path)
{
    File file;
    if (!file.Open(path, File::modeRead))
        return;
    try {
        Archive ar(file, Archive::load);
        ReadWorkbookOnly(ar, model);
    } catch (const std::exception &) {
        // A damaged file gives no workbook.
    }
}

// FIXME: an embedded document also tells its container, once the OLE
// server item exists.
void VANTO_DOC::SetModified()
{
    SetModifiedFlag(TRUE);
}

void VANTO_DOC::UpdateExtent()
{
    int width = 0, height = 0;
    model.GetExtent(width, height);
    const SIZE before = model.pageBreaks.extent;
    model.pageBreaks.SetExtent(width, height);
    if (model.pageBreaks.extent != before)
        SetModified();
    if (model.canvas)
        model.canvas->SendMessage(WMU_DIAGRAM_RESIZED, 0, 0);
}
