// Command targets: message-map lookup and the calls of each handler signature.
#include "cmd_target.h"
#include "cmd_ui.h"
#include "framework_ids.h"
#include "message_box.h"
#include "menu.h"
#include "window.h"
#include <new>

const RuntimeClass CmdTarget::classInfo("CmdTarget", nullptr, nullptr);

CmdTarget::~CmdTarget() = default;

const RuntimeClass *CmdTarget::GetRuntimeClass() const
{
    return &classInfo;
}

BOOL CmdTarget::IsKindOf(const RuntimeClass *runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

// The root of the map chain: its null base ends the walks in OnCmdMsg and FindMessageEntry.
const MessageMap *CmdTarget::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {MessageMapEntry{}};
    static const MessageMap map{nullptr, entries};
    return &map;
}

// Virtual, so a lookup starts at the map of the object's own class and reaches the bases' maps
// afterwards.
const MessageMap *CmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

bool EntryMatchesCommand(const MessageMapEntry &entry, UINT id, int code)
{
    if (id < entry.firstId || id > entry.lastId)
        return false;
    // A notification code carries WM_NOTIFY in its high word and the control's code in its low
    // word, so only 16 bits are compared. An entry for code -2 (0xFFFFFFFE) matches 0x004EFFFE,
    // since both low words are 0xFFFE.
    if (code != CN_UPDATE_COMMAND_UI && HIWORD(static_cast<UINT>(code)) == WM_NOTIFY)
        return entry.message == WM_NOTIFY && LOWORD(entry.code) == LOWORD(static_cast<UINT>(code));
    return entry.message == WM_COMMAND && static_cast<int>(entry.code) == code;
}

// The first matching entry decides, with derived maps searched before base maps. If its handler
// passes the command on, FALSE goes back to the caller at once; a second entry for the same
// command in a base map is not tried.
BOOL CmdTarget::OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info)
{
    for (const MessageMap *map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const MessageMapEntry *entry = map->entries; entry->signature != MapSignature::end; ++entry) {
            if (!EntryMatchesCommand(*entry, id, code))
                continue;
            // A pure lookup: the handler does not run and extra is not touched, so a caller may
            // ask about CN_COMMAND with any extra.
            if (info) {
                info->target = this;
                info->entry = entry;
                return TRUE;
            }
            return CallCommandEntry(*entry, id, code, extra);
        }
    return FALSE;
}

// Below WM_REFLECT_BASE the code is ignored and the message alone decides; from there on the
// entry's code must match as well.
const MessageMapEntry *CmdTarget::FindMessageEntry(UINT message, UINT code) const
{
    for (const MessageMap *map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const MessageMapEntry *entry = map->entries; entry->signature != MapSignature::end; ++entry)
            if (entry->message == message && (message < WM_REFLECT_BASE || entry->code == code))
                return entry;
    return nullptr;
}

namespace {

template <class F>
F Restore(MapFunction function)
{
    // The bits are taken back as they were stored, with no check of the type. F must be the
    // handler type that the entry's signature stands for, or the call passes its arguments
    // wrongly.
    return std::bit_cast<F>(function);
}

// The coordinates are signed: a low word of 0xFFF6 gives x = -10, as happens on a monitor left of
// the primary one.
POINT PointOf(LPARAM l)
{
    return POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
}

Window *WindowOf(uintptr_t handle)
{
    return Window::FromHandle(reinterpret_cast<HWND>(handle));
}

} // namespace

// A command that runs out of memory ends with a message, never the
// program: its work is dropped and the documents stay open for saving.
BOOL CmdTarget::CallCommandEntry(const MessageMapEntry &entry, UINT id, int, void *extra)
try {
    const MapFunction f = entry.function;
    // Only the two notification cases may use this pointer; for an update the same extra is a
    // CmdUI.
    auto *notify = static_cast<NotifyInfo *>(extra);
    switch (entry.signature) {
    case MapSignature::v: (this->*Restore<void (CmdTarget::*)()>(f))(); return TRUE;
    case MapSignature::vu: (this->*Restore<void (CmdTarget::*)(UINT)>(f))(id); return TRUE;
    // A BOOL handler decides for itself whether the command is taken; the two void forms above
    // always take it.
    case MapSignature::bu: return (this->*Restore<BOOL (CmdTarget::*)(UINT)>(f))(id);
    case MapSignature::vcmdui: {
        auto *cmdUI = static_cast<CmdUI *>(extra);
        // Cleared before the call, so that a request left by an earlier target of the route does
        // not count as this handler's answer.
        cmdUI->continueRouting = FALSE;
        (this->*Restore<void (CmdTarget::*)(CmdUI *)>(f))(cmdUI);
        return !cmdUI->continueRouting;
    }
    case MapSignature::vnotify:
        if (!notify)
            return FALSE;
        (this->*Restore<void (CmdTarget::*)(NMHDR *, LRESULT *)>(f))(notify->header, notify->result);
        return TRUE;
    case MapSignature::vunotify:
        if (!notify)
            return FALSE;
        (this->*Restore<void (CmdTarget::*)(UINT, NMHDR *, LRESULT *)>(f))(id, notify->header, notify->result);
        return TRUE;
    default: return FALSE;
    }
} catch (const std::bad_alloc &) {
    AppMessageBox(AFX_IDP_COMMAND_FAILURE, MB_ICONEXCLAMATION);
    // TRUE ends the routing, so a command that failed halfway is not offered to another target as
    // well.
    return TRUE;
}

// Unpacks wParam and lParam into the arguments of the handler's signature. Void handlers answer
// the message with 0; the others' results are returned as they are.
LRESULT CmdTarget::CallMessageEntry(const MessageMapEntry &entry, UINT message, WPARAM w, LPARAM l)
{
    const MapFunction f = entry.function;
    using S = MapSignature;
    switch (entry.signature) {
    case S::lwl: return (this->*Restore<LRESULT (CmdTarget::*)(WPARAM, LPARAM)>(f))(w, l);
    case S::v: (this->*Restore<void (CmdTarget::*)()>(f))(); return 0;
    case S::vTimer: (this->*Restore<void (CmdTarget::*)(UINT_PTR)>(f))(w); return 0;
    case S::iCreate: return (this->*Restore<int (CmdTarget::*)(CREATESTRUCT *)>(f))(reinterpret_cast<CREATESTRUCT *>(l));
    // Sizes are read as unsigned words, 0 to 65535, unlike the signed coordinates of vXY below.
    case S::vSize:
        (this->*Restore<void (CmdTarget::*)(UINT, int, int)>(f))(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
        return 0;
    case S::vXY: (this->*Restore<void (CmdTarget::*)(int, int)>(f))(GET_X_LPARAM(l), GET_Y_LPARAM(l)); return 0;
    case S::bDC: return (this->*Restore<BOOL (CmdTarget::*)(DeviceContext *)>(f))(reinterpret_cast<DeviceContext *>(w));
    case S::vMouse: (this->*Restore<void (CmdTarget::*)(UINT, POINT)>(f))(static_cast<UINT>(w), PointOf(l)); return 0;
    // The low word of wParam holds the key flags and the high word the signed wheel distance:
    // 0xFF880000 gives -120, one notch backwards.
    case S::bWheel:
        return (this->*Restore<BOOL (CmdTarget::*)(UINT, short, POINT)>(f))(LOWORD(w), GET_WHEEL_DELTA_WPARAM(w),
                                                                            PointOf(l));
    // The low word of lParam is the repeat count, the high word the key's flags.
    case S::vKey:
        (this->*Restore<void (CmdTarget::*)(UINT, UINT, UINT)>(f))(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
        return 0;
    case S::vWindow: // WM_CAPTURECHANGED names the new capture window in lParam
        (this->*Restore<void (CmdTarget::*)(Window *)>(f))(
            WindowOf(message == WM_CAPTURECHANGED ? static_cast<uintptr_t>(l) : w));
        return 0;
    case S::vScroll:
        (this->*Restore<void (CmdTarget::*)(UINT, UINT, Window *)>(f))(LOWORD(w), HIWORD(w),
                                                                       WindowOf(static_cast<uintptr_t>(l)));
        return 0;
    // The hit-test code arrives as an unsigned word, so a negative one such as HTERROR (-2)
    // reaches the handler as 65534.
    case S::bSetCursor:
        return (this->*Restore<BOOL (CmdTarget::*)(Window *, UINT, UINT)>(f))(WindowOf(w), LOWORD(l), HIWORD(l));
    // A menu asked for by keyboard has lParam -1, which the signed unpacking turns into the point
    // (-1, -1).
    case S::vContextMenu: (this->*Restore<void (CmdTarget::*)(Window *, POINT)>(f))(WindowOf(w), PointOf(l)); return 0;
    case S::vDrop: (this->*Restore<void (CmdTarget::*)(HDROP)>(f))(reinterpret_cast<HDROP>(w)); return 0;
    case S::vInitMenuPopup:
        (this->*Restore<void (CmdTarget::*)(Menu *, UINT, BOOL)>(f))(Menu::FromHandle(reinterpret_cast<HMENU>(w)),
                                                                     LOWORD(l), HIWORD(l));
        return 0;
    case S::vActivate:
        (this->*Restore<void (CmdTarget::*)(UINT, Window *, BOOL)>(f))(LOWORD(w), WindowOf(static_cast<uintptr_t>(l)),
                                                                       HIWORD(w));
        return 0;
    case S::vMdiActivate: { // wParam: the window deactivated, lParam: the one activated
        Window *activated = WindowOf(static_cast<uintptr_t>(l));
        // The handler is told TRUE only by the window that is being activated. The null test comes
        // first because the cast gives null for a target that is no window, and two nulls would
        // otherwise compare equal.
        const BOOL activate = activated && activated == dynamic_cast<Window *>(this);
        (this->*Restore<void (CmdTarget::*)(BOOL, Window *, Window *)>(f))(activate, activated, WindowOf(w));
        return 0;
    }
    case S::vShow: (this->*Restore<void (CmdTarget::*)(BOOL, UINT)>(f))(static_cast<BOOL>(w), static_cast<UINT>(l)); return 0;
    case S::vSysCommand: (this->*Restore<void (CmdTarget::*)(UINT, LPARAM)>(f))(static_cast<UINT>(w), l); return 0;
    case S::iMouseActivate:
        return (this->*Restore<int (CmdTarget::*)(Window *, UINT, UINT)>(f))(WindowOf(w), LOWORD(l), HIWORD(l));
    // Signatures that belong to commands alone end here, without a call.
    default: return 0;
    }
}
