/*
 * Finds the box a page works on, from a given item or the active document's current object, and
 * passes the modified state up to the parent window.
 */
#include "boxinfo_page.h"
#include "tab_dialog.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/item_kind.h"
#include "model/outline_item.h"

KV_IMPLEMENT_DYNAMIC(BOXINFO_PAGE, Dialog)

BOX *BOXINFO_PAGE::BoxOfItem(DIAGRAM_ITEM *item)
{
    if (!item)
        return nullptr;
    if (item->kind == ITEM_BOX)
        return static_cast<BOX *>(item);
    if (item->kind == ITEM_OUTLINE_LINE)
        return static_cast<OUTLINE_ITEM *>(item)->GetBox();
    return nullptr;
}

VANTO_DOC *BOXINFO_PAGE::Document()
{
    return GetActiveDocument();
}

BOX *BOXINFO_PAGE::PageBox(LPARAM item)
{
    // A given item without a box yields null; the current object is not tried in its place.
    if (item)
        return BoxOfItem(reinterpret_cast<DIAGRAM_ITEM *>(item));
    VANTO_DOC *document = Document();
    return document ? BoxOfItem(document->currentObject.Get()) : nullptr;
}

void BOXINFO_PAGE::ReportModified(int modified)
{
    if (Window *host = GetParent())
        host->SendMessage(WMU_BOXINFO_MODIFIED, WPARAM(modified));
}
