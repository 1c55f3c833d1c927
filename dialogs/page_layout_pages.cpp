/*
 * Moves page layout settings between a PAGE_LAYOUT_SETTINGS and the controls of five property
 * pages. Each constructor binds members to control slots; Load fills the members and shows them,
 * while Save reads the controls back before copying the members out. Without a window both work on
 * the members alone. The combos and font pickers hold pointers into the same members, so a load
 * overwrites these in place. Switch clicks, spinner changes and color choices come in between, as
 * messages that update values, redraw the combos or enable controls.
 */
#include "page_layout_pages.h"
#include "dialog_ids.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/diagram_title.h"
#include "model/title_list.h"
#include "platform/ui/data_exchange.h"
#include <cmath>

namespace {

// The pages share these numbers for different controls: 240 is the switch that governs others on
// the Options, Connectors and band pages, while 241 is keep proportions on Options and one of the
// controls under the print switch on a band page.
constexpr int IDC_SWITCH = 240, IDC_SECOND = 241, IDC_ACROSS = 260, IDC_DOWN = 261, IDC_DESCRIPTION = 1000;

bool Checked(const Window &page, int id)
{
    return page.IsDlgButtonChecked(id) == BST_CHECKED;
}

// The low word holds the control id and the high word the notification, so other notifications
// from the same control don't count as clicks.
bool Clicked(WPARAM wParam, int id)
{
    return LOWORD(wParam) == id && HIWORD(wParam) == BN_CLICKED;
}

} // namespace

// --- The pages' share

KV_IMPLEMENT_DYNAMIC(PAGE_LAYOUT_PAGE, OBJ_PROPERTY_BASE)

KV_BEGIN_MESSAGE_MAP(PAGE_LAYOUT_PAGE, OBJ_PROPERTY_BASE)
    MapMessage(WMU_LOAD_LAYOUT_PAGE, &PAGE_LAYOUT_PAGE::OnLoadMessage),
    MapMessage(WMU_SAVE_LAYOUT_PAGE, &PAGE_LAYOUT_PAGE::OnSaveMessage),
KV_END_MESSAGE_MAP()

LRESULT PAGE_LAYOUT_PAGE::OnLoadMessage(WPARAM, LPARAM lParam)
{
    if (lParam)
        Load(*reinterpret_cast<const PAGE_LAYOUT_SETTINGS *>(lParam));
    return 0;
}

// Every page gets the same settings object and writes only its own part, so saving one page leaves
// the parts of the others as they were.
LRESULT PAGE_LAYOUT_PAGE::OnSaveMessage(WPARAM, LPARAM lParam)
{
    if (lParam)
        Save(*reinterpret_cast<PAGE_LAYOUT_SETTINGS *>(lParam));
    return 0;
}

void PAGE_LAYOUT_PAGE::Enable(int id, bool on)
{
    // An id without a control is passed over.
    if (Window *control = GetDlgItem(id))
        control->EnableWindow(on);
}

void PAGE_LAYOUT_PAGE::ShowAll()
{
    // Before the window exists there is nothing to fill; the loaded values stay in the members.
    if (!GetSafeHwnd())
        return;
    ShowValues();
    // Spinners need their own step besides ShowValues: 0 puts the bound values into them, 1 reads
    // them back.
    SyncSpinners(0);
}

// --- Options

KV_IMPLEMENT_DYNAMIC(PAGE_LAYOUT_OPTIONS_PAGE, PAGE_LAYOUT_PAGE)

KV_BEGIN_MESSAGE_MAP(PAGE_LAYOUT_OPTIONS_PAGE, PAGE_LAYOUT_PAGE)
    MapMessage(WMU_SPINNER_CHANGED, &PAGE_LAYOUT_OPTIONS_PAGE::OnSpinnerChanged),
KV_END_MESSAGE_MAP()

PAGE_LAYOUT_OPTIONS_PAGE::PAGE_LAYOUT_OPTIONS_PAGE(Window *parent) : PAGE_LAYOUT_PAGE(IDD, parent)
{
    // The slots keep the addresses of these members, so the members must stay in place as long as
    // the page lives.
    BindValue(CHECK_SLOT, &scaleToFit);
    BindValue(CHECK_SLOT + 1, &keepProportions);
    BindValue(CHECK_SLOT + 2, &printEmpty);
    BindValue(CHECK_SLOT + 3, &background);
    BindValue(CHECK_SLOT + 4, &colorPrinting);
    BindValue(SPINNER_SLOT, &across);
    BindValue(SPINNER_SLOT + 1, &down);
}

// A stored grid larger than the diagram's, or scaling off, shows the
// diagram's own grid.
void PAGE_LAYOUT_OPTIONS_PAGE::Load(const PAGE_LAYOUT_SETTINGS &settings)
{
    const PAGE_SCALING &s = settings.scaling;
    // Bit 0 of the flags is scale to fit and bit 1 keep proportions: flags 2 loads as scaling off,
    // proportions kept.
    scaleToFit = s.flags & 1;
    keepProportions = (s.flags >> 1) & 1;
    printEmpty = s.printEmptyPages;
    background = s.printBackground;
    colorPrinting = s.colorPrinting;
    across = s.pagesAcross;
    down = s.pagesDown;
    gridAcross = gridDown = 1;
    if (document)
        document->model.pageLayout.GetPageGrid(gridAcross, gridDown);
    // At least 1 each way, as SpinnerChanged divides by these and uses them as upper bounds of
    // std::clamp, which needs them not below 1.
    gridAcross = std::max(gridAcross, 1);
    gridDown = std::max(gridDown, 1);
    // One side too large replaces both: a stored 5 by 2 on a 4 by 3 grid becomes 4 by 3, though 2
    // would fit.
    if (across > gridAcross || down > gridDown || !scaleToFit) {
        across = gridAcross;
        down = gridDown;
    }
    ShowAll();
    EnableScaling();
}

void PAGE_LAYOUT_OPTIONS_PAGE::Save(PAGE_LAYOUT_SETTINGS &settings)
{
    if (GetSafeHwnd()) {
        SaveValues();
        SyncSpinners(1);
    }
    PAGE_SCALING &s = settings.scaling;
    // Only the two low bits are replaced. Flags 6 with scaling on and proportions off become (6 &
    // ~3) | 1 = 5, so bit 2 survives.
    s.flags = (s.flags & ~3) | (scaleToFit ? 1 : 0) | (keepProportions ? 2 : 0);
    s.printEmptyPages = printEmpty;
    s.printBackground = background;
    s.colorPrinting = colorPrinting;
    s.pagesAcross = across;
    s.pagesDown = down;
}

void PAGE_LAYOUT_OPTIONS_PAGE::EnableScaling()
{
    if (!GetSafeHwnd())
        return;
    // With scaling off the spinners turn read-only but go on showing the diagram's grid.
    for (int k = 0; k < 2; ++k)
        if (SPINER *spinner = GetSpinner(k))
            spinner->SendMessage(WMU_SPINNER_READ_ONLY, scaleToFit ? 0 : 1, 0);
    Enable(IDC_SECOND, scaleToFit != 0);
}

BOOL PAGE_LAYOUT_OPTIONS_PAGE::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (Clicked(wParam, IDC_SWITCH)) {
        scaleToFit = Checked(*this, IDC_SWITCH);
        // Switching either way starts again from the diagram's own grid, so page counts chosen
        // earlier are dropped.
        across = gridAcross;
        down = gridDown;
        SyncSpinners(0);
        EnableScaling();
    } else if (Clicked(wParam, IDC_SECOND)) {
        keepProportions = Checked(*this, IDC_SECOND);
        // Turning proportions on keeps the across count and recomputes down from it, as if the
        // across spinner had just changed.
        if (keepProportions)
            SpinnerChanged(IDC_ACROSS);
    }
    return PAGE_LAYOUT_PAGE::OnCommand(wParam, lParam);
}

LRESULT PAGE_LAYOUT_OPTIONS_PAGE::OnSpinnerChanged(WPARAM controlId, LPARAM)
{
    // The members must take the spinners' new values before SpinnerChanged clamps them, and
    // SpinnerChanged then writes the corrected pair back.
    SyncSpinners(1);
    SpinnerChanged(int(controlId));
    SetModified();
    return 0;
}

void PAGE_LAYOUT_OPTIONS_PAGE::SpinnerChanged(int controlId)
{
    across = std::clamp(across, 1, gridAcross);
    down = std::clamp(down, 1, gridDown);
    // On a 4 by 3 grid, across 2 gives down = ceil(2 * 3 / 4) = 2, and down 1 gives across =
    // ceil(1 * 4 / 3) = 2. As the leading count is already within 1 and its grid side, the rounded
    // result stays within the other side. The cast to double keeps the fraction that ceil needs.
    if (keepProportions) {
        if (controlId == IDC_ACROSS)
            down = int32_t(std::ceil(double(across) * gridDown / gridAcross));
        else if (controlId == IDC_DOWN)
            across = int32_t(std::ceil(double(down) * gridAcross / gridDown));
    }
    if (GetSafeHwnd())
        SyncSpinners(0);
}

// --- Connectors

KV_IMPLEMENT_DYNAMIC(PAGE_LAYOUT_CONNECTORS_PAGE, PAGE_LAYOUT_PAGE)

KV_BEGIN_MESSAGE_MAP(PAGE_LAYOUT_CONNECTORS_PAGE, PAGE_LAYOUT_PAGE)
    MapMessage(WMU_DEFERRED_INIT, &PAGE_LAYOUT_CONNECTORS_PAGE::OnDeferredInit),
    MapMessage(WMU_COLOR_CHOSEN, &PAGE_LAYOUT_CONNECTORS_PAGE::OnAnyColorChosen),
KV_END_MESSAGE_MAP()

PAGE_LAYOUT_CONNECTORS_PAGE::PAGE_LAYOUT_CONNECTORS_PAGE(Window *parent) : PAGE_LAYOUT_PAGE(IDD, parent)
{
    BindValue(CHECK_SLOT, &style.printConnectors);
    BindValue(RADIO_SLOT, &style.size);
    BindValue(COLOR_SLOT, &style.fillColor);
    BindValue(COLOR_SLOT + 1, &style.textColor);
}

void PAGE_LAYOUT_CONNECTORS_PAGE::InitPage()
{
    // Posted rather than sent, so the picker is made only after the current initialization returns
    // to the message loop.
    PostMessage(WMU_DEFERRED_INIT);
}

LRESULT PAGE_LAYOUT_CONNECTORS_PAGE::OnDeferredInit(WPARAM, LPARAM)
{
    // A second message finds the picker's window and does nothing. Otherwise the picker is created
    // first, given the font record it edits, then attached to the page; the enabling comes last so
    // that it also reaches controls made here.
    if (picker.GetSafeHwnd() || !picker.CreatePicker(this))
        return 0;
    picker.SetFontRecord(&style.font);
    picker.Attach(this);
    EnableByPaging();
    return 0;
}

void PAGE_LAYOUT_CONNECTORS_PAGE::DoDataExchange(DataExchange *dx)
{
    PAGE_LAYOUT_PAGE::DoDataExchange(dx);
    // The combo is tied to its control once, at the first exchange that finds it. Init hands over
    // pointers into style, so later loads need no new Init.
    if (!typeCombo.GetSafeHwnd() && GetDlgItem(310)) {
        ExchangeControl(dx, 310, typeCombo);
        typeCombo.Init(&style.type, &style.fillColor, &style.textColor);
    }
    // Only an exchange toward the controls shows the selection; one that saves leaves it alone.
    if (!dx->saveAndValidate && typeCombo.GetSafeHwnd())
        typeCombo.ShowSelection();
}

void PAGE_LAYOUT_CONNECTORS_PAGE::Load(const PAGE_LAYOUT_SETTINGS &settings)
{
    style = settings.connectors;
    ShowAll();
    if (typeCombo.GetSafeHwnd())
        typeCombo.ShowSelection();
    if (picker.GetSafeHwnd())
        picker.Refresh();
    // Must follow ShowAll, because the enabling reads the check box and not style.printConnectors.
    EnableByPaging();
}

void PAGE_LAYOUT_CONNECTORS_PAGE::Save(PAGE_LAYOUT_SETTINGS &settings)
{
    if (GetSafeHwnd())
        SaveValues();
    settings.connectors = style;
}

// The switch only while the diagram is paged, the rest only while the
// switch is on too.
void PAGE_LAYOUT_CONNECTORS_PAGE::EnableByPaging()
{
    if (!GetSafeHwnd())
        return;
    // No document counts as not paged, which disables the switch and everything under it.
    const bool paged = document && document->model.settings.avoidPageBreaks;
    const bool on = paged && Checked(*this, IDC_SWITCH);
    Enable(IDC_SWITCH, paged);
    for (int id : {310, 270, 271, 200, 201, 202, 500, 501, 502, 503, 504, 505})
        Enable(id, on);
}

BOOL PAGE_LAYOUT_CONNECTORS_PAGE::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (Clicked(wParam, IDC_SWITCH))
        EnableByPaging();
    return PAGE_LAYOUT_PAGE::OnCommand(wParam, lParam);
}

LRESULT PAGE_LAYOUT_CONNECTORS_PAGE::OnAnyColorChosen(WPARAM wParam, LPARAM lParam)
{
    // The page's own color handling runs first; the combo holds pointers to both colors and is
    // then redrawn.
    const LRESULT result = OnColorChosen(wParam, lParam);
    if (typeCombo.GetSafeHwnd())
        typeCombo.Invalidate(FALSE);
    return result;
}

// --- Border

KV_IMPLEMENT_DYNAMIC(PAGE_LAYOUT_BORDER_PAGE, PAGE_LAYOUT_PAGE)

KV_BEGIN_MESSAGE_MAP(PAGE_LAYOUT_BORDER_PAGE, PAGE_LAYOUT_PAGE)
    MapMessage(WMU_SPINNER_CHANGED, &PAGE_LAYOUT_BORDER_PAGE::OnRedrawStyles),
    MapMessage(WMU_COLOR_CHOSEN, &PAGE_LAYOUT_BORDER_PAGE::OnAnyColorChosen),
KV_END_MESSAGE_MAP()

PAGE_LAYOUT_BORDER_PAGE::PAGE_LAYOUT_BORDER_PAGE(Window *parent) : PAGE_LAYOUT_PAGE(IDD, parent)
{
    BindValue(SPINNER_SLOT, &border.width);
    BindValue(COLOR_SLOT, &border.color);
}

void PAGE_LAYOUT_BORDER_PAGE::DoDataExchange(DataExchange *dx)
{
    PAGE_LAYOUT_PAGE::DoDataExchange(dx);
    if (!styleCombo.GetSafeHwnd() && GetDlgItem(560)) {
        ExchangeControl(dx, 560, styleCombo);
        // The pen style has no bound slot: it passes through the pointer given here, whereas width
        // and color are bound in the constructor as well.
        styleCombo.Init(&border.color, &border.width, &border.penStyle);
    }
    if (!dx->saveAndValidate && styleCombo.GetSafeHwnd())
        styleCombo.ShowSelection();
}

void PAGE_LAYOUT_BORDER_PAGE::Load(const PAGE_LAYOUT_SETTINGS &settings)
{
    border = settings.border;
    ShowAll();
    if (styleCombo.GetSafeHwnd())
        styleCombo.ShowSelection();
}

void PAGE_LAYOUT_BORDER_PAGE::Save(PAGE_LAYOUT_SETTINGS &settings)
{
    if (GetSafeHwnd()) {
        SaveValues();
        SyncSpinners(1);
    }
    settings.border = border;
}

LRESULT PAGE_LAYOUT_BORDER_PAGE::OnRedrawStyles(WPARAM, LPARAM)
{
    // Reads the new width into border before the redraw, since the combo was given a pointer to
    // border.width.
    SyncSpinners(1);
    if (styleCombo.GetSafeHwnd())
        styleCombo.Invalidate(FALSE);
    SetModified();
    return 0;
}

LRESULT PAGE_LAYOUT_BORDER_PAGE::OnAnyColorChosen(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = OnColorChosen(wParam, lParam);
    if (styleCombo.GetSafeHwnd())
        styleCombo.Invalidate(FALSE);
    return result;
}

// --- Header and footer

KV_IMPLEMENT_DYNAMIC(PAGE_LAYOUT_BAND_PAGE, PAGE_LAYOUT_PAGE)

KV_BEGIN_MESSAGE_MAP(PAGE_LAYOUT_BAND_PAGE, PAGE_LAYOUT_PAGE)
    MapMessage(WMU_DEFERRED_INIT, &PAGE_LAYOUT_BAND_PAGE::OnDeferredInit),
KV_END_MESSAGE_MAP()

PAGE_LAYOUT_BAND_PAGE::PAGE_LAYOUT_BAND_PAGE(UINT templateId, Window *parent) : PAGE_LAYOUT_PAGE(templateId, parent)
{
    BindValue(RADIO_SLOT, &band.location);
    BindValue(CHECK_SLOT, &print);
    BindValue(CHECK_SLOT + 1, &pageMaps);
    int32_t *switches[] = {&band.showUserName, &band.showCompanyName, &band.showPageNumber,
                           &band.showFileName,  &band.showDateTime,    &band.showDescription};
    // The position in the array decides the slot: k = 2, showPageNumber, gets CHECK_SLOT + 4.
    // Reordering the array would tie the switches to other check boxes.
    for (int k = 0; k < 6; ++k)
        BindValue(CHECK_SLOT + 2 + k, switches[k]);
    BindValue(COLOR_SLOT, &band.textColor);
}

// One class serves both bands and only the template id tells them apart; any id but the footer's
// counts as the header.
bool PAGE_LAYOUT_BAND_PAGE::IsFooter() const
{
    return GetTemplateId() == IDD_FOOTER;
}

void PAGE_LAYOUT_BAND_PAGE::InitPage()
{
    PostMessage(WMU_DEFERRED_INIT);
}

LRESULT PAGE_LAYOUT_BAND_PAGE::OnDeferredInit(WPARAM, LPARAM)
{
    if (picker.GetSafeHwnd() || !picker.CreatePicker(this))
        return 0;
    picker.SetFontRecord(&band.font);
    picker.Attach(this);
    EnableByPrint();
    return 0;
}

// An empty description proposes the diagram's title.
void PAGE_LAYOUT_BAND_PAGE::Load(const PAGE_LAYOUT_SETTINGS &settings)
{
    band = IsFooter() ? settings.footer : settings.header;
    // The two flag bits are unpacked into separate 0 or 1 integers, because a check slot binds to
    // a whole value; Save packs them again.
    print = band.flags & PAGE_HEADER::PRINT ? 1 : 0;
    pageMaps = band.flags & PAGE_HEADER::PAGE_MAPS ? 1 : 0;
    // The proposed title goes into band itself, so a Save without a window writes it to the
    // settings.
    if (band.description.empty() && document)
        if (const DIAGRAM_TITLE *title = document->model.titles.First(); title && title->GetText())
            band.description = title->GetText();
    if (!GetSafeHwnd())
        return;
    ShowAll();
    SetDlgItemText(IDC_DESCRIPTION, band.description.c_str());
    if (picker.GetSafeHwnd())
        picker.Refresh();
    // Reads the print check box, so it has to come after ShowAll has set it.
    EnableByPrint();
}

void PAGE_LAYOUT_BAND_PAGE::Save(PAGE_LAYOUT_SETTINGS &settings)
{
    if (GetSafeHwnd()) {
        SaveValues();
        GetDlgItemText(IDC_DESCRIPTION, band.description);
    }
    // Clears and sets just the two bits this page edits; the other bits are those copied in by
    // Load.
    band.flags = (band.flags & ~(PAGE_HEADER::PRINT | PAGE_HEADER::PAGE_MAPS)) | (print ? PAGE_HEADER::PRINT : 0) |
                 (pageMaps ? PAGE_HEADER::PAGE_MAPS : 0);
    (IsFooter() ? settings.footer : settings.header) = band;
}

void PAGE_LAYOUT_BAND_PAGE::EnableByPrint()
{
    if (!GetSafeHwnd())
        return;
    // Taken from the control because a click calls this without first saving the values into
    // print.
    const bool on = Checked(*this, IDC_SWITCH);
    for (int id : {200, 201, 202, 241, 242, 243, 244, 245, 246, 247, 270, 500, 501, 502, 503, 504, 505, IDC_DESCRIPTION})
        Enable(id, on);
}

BOOL PAGE_LAYOUT_BAND_PAGE::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (Clicked(wParam, IDC_SWITCH))
        EnableByPrint();
    return PAGE_LAYOUT_PAGE::OnCommand(wParam, lParam);
}
