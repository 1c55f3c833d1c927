/*
 * Both ends of the drop query: the target answers with its handler's address cast to an LRESULT,
 * and the dragging side casts it back.
 */
#include "drag_drop_handler.h"
#include "query_messages.h"

LRESULT AnswerDropHandlerQuery(CDragDropHandler &handler, Window *window)
{
    if (!handler.GetAttachedWindow())
        handler.Attach(window);
    return reinterpret_cast<LRESULT>(&handler);
}

CDragDropHandler *FindDropHandler(POINT screenPoint, HWND *window)
{
    const HWND target = WindowFromPoint(screenPoint);
    if (window)
        *window = target;
    if (!target)
        return nullptr;
    return reinterpret_cast<CDragDropHandler *>(::SendMessage(target, WMU_GET_DROP_HANDLER, 0, 0));
}
