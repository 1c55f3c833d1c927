#include "preferences_dlg.h"
#include "tab_dialog.h"
#include "document/vanto_doc.h"
#include "outside/workbook/cf1book.h"
#include "views/main_ss_view.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/resources.h"

namespace {

constexpr LRESULT HELP_HIT_BASE = 0x20000;

// The workbook of the active document's worksheet view, when it has one.
CF1Book *ActiveWorkbook()
{
    VANTO_DOC *document = GetActiveDocument();
    auto *sheet = document ? dynamic_cast<MAIN_SS_VIEW *>(document->FindView(VIEW_KIND_SHEET)) : nullptr;
    return sheet ? sheet->Book() : nullptr;
}

} // namespace

KV_IMPLEMENT_DYNAMIC(PREFERENCES_DLG, PropertySheet)

KV_BEGIN_MESSAGE_MAP(PREFERENCES_DLG, PropertySheet)
    MapCommand(IDHELP, &PREFERENCES_DLG::OnHelp),
KV_END_MESSAGE_MAP()

PREFERENCES_DLG::PREFERENCES_DLG(const char *caption, Window *parent, int startPage)
    : PropertySheet(caption, parent, static_cast<UINT>(startPage))
{
    SetSheetFlags(PSH_NOAPPLYNOW | PSH_HASHELP);
    for (PREF_PAGE *page : Pages())
        AddPage(page);
}

std::array<PREF_PAGE *, 6> PREFERENCES_DLG::Pages()
{
    return {&general, &dirs, &outline, &boxInfo, &analysis, &warnings};
}

void PREFERENCES_DLG::SetPreferences(const PREFERENCES &record)
{
    preferences = record;
    for (PREF_PAGE *page : Pages())
        page->SetValues(preferences);
}

void PREFERENCES_DLG::GetPreferences(PREFERENCES &record)
{
    for (PREF_PAGE *page : Pages())
        page->GetValues(preferences);
    record = preferences;
}

// The check runs whichever page is active: symbols emptied on the Outline
// page would otherwise be kept when OK is pressed on another.
void PREFERENCES_DLG::OnOK()
{
    if (outline.GetSafeHwnd()) {
        int field = 0;
        if (const UINT message = outline.CheckSymbols(field)) {
            if (GetActivePage() != &outline)
                SetActivePage(PAGE_OUTLINE);
            ShowMessageBox(this, LoadResourceString(message), nullptr, MB_OK);
            outline.Symbol(field).SetFocus();
            return;
        }
    }
    PropertySheet::OnOK();
}

void PREFERENCES_DLG::OnHelp()
{
    PropertyPage *page = GetActivePage();
    App *app = GetApp();
    if (!page || !page->GetSafeHwnd() || !app)
        return;
    const LRESULT context = page->SendMessage(WM_HELPHITTEST);
    if (context > HELP_HIT_BASE)
        app->WinHelp(static_cast<DWORD_PTR>(context - HELP_HIT_BASE), HELP_CONTEXT);
}

// The active worksheet's workbook is kept in an undo state while the
// dialog runs: Cancel puts it back, OK keeps what it became.
bool RunPreferencesDialog(PREFERENCES &preferences, int startPage)
{
    CF1Book *book = ActiveWorkbook();
    PREFERENCES_DLG dialog(LoadResourceString(PREFERENCES_DLG::IDS_CAPTION).c_str(), nullptr, startPage);
    dialog.SetPreferences(preferences);
    if (book)
        book->SaveUndoState();
    if (dialog.DoModal() != IDOK) {
        if (book)
            book->RestoreUndoState();
        return false;
    }
    if (book)
        book->DropUndoState();
    dialog.GetPreferences(preferences);
    return true;
}
