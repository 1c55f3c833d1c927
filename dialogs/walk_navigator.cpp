/*
 * Keeps a list of possible next boxes in step with the active document's walk and turns button
 * presses into walk steps. A refresh message leads to OnRefresh, which either empties and disables
 * the controls or lets FillChoices rebuild the list from the analysis nodes. Each entry carries
 * its BOX pointer as item data, so a pointer is only as fresh as the last refresh. Both step
 * handlers change the walk through the document and then post the refresh message again, rather
 * than editing the list themselves.
 */
#include "walk_navigator.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "analysis/analysis_engine.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/item_text_parser.h"
#include "platform/ui/controls.h"
#include <algorithm>

KV_IMPLEMENT_DYNAMIC(WALK_NAVIGATOR, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(WALK_NAVIGATOR, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &WALK_NAVIGATOR::OnRefresh),
    MapCommand(WALK_NAVIGATOR::IDC_NEXT_STEP, &WALK_NAVIGATOR::OnNextStep),
    MapControl(LBN_DBLCLK, WALK_NAVIGATOR::IDC_CHOICES, &WALK_NAVIGATOR::OnNextStep),
    MapControl(LBN_SELCHANGE, WALK_NAVIGATOR::IDC_CHOICES, &WALK_NAVIGATOR::OnChoiceChanged),
    MapCommand(WALK_NAVIGATOR::IDC_UNDO_STEP, &WALK_NAVIGATOR::OnUndoStep),
KV_END_MESSAGE_MAP()

namespace {

// Null text counts as empty. The parser reduces the raw item text to the part meant for display.
std::string DisplayTextOf(const char *text)
{
    ITEM_TEXT_PARSER parser;
    parser.Parse(text ? text : "");
    return parser.GetDisplayText();
}

} // namespace

WALK_NAVIGATOR::WALK_NAVIGATOR()
{
    toolId = TOOL_ID;
    pageCount = 0;
}

BOOL WALK_NAVIGATOR::OnInitDialog()
{
    if (!TAB_DIALOG::OnInitDialog())
        return FALSE;
    SetDlgItemText(IDC_CURRENT, emptyText.c_str());
    PostMessage(WMU_REFRESH_FROM_SELECTION);
    return TRUE;
}

VANTO_DOC *WALK_NAVIGATOR::WalkingDocument()
{
    VANTO_DOC *document = GetActiveDocument();
    return document && document->CanWalk() ? document : nullptr;
}

// With line text "Yes" and box text "Ship" the label is "(Yes)Ship"; without line text it is
// "Ship". If both are empty the result is "()", so a label made here is never blank.
std::string WALK_NAVIGATOR::ChoiceLabel(const char *lineText, const BOX &to)
{
    const std::string boxText = DisplayTextOf(to.GetText());
    if (!boxText.empty() && (!lineText || !*lineText))
        return boxText;
    return std::string("(") + (lineText ? lineText : "") + ")" + boxText;
}

LRESULT WALK_NAVIGATOR::OnRefresh(WPARAM, LPARAM)
{
    VANTO_DOC *document = WalkingDocument();
    if (!document || !ANALYSIS_ENGINE::Of(document->model).HasNodes()) {
        Disable();
        return 0;
    }
    FillChoices(*document);
    return 0;
}

void WALK_NAVIGATOR::Disable()
{
    if (auto *list = static_cast<ListBox *>(GetDlgItem(IDC_CHOICES)))
        list->ResetContent();
    SetDlgItemText(IDC_CURRENT, emptyText.c_str());
    EnableControls(false, false, false);
}

// The lines in the node's order: the shown flow lines in box-tree order,
// then the shown goto lines; lines to no box are left out.
void WALK_NAVIGATOR::FillChoices(VANTO_DOC &document)
{
    auto *list = static_cast<ListBox *>(GetDlgItem(IDC_CHOICES));
    if (!list)
        return;
    list->ResetContent();
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(document.model);
    BOX *current = document.model.pathTrace.LastBox();
    if (!current) {
        SetDlgItemText(IDC_CURRENT, emptyText.c_str());
        // The user's start nodes replace the engine's own as soon as there is one; the two sets
        // are not merged. Nodes without a box are passed over.
        const bool userStarts = !engine.userStartNodes.empty();
        for (ANALYSIS_NODE *node : userStarts ? engine.userStartNodes : engine.startNodes)
            if (node->box)
                AddChoice(DisplayTextOf(node->box->GetText()), node->box);
    } else {
        SetDlgItemText(IDC_CURRENT, DisplayTextOf(current->GetText()).c_str());
        if (const ANALYSIS_NODE *node = engine.NodeOf(current))
            for (const CONNECTION_LINE *line : node->lines)
                if (BOX *to = line->GetToBox())
                    AddChoice(ChoiceLabel(line->GetText(), *to), to);
    }
    // The first entry is selected so that Next Step works at once. Setting the selection from code
    // sends no LBN_SELCHANGE, so the buttons have to be set by EnableControls afterwards.
    if (list->GetCount() > 0)
        list->SetCurSel(0);
    EnableControls(true, list->GetCount() > 0, current != nullptr);
}

void WALK_NAVIGATOR::AddChoice(const std::string &label, BOX *box)
{
    auto *list = static_cast<ListBox *>(GetDlgItem(IDC_CHOICES));
    // The index that AddString returns is used, so the pointer lands on its own entry wherever the
    // list puts it. A negative index means that the entry was not added.
    const int index = list->AddString(label.c_str());
    if (index >= 0)
        list->SetItemData(index, reinterpret_cast<DWORD_PTR>(box));
}

// The buttons' pictures follow their state: 2060 and 2061 enabled, 3060
// and 3061 disabled.
void WALK_NAVIGATOR::EnableControls(bool enable, bool canStep, bool canUndo)
{
    // Remembered because OnChoiceChanged later decides about Next Step without asking the document
    // again.
    navigatorEnabled = enable;
    if (Window *list = GetDlgItem(IDC_CHOICES))
        list->EnableWindow(enable);
    const struct {
        UINT id;
        bool on;
        UINT picture;
    } buttons[] = {{IDC_NEXT_STEP, enable && canStep, IDB_NEXT_STEP}, {IDC_UNDO_STEP, enable && canUndo, IDB_UNDO_STEP}};
    for (const auto &b : buttons)
        if (Window *button = GetDlgItem(b.id)) {
            button->EnableWindow(b.on);
            button->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, b.picture + (b.on ? 0 : DISABLED_PICTURE_OFFSET));
        }
}

int WALK_NAVIGATOR::GetChoiceCount() const
{
    auto *list = static_cast<ListBox *>(GetDlgItem(IDC_CHOICES));
    return list ? list->GetCount() : 0;
}

BOX *WALK_NAVIGATOR::GetChoice(int index) const
{
    auto *list = static_cast<ListBox *>(GetDlgItem(IDC_CHOICES));
    return list && index >= 0 && index < list->GetCount() ? reinterpret_cast<BOX *>(list->GetItemData(index)) : nullptr;
}

std::string WALK_NAVIGATOR::GetChoiceText(int index) const
{
    std::string text;
    if (auto *list = static_cast<ListBox *>(GetDlgItem(IDC_CHOICES)); list && index >= 0 && index < list->GetCount())
        list->GetText(index, text);
    return text;
}

// The box is taken from the list only while the document still walks, so
// that a choice left from an earlier refresh cannot name a box that went.
void WALK_NAVIGATOR::OnNextStep()
{
    auto *list = static_cast<ListBox *>(GetDlgItem(IDC_CHOICES));
    VANTO_DOC *document = WalkingDocument();
    // A double-click in the list also arrives here, whatever the state of Next Step, so the
    // selection is checked again.
    if (!list || !document || list->GetCurSel() < 0)
        return;
    BOX *box = GetChoice(list->GetCurSel());
    // The stored pointer is only compared with the addresses of the model's present boxes, and is
    // passed on only after a match.
    const auto boxes = document->model.Boxes();
    if (std::find(boxes.begin(), boxes.end(), box) == boxes.end())
        return;
    document->WalkTo(box);
    PostMessage(WMU_REFRESH_FROM_SELECTION);
}

// A click below the entries leaves none chosen: Next Step waits for one.
void WALK_NAVIGATOR::OnChoiceChanged()
{
    auto *list = static_cast<ListBox *>(GetDlgItem(IDC_CHOICES));
    if (Window *next = GetDlgItem(IDC_NEXT_STEP))
        next->EnableWindow(navigatorEnabled && list && list->GetCurSel() >= 0);
}

void WALK_NAVIGATOR::OnUndoStep()
{
    // Undo depends on the path trace having steps, not on CanWalk. If no last box remains
    // afterwards, the posted refresh offers the start boxes again.
    VANTO_DOC *document = GetActiveDocument();
    if (!document || document->model.pathTrace.IsEmpty())
        return;
    document->OnCancelPrevStep();
    PostMessage(WMU_REFRESH_FROM_SELECTION);
}
