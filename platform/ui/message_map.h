// Message maps: each class that handles messages, commands or command
// updates declares a static table, looked up in the class's own table and
// then in its base class's. A map reads like a table:
//
//   // in the class:    KV_DECLARE_MESSAGE_MAP()
//   KV_BEGIN_MESSAGE_MAP(DecoratedFrame, MdiFrame)
//       MapWm<WM_CREATE>(&DecoratedFrame::OnCreate),
//       MapMessage(WMU_RECALC_LAYOUT, &DecoratedFrame::OnRecalcLayout),
//       MapCommand(33035, &DecoratedFrame::OnCustomize),
//       MapUpdate(33035, &DecoratedFrame::OnUpdateCustomize),
//       MapCommandRangeEx(59396, 59406, &DecoratedFrame::OnBarCheck),
//       MapControl(CBN_SELCHANGE, 32908, &DecoratedFrame::OnZoomChosen),
//       MapNotify(TCN_SELCHANGE, 290, &DecoratedFrame::OnTabChanged),
//   KV_END_MESSAGE_MAP()
//
// Window messages with a cracker (MapWm<WM_x>) take the handler's typed
// signature from WmTraits below; any other message, the program's private
// ones included, is mapped with MapMessage to LRESULT (WPARAM, LPARAM).
#pragma once
#include "control_messages.h"
#include "ui_types.h"
#include "window_messages.h"
#include <bit>
#include <cstddef>
#include <type_traits>

class CmdTarget;
class CmdUI;
class Menu;

// Command codes of OnCmdMsg besides the controls' notification codes.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;
// Notifications (WM_NOTIFY) travel as MAKELONG(code, WM_NOTIFY).
constexpr int NotifyCode(UINT code) { return static_cast<int>((code & 0xFFFF) | (WM_NOTIFY << 16)); }
// Messages a parent reflects to the control that sent them.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

enum class MapSignature : uint8_t {
    end,
    lwl, // LRESULT (WPARAM, LPARAM)
    v, // void ()
    vu, // void (UINT): a command range's id
    vTimer, // void (UINT_PTR): WM_TIMER's timer id
    bu, // BOOL (UINT): a command that may pass the command on by answering FALSE
    vcmdui, // void (CmdUI *)
    vnotify, // void (NMHDR *, LRESULT *)
    vunotify, // void (UINT, NMHDR *, LRESULT *)
    iCreate, // int (CREATESTRUCT *)
    vSize, // void (UINT type, int cx, int cy)
    vXY, // void (int x, int y)
    bDC, // BOOL (DeviceContext *)
    vMouse, // void (UINT flags, POINT point)
    bWheel, // BOOL (UINT flags, short delta, POINT point)
    vKey, // void (UINT key, UINT repeat, UINT flags)
    vWindow, // void (Window *)
    vScroll, // void (UINT code, UINT position, Window *scrollBar)
    bSetCursor, // BOOL (Window *window, UINT hitTest, UINT message)
    vContextMenu, // void (Window *window, POINT screenPoint)
    vDrop, // void (HDROP)
    vInitMenuPopup, // void (Menu *popup, UINT index, BOOL systemMenu)
    vActivate, // void (UINT state, Window *other, BOOL minimized)
    vMdiActivate, // void (BOOL activate, Window *activated, Window *deactivated)
    vShow, // void (BOOL show, UINT status)
    vSysCommand, // void (UINT id, LPARAM)
    iMouseActivate, // int (Window *topLevel, UINT hitTest, UINT message)
};

// Storage for any handler: converted back to its signature when called.
using MapFunction = void (CmdTarget::*)();

struct MessageMapEntry {
    UINT message = 0; // WM_COMMAND for commands, updates and control notifications; WM_NOTIFY
    UINT code = 0; // notification code; CN_UPDATE_COMMAND_UI for updates
    UINT firstId = 0, lastId = 0;
    MapSignature signature = MapSignature::end;
    MapFunction function = nullptr;
};

struct MessageMap {
    const MessageMap *(*base)();
    const MessageMapEntry *entries; // ends with an entry of signature end
};

// --- The typed signature of each window message with a cracker.
template <UINT M>
struct WmTraits;
#define KV_WM_TRAITS(M, S, F)                                                                                      \
    template <>                                                                                                    \
    struct WmTraits<M> {                                                                                           \
        using Function = F;                                                                                        \
        static constexpr MapSignature signature = MapSignature::S;                                                 \
    };
KV_WM_TRAITS(WM_CREATE, iCreate, int(CREATESTRUCT *))
KV_WM_TRAITS(WM_DESTROY, v, void())
KV_WM_TRAITS(WM_NCDESTROY, v, void())
KV_WM_TRAITS(WM_CLOSE, v, void())
KV_WM_TRAITS(WM_PAINT, v, void())
KV_WM_TRAITS(WM_CANCELMODE, v, void())
KV_WM_TRAITS(WM_SIZE, vSize, void(UINT, int, int))
KV_WM_TRAITS(WM_MOVE, vXY, void(int, int))
KV_WM_TRAITS(WM_ERASEBKGND, bDC, BOOL(DeviceContext *))
KV_WM_TRAITS(WM_MOUSEMOVE, vMouse, void(UINT, POINT))
KV_WM_TRAITS(WM_LBUTTONDOWN, vMouse, void(UINT, POINT))
KV_WM_TRAITS(WM_LBUTTONUP, vMouse, void(UINT, POINT))
KV_WM_TRAITS(WM_LBUTTONDBLCLK, vMouse, void(UINT, POINT))
KV_WM_TRAITS(WM_RBUTTONDOWN, vMouse, void(UINT, POINT))
KV_WM_TRAITS(WM_RBUTTONUP, vMouse, void(UINT, POINT))
KV_WM_TRAITS(WM_RBUTTONDBLCLK, vMouse, void(UINT, POINT))
KV_WM_TRAITS(WM_MBUTTONDOWN, vMouse, void(UINT, POINT))
KV_WM_TRAITS(WM_MBUTTONUP, vMouse, void(UINT, POINT))
KV_WM_TRAITS(WM_MOUSEWHEEL, bWheel, BOOL(UINT, short, POINT))
KV_WM_TRAITS(WM_KEYDOWN, vKey, void(UINT, UINT, UINT))
KV_WM_TRAITS(WM_KEYUP, vKey, void(UINT, UINT, UINT))
KV_WM_TRAITS(WM_CHAR, vKey, void(UINT, UINT, UINT))
KV_WM_TRAITS(WM_SYSKEYDOWN, vKey, void(UINT, UINT, UINT))
KV_WM_TRAITS(WM_SYSKEYUP, vKey, void(UINT, UINT, UINT))
KV_WM_TRAITS(WM_SETFOCUS, vWindow, void(Window *))
KV_WM_TRAITS(WM_KILLFOCUS, vWindow, void(Window *))
KV_WM_TRAITS(WM_CAPTURECHANGED, vWindow, void(Window *))
KV_WM_TRAITS(WM_TIMER, vTimer, void(UINT_PTR))
KV_WM_TRAITS(WM_HSCROLL, vScroll, void(UINT, UINT, Window *))
KV_WM_TRAITS(WM_VSCROLL, vScroll, void(UINT, UINT, Window *))
KV_WM_TRAITS(WM_SETCURSOR, bSetCursor, BOOL(Window *, UINT, UINT))
KV_WM_TRAITS(WM_CONTEXTMENU, vContextMenu, void(Window *, POINT))
KV_WM_TRAITS(WM_DROPFILES, vDrop, void(HDROP))
KV_WM_TRAITS(WM_INITMENUPOPUP, vInitMenuPopup, void(Menu *, UINT, BOOL))
KV_WM_TRAITS(WM_ACTIVATE, vActivate, void(UINT, Window *, BOOL))
KV_WM_TRAITS(WM_MDIACTIVATE, vMdiActivate, void(BOOL, Window *, Window *))
KV_WM_TRAITS(WM_SHOWWINDOW, vShow, void(BOOL, UINT))
KV_WM_TRAITS(WM_SYSCOMMAND, vSysCommand, void(UINT, LPARAM))
KV_WM_TRAITS(WM_MOUSEACTIVATE, iMouseActivate, int(Window *, UINT, UINT))
#undef KV_WM_TRAITS

namespace message_map_detail {
// Every handler of a command target has the same representation, so the
// stored bits are converted back exactly (cmd_target.cpp).
template <class F>
MapFunction Erase(F CmdTarget::*function)
{
    return std::bit_cast<MapFunction>(function);
}
template <class T, class F>
MapFunction Erase(F T::*function)
{
    static_assert(std::is_base_of_v<CmdTarget, T>, "message map handlers belong to a command target");
    return Erase(static_cast<F CmdTarget::*>(function));
}
} // namespace message_map_detail

// A window message with a cracker: the handler's signature must be WmTraits<M>'s.
template <UINT M, class T, class F>
MessageMapEntry MapWm(F T::*handler)
{
    static_assert(std::is_same_v<F, typename WmTraits<M>::Function>, "the handler's signature does not fit the message");
    return {M, 0, 0, 0, WmTraits<M>::signature, message_map_detail::Erase(handler)};
}

// Any message, the program's private messages included: LRESULT (WPARAM, LPARAM).
template <class T>
MessageMapEntry MapMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM))
{
    return {message, 0, 0, 0, MapSignature::lwl, message_map_detail::Erase(handler)};
}

// A command (menu, accelerator, toolbar button, BN_CLICKED of a button).
template <class T>
MessageMapEntry MapCommand(UINT id, void (T::*handler)())
{
    return {WM_COMMAND, CN_COMMAND, id, id, MapSignature::v, message_map_detail::Erase(handler)};
}
// A command that answers FALSE to let the route go on to the next target.
template <class T>
MessageMapEntry MapCommandEx(UINT id, BOOL (T::*handler)(UINT))
{
    return {WM_COMMAND, CN_COMMAND, id, id, MapSignature::bu, message_map_detail::Erase(handler)};
}
template <class T>
MessageMapEntry MapCommandRange(UINT first, UINT last, void (T::*handler)(UINT))
{
    return {WM_COMMAND, CN_COMMAND, first, last, MapSignature::vu, message_map_detail::Erase(handler)};
}
template <class T>
MessageMapEntry MapCommandRangeEx(UINT first, UINT last, BOOL (T::*handler)(UINT))
{
    return {WM_COMMAND, CN_COMMAND, first, last, MapSignature::bu, message_map_detail::Erase(handler)};
}

// The update handler of a command: enables, checks or relabels its menu
// items and toolbar buttons.
template <class T>
MessageMapEntry MapUpdate(UINT id, void (T::*handler)(CmdUI *))
{
    return {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), id, id, MapSignature::vcmdui,
            message_map_detail::Erase(handler)};
}
template <class T>
MessageMapEntry MapUpdateRange(UINT first, UINT last, void (T::*handler)(CmdUI *))
{
    return {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), first, last, MapSignature::vcmdui,
            message_map_detail::Erase(handler)};
}

// A control's WM_COMMAND notification (EN_CHANGE, CBN_SELCHANGE, ...).
template <class T>
MessageMapEntry MapControl(UINT code, UINT id, void (T::*handler)())
{
    return {WM_COMMAND, code, id, id, MapSignature::v, message_map_detail::Erase(handler)};
}
template <class T>
MessageMapEntry MapControlRange(UINT code, UINT first, UINT last, void (T::*handler)(UINT))
{
    return {WM_COMMAND, code, first, last, MapSignature::vu, message_map_detail::Erase(handler)};
}

// A common control's WM_NOTIFY notification.
template <class T>
MessageMapEntry MapNotify(UINT code, UINT id, void (T::*handler)(NMHDR *, LRESULT *))
{
    return {WM_NOTIFY, code, id, id, MapSignature::vnotify, message_map_detail::Erase(handler)};
}
template <class T>
MessageMapEntry MapNotifyRange(UINT code, UINT first, UINT last, void (T::*handler)(UINT, NMHDR *, LRESULT *))
{
    return {WM_NOTIFY, code, first, last, MapSignature::vunotify, message_map_detail::Erase(handler)};
}

// In a control's own map: a notification its parent reflects back to it.
template <class T>
MessageMapEntry MapReflectCommand(UINT code, void (T::*handler)())
{
    return {WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, MapSignature::v, message_map_detail::Erase(handler)};
}
template <class T>
MessageMapEntry MapReflectNotify(UINT code, void (T::*handler)(NMHDR *, LRESULT *))
{
    return {WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, MapSignature::vnotify, message_map_detail::Erase(handler)};
}

#define KV_DECLARE_MESSAGE_MAP()                                                                                   \
protected:                                                                                                         \
    static const MessageMap *GetThisMessageMap();                                                                  \
    const MessageMap *GetMessageMap() const override;

#define KV_BEGIN_MESSAGE_MAP(Class, Base)                                                                          \
    const MessageMap *Class::GetMessageMap() const { return GetThisMessageMap(); }                                 \
    const MessageMap *Class::GetThisMessageMap()                                                                   \
    {                                                                                                              \
        using BaseClass = Base;                                                                                    \
        static const MessageMapEntry entries[] = {

#define KV_END_MESSAGE_MAP()                                                                                       \
        MessageMapEntry{}                                                                                          \
    }                                                                                                              \
    ;                                                                                                              \
    static const MessageMap map{&BaseClass::GetThisMessageMap, entries};                                           \
    return &map;                                                                                                   \
    }
