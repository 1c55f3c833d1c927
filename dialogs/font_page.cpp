/*
 * Carries text colour, alignment and font between the shared box values and the page's controls.
 * The picker works directly on the shared LOGFONT, so GetValues stores only colour and alignment,
 * and the font's index needs a separate GetFont call.
 */
#include "font_page.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"

KV_IMPLEMENT_DYNAMIC(FONT_PAGE, BOX_PROPERTY_PAGE)

KV_BEGIN_MESSAGE_MAP(FONT_PAGE, BOX_PROPERTY_PAGE)
    MapMessage(WMU_DEFERRED_INIT, &FONT_PAGE::OnDeferredInit),
KV_END_MESSAGE_MAP()

namespace {

constexpr int FONT_INDEX = 4, TEXT_COLOR = 5, TEXT_SETTING = 16;
// The alignment radios 200 to 202: left, centre, right.
constexpr UINT ALIGNMENT_BITMAPS[] = {2005, 2007, 2006};

} // namespace

FONT_PAGE::FONT_PAGE(Window *parent, BOX_PROPERTY_VALUES *values, UINT templateId)
    : BOX_PROPERTY_PAGE(templateId, parent, values)
{
    BindValue(RADIO_SLOT, &alignment);
    BindValue(COLOR_SLOT, &textColor);
}

void FONT_PAGE::InitPage()
{
    for (int i = 0; i < 3; ++i)
        SendDlgItemMessage(200 + i, BM_SETIMAGE, IMAGE_BITMAP, ALIGNMENT_BITMAPS[i]);
    // Posted rather than sent, so the picker is made after InitPage has returned.
    PostMessage(WMU_DEFERRED_INIT);
}

LRESULT FONT_PAGE::OnDeferredInit(WPARAM, LPARAM)
{
    // A repeated message finds the picker's window and leaves it alone.
    if (picker.GetSafeHwnd() || !picker.CreatePicker(this))
        return 0;
    // The record is bound before Attach, which fills the controls from it.
    picker.SetFontRecord(&shared->font);
    picker.Attach(this);
    return 0;
}

void FONT_PAGE::SetValues()
{
    textColor = shared->set.values[TEXT_COLOR];
    alignment = shared->set.values[TEXT_SETTING];
    // Without a window only the members take the values.
    if (!GetSafeHwnd())
        return;
    ShowValues();
    if (picker.GetSafeHwnd())
        picker.Refresh();
}

void FONT_PAGE::GetValues()
{
    // Controls go into the members first, or the old values would be stored.
    if (GetSafeHwnd())
        SaveValues();
    shared->set.values[TEXT_COLOR] = textColor;
    shared->set.values[TEXT_SETTING] = alignment;
}

void FONT_PAGE::GetFont(VANTO_DOC *document)
{
    shared->font.lfEscapement = 0;
    shared->font.lfOrientation = 0;
    if (document)
        shared->set.values[FONT_INDEX] = document->AddFont(shared->font);
}
