/*
 * Draws nothing, leaving the pane blank, and implements the view's dynamic creation.
 */
#include "pane_placeholder.h"

KV_IMPLEMENT_DYNCREATE(PANE_PLACEHOLDER, View)

void PANE_PLACEHOLDER::OnDraw(DeviceContext *) {}
