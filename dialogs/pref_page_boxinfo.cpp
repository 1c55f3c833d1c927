/*
 * Copies the fonts and colours of two groups, notes and data, between the record and the page's
 * members. The colour buttons and font pickers are given the addresses of those members, so after
 * SetValues has changed them a redraw is enough to show the new values. The buttons are attached
 * in OnInitDialog, but the pickers are created later, from a message the page posts to itself, and
 * code that touches a picker has to allow for it having no window yet.
 */
#include "pref_page_boxinfo.h"
#include "document/wmu_messages.h"
#include "platform/ui/message_map.h"

KV_IMPLEMENT_DYNAMIC(PREF_PAGE_BOXINFO, PREF_PAGE)

KV_BEGIN_MESSAGE_MAP(PREF_PAGE_BOXINFO, PREF_PAGE)
    MapMessage(WMU_DEFERRED_INIT, &PREF_PAGE_BOXINFO::OnDeferredInit),
KV_END_MESSAGE_MAP()

namespace {

// A picker on six controls from first: face, size, bold, italic, underline, strike-out.
bool AttachPicker(FONT_PICKER &picker, Window *page, int first, LOGFONT *font)
{
    // A picker that already has a window is left alone, so a repeated WMU_DEFERRED_INIT does not
    // create it twice.
    if (picker.GetSafeHwnd() || !picker.CreatePicker(page))
        return false;
    // The six ids must be consecutive in the template: the notes font takes 2043 to 2048 and the
    // data font 2049 to 2054.
    picker.SetControlIds(first, first + 1, first + 2, first + 3, first + 4, first + 5);
    picker.SetFontRecord(font);
    picker.Attach(page);
    return true;
}

} // namespace

PREF_PAGE_BOXINFO::PREF_PAGE_BOXINFO()
    : PREF_PAGE(IDD), notesFont(DefaultSettingsFont()), dataFont(DefaultSettingsFont())
{
    for (COLOR_BUTTON *button : {&notesTextButton, &notesBackButton, &dataTextButton, &dataBackButton})
        button->LoadArrowBitmap();
}

void PREF_PAGE_BOXINFO::SetValues(const PREFERENCES &preferences)
{
    const DATA_DIALOG_PREFS &data = preferences.dataDialogs;
    notesBackColor = data.notesBackColor;
    notesTextColor = data.notesTextColor;
    notesFont = data.notesFont;
    dataBackColor = data.dataBackColor;
    dataTextColor = data.dataTextColor;
    dataFont = data.dataFont;
    autoRowHeight = data.autoRowHeight;
    spreadsheet = data.spreadsheet;
    RefreshControls();
}

void PREF_PAGE_BOXINFO::GetValues(PREFERENCES &preferences)
{
    SaveControls();
    DATA_DIALOG_PREFS &data = preferences.dataDialogs;
    data.notesBackColor = notesBackColor;
    data.notesTextColor = notesTextColor;
    data.notesFont = notesFont;
    data.dataBackColor = dataBackColor;
    data.dataTextColor = dataTextColor;
    data.dataFont = dataFont;
    data.autoRowHeight = autoRowHeight;
    data.spreadsheet = spreadsheet;
}

BOOL PREF_PAGE_BOXINFO::OnInitDialog()
{
    notesTextButton.SubclassDlgItem(IDC_NOTES_TEXT, this);
    notesBackButton.SubclassDlgItem(IDC_NOTES_BACK, this);
    dataTextButton.SubclassDlgItem(IDC_DATA_TEXT, this);
    dataBackButton.SubclassDlgItem(IDC_DATA_BACK, this);
    PREF_PAGE::OnInitDialog();
    // Posted rather than sent, so that OnDeferredInit runs from the message queue after this
    // function has returned.
    PostMessage(WMU_DEFERRED_INIT);
    return TRUE;
}

LRESULT PREF_PAGE_BOXINFO::OnDeferredInit(WPARAM, LPARAM)
{
    AttachPicker(notesPicker, this, IDC_NOTES_FONT, &notesFont);
    AttachPicker(dataPicker, this, IDC_DATA_FONT, &dataFont);
    return 0;
}

void PREF_PAGE_BOXINFO::RefreshControls()
{
    // SetValues may run before the page is first shown; the members then hold the values until the
    // controls exist.
    if (!GetSafeHwnd())
        return;
    for (COLOR_BUTTON *button : {&notesTextButton, &notesBackButton, &dataTextButton, &dataBackButton})
        if (button->GetSafeHwnd())
            button->Invalidate(FALSE);
    for (FONT_PICKER *picker : {&notesPicker, &dataPicker})
        if (picker->GetSafeHwnd())
            picker->Refresh();
}
