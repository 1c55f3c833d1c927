#include "diagram_properties_page.h"
#include "diagram_properties_dlg.h"
#include "dialog_ids.h"
#include "document/wmu_messages.h"
#include "platform/ui/data_exchange.h"

KV_IMPLEMENT_DYNAMIC(DIAGRAM_PROPERTIES_PAGE, OBJ_PROPERTY_BASE)

// A spinner's change counts as a change of the page, so that Apply is
// offered for a new distance too.
KV_BEGIN_MESSAGE_MAP(DIAGRAM_PROPERTIES_PAGE, OBJ_PROPERTY_BASE)
    MapMessage(WMU_SPINNER_CHANGED, &DIAGRAM_PROPERTIES_PAGE::OnSpinnerChanged),
    MapMessage(WMU_COLOR_CHOSEN, &DIAGRAM_PROPERTIES_PAGE::OnBackgroundColorChosen),
KV_END_MESSAGE_MAP()

namespace {

constexpr UINT IDB_ORIENTATION_FIRST = 2018; // top, right, bottom, left

} // namespace

DIAGRAM_PROPERTIES_PAGE::DIAGRAM_PROPERTIES_PAGE(DIAGRAM_PROPERTIES_DLG *owner)
    : OBJ_PROPERTY_BASE(IDD, owner), dialog(owner)
{
    BindValue(RADIO_SLOT, &owner->attrSet.orientation);
    BindValue(CHECK_SLOT, &automaticPaging);
    // Box distances across and down, line distances across and down.
    for (int k = 0; k < SPINNER_COUNT; ++k)
        BindValue(SPINNER_SLOT + k, &owner->attrSet.ints[1 + k]);
    BindValue(COLOR_SLOT, &owner->pairSet.first);
}

void DIAGRAM_PROPERTIES_PAGE::InitPage()
{
    for (int i = 0; i < 4; ++i)
        SendDlgItemMessage(IDC_ORIENTATION + i, BM_SETIMAGE, IMAGE_BITMAP, IDB_ORIENTATION_FIRST + i);
}

void DIAGRAM_PROPERTIES_PAGE::LoadFromSets()
{
    automaticPaging = dialog->attrSet.words[DIAGRAM_ATTR_SET::WORD_AUTOMATIC_PAGING] != 0;
}

void DIAGRAM_PROPERTIES_PAGE::StoreToSets()
{
    dialog->attrSet.words[DIAGRAM_ATTR_SET::WORD_AUTOMATIC_PAGING] = static_cast<int16_t>(automaticPaging ? 1 : 0);
}

LRESULT DIAGRAM_PROPERTIES_PAGE::OnSpinnerChanged(WPARAM, LPARAM)
{
    SetModified();
    return 0;
}

// The pattern list is attached on the first exchange and shows the pair's
// pattern on every exchange toward the controls.
void DIAGRAM_PROPERTIES_PAGE::DoDataExchange(DataExchange *dx)
{
    OBJ_PROPERTY_BASE::DoDataExchange(dx);
    if (!patternCombo.GetSafeHwnd() && GetDlgItem(IDC_BACKGROUND_PATTERN)) {
        ExchangeControl(dx, IDC_BACKGROUND_PATTERN, patternCombo);
        patternCombo.Init(&dialog->pairSet.first, &dialog->pairSet.second);
    }
    if (!dx->saveAndValidate && patternCombo.GetSafeHwnd())
        patternCombo.ShowSelection();
}

LRESULT DIAGRAM_PROPERTIES_PAGE::OnBackgroundColorChosen(WPARAM wParam, LPARAM lParam)
{
    if (patternCombo.GetSafeHwnd())
        patternCombo.Invalidate(FALSE);
    return OnColorChosen(wParam, lParam);
}
