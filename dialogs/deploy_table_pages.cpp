/*
 * Connects the controls of three kinds of property page to values owned by the window that created
 * them. The constructors bind slots to addresses inside a LABEL_ATTRIBUTE_CHANGES, the first data
 * exchange attaches the pen and pattern lists, and Refresh brings the bound values into the
 * controls. The lists draw with colours and weights that other controls edit, so each spinner or
 * colour message also redraws them. As the pages hold pointers and no copies, the bound values
 * must outlive them.
 */
#include "deploy_table_pages.h"
#include "dialog_ids.h"
#include "tab_dialog.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/deploy_table_list.h"
#include "platform/ui/data_exchange.h"

KV_IMPLEMENT_DYNAMIC(DEPLOY_TABLE_PAGE, OBJ_PROPERTY_BASE)
KV_IMPLEMENT_DYNAMIC(LABEL_STYLE_PAGE, OBJ_PROPERTY_BASE)
KV_IMPLEMENT_DYNAMIC(LABEL_FONT_PAGE, OBJ_PROPERTY_BASE)

KV_BEGIN_MESSAGE_MAP(DEPLOY_TABLE_PAGE, OBJ_PROPERTY_BASE)
    MapMessage(WMU_SPINNER_CHANGED, &DEPLOY_TABLE_PAGE::OnSpinnerChanged),
    MapMessage(WMU_COLOR_CHOSEN, &DEPLOY_TABLE_PAGE::OnAnyColorChosen),
    MapCommand(DEPLOY_TABLE_PAGE::IDC_ASSOCIATE, &DEPLOY_TABLE_PAGE::OnAssociate),
KV_END_MESSAGE_MAP()

KV_BEGIN_MESSAGE_MAP(LABEL_STYLE_PAGE, OBJ_PROPERTY_BASE)
    MapMessage(WMU_SPINNER_CHANGED, &LABEL_STYLE_PAGE::OnSpinnerChanged),
    MapMessage(WMU_COLOR_CHOSEN, &LABEL_STYLE_PAGE::OnAnyColorChosen),
KV_END_MESSAGE_MAP()

KV_BEGIN_MESSAGE_MAP(LABEL_FONT_PAGE, OBJ_PROPERTY_BASE)
    MapMessage(WMU_DEFERRED_INIT, &LABEL_FONT_PAGE::OnDeferredInit),
KV_END_MESSAGE_MAP()

namespace {

using V = LABEL_ATTRIBUTE_CHANGES;

// Gives the address of one value in the set, for binding. The index is not checked, so pass only
// the set's own constants.
int32_t *At(LABEL_ATTRIBUTE_CHANGES *set, int index)
{
    return &set->values[index];
}

} // namespace

// --- The table page

DEPLOY_TABLE_PAGE::DEPLOY_TABLE_PAGE(Window *parent, LABEL_ATTRIBUTE_CHANGES *border, int32_t *associate,
                                     int32_t *vertical, int32_t *horizontal)
    : OBJ_PROPERTY_BASE(IDD, parent), set(border)
{
    // The paddings and the association are not part of the border set, so they are bound to the
    // window's own variables.
    BindValue(CHECK_SLOT, associate);
    BindValue(SPINNER_SLOT, At(border, V::BORDER_WEIGHT));
    BindValue(SPINNER_SLOT + 1, vertical);
    BindValue(SPINNER_SLOT + 2, horizontal);
    BindValue(COLOR_SLOT, At(border, V::BORDER_COLOR));
}

void DEPLOY_TABLE_PAGE::DoDataExchange(DataExchange *dx)
{
    OBJ_PROPERTY_BASE::DoDataExchange(dx);
    // Attaches and initialises the list once; later exchanges find its window and skip this. It is
    // given addresses, so it can follow colour and weight as they change.
    if (!borderCombo.GetSafeHwnd() && GetDlgItem(IDC_BORDER_STYLE)) {
        ExchangeControl(dx, IDC_BORDER_STYLE, borderCombo);
        borderCombo.Init(At(set, V::BORDER_COLOR), At(set, V::BORDER_WEIGHT), At(set, V::BORDER_STYLE));
    }
    // Only when values go to the controls: while saving, this would put the stored style back over
    // the user's choice.
    if (!dx->saveAndValidate && borderCombo.GetSafeHwnd())
        borderCombo.ShowSelection();
}

// The box stays checked only while a hierarchy lies inside the document's
// first table: there is nothing to associate otherwise.
void DEPLOY_TABLE_PAGE::OnAssociate()
{
    // Clearing the box needs no test; only a new check mark has to be justified.
    if (IsDlgButtonChecked(IDC_ASSOCIATE) != BST_CHECKED)
        return;
    VANTO_DOC *document = GetActiveDocument();
    DEPLOY_TABLE *first = document ? document->model.deployTables.First() : nullptr;
    // With no document or no table, first is null and the mark is removed as well.
    if (!first || !first->FindTopNodeInside())
        CheckDlgButton(IDC_ASSOCIATE, BST_UNCHECKED);
}

void DEPLOY_TABLE_PAGE::Refresh()
{
    // The values may be refreshed while the page has no window; there is nothing to show then.
    if (!GetSafeHwnd())
        return;
    ShowValues();
    SyncSpinners(0);
}

LRESULT DEPLOY_TABLE_PAGE::OnSpinnerChanged(WPARAM, LPARAM)
{
    // A spinner here may hold the border weight, which the list draws with. The padding spinners
    // send the same message and cause a harmless extra redraw.
    if (borderCombo.GetSafeHwnd())
        borderCombo.Invalidate(FALSE);
    SetModified();
    return 0;
}

LRESULT DEPLOY_TABLE_PAGE::OnAnyColorChosen(WPARAM wParam, LPARAM lParam)
{
    // The list is only marked for redrawing, so it paints later, after the base class has handled
    // the colour.
    if (borderCombo.GetSafeHwnd())
        borderCombo.Invalidate(FALSE);
    return OnColorChosen(wParam, lParam);
}

// --- The style pages

LABEL_STYLE_PAGE::LABEL_STYLE_PAGE(Window *parent, UINT templateId, LABEL_ATTRIBUTE_CHANGES *values)
    : OBJ_PROPERTY_BASE(templateId, parent), set(values)
{
    // Slots of a kind are numbered in a row, and each binding must match the control of that
    // number in the template. Columns, rows and lanes share this order, so their templates must
    // agree on it.
    BindValue(CHECK_SLOT, At(values, V::SHOWN_AT_START));
    BindValue(CHECK_SLOT + 1, At(values, V::SHOWN_AT_END));
    BindValue(SPINNER_SLOT, At(values, V::BORDER_WEIGHT));
    BindValue(SPINNER_SLOT + 1, At(values, V::GRID_WEIGHT));
    BindValue(COLOR_SLOT, At(values, V::FILL_COLOR));
    BindValue(COLOR_SLOT + 1, At(values, V::BORDER_COLOR));
    BindValue(COLOR_SLOT + 2, At(values, V::GRID_COLOR));
}

void LABEL_STYLE_PAGE::DoDataExchange(DataExchange *dx)
{
    OBJ_PROPERTY_BASE::DoDataExchange(dx);
    // Each list is tested by itself, so a template without one of these controls still gets the
    // others.
    if (!patternCombo.GetSafeHwnd() && GetDlgItem(IDC_PATTERN)) {
        ExchangeControl(dx, IDC_PATTERN, patternCombo);
        patternCombo.Init(At(set, V::FILL_COLOR), At(set, V::PATTERN));
    }
    if (!borderCombo.GetSafeHwnd() && GetDlgItem(IDC_BORDER_STYLE)) {
        ExchangeControl(dx, IDC_BORDER_STYLE, borderCombo);
        borderCombo.Init(At(set, V::BORDER_COLOR), At(set, V::BORDER_WEIGHT), At(set, V::BORDER_STYLE));
    }
    if (!gridCombo.GetSafeHwnd() && GetDlgItem(IDC_GRID_STYLE)) {
        ExchangeControl(dx, IDC_GRID_STYLE, gridCombo);
        gridCombo.Init(At(set, V::GRID_COLOR), At(set, V::GRID_WEIGHT), At(set, V::GRID_STYLE));
    }
    // Saving stops here, so that the selections below do not overwrite what the user picked.
    if (dx->saveAndValidate)
        return;
    if (patternCombo.GetSafeHwnd())
        patternCombo.ShowSelection();
    if (borderCombo.GetSafeHwnd())
        borderCombo.ShowSelection();
    if (gridCombo.GetSafeHwnd())
        gridCombo.ShowSelection();
}

void LABEL_STYLE_PAGE::Refresh()
{
    if (!GetSafeHwnd())
        return;
    ShowValues();
    SyncSpinners(0);
    RedrawLists();
}

void LABEL_STYLE_PAGE::RedrawLists()
{
    // The casts give the list one element type, as the combos are of different classes. FALSE
    // skips erasing the background.
    for (ComboBox *combo : {static_cast<ComboBox *>(&patternCombo), static_cast<ComboBox *>(&borderCombo),
                            static_cast<ComboBox *>(&gridCombo)})
        if (combo->GetSafeHwnd())
            combo->Invalidate(FALSE);
}

LRESULT LABEL_STYLE_PAGE::OnSpinnerChanged(WPARAM, LPARAM)
{
    // Either weight may have changed, so all the lists are redrawn instead of working out which
    // one is affected.
    RedrawLists();
    SetModified();
    return 0;
}

LRESULT LABEL_STYLE_PAGE::OnAnyColorChosen(WPARAM wParam, LPARAM lParam)
{
    RedrawLists();
    return OnColorChosen(wParam, lParam);
}

// --- The font pages

LABEL_FONT_PAGE::LABEL_FONT_PAGE(Window *parent, UINT templateId, LABEL_ATTRIBUTE_CHANGES *values, LOGFONT *logFont)
    : OBJ_PROPERTY_BASE(templateId, parent), font(logFont)
{
    // Alignment and direction are two radio groups, each bound to a single value of the set; the
    // font itself is kept apart in the LOGFONT.
    BindValue(RADIO_SLOT, At(values, V::ALIGNMENT));
    BindValue(RADIO_SLOT + 1, At(values, V::VERTICAL));
    BindValue(COLOR_SLOT, At(values, V::TEXT_COLOR));
}

void LABEL_FONT_PAGE::InitPage()
{
    // Ordered by button, not by bitmap number: button 201 takes 2007 and button 202 takes 2006.
    constexpr UINT ALIGNMENT_BITMAPS[] = {2005, 2007, 2006};
    for (int i = 0; i < 3; ++i)
        SendDlgItemMessage(200 + i, BM_SETIMAGE, IMAGE_BITMAP, ALIGNMENT_BITMAPS[i]);
    // The font picker is created later, from the message loop, by OnDeferredInit.
    PostMessage(WMU_DEFERRED_INIT);
}

LRESULT LABEL_FONT_PAGE::OnDeferredInit(WPARAM, LPARAM)
{
    // A repeated message finds the picker's window and does nothing. If creation fails the page
    // goes on without a picker.
    if (picker.GetSafeHwnd() || !picker.CreatePicker(this))
        return 0;
    picker.SetFontRecord(font);
    picker.Attach(this);
    return 0;
}

void LABEL_FONT_PAGE::Refresh(bool disableVertical)
{
    if (!GetSafeHwnd())
        return;
    ShowValues();
    // A refresh can arrive before the deferred creation, when there is no picker to update yet.
    if (picker.GetSafeHwnd())
        picker.Refresh();
    // These are the Horizontal and Vertical buttons. With disableVertical false they are left in
    // whatever state they have.
    for (int id : {210, 211})
        if (Window *button = GetDlgItem(id); button && disableVertical)
            button->EnableWindow(FALSE);
}
