// The tree view's messages: TVM_ items, relations, selection, expansion,
// geometry and editing, and the window messages it answers itself.
#include "tree_ctrl.h"
#include "tree_view_widget.h"
#include "window_state.h"
#include "../gdi/gdi_to_qt.h"
#include <QScrollBar>
#include <cstring>

// Translates the messages sent to a tree control into calls on the Qt view that does the work.
// DefWindowProc answers a few window messages itself and hands the TV_FIRST range to TreeMessage,
// which unpacks wParam and lParam, has the model turn item handles into nodes, and calls the view.
// Selection requests take one more step through SelectMessage. The class has no fields of its own:
// items, selection and open editor are reached through the view, so these messages have an effect
// only while the widget exists.
KV_IMPLEMENT_DYNAMIC(TreeCtrl, Control)

BOOL TreeCtrl::Create(DWORD style, const RECT &rect, Window *parent, UINT id)
{
    return CreateEx(0, "SysTreeView32", nullptr, style | WS_CHILD, rect, parent, id);
}

QWidget *TreeCtrl::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    auto *view = new TreeViewWidget(parentWidget, static_cast<DWORD>(cs.style));
    // A Qt item view draws its rows in the viewport and not in the outer frame, so the viewport is
    // the client area.
    State().client = view->viewport();
    return view;
}

// Null while there is no widget or when it is of another type; DefWindowProc then leaves the
// message to the base class.
TreeViewWidget *TreeCtrl::View() const
{
    return dynamic_cast<TreeViewWidget *>(Widget());
}

LRESULT TreeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    TreeViewWidget *view = View();
    if (!view)
        return Control::DefWindowProc(message, wParam, lParam);
    if (message >= TV_FIRST && message < TV_FIRST + 0x100)
        return TreeMessage(view, message, wParam, lParam);
    switch (message) {
    case WM_KEYDOWN: {
        // The parent may destroy the control while handling the notification. The saved handle
        // shows this without touching the object, and the key then goes no further.
        const HWND handle = GetSafeHwnd();
        NMTVKEYDOWN info;
        info.wVKey = static_cast<WORD>(wParam);
        // The flags are the high half of lParam: 0x01480001 gives 0x0148.
        info.flags = static_cast<UINT>(static_cast<uintptr_t>(lParam) >> 16);
        NotifyParent(TVN_KEYDOWN, &info.hdr);
        return IsWindow(handle) ? Control::DefWindowProc(message, wParam, lParam) : 0;
    }
    case WM_GETDLGCODE:
        // Keeps a dialog from using arrow keys and characters for its own navigation, so that they
        // reach the tree.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_STYLECHANGED:
        // Only the ordinary style is applied; a change of the extended style is ignored.
        if (static_cast<int>(wParam) == GWL_STYLE && lParam)
            view->ApplyStyle(reinterpret_cast<const STYLESTRUCT *>(lParam)->styleNew);
        return 0;
    case WM_SETREDRAW:
        view->setUpdatesEnabled(wParam != 0);
        return 0;
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}

LRESULT TreeCtrl::SelectMessage(TreeViewWidget *view, UINT how, HTREEITEM item)
{
    // A null handle is passed on as a null node, while a handle the model does not know is
    // refused.
    TreeNode *node = item ? view->Model()->Node(item) : nullptr;
    if (item && !node)
        return FALSE;
    switch (how) {
    case TVGN_CARET:
        return view->Select(node, TVC_UNKNOWN);
    case TVGN_DROPHILITE:
        view->SetDropTarget(node);
        return TRUE;
    case TVGN_FIRSTVISIBLE:
        if (!node)
            return FALSE;
        view->EnsureVisible(node);
        // EnsureVisible need not put the row at the top, so a second scroll asks for that
        // position.
        view->scrollTo(view->Model()->IndexOf(node), QAbstractItemView::PositionAtTop);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT TreeCtrl::TreeMessage(TreeViewWidget *view, UINT message, WPARAM wParam, LPARAM lParam)
{
    TreeModel *model = view->Model();
    // Read before the message is known. Where lParam carries a structure or a number, this value
    // is no item handle and must not be used.
    const auto item = reinterpret_cast<HTREEITEM>(lParam);
    switch (message) {
    case TVM_INSERTITEM:
        return lParam ? reinterpret_cast<LRESULT>(view->Insert(*reinterpret_cast<const TVINSERTSTRUCT *>(lParam))) : 0;
    case TVM_DELETEITEM:
        return view->Delete(item);
    case TVM_EXPAND: {
        TreeNode *node = item ? model->Node(item) : nullptr;
        return node ? view->Expand(node, static_cast<UINT>(wParam), false) : FALSE;
    }
    case TVM_GETITEMRECT: {
        auto *rect = reinterpret_cast<RECT *>(lParam);
        // The caller's RECT is both input and output: its first bytes hold the handle, which must
        // be copied out before the rectangle is written. memcpy avoids reading a RECT through a
        // pointer of another type.
        HTREEITEM wanted = nullptr; // the rectangle brings the item's handle
        if (rect)
            std::memcpy(&wanted, static_cast<const void *>(rect), sizeof wanted);
        const TreeNode *node = wanted ? model->Node(wanted) : nullptr;
        // The root has no row, so it gets an empty rectangle like an unknown item; the call then
        // fails and leaves the caller's RECT unchanged.
        const QRect area = node && node != model->Root() ? view->ItemRect(node, wParam != 0) : QRect();
        if (area.isEmpty())
            return FALSE;
        *rect = ToRECT(area);
        return TRUE;
    }
    case TVM_GETCOUNT:
        return model->Count();
    case TVM_GETINDENT:
        return view->indentation();
    case TVM_SETINDENT:
        view->setIndentation(static_cast<int>(wParam));
        return 0;
    case TVM_SETIMAGELIST:
        return reinterpret_cast<LRESULT>(view->SetImageList(static_cast<int>(wParam), reinterpret_cast<HIMAGELIST>(lParam)));
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(view->ImageListOfKind(static_cast<int>(wParam)));
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(view->Next(item, static_cast<UINT>(wParam)));
    case TVM_SELECTITEM:
        return SelectMessage(view, static_cast<UINT>(wParam), item);
    case TVM_GETITEM:
        return lParam && view->Get(*reinterpret_cast<TVITEM *>(lParam));
    case TVM_SETITEM:
        return lParam && view->Set(*reinterpret_cast<const TVITEM *>(lParam));
    // Here the item comes in wParam and the state mask in lParam. A result of 0 can mean either no
    // such item or none of the asked bits set.
    case TVM_GETITEMSTATE: {
        TVITEM state;
        state.mask = TVIF_STATE;
        state.hItem = reinterpret_cast<HTREEITEM>(wParam);
        state.stateMask = static_cast<UINT>(lParam);
        return state.hItem && view->Get(state) ? state.state : 0;
    }
    case TVM_EDITLABEL:
        return reinterpret_cast<LRESULT>(item ? view->EditLabel(model->Node(item)) : nullptr);
    case TVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(view->EditControl());
    case TVM_ENDEDITLABELNOW: {
        // Noted before EndEdit, since the result says whether an edit was open when the message
        // came. A nonzero wParam means cancel, so EndEdit receives the opposite.
        const bool editing = view->EditControl() != nullptr;
        view->EndEdit(wParam == 0);
        return editing;
    }
    case TVM_GETVISIBLECOUNT:
        // Counts whole rows only: 100 pixels at 16 a row give 6. The lower bound of 1 prevents a
        // division by zero.
        return view->viewport()->height() / std::max(1, view->RowHeight());
    case TVM_GETITEMHEIGHT:
        return view->RowHeight();
    case TVM_HITTEST:
        return lParam ? reinterpret_cast<LRESULT>(view->HitTest(reinterpret_cast<TVHITTESTINFO *>(lParam))) : 0;
    case TVM_CREATEDRAGIMAGE:
        return reinterpret_cast<LRESULT>(item ? view->DragImage(model->Node(item)) : nullptr);
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: {
        // The plain message names the parent item in lParam, the callback form inside the
        // structure lParam points at. A callback message with a null lParam is refused below,
        // whatever the lookup of the null item gives.
        const auto *sort = message == TVM_SORTCHILDRENCB ? reinterpret_cast<const TVSORTCB *>(lParam) : nullptr;
        TreeNode *parent = model->Node(sort ? sort->hParent : item);
        if (!parent || (message == TVM_SORTCHILDRENCB && !sort))
            return FALSE;
        view->SortChildren(parent, wParam != 0, sort);
        return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
        TreeNode *node = item ? model->Node(item) : nullptr;
        return node ? view->EnsureVisible(node) : FALSE;
    }
    // Messages in the tree's range without a case here end in the base class.
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}
