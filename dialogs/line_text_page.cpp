/*
 * Edits a private copy of the text values, while the font lives in the window's LOGFONT, shared by
 * pointer with the picker. The picker is made later through a posted message, so the other methods
 * allow for its absence. GetValues enters the font in the document's table and returns its index
 * in the set.
 */
#include "line_text_page.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"

KV_IMPLEMENT_DYNAMIC(LINE_TEXT_PAGE, OBJ_PROPERTY_BASE)

KV_BEGIN_MESSAGE_MAP(LINE_TEXT_PAGE, OBJ_PROPERTY_BASE)
    MapMessage(WMU_DEFERRED_INIT, &LINE_TEXT_PAGE::OnDeferredInit),
KV_END_MESSAGE_MAP()

namespace {

// Indexes of the change set.
constexpr int FONT = 2, TEXT_COLOR = 3, ALIGNMENT = 14, POSITION = 15, AT_END = 16;
// The alignment buttons: left, centre, right.
constexpr UINT ALIGNMENT_BITMAPS[] = {2005, 2007, 2006};

} // namespace

// The page keeps the pointer, so the LOGFONT has to outlive it.
LINE_TEXT_PAGE::LINE_TEXT_PAGE(Window *parent, LOGFONT *logFont) : OBJ_PROPERTY_BASE(IDD, parent), font(logFont)
{
    BindValue(RADIO_SLOT, &set.values[ALIGNMENT]);
    BindValue(RADIO_SLOT + 1, &set.values[POSITION]);
    BindValue(RADIO_SLOT + 2, &set.values[AT_END]);
    BindValue(COLOR_SLOT, &set.values[TEXT_COLOR]);
}

void LINE_TEXT_PAGE::InitPage()
{
    for (int i = 0; i < 3; ++i)
        SendDlgItemMessage(IDC_ALIGNMENT + i, BM_SETIMAGE, IMAGE_BITMAP, ALIGNMENT_BITMAPS[i]);
    PostMessage(WMU_DEFERRED_INIT);
}

LRESULT LINE_TEXT_PAGE::OnDeferredInit(WPARAM, LPARAM)
{
    // A repeated message does nothing once the picker exists. If creation fails, the page goes on
    // without one.
    if (picker.GetSafeHwnd() || !picker.CreatePicker(this))
        return 0;
    picker.SetFontRecord(font);
    picker.Attach(this);
    return 0;
}

void LINE_TEXT_PAGE::SetValues(const LINE_ATTR_SET &values)
{
    set = values;
    if (!GetSafeHwnd())
        return;
    ShowValues();
    if (picker.GetSafeHwnd())
        picker.Refresh();
}

void LINE_TEXT_PAGE::GetValues(LINE_ATTR_SET &values, VANTO_DOC *document)
{
    if (GetSafeHwnd())
        SaveValues();
    // Limited to this page's values, so the caller's line and arrow values are kept.
    for (int index : {TEXT_COLOR, ALIGNMENT, POSITION, AT_END})
        values.values[index] = set.values[index];
    // Cleared before AddFont, so the font is entered in the table without any turn.
    font->lfEscapement = 0;
    font->lfOrientation = 0;
    if (!document)
        return;
    // A negative index means no font was added, and the set keeps its previous one.
    if (const int index = document->model.fonts.AddFont(font); index >= 0)
        values.values[FONT] = index;
}
