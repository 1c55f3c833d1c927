// The canvas: the view that draws a diagram.
// FIXME: only what the document template's registration needs; drawing,
// zoom, scrolling and the canvas's messages come with the canvas.
#pragma once
#include "platform/ui/view.h"

class DIAGRAM_VIEW : public View {
    KV_DECLARE_DYNCREATE(DIAGRAM_VIEW)
public:
    void OnDraw(DeviceContext *dc) override;
};
