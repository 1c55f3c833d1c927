// The common ground of the Box Information and Connections pages: the box a
// page shows (a box, or the box of an outline line), the active document,
// and the report of unapplied changes to the hosting window.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/win_types.h"

class BOX;
class DIAGRAM_ITEM;
class VANTO_DOC;

class BOXINFO_PAGE : public Dialog {
    KV_DECLARE_DYNAMIC(BOXINFO_PAGE)
public:
    BOXINFO_PAGE(UINT templateId, Window *parent) : Dialog(templateId, parent) {}

    // The box of an item: a box itself, an outline line's box, else null.
    static BOX *BoxOfItem(DIAGRAM_ITEM *item);
    // The item in lParam, or without one the document's current object.
    static BOX *PageBox(LPARAM item);
    static VANTO_DOC *Document();

    // Return and Escape on a page neither close nor hide it: the page
    // swallows them (the hosting window's buttons apply and close).
    void OnOK() override {}
    void OnCancel() override {}

protected:
    // WMU_BOXINFO_MODIFIED to the hosting window.
    void ReportModified(int modified);
};
