/*
 * Draws the diagram's whole page grid for an OLE container through the document's metafile
 * exporter, and keeps the extent last set, which OnDraw reports back through OnGetExtent.
 */
#include "vt_olesrv_item.h"
#include "vanto_doc.h"
#include "platform/gdi/device_context.h"
#include <algorithm>

bool VT_OLESRV_ITEM::OnDraw(DeviceContext &dc, SIZE &size)
{
    const PAGE_BREAKS &pages = document.model.pageBreaks;
    const int columns = std::max(1, pages.pagesAcross), rows = std::max(1, pages.pagesDown);
    const SIZE grid{pages.pageWidth * columns, pages.pageHeight * rows};
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(grid.cx, grid.cy);
    dc.SetViewportExt(grid.cx, grid.cy);
    OnGetExtent(DVASPECT_CONTENT, size);
    METAFILE_EXPORTER &exporter = document.metafileExporter;
    // The exporter is shared with the document, so its picture kind is put back after drawing.
    exporter.pictureKind = METAFILE_EXPORTER::PICTURE_WMF;
    exporter.DrawDiagram(dc, false);
    exporter.pictureKind = METAFILE_EXPORTER::PICTURE_NONE;
    return true;
}

bool VT_OLESRV_ITEM::OnGetExtent(int aspect, SIZE &size) const
{
    if (aspect != DVASPECT_CONTENT)
        return false;
    // Both sides must be tiny for the default to apply: 10 by 10 is replaced, 10 by 11 is kept.
    size = sizeExtent.cx <= 10 && sizeExtent.cy <= 10 ? DEFAULT_EXTENT : sizeExtent;
    return true;
}

bool VT_OLESRV_ITEM::OnSetExtent(int aspect, SIZE size)
{
    if (aspect != DVASPECT_CONTENT)
        return false;
    sizeExtent = size;
    return true;
}
