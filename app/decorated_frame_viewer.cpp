// The main frame as the viewer has it: the Standard toolbar with its zoom
// box and the status bar only, File > Launch filled with the current box's
// attachments each time the File menu opens, and closing that keeps only the
// bars' state in the profile. Built into the viewer only.
#include "decorated_frame.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "views/attachment_menu.h"
#include "settings/app_settings.h"
#include "platform/ui/resources.h"

namespace {

constexpr UINT IDR_VIEWER_FRAME = 128;
constexpr UINT IDS_NO_ATTACHMENTS = 1378;
constexpr UINT ID_NO_ATTACHMENTS = 65535;
constexpr UINT ID_SPELLING = 32834;
constexpr UINT IDS_STANDARD = 208;
constexpr int LAUNCH_FROM_END = 3; // File > Launch is the third item from the end
constexpr UINT INDICATORS[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

} // namespace

int DECORATED_FRAME::OnCreateViewer(CREATESTRUCT *cs)
{
    if (MdiFrame::OnCreate(cs) == -1 || !mainToolbar.Create(this, IDR_VIEWER_FRAME) ||
        !statusBar.Create(this) || !statusBar.SetIndicators(INDICATORS, static_cast<int>(std::size(INDICATORS))))
        return -1;
    mainToolbar.SetBarStyle(mainToolbar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    mainToolbar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    mainToolbar.SetWindowText(LoadResourceString(IDS_STANDARD).c_str());
    DockControlBar(&mainToolbar);
    LoadBarState("");
    return 0;
}

void DECORATED_FRAME::OnInitMenuPopupViewer(Menu *popup, UINT index, BOOL systemMenu)
{
    MdiFrame::OnInitMenuPopup(popup, index, systemMenu);
    if (systemMenu || !popup)
        return;
    const Menu *bar = GetMenu();
    const Menu *fileMenu = bar ? bar->GetSubMenu(0) : nullptr;
    if (fileMenu && fileMenu->GetSafeHmenu() == popup->GetSafeHmenu())
        FillLaunchMenu(*popup);
    ShowFreezePanesState(*popup);
    const APP_SETTINGS *settings = APP_SETTINGS::Current();
    if (settings && settings->spellCheckerPresent == 0)
        for (int i = 0; i < popup->GetMenuItemCount(); ++i)
            if (popup->GetMenuItemID(i) == ID_SPELLING) {
                popup->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
                break;
            }
}

// The placeholder alone, then the attachments of the current box or of the
// box an outline line stands for; without an active document the submenu
// stays as it was.
void DECORATED_FRAME::FillLaunchMenu(Menu &fileMenu)
{
    VANTO_DOC *document = nullptr;
    OnGetActiveDocument(0, reinterpret_cast<LPARAM>(&document));
    const int count = fileMenu.GetMenuItemCount();
    Menu *launch = document && count >= LAUNCH_FROM_END ? fileMenu.GetSubMenu(count - LAUNCH_FROM_END) : nullptr;
    if (!launch)
        return;
    while (launch->GetMenuItemCount() > 0)
        launch->DeleteMenu(0, MF_BYPOSITION);
    launch->AppendMenu(MF_STRING | MF_GRAYED, ID_NO_ATTACHMENTS, LoadResourceString(IDS_NO_ATTACHMENTS).c_str());
    ATTACHMENT_SUBMENU(launch, document->currentObject.Get());
    const bool any = launch->GetMenuItemID(0) != ID_NO_ATTACHMENTS;
    fileMenu.EnableMenuItem(static_cast<UINT>(count - LAUNCH_FROM_END),
                            MF_BYPOSITION | (any ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

// Only the bars' docking state is kept, in the profile; the viewer keeps no
// other setting.
void DECORATED_FRAME::OnCloseViewer()
{
    SaveBarState("");
    MdiFrame::OnClose();
}
