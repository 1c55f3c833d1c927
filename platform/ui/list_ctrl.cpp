// The list view's messages: LVM_ items, columns and view settings, and the
// window messages it answers itself (keys, scrolling, style changes).
#include "list_ctrl.h"
#include "header_ctrl.h"
#include "image_list_data.h"
#include "list_view_widget.h"
#include "owner_draw_item.h"
#include "window_state.h"
#include "../gdi/gdi_to_qt.h"
#include "../text_codec.h"
#include <QHeaderView>
#include <QScrollBar>
#include <cstring>

KV_IMPLEMENT_DYNAMIC(ListCtrl, Control)

namespace {

// The column that shows a subitem, or -1.
int ColumnOf(ListModel *model, int subItem)
{
    // Columns need not stand in the order of their subitems: with columns showing subitems 0, 2,
    // 1, subitem 2 is found in column 1. If two columns show the same subitem, the first wins.
    for (int column = 0; column < model->Columns(); ++column)
        if (model->Column(column).subItem == subItem)
            return column;
    // A list without columns still answers column 0 for the item itself.
    return subItem == 0 && model->Columns() == 0 ? 0 : -1;
}

// A scroll code applied to a bar, as the system's scroll bars move.
void ApplyScroll(QScrollBar *bar, UINT code, int position)
{
    // setValue limits the result to the bar's range, so steps past either end need no check.
    // position counts only for the two thumb codes; other codes, such as SB_ENDSCROLL, move
    // nothing.
    switch (code) {
    case SB_LINEUP: bar->setValue(bar->value() - bar->singleStep()); break;
    case SB_LINEDOWN: bar->setValue(bar->value() + bar->singleStep()); break;
    case SB_PAGEUP: bar->setValue(bar->value() - bar->pageStep()); break;
    case SB_PAGEDOWN: bar->setValue(bar->value() + bar->pageStep()); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: bar->setValue(position); break;
    case SB_TOP: bar->setValue(bar->minimum()); break;
    case SB_BOTTOM: bar->setValue(bar->maximum()); break;
    default: break;
    }
}

} // namespace

BOOL ListCtrl::Create(DWORD style, const RECT &rect, Window *parent, UINT id)
{
    return CreateEx(0, "SysListView32", nullptr, style | WS_CHILD, rect, parent, id);
}

QWidget *ListCtrl::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    auto *view = new ListViewWidget(parentWidget, static_cast<DWORD>(cs.style));
    // Makes the item area the client area, so that client coordinates start below the header.
    State().client = view->viewport();
    return view;
}

ListViewWidget *ListCtrl::View() const
{
    return dynamic_cast<ListViewWidget *>(Widget());
}

LRESULT ListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ListViewWidget *view = View();
    if (!view)
        return Control::DefWindowProc(message, wParam, lParam);
    // Sorts messages into three handlers. Column and view messages are listed by name; any other
    // in the LVM_ range falls through to ItemMessage in the default branch, so a new column or
    // view message must be added to its list here as well as to its handler.
    switch (message) {
    case LVM_INSERTCOLUMN:
    case LVM_DELETECOLUMN:
    case LVM_GETCOLUMN:
    case LVM_SETCOLUMN:
    case LVM_GETCOLUMNWIDTH:
    case LVM_SETCOLUMNWIDTH:
    case LVM_GETHEADER:
        return ColumnMessage(view, message, wParam, lParam);
    case LVM_SETIMAGELIST:
    case LVM_GETIMAGELIST:
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
    case LVM_GETTOPINDEX:
    case LVM_GETCOUNTPERPAGE:
    case LVM_SCROLL:
    case LVM_GETSTRINGWIDTH:
    case LVM_ENSUREVISIBLE:
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT:
    case LVM_EDITLABEL:
    case LVM_GETEDITCONTROL:
    case LVM_CREATEDRAGIMAGE:
        return ViewMessage(view, message, wParam, lParam);
    case WM_KEYDOWN: {
        // The parent may destroy the list while handling LVN_KEYDOWN. The handle is saved
        // beforehand and tested afterwards, because the object itself may be gone by then.
        const HWND handle = GetSafeHwnd();
        NMLVKEYDOWN info;
        info.wVKey = static_cast<WORD>(wParam);
        // The key's flags are the upper half of lParam: 0x01480001 gives 0x0148.
        info.flags = static_cast<UINT>(static_cast<uintptr_t>(lParam) >> 16);
        NotifyParent(LVN_KEYDOWN, &info.hdr);
        return IsWindow(handle) ? Control::DefWindowProc(message, wParam, lParam) : 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_STYLECHANGED:
        // Only a change of the ordinary style reaches the view; one of the extended window style
        // is answered without effect.
        if (static_cast<int>(wParam) == GWL_STYLE && lParam)
            view->ApplyStyle(reinterpret_cast<const STYLESTRUCT *>(lParam)->styleNew);
        return 0;
    case WM_SETREDRAW:
        // Turning updates on again makes Qt repaint the widget, so changes made in between show up
        // without a further call.
        view->setUpdatesEnabled(wParam != 0);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The thumb position is a signed 16-bit number: the cast turns 0xFFFB into -5 instead of
        // 65531.
        ApplyScroll(message == WM_VSCROLL ? view->verticalScrollBar() : view->horizontalScrollBar(), LOWORD(wParam),
                    static_cast<SHORT>(HIWORD(wParam)));
        return 0;
    default:
        if (message >= LVM_FIRST && message < LVM_FIRST + 0x100)
            return ItemMessage(view, message, wParam, lParam);
        return Control::DefWindowProc(message, wParam, lParam);
    }
}

// --- Columns

LRESULT ListCtrl::ColumnMessage(ListViewWidget *view, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListModel *model = view->Model();
    QHeaderView *header = view->header();
    const int column = static_cast<int>(static_cast<intptr_t>(wParam));
    auto *info = reinterpret_cast<LVCOLUMN *>(lParam);
    const bool valid = column >= 0 && column < model->Columns();
    switch (message) {
    case LVM_INSERTCOLUMN: {
        if (!info || column < 0)
            return -1;
        // A position past the end appends: column 9 in a list of 2 becomes 2, and the caller
        // learns the real index from the result.
        const int at = std::min(column, model->Columns());
        ListColumn added;
        added.text = (info->mask & LVCF_TEXT) && info->pszText ? info->pszText : "";
        added.fmt = (info->mask & LVCF_FMT) ? info->fmt : LVCFMT_LEFT;
        // Fields missing from the mask get defaults: the column shows the subitem of its own
        // index, is aligned left, has no image (-1) and is 0 wide.
        added.subItem = (info->mask & LVCF_SUBITEM) ? info->iSubItem : at;
        added.image = (info->mask & LVCF_IMAGE) ? info->iImage : -1;
        // The model goes first, since the header has no section to resize until the column exists.
        model->InsertColumn(at, std::move(added));
        header->resizeSection(at, (info->mask & LVCF_WIDTH) ? std::max(0, info->cx) : 0);
        return at;
    }
    case LVM_DELETECOLUMN:
        if (!valid)
            return FALSE;
        model->RemoveColumn(column);
        return TRUE;
    case LVM_GETCOLUMN:
        if (!valid || !info)
            return FALSE;
        // Fills only what the mask asks for and leaves the other fields alone. The order is the
        // place on screen, which differs from the index once columns have been moved.
        if (info->mask & LVCF_FMT) info->fmt = model->Column(column).fmt;
        if (info->mask & LVCF_WIDTH) info->cx = header->sectionSize(column);
        if (info->mask & LVCF_TEXT) CopyItemText(model->Column(column).text, info->pszText, info->cchTextMax);
        if (info->mask & LVCF_SUBITEM) info->iSubItem = model->Column(column).subItem;
        if (info->mask & LVCF_IMAGE) info->iImage = model->Column(column).image;
        if (info->mask & LVCF_ORDER) info->iOrder = header->visualIndex(column);
        return TRUE;
    case LVM_SETCOLUMN:
        if (!valid || !info)
            return FALSE;
        if (info->mask & LVCF_FMT) model->Column(column).fmt = info->fmt;
        if (info->mask & LVCF_TEXT) model->Column(column).text = info->pszText ? info->pszText : "";
        if (info->mask & LVCF_SUBITEM) model->Column(column).subItem = info->iSubItem;
        if (info->mask & LVCF_IMAGE) model->Column(column).image = info->iImage;
        if (info->mask & LVCF_WIDTH) header->resizeSection(column, std::max(0, info->cx));
        // The fields above are written straight into the model's column, so the model is told
        // once, after the last of them.
        model->ColumnChanged(column);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return valid ? header->sectionSize(column) : 0;
    case LVM_SETCOLUMNWIDTH: {
        // Column 0 is accepted even when the list has no columns at all.
        if (!valid && !(column == 0 && model->Columns() == 0))
            return FALSE;
        // The cast keeps the two automatic widths recognizable, as they are negative numbers: a
        // low word of 0xFFFF must read as -1, LVSCW_AUTOSIZE. Other negative widths become 0.
        const int width = static_cast<SHORT>(LOWORD(lParam));
        if (width == LVSCW_AUTOSIZE)
            header->resizeSection(column, view->ContentWidth(column));
        else if (width == LVSCW_AUTOSIZE_USEHEADER)
            header->resizeSection(column, std::max(view->ContentWidth(column), header->sectionSizeHint(column)));
        else
            header->resizeSection(column, std::max(0, width));
        return TRUE;
    }
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(Header(view));
    default:
        return 0;
    }
}

// The list's column header as a window of its own, made on first request.
HWND ListCtrl::Header(ListViewWidget *view)
{
    // A header that already has its window is returned as it is, so repeated requests give the
    // same handle. If attaching fails, the new object is deleted here and the caller gets null.
    if (Window *existing = WindowFromWidget(view->header()))
        return existing->GetSafeHwnd();
    auto *header = new HeaderCtrl;
    header->State().autoDelete = true;
    if (!header->AttachToView(view->header())) {
        delete header;
        return nullptr;
    }
    return header->GetSafeHwnd();
}

// --- View settings, geometry, editing

LRESULT ListCtrl::ViewMessage(ListViewWidget *view, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListModel *model = view->Model();
    const int row = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (message) {
    case LVM_SETIMAGELIST:
        return reinterpret_cast<LRESULT>(view->SetImageList(row, reinterpret_cast<HIMAGELIST>(lParam)));
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(view->ImageListOfKind(row));
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = view->ExtendedStyle();
        // The mask names the bits to change, and 0 stands for all of them. With old 0x21, mask
        // 0x20 and value 0 the result is 0x01.
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        view->SetExtendedStyle((old & ~mask) | (static_cast<DWORD>(lParam) & mask));
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return view->ExtendedStyle();
    case LVM_GETTOPINDEX:
        return view->TopRow();
    case LVM_GETCOUNTPERPAGE:
        return view->RowsPerPage();
    case LVM_SCROLL: {
        const int dy = static_cast<int>(static_cast<intptr_t>(lParam));
        // The distance comes in pixels while the vertical bar counts rows, so it is rounded away
        // from zero: with rows 20 high, 50 gives 3 and -50 gives -3, but 40 gives exactly 2. The
        // max guards against dividing by a row height of 0.
        const int rows = dy / std::max(1, view->RowHeight()) + (dy % std::max(1, view->RowHeight()) != 0 ? (dy > 0 ? 1 : -1) : 0);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + rows);
        // Here row is not a row but the horizontal distance from wParam, in pixels.
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + row);
        return TRUE;
    }
    case LVM_GETSTRINGWIDTH:
        return lParam ? view->fontMetrics().horizontalAdvance(AnsiToQString(reinterpret_cast<const char *>(lParam))) : 0;
    case LVM_ENSUREVISIBLE:
        if (!model->Valid(row))
            return FALSE;
        view->scrollTo(model->index(row, 0));
        return TRUE;
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
        // Repaints the whole item area whatever rows were named.
        view->viewport()->update();
        return TRUE;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
        return lParam ? view->HitTest(reinterpret_cast<LVHITTESTINFO *>(lParam)) : -1;
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
        auto *rect = reinterpret_cast<RECT *>(lParam);
        if (!rect || !model->Valid(row))
            return FALSE;
        // The rectangle carries the question in as well as the answer out: left holds the LVIR_
        // code and top, for LVM_GETSUBITEMRECT, the subitem. Both must be read before the result
        // overwrites them.
        const int column = message == LVM_GETITEMRECT ? 0 : ColumnOf(model, rect->top);
        // Subitem 0 is the item itself and is measured like LVM_GETITEMRECT.
        const QRect area = message == LVM_GETITEMRECT || rect->top == 0 ? view->ItemRect(row, rect->left)
                                                                        : view->SubItemRect(row, column, rect->left);
        if (area.isNull())
            return FALSE;
        *rect = ToRECT(area);
        return TRUE;
    }
    case LVM_EDITLABEL:
        // A negative row, usually -1, cancels the edit in progress instead of starting one.
        if (row < 0) {
            view->EndEdit(false);
            return 0;
        }
        return reinterpret_cast<LRESULT>(view->EditLabel(row));
    case LVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(view->EditControl());
    case LVM_CREATEDRAGIMAGE:
        return DragImage(view, row, reinterpret_cast<POINT *>(lParam));
    default:
        return 0;
    }
}

// The picture of an item's icon and label as a one-image list.
LRESULT ListCtrl::DragImage(ListViewWidget *view, int row, POINT *upperLeft)
{
    if (!view->Model()->Valid(row))
        return 0;
    // Cut to the visible item area, so a half-scrolled item gives a smaller picture, and one
    // wholly out of view gives none and leaves upperLeft untouched.
    const QRect area = view->ItemRect(row, LVIR_ICON).united(view->ItemRect(row, LVIR_LABEL)) & view->viewport()->rect();
    if (area.isEmpty())
        return 0;
    QImage picture(area.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // DrawChildren alone leaves out the widget's own background, so the picture stays transparent
    // where nothing is painted.
    view->viewport()->render(&picture, QPoint(), QRegion(area), QWidget::DrawChildren);
    if (upperLeft)
        *upperLeft = POINT{area.left(), area.top()};
    return reinterpret_cast<LRESULT>(ImageListFromImage(picture));
}
