// The list view's member functions: each sends its LVM_ message, so that a
// subclassed list behaves the same whichever way it is driven.
#include "header_ctrl.h"
#include "list_ctrl.h"

namespace {

// Packs a pointer into the LPARAM slot of a message. T also deduces to a const type, so read-only
// structures and strings go through without a separate const_cast. The value stays a plain
// address: what it points to must live until SendMessage returns.
template <class T>
LPARAM Param(T *pointer)
{
    return reinterpret_cast<LPARAM>(pointer);
}

} // namespace

int ListCtrl::InsertColumn(int column, const LVCOLUMN *info)
{
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(column), Param(info)));
}

// Builds the structure on the stack and passes it to the overload above, so both forms end in the
// same message. The value -1 for width or subItem means "not given".
int ListCtrl::InsertColumn(int column, const char *heading, int format, int width, int subItem)
{
    LVCOLUMN info;
    info.mask = LVCF_TEXT | LVCF_FMT;
    info.pszText = const_cast<char *>(heading);
    info.fmt = format;
    // The mask tells the receiver which fields count. With width -1 the LVCF_WIDTH bit stays off
    // and cx is not set here, so a width of 0 can still be asked for explicitly.
    if (width != -1) {
        info.mask |= LVCF_WIDTH;
        info.cx = width;
    }
    if (subItem != -1) {
        info.mask |= LVCF_SUBITEM;
        info.iSubItem = subItem;
    }
    return InsertColumn(column, &info);
}

BOOL ListCtrl::DeleteColumn(int column)
{
    return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column)));
}

// SendMessage is not a const member, so this and the other const readers cast the constness away
// only to send. The caller sets info->mask beforehand to say which fields it wants filled.
BOOL ListCtrl::GetColumn(int column, LVCOLUMN *info) const
{
    return static_cast<BOOL>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETCOLUMN, static_cast<WPARAM>(column), Param(info)));
}

BOOL ListCtrl::SetColumn(int column, const LVCOLUMN *info)
{
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(column), Param(info)));
}

int ListCtrl::GetColumnWidth(int column) const
{
    return static_cast<int>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}

// The width travels in the low word of LPARAM. Going through SHORT and then WORD keeps the special
// negative widths: -1 (LVSCW_AUTOSIZE) becomes 0xFFFF and -2 becomes 0xFFFE, with the high word 0.
// Only widths that fit 16 signed bits arrive unchanged.
BOOL ListCtrl::SetColumnWidth(int column, int width)
{
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
                                         MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(width)), 0)));
}

// Yields null when the window found for the handle is not a HeaderCtrl object, so callers have to
// test the result.
HeaderCtrl *ListCtrl::GetHeaderCtrl() const
{
    const auto handle = reinterpret_cast<HWND>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETHEADER));
    return dynamic_cast<HeaderCtrl *>(Window::FromHandle(handle));
}

int ListCtrl::GetItemCount() const
{
    return static_cast<int>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETITEMCOUNT));
}

int ListCtrl::InsertItem(const LVITEM *item)
{
    return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, Param(item)));
}

// Inserts a label only. The text may also be LPSTR_TEXTCALLBACK, which leaves the label to the
// parent. The const_cast is needed because LVITEM serves reading as well as writing; an insertion
// copies the text and does not write to it.
int ListCtrl::InsertItem(int item, const char *text)
{
    LVITEM info;
    info.mask = LVIF_TEXT;
    info.iItem = item;
    info.pszText = const_cast<char *>(text);
    return InsertItem(&info);
}

// Same as the form without an image, but LVIF_IMAGE makes the insertion take iImage.
// I_IMAGECALLBACK is possible here too, and makes the parent supply the image.
int ListCtrl::InsertItem(int item, const char *text, int image)
{
    LVITEM info;
    info.mask = LVIF_TEXT | LVIF_IMAGE;
    info.iItem = item;
    info.pszText = const_cast<char *>(text);
    info.iImage = image;
    return InsertItem(&info);
}

BOOL ListCtrl::DeleteItem(int item)
{
    return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item)));
}

BOOL ListCtrl::DeleteAllItems()
{
    return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS));
}

// The caller fills in iItem, iSubItem and mask, and for a text also pszText and cchTextMax. Only
// the fields named by the mask are written.
BOOL ListCtrl::GetItem(LVITEM *item) const
{
    return static_cast<BOOL>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETITEM, 0, Param(item)));
}

BOOL ListCtrl::SetItem(const LVITEM *item)
{
    return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, Param(item)));
}

std::string ListCtrl::GetItemText(int item, int subItem) const
{
    // Grows the buffer until the text fits, as the class library does.
    for (int size = 256;; size *= 2) {
        std::string text(static_cast<size_t>(size), '\0');
        // The length returned leaves out the closing zero and is at most size - 1, so a result of
        // exactly size - 1 may mean a cut text. With 256 bytes, 254 is accepted, while 255 leads
        // to another try with 512. An invalid item gives length 0 and so an empty string.
        const int length = GetItemText(item, subItem, text.data(), size);
        if (length < size - 1) {
            text.resize(static_cast<size_t>(length));
            return text;
        }
    }
}

// LVM_GETITEMTEXT takes the item from WPARAM, so iItem and mask are not needed. At most length - 1
// bytes and a zero are written; the result is the number of bytes without the zero.
int ListCtrl::GetItemText(int item, int subItem, char *buffer, int length) const
{
    LVITEM info;
    info.iSubItem = subItem;
    info.pszText = buffer;
    info.cchTextMax = length;
    return static_cast<int>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(item), Param(&info)));
}

BOOL ListCtrl::SetItemText(int item, int subItem, const char *text)
{
    LVITEM info;
    info.iSubItem = subItem;
    info.pszText = const_cast<char *>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(item), Param(&info)));
}

// A result of 0 can mean either that the item does not exist or that its stored value is 0.
// Callers who must tell these apart use GetItem.
DWORD_PTR ListCtrl::GetItemData(int item) const
{
    LVITEM info;
    info.mask = LVIF_PARAM;
    info.iItem = item;
    return GetItem(&info) ? static_cast<DWORD_PTR>(info.lParam) : 0;
}

// Only LVIF_PARAM is in the mask, so the item's text, image, indent and state are left as they
// are.
BOOL ListCtrl::SetItemData(int item, DWORD_PTR data)
{
    LVITEM info;
    info.mask = LVIF_PARAM;
    info.iItem = item;
    info.lParam = static_cast<LPARAM>(data);
    return SetItem(&info);
}

// The mask goes in LPARAM, and only state bits inside it come back. An invalid item gives 0, the
// same as an item with none of those states.
UINT ListCtrl::GetItemState(int item, UINT mask) const
{
    return static_cast<UINT>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
}

// Only bits set in mask change: state 0 with mask LVIS_SELECTED deselects, while a state bit
// outside the mask has no effect. An item of -1 is let through and, by the platform's convention,
// stands for all items.
BOOL ListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    LVITEM info;
    info.state = state;
    info.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), Param(&info)));
}

// The search begins beside item, so passing the previous result back in walks through the matches;
// -1 starts the walk and is also the result that ends it. The cast to WPARAM sign-extends -1, and
// the handler narrows it back to -1.
int ListCtrl::GetNextItem(int item, int flags) const
{
    return static_cast<int>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(item),
                                                                        static_cast<LPARAM>(flags)));
}

UINT ListCtrl::GetSelectedCount() const
{
    return static_cast<UINT>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETSELECTEDCOUNT));
}

// The search begins after start, with -1 for the first item. The result is the index found, or -1.
int ListCtrl::FindItem(const LVFINDINFO *info, int start) const
{
    return static_cast<int>(const_cast<ListCtrl *>(this)->SendMessage(LVM_FINDITEM, static_cast<WPARAM>(start), Param(info)));
}

// The application value goes in WPARAM and the function in LPARAM. The function receives the
// lParam values of two items, not their indexes, so the items need useful data before sorting.
BOOL ListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data)
{
    return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, data, reinterpret_cast<LPARAM>(compare)));
}

int ListCtrl::HitTest(LVHITTESTINFO *info) const
{
    return static_cast<int>(const_cast<ListCtrl *>(this)->SendMessage(LVM_HITTEST, 0, Param(info)));
}

// The overload above takes the point in the structure and leaves its details there; this one
// copies out only the flags, and only if the caller gave somewhere to put them.
int ListCtrl::HitTest(POINT point, UINT *flags) const
{
    LVHITTESTINFO info;
    info.pt = point;
    const int item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}

// The rectangle is input as well as output: LVM_GETITEMRECT reads from left which part of the item
// is wanted, then overwrites it. That is why null is refused before sending.
BOOL ListCtrl::GetItemRect(int item, RECT *rect, UINT code) const
{
    if (!rect)
        return FALSE;
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), Param(rect)));
}

// Here two fields carry input: top holds the subitem and left the part wanted. Both must be set
// before the message goes out, and the answer replaces them.
BOOL ListCtrl::GetSubItemRect(int item, int subItem, int code, RECT *rect) const
{
    if (!rect)
        return FALSE;
    rect->top = subItem;
    rect->left = code;
    return static_cast<BOOL>(
        const_cast<ListCtrl *>(this)->SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), Param(rect)));
}

BOOL ListCtrl::EnsureVisible(int item, BOOL partialOK)
{
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOK));
}

// The amounts are relative and may be negative; cx goes in WPARAM and cy in LPARAM.
BOOL ListCtrl::Scroll(SIZE size)
{
    return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy));
}

int ListCtrl::GetTopIndex() const
{
    return static_cast<int>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETTOPINDEX));
}

int ListCtrl::GetCountPerPage() const
{
    return static_cast<int>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETCOUNTPERPAGE));
}

int ListCtrl::GetStringWidth(const char *text) const
{
    return static_cast<int>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETSTRINGWIDTH, 0, Param(text)));
}

// Both ends of the range are included, so the same index twice redraws one item.
BOOL ListCtrl::RedrawItems(int first, int last)
{
    return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last));
}

BOOL ListCtrl::Update(int item)
{
    return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(item)));
}

// Gives null when the window found for the returned handle is not an Edit object, so a caller must
// test it before using the edit control.
Edit *ListCtrl::EditLabel(int item)
{
    const auto handle = reinterpret_cast<HWND>(SendMessage(LVM_EDITLABEL, static_cast<WPARAM>(item)));
    return dynamic_cast<Edit *>(Window::FromHandle(handle));
}

Edit *ListCtrl::GetEditControl() const
{
    const auto handle = reinterpret_cast<HWND>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETEDITCONTROL));
    return dynamic_cast<Edit *>(Window::FromHandle(handle));
}

DWORD ListCtrl::SetExtendedStyle(DWORD style)
{
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}

DWORD ListCtrl::GetExtendedStyle() const
{
    return static_cast<DWORD>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
}

HIMAGELIST ListCtrl::SetImageList(HIMAGELIST list, int which)
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), Param(list)));
}

// A null list is passed on as a null handle, which takes the image list away from the control. The
// handle of the previous list comes back, not an ImageList object.
HIMAGELIST ListCtrl::SetImageList(ImageList *list, int which)
{
    return SetImageList(list ? list->GetSafeHandle() : nullptr, which);
}

HIMAGELIST ListCtrl::GetImageList(int which) const
{
    return reinterpret_cast<HIMAGELIST>(const_cast<ListCtrl *>(this)->SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(which)));
}

// The handle returned by the message is attached to a new ImageList. No pointer to that object is
// kept here, so it is the caller's to delete. Null means the control made no image.
ImageList *ListCtrl::CreateDragImage(int item, POINT *upperLeft)
{
    const auto handle = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_CREATEDRAGIMAGE, static_cast<WPARAM>(item), Param(upperLeft)));
    if (!handle)
        return nullptr;
    auto *list = new ImageList;
    list->Attach(handle);
    return list;
}
