#include "menu_qt.h"
#include "menu_data.h"
#include "message_loop.h"
#include "window.h"
#include "../text_codec.h"
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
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
    q.replace(QChar('\b'), QChar('\t'));
    return q;
}

void HookPopup(QMenu *menu, HMENU handle, HWND owner, UINT index, const Chosen &chosen);

// Refills a toolkit menu from the items, as they are after the update handlers ran.
void Fill(QMenu *menu, MenuData *data, HWND owner, const Chosen &chosen)
{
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
            HookPopup(sub, HandleOf(item.popup), owner, static_cast<UINT>(i), chosen);
        } else {
            QAction *action = menu->addAction(ItemText(item.text));
            action->setEnabled(enabled);
            action->setCheckable(item.flags & MF_CHECKED);
            action->setChecked(item.flags & MF_CHECKED);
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
        if (IsMenuHandle(handle))
            Fill(menu, MenuOf(handle), owner, chosen);
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [owner]() { SendMessage(owner, WM_SETMESSAGESTRING, 0); });
}

Chosen PostTo(HWND owner)
{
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
        if (item.flags & MF_SEPARATOR)
            continue;
        if (item.popup) {
            QMenu *sub = bar->addMenu(ItemText(item.text));
            sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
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
        if (Script() && IsMenuHandle(handle))
            chosen = Script()(this, POINT{x, y});
    } else {
        QMenu menu;
        auto result = std::make_shared<UINT>(0);
        HookPopup(&menu, handle, ownerHandle, 0, [result](UINT id) { *result = id; });
        menu.exec(QPoint(x, y));
        chosen = *result;
    }
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen)
        PostMessage(ownerHandle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return chosen != 0;
}
