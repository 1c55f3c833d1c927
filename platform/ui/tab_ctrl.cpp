// Tab controls: a row of tabs over a framed display area, with texts and
// images of the control's image list. A tab the user picks is announced with
// TCN_SELCHANGING (a nonzero answer keeps the old tab) and then
// TCN_SELCHANGE; the program's own changes announce nothing.
#include "controls.h"
#include "image_list_data.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QFrame>
#include <QTabBar>
#include <cstring>

KV_IMPLEMENT_DYNAMIC(TabCtrl, Control)

namespace {

// Tabs take the size of their text and image, or the size the program set:
// its height always, its width only with fixed-width tabs.
class SizedTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    int fixedWidth = 0;  // 0: the natural width
    int fixedHeight = 0; // 0: the natural height

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        if (fixedWidth > 0)
            size.setWidth(fixedWidth);
        if (fixedHeight > 0)
            size.setHeight(fixedHeight);
        return size;
    }
    // QTabBar may squeeze tabs towards this minimum when the row is too narrow. Returning the full
    // hint keeps a set width or height exact.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

// Holds the tab row together with the state Qt's bar has no place for. tabImages runs parallel to
// the bar's tabs, so a tab added to or removed from one must be added or removed at the same index
// in the other.
class TabWidget : public QFrame {
public:
    explicit TabWidget(QWidget *parent) : QFrame(parent), bar(new SizedTabBar(this))
    {
        setFrameStyle(QFrame::NoFrame);
        bar->setDrawBase(true);
        bar->setExpanding(false);
    }
    SizedTabBar *bar;
    SIZE itemSize{}; // the size last set by TCM_SETITEMSIZE
    // Carries a refusal from the click handler to the currentChanged handler, which clears it and
    // goes back to the tab in previous.
    bool vetoed = false;
    int previous = -1;
    HIMAGELIST images = nullptr;
    std::vector<int> tabImages; // the image of each tab, -1 for none

    void ShowImage(int index)
    {
        // The index must name an existing tab, as it is not checked here. A negative image number
        // sets an empty icon, which also takes away an earlier one.
        const int image = tabImages[static_cast<size_t>(index)];
        bar->setTabIcon(index, image >= 0 ? QIcon(ImageListPixmap(images, image)) : QIcon());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QFrame::resizeEvent(event);
        // Only the width follows the frame; the height stays what the tabs ask for, and the rest
        // of the frame is the display area.
        bar->setGeometry(0, 0, width(), bar->sizeHint().height());
    }
};

} // namespace

BOOL TabCtrl::Create(DWORD style, const RECT &rect, Window *parent, UINT id)
{
    return CreateEx(0, "SysTabControl32", nullptr, style | WS_CHILD, rect, parent, id);
}

QWidget *TabCtrl::CreateWidget(const CREATESTRUCT &, QWidget *parentWidget)
{
    auto *tabs = new TabWidget(parentWidget);
    QTabBar *bar = tabs->bar;
    // Relies on the click being signalled before the bar moves to the new tab: currentIndex() is
    // still the old tab here, so it can be kept for a later undo. A click on the current tab does
    // not ask the parent, since no change would follow.
    QObject::connect(bar, &QTabBar::tabBarClicked, tabs, [tabs](int index) {
        auto *control = dynamic_cast<TabCtrl *>(WindowFromWidget(tabs));
        tabs->vetoed = control && index != tabs->bar->currentIndex() && !control->UserSelecting(index);
        tabs->previous = tabs->bar->currentIndex();
    });
    QObject::connect(bar, &QTabBar::currentChanged, tabs, [tabs]() {
        auto *control = dynamic_cast<TabCtrl *>(WindowFromWidget(tabs));
        if (!control)
            return;
        // The bar has already switched by now, so a refusal is carried out by switching back. The
        // blocker keeps that second change from entering this handler again and announcing a
        // selection.
        if (tabs->vetoed) {
            tabs->vetoed = false;
            const QSignalBlocker blocker(tabs->bar);
            tabs->bar->setCurrentIndex(tabs->previous);
            return;
        }
        control->UserSelected();
    });
    return tabs;
}

bool TabCtrl::UserSelecting(int)
{
    NMHDR header;
    // The parent answers nonzero to refuse, hence the negation: an answer of 0 lets the change go
    // ahead.
    return !NotifyParent(TCN_SELCHANGING, &header);
}

void TabCtrl::UserSelected()
{
    NMHDR header;
    NotifyParent(TCN_SELCHANGE, &header);
}

int TabCtrl::InsertItem(int index, const char *text)
{
    TCITEM item;
    item.mask = TCIF_TEXT;
    // The record's text pointer is not const because TCM_GETITEM writes through it; inserting only
    // reads it, so the cast does not expose the caller's string to changes.
    item.pszText = const_cast<char *>(text);
    return InsertItem(index, &item);
}

int TabCtrl::InsertItem(int index, const TCITEM *item)
{
    return static_cast<int>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}

BOOL TabCtrl::DeleteItem(int index)
{
    return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index)));
}

BOOL TabCtrl::DeleteAllItems()
{
    return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS));
}

int TabCtrl::GetItemCount() const
{
    // Queries travel as messages too, so that DefWindowProc is the one place that touches the bar.
    // The const_cast is needed to send from a const method; the query itself changes nothing.
    return static_cast<int>(const_cast<TabCtrl *>(this)->SendMessage(TCM_GETITEMCOUNT));
}

int TabCtrl::GetCurSel() const
{
    return static_cast<int>(const_cast<TabCtrl *>(this)->SendMessage(TCM_GETCURSEL));
}

int TabCtrl::SetCurSel(int index)
{
    return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index)));
}

BOOL TabCtrl::GetItem(int index, TCITEM *item) const
{
    return static_cast<BOOL>(const_cast<TabCtrl *>(this)->SendMessage(TCM_GETITEM, static_cast<WPARAM>(index),
                                                                       reinterpret_cast<LPARAM>(item)));
}

BOOL TabCtrl::SetItem(int index, const TCITEM *item)
{
    return static_cast<BOOL>(SendMessage(TCM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}

BOOL TabCtrl::GetItemRect(int index, RECT *rect) const
{
    return static_cast<BOOL>(const_cast<TabCtrl *>(this)->SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index),
                                                                       reinterpret_cast<LPARAM>(rect)));
}

void TabCtrl::AdjustRect(BOOL larger, RECT *rect) const
{
    const_cast<TabCtrl *>(this)->SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect));
}

HIMAGELIST TabCtrl::SetImageList(HIMAGELIST list)
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
}

HIMAGELIST TabCtrl::GetImageList() const
{
    return reinterpret_cast<HIMAGELIST>(const_cast<TabCtrl *>(this)->SendMessage(TCM_GETIMAGELIST));
}

LRESULT TabCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *tabs = dynamic_cast<TabWidget *>(Widget());
    QTabBar *bar = tabs ? tabs->bar : nullptr;
    if (!bar)
        return Control::DefWindowProc(message, wParam, lParam);
    // A position of -1 travels as a huge WPARAM and comes back as -1 here, so it fails the range
    // check. Messages that carry something else in wParam, such as TCM_ADJUSTRECT with its flag,
    // do not look at valid.
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    const bool valid = index >= 0 && index < bar->count();
    // Inserting the first tab, removing the current one or selecting by message would make the bar
    // emit currentChanged, and the parent would get a TCN_SELCHANGE meant for user actions only.
    const QSignalBlocker blocker(bar);
    switch (message) {
    case TCM_INSERTITEM: {
        auto *item = reinterpret_cast<const TCITEM *>(lParam);
        if (!item || index < 0)
            return -1;
        const QString text = (item->mask & TCIF_TEXT) && item->pszText ? AnsiToQString(item->pszText) : QString();
        // A position past the end appends: 10 in a row of three tabs becomes 3. The position
        // actually used is returned and also places the entry in tabImages.
        const int at = bar->insertTab(std::min(index, bar->count()), text);
        // Stored as 64 bits, so a pointer passed in lParam comes back whole from TCM_GETITEM.
        bar->setTabData(at, QVariant(qlonglong((item->mask & TCIF_PARAM) ? item->lParam : 0)));
        // This entry must exist before ShowImage reads it; -1 marks a tab without an image.
        tabs->tabImages.insert(tabs->tabImages.begin() + at, (item->mask & TCIF_IMAGE) ? item->iImage : -1);
        tabs->ShowImage(at);
        return at;
    }
    case TCM_DELETEITEM:
        if (!valid)
            return FALSE;
        bar->removeTab(index);
        tabs->tabImages.erase(tabs->tabImages.begin() + index);
        return TRUE;
    case TCM_DELETEALLITEMS:
        while (bar->count() > 0)
            bar->removeTab(0);
        tabs->tabImages.clear();
        return TRUE;
    case TCM_GETITEMCOUNT:
        return bar->count();
    case TCM_GETCURSEL:
        return bar->currentIndex();
    case TCM_SETCURSEL: {
        if (!valid)
            return -1;
        const int previous = bar->currentIndex();
        bar->setCurrentIndex(index);
        return previous;
    }
    case TCM_GETITEM: {
        auto *item = reinterpret_cast<TCITEM *>(lParam);
        if (!valid || !item)
            return FALSE;
        if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
            const std::string text = QStringToAnsi(bar->tabText(index));
            // One byte is kept for the terminator: with cchTextMax 5, "General" is returned as
            // "Gene". The cut counts bytes of the ANSI text, not characters.
            const size_t copied = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
            std::memcpy(item->pszText, text.data(), copied);
            item->pszText[copied] = '\0';
        }
        if (item->mask & TCIF_PARAM)
            item->lParam = static_cast<LPARAM>(bar->tabData(index).toLongLong());
        if (item->mask & TCIF_IMAGE)
            item->iImage = tabs->tabImages[static_cast<size_t>(index)];
        return TRUE;
    }
    case TCM_SETITEM: {
        auto *item = reinterpret_cast<const TCITEM *>(lParam);
        if (!valid || !item)
            return FALSE;
        if ((item->mask & TCIF_TEXT) && item->pszText)
            bar->setTabText(index, AnsiToQString(item->pszText));
        if (item->mask & TCIF_PARAM)
            bar->setTabData(index, QVariant(qlonglong(item->lParam)));
        if (item->mask & TCIF_IMAGE) {
            tabs->tabImages[static_cast<size_t>(index)] = item->iImage;
            tabs->ShowImage(index);
        }
        return TRUE;
    }
    case TCM_GETITEMRECT: {
        auto *rect = reinterpret_cast<RECT *>(lParam);
        if (!valid || !rect)
            return FALSE;
        // QRect::right() and bottom() lie one pixel inside the exclusive edges a RECT uses, so the
        // edges are computed from the width and height.
        const QRect r = bar->tabRect(index);
        *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return TRUE;
    }
    case TCM_ADJUSTRECT: {
        auto *rect = reinterpret_cast<RECT *>(lParam);
        if (!rect)
            return 0;
        // Converts between the control's rectangle and its display area, with a margin of 2 on
        // each side and the tab row on top. With tabs 24 high, (0, 0, 200, 100) becomes (2, 26,
        // 198, 98); a nonzero wParam makes the same steps outwards.
        const int top = bar->sizeHint().height();
        const int sign = wParam ? -1 : 1;
        rect->top += sign * (top + 2);
        rect->left += sign * 2;
        rect->right -= sign * 2;
        rect->bottom -= sign * 2;
        return 0;
    }
    case TCM_SETIMAGELIST: {
        // The old list is handed back to the caller and not destroyed. The icons already on the
        // tabs were made from it, so they are made again from the new list below.
        const HIMAGELIST previous = std::exchange(tabs->images, reinterpret_cast<HIMAGELIST>(lParam));
        int cx = 0, cy = 0;
        if (ImageList_GetIconSize(tabs->images, &cx, &cy))
            bar->setIconSize(QSize(cx, cy));
        for (int i = 0; i < bar->count(); ++i)
            tabs->ShowImage(i);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(tabs->images);
    case TCM_SETITEMSIZE: {
        const SIZE previous = tabs->itemSize;
        tabs->itemSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
        // The width counts only with one of these styles, but the whole size is remembered,
        // because the next call returns it as the previous one. A zero in either part brings back
        // the natural measure.
        const bool fixed = (GetStyle() & (TCS_FIXEDWIDTH | TCS_OWNERDRAWFIXED)) != 0;
        tabs->bar->fixedWidth = fixed ? int(tabs->itemSize.cx) : 0;
        tabs->bar->fixedHeight = int(tabs->itemSize.cy);
        tabs->bar->updateGeometry();
        // The frame itself does not change size, so no resizeEvent would come to give the bar its
        // new height.
        tabs->bar->setGeometry(0, 0, tabs->width(), tabs->bar->sizeHint().height());
        return MAKELONG(previous.cx, previous.cy);
    }
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}
