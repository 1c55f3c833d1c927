/*
 * Lets the user choose and order the items shown in a box by moving entries between two list
 * boxes. Each entry carries an item code as its item data, and the codes in the shown list, top to
 * bottom, are what GetValues writes back. SetValues refills the available list and replays the
 * stored codes through Add, the same path the button takes. The moving methods finish with
 * UpdateButtons, which derives the enabled controls from the shown list.
 */
#include "show_items_page.h"
#include "document/vanto_doc.h"
#include "model/sheet_link.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/resources.h"
#include "tab_dialog.h"

KV_IMPLEMENT_DYNAMIC(SHOW_ITEMS_PAGE, BOX_PROPERTY_PAGE)

KV_BEGIN_MESSAGE_MAP(SHOW_ITEMS_PAGE, BOX_PROPERTY_PAGE)
    MapCommand(SHOW_ITEMS_PAGE::IDC_ADD, &SHOW_ITEMS_PAGE::OnAdd),
    MapCommand(SHOW_ITEMS_PAGE::IDC_REMOVE, &SHOW_ITEMS_PAGE::OnRemove),
    MapCommand(SHOW_ITEMS_PAGE::IDC_UP, &SHOW_ITEMS_PAGE::OnUp),
    MapCommand(SHOW_ITEMS_PAGE::IDC_DOWN, &SHOW_ITEMS_PAGE::OnDown),
    MapControl(LBN_SELCHANGE, SHOW_ITEMS_PAGE::IDC_SHOWN, &SHOW_ITEMS_PAGE::OnSelectionChange),
    MapControl(LBN_SELCHANGE, SHOW_ITEMS_PAGE::IDC_AVAILABLE, &SHOW_ITEMS_PAGE::OnSelectionChange),
KV_END_MESSAGE_MAP()

namespace {

constexpr UINT IDS_ITEM_FIRST = 540; // "Line Numbers", "Box Text", "Notes", "Box ID", "New Line"
constexpr UINT IDB_BUTTON_FIRST = 2030; // add, remove, up, down
// Codes are stored as single bytes; this limit makes 254 the highest code a data field can get.
constexpr int MAX_FIELDS = 255 - SHOW_ITEMS::FIRST_FIELD_CODE;

} // namespace

SHOW_ITEMS_PAGE::SHOW_ITEMS_PAGE(Window *parent, BOX_PROPERTY_VALUES *values) : BOX_PROPERTY_PAGE(IDD, parent, values)
{
    BindValue(CHECK_SLOT, &showFieldNames);
}

void SHOW_ITEMS_PAGE::InitPage()
{
    for (int i = 0; i < 4; ++i)
        SendDlgItemMessage(IDC_ADD + i, BM_SETIMAGE, IMAGE_BITMAP, IDB_BUTTON_FIRST + i);
}

void SHOW_ITEMS_PAGE::DoDataExchange(DataExchange *dx)
{
    BOX_PROPERTY_PAGE::DoDataExchange(dx);
    // Fill, Add, Remove and Move use these pointers without a null test, so an exchange has to run
    // before them.
    shown = dynamic_cast<ListBox *>(GetDlgItem(IDC_SHOWN));
    available = dynamic_cast<ListBox *>(GetDlgItem(IDC_AVAILABLE));
}

void SHOW_ITEMS_PAGE::Fill()
{
    shown->ResetContent();
    available->ResetContent();
    // Codes 1 to 4 take strings 540 to 543. The code is attached at the index AddString returns,
    // so it stays with its text wherever the list places it.
    for (int code = 1; code <= 4; ++code)
        available->SetItemData(available->AddString(LoadResourceString(IDS_ITEM_FIRST + code - 1).c_str()), code);
    VANTO_DOC *document = GetActiveDocument();
    SheetLink *sheet = document ? document->model.sheet : nullptr;
    std::string name;
    // Data fields end at the first index without a name; with no document or sheet there are none.
    for (int field = 0; sheet && field < MAX_FIELDS && sheet->GetDataFieldName(field, name); ++field)
        available->SetItemData(available->AddString(name.c_str()), SHOW_ITEMS::FIRST_FIELD_CODE + field);
    available->SetItemData(available->AddString(LoadResourceString(IDS_ITEM_FIRST + 4).c_str()), CODE_NEW_LINE);
}

// Each code of the list is added as the user would add it; a code with no
// entry (a data field that no longer exists) is dropped.
void SHOW_ITEMS_PAGE::SetValues()
{
    showFieldNames = shared->items.flag != 0;
    if (!GetSafeHwnd())
        return;
    Fill();
    // With nothing selected the first Add appends, and each added entry becomes the selection, so
    // the next one follows it. Codes 2, 5, 1 thus end up in that order.
    shown->SetCurSel(-1);
    for (uint8_t code : shared->items.codes) {
        for (int i = 0; i < available->GetCount(); ++i)
            if (available->GetItemData(i) == code) {
                available->SetCurSel(i);
                Add();
                // Add may have deleted entry i, so the scan stops here. A repeated code finds no
                // entry the second time and is dropped, except "New Line", which stays available.
                break;
            }
    }
    available->SetCurSel(0);
    ShowValues();
    UpdateButtons();
}

void SHOW_ITEMS_PAGE::GetValues()
{
    // Without a window the lists hold nothing to read, and the shared items keep their content.
    if (!GetSafeHwnd())
        return;
    SaveValues();
    const int n = shown->GetCount();
    shared->items.SetLength(n);
    for (int i = 0; i < n; ++i)
        shared->items.SetAt(i, static_cast<uint8_t>(shown->GetItemData(i)));
    shared->items.flag = showFieldNames ? 1 : 0;
}

int SHOW_ITEMS_PAGE::InsertAfterSelection(ListBox &list, const std::string &text, DWORD_PTR code, bool first)
{
    const int selected = list.GetCurSel();
    // In a list of three, selection 1 inserts at 2; with no selection the entry goes to 3, or to 0
    // when first is set.
    const int at = selected >= 0 ? selected + 1 : first ? 0 : list.GetCount();
    const int index = list.InsertString(at, text.c_str());
    list.SetItemData(index, code);
    list.SetCurSel(index);
    return index;
}

void SHOW_ITEMS_PAGE::DeleteAndReselect(ListBox &list, int index)
{
    list.DeleteString(static_cast<UINT>(index));
    const int count = list.GetCount();
    // Deleting entry 1 of three selects the new entry 1, the former 2; deleting entry 2 selects 1.
    // An emptied list has no selection.
    list.SetCurSel(count == 0 ? -1 : index < count ? index : count - 1);
}

void SHOW_ITEMS_PAGE::Add()
{
    const int from = available->GetCurSel();
    if (from < 0)
        return;
    std::string text;
    available->GetText(from, text);
    const DWORD_PTR code = available->GetItemData(from);
    InsertAfterSelection(*shown, text, code, false);
    // "New Line" is copied rather than moved, so it can be added again.
    if (code != CODE_NEW_LINE)
        DeleteAndReselect(*available, from);
    UpdateButtons();
    SetModified();
}

void SHOW_ITEMS_PAGE::Remove()
{
    const int from = shown->GetCurSel();
    if (from < 0)
        return;
    std::string text;
    shown->GetText(from, text);
    const DWORD_PTR code = shown->GetItemData(from);
    // A removed "New Line" is simply dropped, as the available list still has its own. Other
    // entries go after that list's selection, not back to their former place.
    if (code != CODE_NEW_LINE)
        InsertAfterSelection(*available, text, code, false);
    DeleteAndReselect(*shown, from);
    UpdateButtons();
    SetModified();
}

void SHOW_ITEMS_PAGE::Move(int step)
{
    const int from = shown->GetCurSel();
    const int to = from + step;
    // The test on from is needed by itself: with no selection, a step down gives -1 + 1 = 0, which
    // looks like a valid target.
    if (from < 0 || to < 0 || to >= shown->GetCount())
        return;
    std::string text;
    shown->GetText(from, text);
    const DWORD_PTR code = shown->GetItemData(from);
    shown->DeleteString(static_cast<UINT>(from));
    // The index is right in both directions although the entry has just been deleted: moving 0
    // down shifts its neighbour to 0, and inserting at 1 puts the entry after it.
    shown->InsertString(to, text.c_str());
    shown->SetItemData(to, code);
    shown->SetCurSel(to);
    UpdateButtons();
    SetModified();
}

void SHOW_ITEMS_PAGE::UpdateButtons()
{
    const int count = shown->GetCount();
    const int selected = shown->GetCurSel();
    bool anyField = false;
    // The field-names check box matters only while at least one data field is shown.
    for (int i = 0; i < count; ++i)
        anyField = anyField || shown->GetItemData(i) >= SHOW_ITEMS::FIRST_FIELD_CODE;
    auto enable = [this](int id, bool on) {
        if (Window *control = GetDlgItem(id))
            control->EnableWindow(on);
    };
    enable(IDC_REMOVE, count > 0);
    enable(IDC_UP, selected > 0);
    enable(IDC_DOWN, selected >= 0 && selected < count - 1);
    enable(IDC_FIELD_NAMES, anyField);
}
