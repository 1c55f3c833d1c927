/*
 * Routes the save question and the close to the stub's counting handlers.
 */
#include "gorva_window_stub.h"

KV_BEGIN_MESSAGE_MAP(EDITOR_STUB, Window)
    MapMessage(WMU_QUERY_SAVE_SHAPE, &EDITOR_STUB::OnQuerySave),
    MapWm<WM_CLOSE>(&EDITOR_STUB::OnClose),
KV_END_MESSAGE_MAP()
