// The wizard's drag-and-drop protocol. A control that drags asks the window
// under the drop point for its handler (WMU_GET_DROP_HANDLER, sent) and then
// talks only to that handler; a window that does not know the message
// answers 0 and is no drop target. Every point is in screen coordinates.
#pragma once
#include "platform/ui/window.h"
#include <string>

class CSQLItem;

class CDragDropHandler {
public:
    virtual ~CDragDropHandler() = default;
    // Feedback while a drag hovers over the target.
    virtual int DragOver(int /*x*/, int /*y*/) { return 0; }
    virtual Window *GetAttachedWindow() const { return nullptr; }
    // Keeps the window when it is of the handler's own control class.
    virtual BOOL Attach(Window *window) = 0;
    // item: the dragged table or field, or null for a text or a list selection.
    virtual BOOL CanDrop(int /*x*/, int /*y*/, CSQLItem * /*item*/) { return TRUE; }
    virtual BOOL DropText(int /*x*/, int /*y*/, const std::string & /*text*/) { return FALSE; }
    virtual BOOL Drop(int /*x*/, int /*y*/, CSQLItem * /*item*/) { return FALSE; }
};

// The answer of a drop target to WMU_GET_DROP_HANDLER: the handler, attached
// to the window first when it is not attached yet.
LRESULT AnswerDropHandlerQuery(CDragDropHandler &handler, Window *window);

// The window under the screen point and its handler (null when it has none).
CDragDropHandler *FindDropHandler(POINT screenPoint, HWND *window = nullptr);
