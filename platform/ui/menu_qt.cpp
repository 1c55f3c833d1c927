/*
 * Shows the layer's menus through Qt. A menu bar's top level is built at once, while a popup is
 * hooked to its aboutToShow signal: the owner gets WM_INITMENUPOPUP, then Fill rebuilds the Qt
 * items from MenuData and hooks nested popups the same way. A choice runs through a Chosen
 * callback, which posts WM_COMMAND for a menu bar and stores the id for a tracked popup. Popups
 * keep the menu's handle between openings and check it before use, because handlers may destroy a
 * menu.
 */
#include "menu_qt.h"
#include "menu_data.h"
#include "message_loop.h"
#include "window.h"
#include "../text_codec.h"
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <memory>

namespace {

using Chosen = std::function<void(UINT)>;

PopupMenuScript &Script()
{
    static PopupMenuScript script;
    return script;
}

QString ItemText(const std::string &text)
{
    QString q = AnsiToQString(text);
    // Qt puts what follows a tab in the shortcut column, so "Copy\bCtrl+C" becomes "Copy\tCtrl+C".
    q.replace(QChar('\b'), QChar('\t'));
    return q;
}

void HookPopup(QMenu *menu, HMENU handle, HWND owner, UINT index, const Chosen &chosen);

// As on the system, the click that closes a menu or chooses in it is the
// menu's: a press outside a menu closes it without reaching the window
// there, and while the button that closed a menu is still down, its
// presses, moves and release reach no window but the menus'.
class ClosingClick : public QObject {
public:
    static ClosingClick &Instance()
    {
        static QPointer<ClosingClick> guard;
        if (!guard) {
            guard = new ClosingClick;
            // On the application object the filter sees mouse events before the widgets they are
            // meant for.
            qApp->installEventFilter(guard);
        }
        return *guard;
    }

    void MenuClosing()
    {
        // When the keyboard closed the menu, no button is down and there is no click to swallow.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            swallowing = true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!swallowing)
            return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // On a release, buttons() holds those still down: with left and right pressed, the first
        // release keeps the swallowing on.
        if (type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
            swallowing = false;
        // Qt hands a mouse event to the native window object first and routes it from there, so
        // objects that are not widgets must pass.
        if (!watched->isWidgetType() || qobject_cast<QMenu *>(watched) || qobject_cast<QMenuBar *>(watched))
            return false;
        return true;
    }

private:
    bool swallowing = false;
};

// Every menu the layer shows keeps its closing clicks.
void GuardClicks(QMenu *menu)
{
    // Otherwise Qt sends the press that closed the popup again to the widget under it.
    menu->setAttribute(Qt::WA_NoMouseReplay);
    ClosingClick &guard = ClosingClick::Instance();
    QObject::connect(menu, &QMenu::aboutToHide, menu, [&guard]() { guard.MenuClosing(); });
}

// Refills a toolkit menu from the items, as they are after the update handlers ran.
void Fill(QMenu *menu, MenuData *data, HWND owner, const Chosen &chosen)
{
    // clear() removes actions but not the child menus made by addMenu, which would pile up with
    // each opening. They are deleted later, in case one is still inside its own signal.
    for (QMenu *sub : menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    menu->clear();
    for (size_t i = 0; i < data->items.size(); ++i) {
        const MenuItemData &item = data->items[i];
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        if (item.flags & MF_SEPARATOR) {
            menu->addSeparator();
        } else if (item.popup) {
            QMenu *sub = menu->addMenu(ItemText(item.text));
            sub->setEnabled(enabled);
            GuardClicks(sub);
            HookPopup(sub, HandleOf(item.popup), owner, static_cast<UINT>(i), chosen);
        } else {
            QAction *action = menu->addAction(ItemText(item.text));
            action->setEnabled(enabled);
            if (!item.tip.empty()) {
                action->setToolTip(AnsiToQString(item.tip));
                menu->setToolTipsVisible(true);
            }
            // An unchecked item stays uncheckable, so choosing it sets no mark of Qt's own; marks
            // come from the flags at each refill.
            action->setCheckable(item.flags & MF_CHECKED);
            action->setChecked(item.flags & MF_CHECKED);
            // A copy, since the item vector may have changed by the time the action fires.
            const UINT id = item.id;
            QObject::connect(action, &QAction::triggered, menu, [chosen, id]() { chosen(id); });
            QObject::connect(action, &QAction::hovered, menu, [owner, id]() {
                SendMessage(owner, WM_SETMESSAGESTRING, id); // the command's prompt in the status bar
            });
        }
    }
}

void HookPopup(QMenu *menu, HMENU handle, HWND owner, UINT index, const Chosen &chosen)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, handle, owner, index, chosen]() {
        if (!IsMenuHandle(handle))
            return;
        if (Window *window = Window::FromHandle(owner))
            window->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle), MAKELPARAM(static_cast<WORD>(index), 0));
        // Asked again because the handler just run may have destroyed the menu; its changes to the
        // items show up in this Fill.
        if (IsMenuHandle(handle))
            Fill(menu, MenuOf(handle), owner, chosen);
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [owner]() { SendMessage(owner, WM_SETMESSAGESTRING, 0); });
}

Chosen PostTo(HWND owner)
{
    // Posting lets the Qt menu finish its signal before the command runs, which may rebuild the
    // menu bar.
    return [owner](UINT id) { PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0); };
}

} // namespace

void SetPopupMenuScript(PopupMenuScript script)
{
    Script() = std::move(script);
}

void FillMenuBar(QMainWindow *window, Menu *menu, HWND owner)
{
    QMenuBar *bar = window->menuBar();
    for (QMenu *sub : bar->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    bar->clear();
    if (!menu || !IsMenuHandle(menu->GetSafeHmenu()))
        return;
    MenuData *data = MenuOf(menu->GetSafeHmenu());
    const Chosen chosen = PostTo(owner);
    for (size_t i = 0; i < data->items.size(); ++i) {
        const MenuItemData &item = data->items[i];
        // Separators are left out of the bar but still count in i: with File, separator, Help, the
        // popup Help reports index 2.
        if (item.flags & MF_SEPARATOR)
            continue;
        if (item.popup) {
            QMenu *sub = bar->addMenu(ItemText(item.text));
            sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
            GuardClicks(sub);
            HookPopup(sub, HandleOf(item.popup), owner, static_cast<UINT>(i), chosen);
        } else {
            QAction *action = bar->addAction(ItemText(item.text));
            const UINT id = item.id;
            QObject::connect(action, &QAction::triggered, bar, [chosen, id]() { chosen(id); });
        }
    }
}

BOOL Menu::TrackPopupMenu(UINT flags, int x, int y, Window *owner, const RECT *)
{
    if (!data)
        return FALSE;
    const HMENU handle = GetSafeHmenu();
    const HWND ownerHandle = owner ? owner->GetSafeHwnd() : nullptr;
    UINT chosen = 0;
    if (Script() || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // Scripted, or with no screen to show it on: the update handlers still run.
        if (owner && !(flags & TPM_NONOTIFY))
            owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle), 0);
        // The handler may have destroyed the menu, and then nothing is chosen.
        if (Script() && IsMenuHandle(handle))
            chosen = Script()(this, POINT{x, y});
    } else {
        QMenu menu;
        GuardClicks(&menu);
        // Chosen is copied into the items' connections; the shared number lets every copy write to
        // the place read after exec.
        auto result = std::make_shared<UINT>(0);
        HookPopup(&menu, handle, ownerHandle, 0, [result](UINT id) { *result = id; });
        menu.exec(QPoint(x, y));
        chosen = *result;
    }
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // The id travels in the low word of wParam, so a command has to fit in 16 bits.
    if (chosen)
        PostMessage(ownerHandle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return chosen != 0;
}
