// The owner's default handling of owner-draw requests: they go back to the
// control that sent them, as the class library reflects them.
#include "owner_draw.h"
#include "window.h"

namespace {

// The control a request came from: by handle where the record has one, by id otherwise.
Window *RequestingControl(Window *owner, UINT message, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM: {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        return item->CtlType == ODT_MENU ? nullptr : Window::FromHandle(item->hwndItem);
    }
    case WM_MEASUREITEM: {
        const auto *item = reinterpret_cast<const MEASUREITEMSTRUCT *>(lParam);
        return item->CtlType == ODT_MENU ? nullptr : owner->GetDlgItem(static_cast<int>(item->CtlID));
    }
    case WM_COMPAREITEM:
        return Window::FromHandle(reinterpret_cast<const COMPAREITEMSTRUCT *>(lParam)->hwndItem);
    default:
        return nullptr;
    }
}

} // namespace

BOOL ReflectOwnerDraw(Window *owner, UINT message, LPARAM lParam, LRESULT *result)
{
    if (!owner || !lParam)
        return FALSE;
    Window *control = RequestingControl(owner, message, lParam);
    return control && control != owner && control->OnChildNotify(message, 0, lParam, result);
}
