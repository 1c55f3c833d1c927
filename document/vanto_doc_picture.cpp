// The document's pictures: Copy Diagram as Metafile, the metafile exports
// of Save As, Insert Picture's new object and the template preview.
#include "diagram_clipboard.h"
#include "vanto_doc.h"
#include "graphics_export_job.h"
#include "platform/folders.h"
#include "model/free_object.h"
#include "platform/ui/cmd_ui.h"

void VANTO_DOC::OnCopyAsMetafile()
{
    metafileExporter.CopyToClipboard(&ClipboardHolder());
}

void VANTO_DOC::OnUpdateCopyAsMetafile(CmdUI *cmdUI)
{
    cmdUI->Enable(TRUE);
}

// The page-break option is switched off for a whole-diagram export, so
// that no gaps are left for pages the picture does not have, and given
// its old value back afterwards; the diagram is laid out again only when
// the option changed.
void VANTO_DOC::SetPaginationForExport(int value, int skip)
{
    if (skip || model.settings.avoidPageBreaks == uint16_t(value))
        return;
    model.settings.avoidPageBreaks = uint16_t(value);
    model.Rebuild(0);
}

// An export leaves the document's modified state alone.
BOOL VANTO_DOC::SaveMetafile(const std::string &path, int pageFlag, bool enhanced)
{
    const uint16_t pagination = model.settings.avoidPageBreaks;
    metafileExporter.pictureKind = enhanced ? METAFILE_EXPORTER::PICTURE_EMF : METAFILE_EXPORTER::PICTURE_WMF;
    SetPaginationForExport(0, pageFlag != 0);
    const bool saved = enhanced ? metafileExporter.SaveEmf(path, pageFlag) : metafileExporter.SaveWmf(path, pageFlag);
    SetPaginationForExport(pagination, pageFlag != 0);
    metafileExporter.pictureKind = METAFILE_EXPORTER::PICTURE_NONE;
    return saved ? TRUE : FALSE;
}

// The metafiles are drawn into the private temporary folder and deleted
// once converted.
BOOL VANTO_DOC::SaveGraphics(const std::string &path, int pageFlag, bool quiet)
{
    if (pageFlag != 0 && pageFlag != 1)
        return FALSE;
    GRAPHICS_EXPORT_OPTIONS options;
    options.quiet = quiet ? 1 : 0;
    GRAPHICS_EXPORT_JOB job(*this, path, pageFlag, 0, options);
    if (!job.HasFilter())
        return FALSE;
    std::string metafile;
    try {
        metafile = GetTempFolder() + "/metatemp.wmf";
    } catch (const std::exception &) {
        return FALSE;
    }
    if (!SaveMetafile(metafile, pageFlag, false))
        return FALSE;
    job.Run(metafile);
    return job.written.empty() ? FALSE : TRUE;
}

FREE_OBJECT *VANTO_DOC::InsertPicture(const std::string &path, POINT topLeft)
{
    OWNED_PICTURE picture(metafileExporter.LoadPicture(path));
    if (!picture)
        return nullptr;
    const SIZE size = metafileExporter.PictureSize(picture.get());
    auto *object = new FREE_OBJECT();
    object->SetRect(RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy});
    object->SetPicture(std::move(picture));
    model.freeObjects.AddTail(object);
    model.DeselectAll();
    object->Select(1);
    currentObject.Set(0, object);
    model.SaveUndo(&model.freeObjects, UNDO_CREATED);
    AfterPieceChange();
    return object;
}

// The preview shows the whole diagram, whatever the last export or copy
// rendered.
void VANTO_DOC::MakeTemplatePreview()
{
    model.templatePreview.clear();
    metafileExporter.renderMode = METAFILE_EXPORTER::RENDER_DIAGRAM;
    OWNED_PICTURE preview(metafileExporter.MakeEmf());
    if (preview)
        model.templatePreview = preview->Bits();
}
