// The document's command map: the commands that reach the document from
// its views, the menus and the toolbars.
#include "vanto_doc.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/framework_ids.h"

KV_BEGIN_MESSAGE_MAP(VANTO_DOC, Document)
    MapCommand(ID_EDIT_UNDO, &VANTO_DOC::OnEditUndo),
    MapUpdate(ID_EDIT_UNDO, &VANTO_DOC::OnUpdateEditUndo),
    MapUpdate(ID_OLE_VERB_FIRST, &VANTO_DOC::OnUpdateObjectVerbMenu),
KV_END_MESSAGE_MAP()

namespace {

constexpr const char *OBJECT_ITEM_TEXT = "&Object";

} // namespace

// FIXME: in analysis mode the worksheet's own undo decides, once the
// worksheet view exists.
void VANTO_DOC::OnUpdateEditUndo(CmdUI *cmdUI)
{
    cmdUI->Enable(CanUndo());
}

// The menu's place for the verbs of the selected embedded object: with no
// object to activate (embedded objects are drawn, never activated, in this
// build) it reads "Object" and is grayed, as it is with nothing selected.
void VANTO_DOC::OnUpdateObjectVerbMenu(CmdUI *cmdUI)
{
    cmdUI->SetText(OBJECT_ITEM_TEXT);
    cmdUI->Enable(FALSE);
}
