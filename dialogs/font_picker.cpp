/*
 * Joins a name combo, a size combo and style buttons on a page to one LOGFONT. Control numbers and
 * the record must be set before Attach, which takes over the page's controls and fills them;
 * Refresh fills them again after the record changes.
 */
#include "font_picker.h"

KV_IMPLEMENT_DYNAMIC(FONT_PICKER, Window)

FONT_PICKER::FONT_PICKER() : ids{IDC_NAME, IDC_SIZE, IDC_BOLD, IDC_ITALIC, IDC_UNDERLINE, IDC_STRIKEOUT}
{
    // Roles count from 1 in the order of the ids: styles[0] has role 1 and control ids[2].
    for (size_t k = 0; k < styles.size(); ++k)
        styles[k].SetRole(static_cast<FONT_STYLE_BUTTON::Role>(k + 1));
}

BOOL FONT_PICKER::CreatePicker(Window *page)
{
    return Create(nullptr, "", WS_CHILD, RECT{0, 0, 1, 1}, page, 0);
}

void FONT_PICKER::SetControlIds(int nameId, int sizeId, int bold, int italic, int underline, int strikeout)
{
    ids = {nameId, sizeId, bold, italic, underline, strikeout};
}

void FONT_PICKER::SetFontRecord(LOGFONT *record)
{
    // The name combo keeps this pointer, so the record must outlive its use.
    name.SetFontRecord(record);
    size.SetFontRecord(record);
    for (FONT_STYLE_BUTTON &button : styles)
        button.SetFontRecord(record);
}

void FONT_PICKER::Attach(Window *page)
{
    if (!page)
        return;
    // Controls already attached are skipped, so a repeated call takes up only those still missing.
    if (!name.GetSafeHwnd() && name.SubclassDlgItem(static_cast<UINT>(ids[0]), page))
        name.Fill();
    if (!size.GetSafeHwnd() && size.SubclassDlgItem(static_cast<UINT>(ids[1]), page))
        size.Fill();
    for (size_t k = 0; k < styles.size(); ++k)
        if (!styles[k].GetSafeHwnd() && styles[k].SubclassDlgItem(static_cast<UINT>(ids[k + 2]), page))
            styles[k].Refresh();
}

void FONT_PICKER::Refresh()
{
    if (name.GetSafeHwnd())
        name.Fill();
    if (size.GetSafeHwnd())
        size.Fill();
    for (FONT_STYLE_BUTTON &button : styles)
        if (button.GetSafeHwnd())
            button.Refresh();
}
