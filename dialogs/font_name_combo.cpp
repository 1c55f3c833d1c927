#include "font_name_combo.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/bitmap_resource.h"
#include "platform/ui/font_enum.h"
#include "platform/ui/system_metrics.h"
#include <cstring>
#include <map>

KV_IMPLEMENT_DYNAMIC(FONT_NAME_COMBO, ComboBox)

namespace {

constexpr int GLYPH_WIDTH = 16, GLYPH_HEIGHT = 15, TEXT_INDENT = 22;

std::string FaceOf(const LOGFONT &font)
{
    return std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
}

// Raster faces, faces of the Macintosh set and vertical faces are left out.
int AddFace(const ENUMLOGFONTEX *font, const void *, DWORD type, LPARAM data)
{
    const LOGFONT &lf = font->elfLogFont;
    if ((type & RASTER_FONTTYPE) || lf.lfCharSet == MAC_CHARSET || lf.lfFaceName[0] == '@')
        return 1;
    auto entry = std::make_unique<FONT_FACE_ENTRY>();
    entry->face = FaceOf(lf);
    entry->script = font->elfScript;
    entry->charset = lf.lfCharSet;
    entry->pitchAndFamily = lf.lfPitchAndFamily;
    entry->flags = (type & TRUETYPE_FONTTYPE) ? FONT_NAME_COMBO::TRUETYPE_FACE : 0;
    reinterpret_cast<std::vector<std::unique_ptr<FONT_FACE_ENTRY>> *>(data)->push_back(std::move(entry));
    return 1;
}

} // namespace

const FONT_FACE_ENTRY *FONT_NAME_COMBO::GetEntry(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return reinterpret_cast<const FONT_FACE_ENTRY *>(GetItemData(index));
}

void FONT_NAME_COMBO::Enumerate()
{
    LOGFONT all;
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesEx(nullptr, &all, AddFace, reinterpret_cast<LPARAM>(&entries));
}

// A face listed in several scripts is named with its script each time.
void FONT_NAME_COMBO::AddEntries()
{
    std::map<std::string, int> occurrences;
    for (const auto &entry : entries)
        ++occurrences[entry->face];
    for (const auto &entry : entries) {
        std::string text = entry->face;
        if (occurrences[entry->face] > 1 && !entry->script.empty())
            text += " (" + entry->script + ")";
        const int index = AddString(text.c_str());
        if (index >= 0)
            SetItemData(index, reinterpret_cast<DWORD_PTR>(entry.get()));
    }
}

void FONT_NAME_COMBO::Fill()
{
    if (!glyph.IsValid())
        LoadBitmap(&glyph, IDB_TRUETYPE);
    std::string shown;
    GetWindowText(shown);
    ResetContent();
    entries.clear();
    Enumerate();
    AddEntries();
    if (!shown.empty() && SelectString(-1, shown.c_str()) == CB_ERR)
        SetWindowText(shown.c_str());
    SelectRecordFace();
}

// Among the items that begin with the face, the first that is the face in
// the record's character set (any, for DEFAULT_CHARSET); else the item that
// is the face; else the face is only written into the field.
void FONT_NAME_COMBO::SelectRecordFace()
{
    if (!font)
        return;
    const std::string face = FaceOf(*font);
    const int first = FindString(-1, face.c_str());
    for (int index = first; index != CB_ERR;) {
        const FONT_FACE_ENTRY *entry = GetEntry(index);
        if (entry && entry->face == face && (font->lfCharSet == DEFAULT_CHARSET || entry->charset == font->lfCharSet)) {
            if (GetCurSel() != index)
                SetCurSel(index);
            return;
        }
        index = FindString(index, face.c_str());
        if (index <= first)
            break;
    }
    const int exact = FindStringExact(-1, face.c_str());
    if (exact != CB_ERR)
        SetCurSel(exact);
    else
        SetWindowText(face.c_str());
}

// The text shown is looked up exactly, then as a prefix, then the record's
// face as a prefix; an item found gives the record its face and set.
void FONT_NAME_COMBO::Choose(bool fromSelection)
{
    if (!font)
        return;
    std::string shown;
    const int selected = GetCurSel();
    if (fromSelection && selected >= 0)
        GetLBText(selected, shown);
    else
        GetWindowText(shown);
    int index = FindStringExact(-1, shown.c_str());
    if (index == CB_ERR)
        index = FindString(-1, shown.c_str());
    if (index == CB_ERR)
        index = FindString(-1, FaceOf(*font).c_str());
    const FONT_FACE_ENTRY *entry = GetEntry(index);
    if (!entry) {
        SelectString(-1, " ");
        return;
    }
    if (GetCurSel() != index)
        SetCurSel(index);
    std::memset(font->lfFaceName, 0, LF_FACESIZE);
    std::memcpy(font->lfFaceName, entry->face.data(), std::min<size_t>(entry->face.size(), LF_FACESIZE - 1));
    font->lfCharSet = entry->charset;
}

void FONT_NAME_COMBO::MeasureItem(MEASUREITEMSTRUCT *item)
{
    item->itemHeight = ITEM_HEIGHT;
}

void FONT_NAME_COMBO::DrawItem(DRAWITEMSTRUCT *item)
{
    DeviceContext &dc = *item->hDC;
    RECT r = item->rcItem;
    const bool selected = item->itemState & ODS_SELECTED;
    dc.FillSolidRect(&r, selected ? GetSysColor(COLOR_HIGHLIGHT) : dc.GetBkColor());
    const FONT_FACE_ENTRY *entry = GetEntry(static_cast<int>(item->itemID));
    if (entry && (entry->flags & TRUETYPE_FACE) && glyph.IsValid()) {
        DeviceContext memory;
        memory.CreateCompatibleDC(&dc);
        Bitmap *old = memory.SelectObject(&glyph);
        dc.BitBlt(r.left, r.top + (r.bottom - r.top - GLYPH_HEIGHT) / 2, GLYPH_WIDTH, GLYPH_HEIGHT, &memory,
                  GLYPH_WIDTH, 0, SRCAND);
        memory.SelectObject(old);
    }
    std::string text;
    if (static_cast<int>(item->itemID) >= 0)
        GetLBText(static_cast<int>(item->itemID), text);
    const COLORREF oldText = dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    RECT textRect{r.left + TEXT_INDENT, r.top, r.right, r.bottom};
    dc.DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
    if (item->itemState & ODS_FOCUS)
        dc.DrawFocusRect(&r);
}

// A choice, or leaving the combo, takes what it shows; the page hears of it too.
BOOL FONT_NAME_COMBO::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result)
{
    if (message == WM_COMMAND && (HIWORD(wParam) == CBN_SELCHANGE || HIWORD(wParam) == CBN_KILLFOCUS))
        Choose(HIWORD(wParam) == CBN_SELCHANGE);
    return ComboBox::OnChildNotify(message, wParam, lParam, result);
}

// Escape and Enter with the list closed stay in the combo: Escape first
// puts the record's face (in its own set) back; both then take what the
// combo shows.
BOOL FONT_NAME_COMBO::PreTranslateMessage(MSG *msg)
{
    if (msg->message != WM_KEYDOWN || (msg->wParam != VK_ESCAPE && msg->wParam != VK_RETURN) || GetDroppedState())
        return ComboBox::PreTranslateMessage(msg);
    if (msg->wParam == VK_ESCAPE && font) {
        SelectRecordFace();
        std::string text = FaceOf(*font);
        if (GetCurSel() >= 0)
            GetLBText(GetCurSel(), text);
        SetWindowText(text.c_str());
    }
    Choose(false);
    return TRUE;
}
