// The tree view's member functions: each sends its TVM_ message, so that a
// subclassed tree behaves the same whichever way it is driven.
#include "tree_ctrl.h"
#include <cstring>

namespace {

// T is deduced with its const, so const structures and item handles, which are pointers
// themselves, go through the same cast. The LPARAM carries the address alone, so the object must
// live until SendMessage returns.
template <class T>
LPARAM Param(T *pointer)
{
    return reinterpret_cast<LPARAM>(pointer);
}

// R appears only in the return type, so callers must name it. It is for handle results; counts and
// BOOLs use static_cast, because reinterpret_cast cannot narrow an integer.
template <class R>
R Result(LRESULT result)
{
    return reinterpret_cast<R>(result);
}

} // namespace

HTREEITEM TreeCtrl::InsertItem(const TVINSERTSTRUCT *insert)
{
    return Result<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, Param(insert)));
}

// The mask holds TVIF_TEXT alone, so the zeros passed for images, state and data are placeholders
// that the control does not read.
HTREEITEM TreeCtrl::InsertItem(const char *text, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM TreeCtrl::InsertItem(const char *text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
}

// The text overloads end here, and this one ends in the structure overload, so they share one path
// to TVM_INSERTITEM. The mask decides which fields count; the others are filled but ignored.
HTREEITEM TreeCtrl::InsertItem(UINT mask, const char *text, int image, int selectedImage, UINT state, UINT stateMask,
                               LPARAM data, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = mask;
    // TVITEM serves reading and writing alike, so its text pointer is not const. An insertion only
    // reads through it, so the caller's text stays as it was.
    insert.item.pszText = const_cast<char *>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.state = state;
    insert.item.stateMask = stateMask;
    insert.item.lParam = data;
    return InsertItem(&insert);
}

BOOL TreeCtrl::DeleteItem(HTREEITEM item)
{
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, Param(item)));
}

BOOL TreeCtrl::DeleteAllItems()
{
    // TVI_ROOT stands for the hidden root above the top-level items, so deleting it empties the
    // tree.
    return DeleteItem(TVI_ROOT);
}

UINT TreeCtrl::GetCount() const
{
    // SendMessage is not a const member, so the const queries cast this before they send.
    return static_cast<UINT>(const_cast<TreeCtrl *>(this)->SendMessage(TVM_GETCOUNT));
}

BOOL TreeCtrl::GetItem(TVITEM *item) const
{
    return static_cast<BOOL>(const_cast<TreeCtrl *>(this)->SendMessage(TVM_GETITEM, 0, Param(item)));
}

BOOL TreeCtrl::SetItem(TVITEM *item)
{
    return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, Param(item)));
}

std::string TreeCtrl::GetItemText(HTREEITEM item) const
{
    // Holds 1023 characters and the terminator; a longer text comes back cut. A failed query
    // returns an empty string, just as an item without text does.
    char buffer[1024] = {};
    TVITEM info;
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = buffer;
    info.cchTextMax = sizeof buffer;
    return GetItem(&info) ? std::string(buffer) : std::string();
}

BOOL TreeCtrl::SetItemText(HTREEITEM item, const char *text)
{
    TVITEM info;
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = const_cast<char *>(text);
    return SetItem(&info);
}

// A result of 0 means either a failed query or a stored 0; a caller that stores 0 cannot tell them
// apart here.
DWORD_PTR TreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEM info;
    info.mask = TVIF_PARAM;
    info.hItem = item;
    return GetItem(&info) ? static_cast<DWORD_PTR>(info.lParam) : 0;
}

BOOL TreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    TVITEM info;
    info.mask = TVIF_PARAM;
    info.hItem = item;
    info.lParam = static_cast<LPARAM>(data);
    return SetItem(&info);
}

// On failure both references keep their former values, so the result must be tested before they
// are used.
BOOL TreeCtrl::GetItemImage(HTREEITEM item, int &image, int &selectedImage) const
{
    TVITEM info;
    info.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    info.hItem = item;
    if (!GetItem(&info))
        return FALSE;
    image = info.iImage;
    selectedImage = info.iSelectedImage;
    return TRUE;
}

BOOL TreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    TVITEM info;
    info.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    info.hItem = item;
    info.iImage = image;
    info.iSelectedImage = selectedImage;
    return SetItem(&info);
}

UINT TreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    return static_cast<UINT>(const_cast<TreeCtrl *>(this)->SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

// Only the bits in mask change. With state TVIS_BOLD and mask TVIS_BOLD | TVIS_EXPANDED, the item
// turns bold and loses its expanded bit; its other bits stay.
BOOL TreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    TVITEM info;
    info.mask = TVIF_STATE;
    info.hItem = item;
    info.state = state;
    info.stateMask = mask;
    return SetItem(&info);
}

BOOL TreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    TVITEM info;
    info.mask = TVIF_CHILDREN;
    info.hItem = item;
    return GetItem(&info) && info.cChildren != 0;
}

// The zero WPARAM asks for the direct children only; deeper levels keep their order.
BOOL TreeCtrl::SortChildren(HTREEITEM parent)
{
    return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, Param(parent)));
}

BOOL TreeCtrl::SortChildrenCB(const TVSORTCB *sort)
{
    return static_cast<BOOL>(SendMessage(TVM_SORTCHILDRENCB, 0, Param(sort)));
}

// The relations that concern the whole tree, such as TVGN_ROOT and TVGN_CARET, do not depend on
// the item, so their wrappers pass null.
HTREEITEM TreeCtrl::GetNextItem(HTREEITEM item, UINT relation) const
{
    return Result<HTREEITEM>(const_cast<TreeCtrl *>(this)->SendMessage(TVM_GETNEXTITEM, relation, Param(item)));
}

HTREEITEM TreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
// A null item stands for the hidden root, so this then gives the first top-level item.
HTREEITEM TreeCtrl::GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
HTREEITEM TreeCtrl::GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
HTREEITEM TreeCtrl::GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
// Null for a top-level item: the hidden root is not reported as a parent.
HTREEITEM TreeCtrl::GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
HTREEITEM TreeCtrl::GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
// Follows the displayed order across levels, unlike GetNextSiblingItem, which stays among the
// children of one parent.
HTREEITEM TreeCtrl::GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
HTREEITEM TreeCtrl::GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }
HTREEITEM TreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
HTREEITEM TreeCtrl::GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }

BOOL TreeCtrl::Select(HTREEITEM item, UINT code)
{
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, code, Param(item)));
}

BOOL TreeCtrl::SelectItem(HTREEITEM item)
{
    return Select(item, TVGN_CARET);
}

BOOL TreeCtrl::SelectDropTarget(HTREEITEM item)
{
    return Select(item, TVGN_DROPHILITE);
}

BOOL TreeCtrl::Expand(HTREEITEM item, UINT code)
{
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, Param(item)));
}

BOOL TreeCtrl::EnsureVisible(HTREEITEM item)
{
    return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, Param(item)));
}

HTREEITEM TreeCtrl::HitTest(TVHITTESTINFO *info) const
{
    return Result<HTREEITEM>(const_cast<TreeCtrl *>(this)->SendMessage(TVM_HITTEST, 0, Param(info)));
}

// The flags are optional: a null pointer drops them and the item is still returned.
HTREEITEM TreeCtrl::HitTest(POINT point, UINT *flags) const
{
    TVHITTESTINFO info;
    info.pt = point;
    const HTREEITEM item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}

// The rectangle is input and output at once: it carries the handle in and the coordinates out. Its
// former content is therefore lost even when the message fails. The bytes are copied with memcpy
// because a RECT is aligned for LONGs and may not be aligned for a handle.
BOOL TreeCtrl::GetItemRect(HTREEITEM item, RECT *rect, BOOL textOnly) const
{
    if (!rect)
        return FALSE;
    std::memcpy(static_cast<void *>(rect), &item, sizeof item); // the message finds the item in the rectangle
    return static_cast<BOOL>(const_cast<TreeCtrl *>(this)->SendMessage(TVM_GETITEMRECT, textOnly, Param(rect)));
}

UINT TreeCtrl::GetVisibleCount() const
{
    return static_cast<UINT>(const_cast<TreeCtrl *>(this)->SendMessage(TVM_GETVISIBLECOUNT));
}

int TreeCtrl::GetItemHeight() const
{
    return static_cast<int>(const_cast<TreeCtrl *>(this)->SendMessage(TVM_GETITEMHEIGHT));
}

UINT TreeCtrl::GetIndent() const
{
    return static_cast<UINT>(const_cast<TreeCtrl *>(this)->SendMessage(TVM_GETINDENT));
}

void TreeCtrl::SetIndent(UINT indent)
{
    SendMessage(TVM_SETINDENT, indent);
}

HIMAGELIST TreeCtrl::SetImageList(HIMAGELIST list, int which)
{
    return Result<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(which), Param(list)));
}

// A null object becomes a null handle, which removes the list from the control. The argument is a
// handle, so the call goes to the overload above and not back to this one.
HIMAGELIST TreeCtrl::SetImageList(ImageList *list, int which)
{
    return SetImageList(list ? list->GetSafeHandle() : nullptr, which);
}

HIMAGELIST TreeCtrl::GetImageList(int which) const
{
    return Result<HIMAGELIST>(const_cast<TreeCtrl *>(this)->SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(which)));
}

// The returned object is made with new and the handle is attached to it, so the caller must delete
// it. No object is made when the control gives no image.
ImageList *TreeCtrl::CreateDragImage(HTREEITEM item)
{
    const auto handle = Result<HIMAGELIST>(SendMessage(TVM_CREATEDRAGIMAGE, 0, Param(item)));
    if (!handle)
        return nullptr;
    auto *list = new ImageList;
    list->Attach(handle);
    return list;
}

// The cast gives null when the window's object is not an Edit, so callers must test the result
// even after an edit has begun.
Edit *TreeCtrl::EditLabel(HTREEITEM item)
{
    return dynamic_cast<Edit *>(Window::FromHandle(Result<HWND>(SendMessage(TVM_EDITLABEL, 0, Param(item)))));
}

Edit *TreeCtrl::GetEditControl() const
{
    return dynamic_cast<Edit *>(Window::FromHandle(Result<HWND>(const_cast<TreeCtrl *>(this)->SendMessage(TVM_GETEDITCONTROL))));
}

// A nonzero cancel drops the typed text. This is the opposite sense to the accepted flag of
// TreeViewWidget::EndEdit.
BOOL TreeCtrl::EndEditLabelNow(BOOL cancel)
{
    return static_cast<BOOL>(SendMessage(TVM_ENDEDITLABELNOW, cancel));
}
