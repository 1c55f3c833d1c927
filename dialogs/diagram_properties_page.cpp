#include "diagram_properties_page.h"
#include "diagram_properties_dlg.h"
#include "dialog_ids.h"

KV_IMPLEMENT_DYNAMIC(DIAGRAM_PROPERTIES_PAGE, OBJ_PROPERTY_BASE)

// A spinner's change counts as a change of the page, so that Apply is
// offered for a new distance too.
KV_BEGIN_MESSAGE_MAP(DIAGRAM_PROPERTIES_PAGE, OBJ_PROPERTY_BASE)
    MapMessage(WMU_SPINNER_CHANGED, &DIAGRAM_PROPERTIES_PAGE::OnSpinnerChanged),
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

// FIXME: the pattern combo 310 becomes a COLOR_INDEX_COMBO (the fill
// patterns drawn in the background colour, bound to the pair's pattern)
// once the windowing layer has owner-drawn combos; until then the template
// holds a disabled plain combo in its place, and the colour button 270 is
// a disabled plain button (see OBJ_PROPERTY_BASE::ColorButtons).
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
