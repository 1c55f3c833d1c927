// The base of everything that receives commands: windows, documents,
// document templates and the application. OnCmdMsg looks a command up in
// the object's message map and its bases' and runs it; classes that route
// commands further (frames, views, documents) override it.
#pragma once
#include "message_map.h"
#include "runtime_class.h"

// Where a command's handler was found, when OnCmdMsg is only asked.
struct CmdHandlerInfo {
    CmdTarget *target = nullptr;
    const MessageMapEntry *entry = nullptr;
};

// The extra data of a WM_NOTIFY notification routed through OnCmdMsg.
struct NotifyInfo {
    NMHDR *header = nullptr;
    LRESULT *result = nullptr;
};

class CmdTarget {
public:
    static const RuntimeClass classInfo;

    CmdTarget() = default;
    virtual ~CmdTarget();
    CmdTarget(const CmdTarget &) = delete;
    CmdTarget &operator=(const CmdTarget &) = delete;

    virtual const RuntimeClass *GetRuntimeClass() const;
    BOOL IsKindOf(const RuntimeClass *runtimeClass) const;

    // code: CN_COMMAND, CN_UPDATE_COMMAND_UI (extra is the CmdUI), a
    // control's notification code, or NotifyCode(code) for WM_NOTIFY (extra
    // is a NotifyInfo). With info the handler is only looked up, not run.
    // TRUE when a handler took the command.
    virtual BOOL OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info);

protected:
    static const MessageMap *GetThisMessageMap();
    virtual const MessageMap *GetMessageMap() const;

    // The first entry for a message (not a command) in this object's maps.
    const MessageMapEntry *FindMessageEntry(UINT message, UINT code = 0) const;
    // Runs a window-message entry; handled is FALSE when a BOOL handler declined.
    LRESULT CallMessageEntry(const MessageMapEntry &entry, UINT message, WPARAM wParam, LPARAM lParam);
    // Runs a command, update or notification entry; FALSE when the handler
    // passed the command on.
    BOOL CallCommandEntry(const MessageMapEntry &entry, UINT id, int code, void *extra);
};

// Whether a message map entry answers a command of this id and code.
bool EntryMatchesCommand(const MessageMapEntry &entry, UINT id, int code);
