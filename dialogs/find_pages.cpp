/*
 * Drives the find and the find-and-replace pages, which share one set of search options. A button
 * first stores the controls into the options, then runs a TEXT_SEARCH made for that one call on
 * the active document's find context, and at last reloads the controls. The position and the
 * current hit live in that context, so they outlast both the search object and the click. The
 * context is fetched anew each time, because the active document can change or be missing.
 */
#include "find_pages.h"
#include "tab_dialog.h"
#include "tool_window_list.h"
#include "document/find_hit_display.h"
#include "document/find_options.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"

namespace {

constexpr UINT IDS_SCOPE_FIRST = 4300; // "All" .. "Drawing Objects"
constexpr UINT IDS_DIRECTION_UP = 4306, IDS_DIRECTION_DOWN = 4307;

void FillList(ComboBox *combo, std::initializer_list<UINT> ids)
{
    // A page whose template lacks the combo is passed over.
    if (!combo)
        return;
    combo->ResetContent();
    for (UINT id : ids)
        combo->AddString(LoadResourceString(id).c_str());
}

} // namespace

KV_IMPLEMENT_DYNAMIC(VT_FindPage, PropertyPage)
KV_IMPLEMENT_DYNAMIC(VT_FindReplacePage, VT_FindPage)

KV_BEGIN_MESSAGE_MAP(VT_FindPage, PropertyPage)
    MapCommand(IDC_FIND_NEXT, &VT_FindPage::OnFindNext),
    MapCommand(IDC_CANCEL_BUTTON, &VT_FindPage::OnCancelButton),
    MapCommand(IDC_HELP_BUTTON, &VT_FindPage::OnHelpButton),
    MapControl(CBN_SELCHANGE, IDC_WHERE, &VT_FindPage::OnScopeChanged),
    MapMessage(WMU_REFRESH_FROM_SELECTION, &VT_FindPage::OnRefreshFromSelection),
    MapWm<WM_DESTROY>(&VT_FindPage::OnDestroy),
    MapWm<WM_CLOSE>(&VT_FindPage::OnClose),
KV_END_MESSAGE_MAP()

KV_BEGIN_MESSAGE_MAP(VT_FindReplacePage, VT_FindPage)
    MapCommand(IDC_REPLACE, &VT_FindReplacePage::OnReplace),
    MapCommand(IDC_REPLACE_ALL, &VT_FindReplacePage::OnReplaceAll),
    MapControl(CBN_EDITCHANGE, IDC_FIND_TEXT, &VT_FindReplacePage::OnFindTextChanged),
    MapControl(CBN_SELCHANGE, IDC_FIND_TEXT, &VT_FindReplacePage::OnFindTextPicked),
KV_END_MESSAGE_MAP()

VT_FindPage::VT_FindPage(FIND_OPTIONS &findOptions, UINT templateId, int32_t key, TEXT_SEARCH::WRAP walk)
    : PropertyPage(templateId), options(findOptions), toolId(key), wrap(walk)
{
}

VT_FindPage::~VT_FindPage()
{
    // OnDestroy removes the page as well; this covers a page deleted without having received
    // WM_DESTROY. The list itself may be gone by then, hence the test.
    if (TOOL_WINDOW_LIST *list = TOOL_WINDOW_LIST::Current())
        list->Remove(this);
}

DOC_FIND_CONTEXT *VT_FindPage::Context(VANTO_DOC **document)
{
    VANTO_DOC *active = GetActiveDocument();
    // The document is handed out from the same lookup, so whenever the returned context is not
    // null, the document is not null either.
    if (document)
        *document = active;
    return active ? &active->GetFindContext() : nullptr;
}

BOOL VT_FindPage::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    if (TOOL_WINDOW_LIST *list = TOOL_WINDOW_LIST::Current())
        list->Add(this, toolId);
    // The order matters: scope is exchanged as an index into this list, so moving an entry would
    // change what a stored scope means.
    FillList(static_cast<ComboBox *>(GetDlgItem(IDC_WHERE)), {4300, 4301, 4302, 4303, 4304, 4305});
    FillList(static_cast<ComboBox *>(GetDlgItem(IDC_DIRECTION)), {IDS_SCOPE_FIRST, IDS_DIRECTION_UP, IDS_DIRECTION_DOWN});
    // Comes after the lists are filled, because an index can only be selected once its entry
    // exists.
    LoadOptions();
    return TRUE;
}

void VT_FindPage::OnDestroy()
{
    if (TOOL_WINDOW_LIST *list = TOOL_WINDOW_LIST::Current())
        list->Remove(this);
    Default();
}

void VT_FindPage::OnClose()
{
    // Destroys the sheet that holds the page, not just the page, which would leave an empty frame.
    if (Window *sheet = GetSheet())
        sheet->DestroyWindow();
}

// The combos' fields hold the texts as typed: a text is never completed
// from a history entry it begins.
static void ExchangeField(DataExchange *dx, Window *combo, std::string &value)
{
    if (!combo)
        return;
    if (dx->saveAndValidate)
        combo->GetWindowText(value);
    else
        combo->SetWindowText(value.c_str());
}

void VT_FindPage::DoDataExchange(DataExchange *dx)
{
    // A control missing from the template comes back as null and is skipped, so one exchange
    // serves the pages with and without a replacement field.
    ExchangeField(dx, GetDlgItem(IDC_FIND_TEXT), findText);
    ExchangeField(dx, GetDlgItem(IDC_REPLACE_TEXT), replaceText);
    ExchangeComboIndex(dx, IDC_WHERE, scope);
    ExchangeComboIndex(dx, IDC_DIRECTION, direction);
    ExchangeCheck(dx, IDC_MATCH_CASE, matchCase);
}

// The refill stops at the first empty text, so an empty current
// replacement leaves its list empty.
void VT_FindPage::FillHistory(UINT comboId, bool replaceHistory)
{
    auto *combo = static_cast<ComboBox *>(GetDlgItem(comboId));
    if (!combo)
        return;
    combo->ResetContent();
    for (int i = 0; i < options.GetHistorySize(); ++i) {
        const std::string text = replaceHistory ? options.GetReplaceText(i) : options.GetFindText(i);
        if (text.empty())
            break;
        combo->AddString(text.c_str());
    }
}

void VT_FindPage::LoadOptions()
{
    findText = options.GetFindText(0);
    matchCase = options.GetMatchCase();
    scope = options.GetScope();
    direction = options.GetDirection();
    FillHistory(IDC_FIND_TEXT, false);
    // Must follow FillHistory: resetting a combo also clears its edit field, and this puts the
    // current text back.
    UpdateData(FALSE);
}

void VT_FindPage::StoreOptions()
{
    UpdateData(TRUE);
    options.SetFindText(findText);
    // Without the field, replaceText holds nothing the user typed here, and storing it would
    // overwrite the replacement kept in the options.
    if (GetDlgItem(IDC_REPLACE_TEXT))
        options.SetReplaceText(replaceText);
    options.SetMatchCase(matchCase);
    options.SetScope(scope);
    options.SetDirection(direction);
}

int VT_FindPage::FindNext(bool select)
{
    DOC_FIND_CONTEXT *context = Context();
    // No active document counts as nothing found.
    if (!context)
        return 0;
    TEXT_SEARCH search(*context, options, wrap);
    return search.FindNext(select);
}

void VT_FindPage::OnFindNext()
{
    StoreOptions();
    if (!FindNext(true))
        if (DOC_FIND_CONTEXT *context = Context())
            context->EndOfSearch();
    // Storing the search text can change the history, so the lists are filled again.
    LoadOptions();
}

// Cancel closes the sheet also when no document is active.
void VT_FindPage::OnCancelButton()
{
    if (DOC_FIND_CONTEXT *context = Context())
        context->CloseBoxInformation();
    if (Window *sheet = GetSheet())
        sheet->DestroyWindow();
}

void VT_FindPage::OnHelpButton()
{
    if (App *app = GetApp())
        app->WinHelp(GetTemplateId(), HELP_CONTEXT);
}

// A new scope is searched from its first object.
void VT_FindPage::OnScopeChanged()
{
    // Other walks keep their place when the scope changes.
    if (wrap != TEXT_SEARCH::REVISIT_START)
        return;
    if (DOC_FIND_CONTEXT *context = Context())
        context->SetSearchPosition(0, 0);
}

// The user picked another object: Replace must not act on the old hit. A
// hit the walker just showed leaves its object pointers empty, so that the
// selection it made itself keeps the hit.
LRESULT VT_FindPage::OnRefreshFromSelection(WPARAM, LPARAM lParam)
{
    VANTO_DOC *document = nullptr;
    DOC_FIND_CONTEXT *context = Context(&document);
    // A page with this walk does not stay open in analysis mode. It returns at once, because
    // closing the sheet has destroyed this page's window too.
    if (wrap == TEXT_SEARCH::REVISIT_START && document && document->analysisMode) {
        OnCancelButton();
        return 0;
    }
    // A message with a zero lParam leaves the hit alone.
    if (context && lParam &&
        (context->lastTitle || context->lastBox || context->lastLine || context->lastFreeObject))
        context->ResetFound();
    return 0;
}

void VT_FindReplacePage::LoadOptions()
{
    findText = options.GetFindText(0);
    replaceText = options.GetReplaceText(0);
    matchCase = options.GetMatchCase();
    scope = options.GetScope();
    direction = options.GetDirection();
    FillHistory(IDC_FIND_TEXT, false);
    FillHistory(IDC_REPLACE_TEXT, true);
    if (DOC_FIND_CONTEXT *context = Context()) {
        // Replace needs a current hit, Replace All only a text to look for. Without an active
        // document both buttons keep their state.
        if (Window *button = GetDlgItem(IDC_REPLACE))
            button->EnableWindow(context->IsFound() ? TRUE : FALSE);
        if (Window *button = GetDlgItem(IDC_REPLACE_ALL))
            button->EnableWindow(findText.empty() ? FALSE : TRUE);
    }
    UpdateData(FALSE);
}

void VT_FindReplacePage::OnFindTextChanged()
{
    std::string text;
    // While the user types, the edit field already holds the new text, so it can be read directly.
    if (Window *combo = GetDlgItem(IDC_FIND_TEXT))
        combo->GetWindowText(text);
    if (Window *button = GetDlgItem(IDC_REPLACE_ALL); button && Context())
        button->EnableWindow(text.empty() ? FALSE : TRUE);
}

void VT_FindReplacePage::OnFindTextPicked()
{
    auto *combo = static_cast<ComboBox *>(GetDlgItem(IDC_FIND_TEXT));
    std::string text;
    // On CBN_SELCHANGE the edit field still holds the previous text, so the picked entry is read
    // from the list. No selection leaves the text empty and disables Replace All.
    if (combo && combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), text);
    if (Window *button = GetDlgItem(IDC_REPLACE_ALL); button && Context())
        button->EnableWindow(text.empty() ? FALSE : TRUE);
}

void VT_FindReplacePage::OnCancelButton()
{
    if (Window *sheet = GetSheet())
        sheet->DestroyWindow();
}

// The editor a hit opened still shows the text as it was before a
// replacement; left open, the next keystroke there would write it back.
static void EndHitEdit(VANTO_DOC &document)
{
    if (FIND_HIT_DISPLAY *display = FIND_HIT_DISPLAY::Installed())
        display->EndTextEditing(document);
}

void VT_FindReplacePage::OnReplace()
{
    StoreOptions();
    VANTO_DOC *document = nullptr;
    if (DOC_FIND_CONTEXT *context = Context(&document)) {
        TEXT_SEARCH search(*context, options, wrap);
        // The document is marked modified only when a text was really replaced.
        if (search.ReplaceCurrent()) {
            document->SetModified();
            EndHitEdit(*document);
        }
    }
    // Reloading also sets the Replace button again, according to whether the context still has a
    // hit.
    LoadOptions();
}

// One snapshot before the first replacement is the whole step: Undo puts
// every text back at once. Without a hit at the walker's place, the walk
// first finds one from there.
void VT_FindReplacePage::OnReplaceAll()
{
    StoreOptions();
    VANTO_DOC *document = nullptr;
    DOC_FIND_CONTEXT *context = Context(&document);
    if (context) {
        TEXT_SEARCH search(*context, options, wrap);
        // Returns before the snapshot is taken, so a search without any hit adds no undo step.
        if (!context->IsFound() && !search.FindNext(false)) {
            context->EndOfSearch();
            LoadOptions();
            return;
        }
        // Counted before the snapshot, so that the clean-up below can tell a step added here from
        // an earlier one, which must stay.
        const int stepsBefore = document->undoSteps.GetCount();
        document->SaveUndoCanvas();
        // Batch mode encloses just the replacements; it is off again before the views are updated
        // and the result is reported.
        context->SetBatch(true);
        const int replaced = search.ReplaceAll();
        context->SetBatch(false);
        if (replaced) {
            document->SetModified();
            EndHitEdit(*document);
            // The views are told once, after all the replacements, and not at all when nothing was
            // replaced.
            document->UpdateAllViews(nullptr);
        } else if (document->undoSteps.GetCount() > stepsBefore) {
            delete static_cast<UNDO_STEP *>(document->undoSteps.GetTail());
        }
        // Runs for a count of zero as well, so the context always learns how the run ended.
        context->EndOfReplaceAll(replaced);
    }
    LoadOptions();
}
