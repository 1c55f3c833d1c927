/*
 * Lets the user edit the analysis's start and end boxes in two lists, which serve as a working
 * copy until Apply writes them to the engine. Entries carry box numbers as item data, and adding
 * or removing changes only the lists and marks the page modified. OnRefreshFromSelection refills
 * them from the engine only while reload is set, so an ordinary selection change keeps edits not
 * yet applied.
 */
#include "start_end_boxes_dlg.h"
#include "dialog_ids.h"
#include "analysis/analysis_engine.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "platform/gdi/color_palette.h"
#include "platform/ui/data_exchange.h"

KV_IMPLEMENT_DYNAMIC(START_END_BOXES_DLG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(START_END_BOXES_DLG, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &START_END_BOXES_DLG::OnRefreshFromSelection),
    MapCommand(START_END_BOXES_DLG::IDC_ADD_START, &START_END_BOXES_DLG::OnAddStart),
    MapCommand(START_END_BOXES_DLG::IDC_ADD_END, &START_END_BOXES_DLG::OnAddEnd),
    MapCommand(START_END_BOXES_DLG::IDC_REMOVE_START, &START_END_BOXES_DLG::OnRemoveStart),
    MapCommand(START_END_BOXES_DLG::IDC_REMOVE_END, &START_END_BOXES_DLG::OnRemoveEnd),
    MapControl(LBN_SELCHANGE, START_END_BOXES_DLG::IDC_START_LIST, &START_END_BOXES_DLG::OnListSelection),
    MapControl(LBN_SELCHANGE, START_END_BOXES_DLG::IDC_END_LIST, &START_END_BOXES_DLG::OnListSelection),
KV_END_MESSAGE_MAP()

namespace {

constexpr int LIGHT_GREY = 45;

VANTO_DOC *AnalysisDocument()
{
    // A document outside analysis mode counts as none, which empties and disables the page.
    VANTO_DOC *document = GetActiveDocument();
    return document && document->analysisMode ? document : nullptr;
}

BOX *CurrentBox()
{
    VANTO_DOC *document = AnalysisDocument();
    return document ? document->GetCurrentBox() : nullptr;
}

} // namespace

START_END_BOXES_DLG::START_END_BOXES_DLG()
{
    toolId = TOOL_ID;
}

void START_END_BOXES_DLG::DoDataExchange(DataExchange *dx)
{
    TAB_DIALOG::DoDataExchange(dx);
    (void)dx;
    startList = dynamic_cast<ListBox *>(GetDlgItem(IDC_START_LIST));
    endList = dynamic_cast<ListBox *>(GetDlgItem(IDC_END_LIST));
}

BOOL START_END_BOXES_DLG::OnInitDialog()
{
    if (!TAB_DIALOG::OnInitDialog())
        return FALSE;
    greyBrush.CreateSolidBrush(PaletteColor(LIGHT_GREY));
    for (ListBox *list : {startList, endList})
        if (list)
            list->SetDisabledBackground(PaletteColor(LIGHT_GREY));
    SendMessage(WMU_PAGE_MODIFIED, 0);
    // Posted, not sent, so that the first fill runs after initialisation has returned. The 1
    // forces Empty and with it a reload.
    PostMessage(WMU_REFRESH_FROM_SELECTION, 1);
    return TRUE;
}

void START_END_BOXES_DLG::Empty()
{
    // Edits not yet applied are dropped here; the flag makes the next refresh with an analysis
    // document read the engine again.
    reload = true;
    startList->ResetContent();
    endList->ResetContent();
    SendMessage(WMU_PAGE_MODIFIED, 0);
}

// An entry shows the box's text without its markers and carries its number.
void START_END_BOXES_DLG::AddEntry(ListBox &list, const BOX &box, int at)
{
    std::string text = box.GetText() ? box.GetText() : "";
    box.StripMarkers(text);
    // A position of -1 appends. InsertString does not sort, so the entries keep the order they are
    // given.
    const int index = list.InsertString(at, text.c_str());
    list.SetItemData(index, static_cast<DWORD_PTR>(box.index));
}

void START_END_BOXES_DLG::Reload(VANTO_DOC &document)
{
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(document.model);
    startList->ResetContent();
    endList->ResetContent();
    for (ANALYSIS_NODE *node : engine.userStartNodes)
        if (node && node->box)
            AddEntry(*startList, *node->box, -1);
    for (ANALYSIS_NODE *node : engine.userEndNodes)
        if (node && node->box)
            AddEntry(*endList, *node->box, -1);
    reload = false;
}

LRESULT START_END_BOXES_DLG::OnRefreshFromSelection(WPARAM wParam, LPARAM)
{
    // A nonzero wParam discards the lists and reads them anew; with 0 they stay and only the
    // buttons follow the new selection.
    if (wParam)
        Empty();
    VANTO_DOC *document = AnalysisDocument();
    if (!document) {
        Empty();
        EnableControls(FALSE);
        return 0;
    }
    if (reload)
        Reload(*document);
    EnableControls(TRUE);
    UpdateButtons();
    return 0;
}

bool START_END_BOXES_DLG::Holds(const ListBox &list, int boxNumber) const
{
    // Numbers are compared instead of texts, because two boxes can show the same text.
    for (int i = 0; i < list.GetCount(); ++i)
        if (static_cast<int>(list.GetItemData(i)) == boxNumber)
            return true;
    return false;
}

void START_END_BOXES_DLG::UpdateButtons()
{
    if (!AnalysisDocument())
        return;
    const BOX *box = CurrentBox();
    const int adds[] = {IDC_ADD_START, IDC_ADD_END}, removes[] = {IDC_REMOVE_START, IDC_REMOVE_END};
    for (int list = 0; list < 2; ++list) {
        ListBox &entries = GetList(list);
        // Each list is checked only against itself, so one box may stand in both the start and the
        // end list.
        if (Window *add = GetDlgItem(adds[list]))
            add->EnableWindow(box && !Holds(entries, box->index));
        if (Window *remove = GetDlgItem(removes[list]))
            remove->EnableWindow(entries.GetCurSel() >= 0);
    }
}

void START_END_BOXES_DLG::AddCurrentBox(int list)
{
    BOX *box = CurrentBox();
    ListBox &entries = GetList(list);
    if (!box || Holds(entries, box->index))
        return;
    const int selected = entries.GetCurSel();
    // The new entry goes below the selected one, or to the top when none is selected: with entry 2
    // selected it lands at 3. It then becomes the selection, so boxes added one after another keep
    // their order.
    const int at = selected >= 0 ? selected + 1 : 0;
    AddEntry(entries, *box, at);
    entries.SetCurSel(at);
    // Setting the selection from code sends no LBN_SELCHANGE, so the buttons must be updated by
    // hand.
    UpdateButtons();
    SendMessage(WMU_PAGE_MODIFIED, 1);
}

void START_END_BOXES_DLG::RemoveSelected(int list)
{
    ListBox &entries = GetList(list);
    const int selected = entries.GetCurSel();
    if (selected < 0)
        return;
    entries.DeleteString(static_cast<UINT>(selected));
    const int count = entries.GetCount();
    // The selection stays at the same position, or moves to the new last entry. Deleting entry 2
    // of three leaves a count of 2 and selects 1; deleting the only entry gives -1, no selection.
    entries.SetCurSel(count == 0 ? -1 : selected < count ? selected : count - 1);
    UpdateButtons();
    SendMessage(WMU_PAGE_MODIFIED, 1);
}

void START_END_BOXES_DLG::Apply()
{
    TAB_DIALOG::Apply();
    VANTO_DOC *document = GetActiveDocument();
    if (!document)
        return;
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(document->model);
    // Both sets are cleared first, so that entries removed from the lists also leave the engine.
    // The rest are added again by box number, in list order.
    engine.userStartNodes.clear();
    engine.userEndNodes.clear();
    for (int i = 0; i < startList->GetCount(); ++i)
        engine.AddUserStart(static_cast<int32_t>(startList->GetItemData(i)));
    for (int i = 0; i < endList->GetCount(); ++i)
        engine.AddUserEnd(static_cast<int32_t>(endList->GetItemData(i)));
}
