// The document's command map: the commands that reach the document from
// its views, the menus and the toolbars.
#include "vanto_doc.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/framework_ids.h"

KV_BEGIN_MESSAGE_MAP(VANTO_DOC, Document)
    MapCommand(ID_EDIT_UNDO, &VANTO_DOC::OnEditUndo),
    MapUpdate(ID_EDIT_UNDO, &VANTO_DOC::OnUpdateEditUndo),
KV_END_MESSAGE_MAP()

// FIXME: in analysis mode the worksheet's own undo decides, once the
// worksheet view exists.
void VANTO_DOC::OnUpdateEditUndo(CmdUI *cmdUI)
{
    cmdUI->Enable(CanUndo());
}
