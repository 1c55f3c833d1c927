/*
 * Lets the framework create DIAGRAM_VIEW at run time from its class.
 */
#include "diagram_view.h"

KV_IMPLEMENT_DYNCREATE(DIAGRAM_VIEW, View)

void DIAGRAM_VIEW::OnDraw(DeviceContext *) {}
