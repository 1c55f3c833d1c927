// The Box Information and Connections windows: the commands that open
// them, and the Insert Attachment commands, which run on the Box
// Information window's Attachments page.
#include "diagram_app.h"
#include "dialogs/boxinfo_dlg.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"

namespace {

constexpr UINT ID_NOTES = 32889, ID_DATA = 32891, ID_ATTACHMENTS = 32890;

int TabOfCommand(UINT id)
{
    switch (id) {
    case ID_ATTACHMENTS:
        return BOXINFO_DLG::TAB_ATTACHMENTS;
    case ID_DATA:
        return BOXINFO_DLG::TAB_DATA;
    default:
        return BOXINFO_DLG::TAB_NOTES;
    }
}

VANTO_DOC *ActiveDocumentOf(Window *main)
{
    VANTO_DOC *document = nullptr;
    if (main)
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    return document;
}

} // namespace

// Opened once; whether new or open already, it then shows the command's page.
void DIAGRAM_APP::OnBoxInformation(UINT id)
{
    if (!ActiveDocumentOf(GetMainWnd()))
        return;
    const int tab = TabOfCommand(id);
    Window *window = FindToolWindow(BOXINFO_DLG::TOOL_ID);
    if (!window) {
        auto *created = new BOXINFO_DLG(tab);
        if (!created->Create(BOXINFO_DLG::IDD, GetMainWnd())) {
            delete created;
            return;
        }
        created->SetOwner(GetMainWnd());
        created->ShowWindow(SW_SHOW);
        AddToolWindow(created, BOXINFO_DLG::TOOL_ID);
        window = created;
    }
    window->SendMessage(BOXINFO_DLG::WMU_SELECT_TAB, WPARAM(tab));
}

// The inserted row is a change of the page: Apply stores it and marks the
// document modified, a cancelled dialog changes nothing.
void DIAGRAM_APP::OnInsertAttachment(UINT id)
{
    if (!ActiveDocumentOf(GetMainWnd()))
        return;
    OnBoxInformation(ID_ATTACHMENTS);
    if (Window *window = FindToolWindow(BOXINFO_DLG::TOOL_ID))
        window->SendMessage(WM_COMMAND, id);
}
