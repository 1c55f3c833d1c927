// An empty view that holds a document window's pane until the view that
// belongs there is built; it shows the window's background only.
#pragma once
#include "platform/ui/view.h"

class PANE_PLACEHOLDER : public View {
    KV_DECLARE_DYNCREATE(PANE_PLACEHOLDER)
public:
    void OnDraw(DeviceContext *dc) override;
};
