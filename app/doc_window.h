// The document window: the MDI child frame of a diagram document.
// FIXME: only what the document template's registration needs; its
// splitters (canvas, worksheet, outline), mode switching and private
// messages come with the document window.
#pragma once
#include "platform/ui/mdi_child.h"

class DOC_WINDOW : public MdiChild {
    KV_DECLARE_DYNCREATE(DOC_WINDOW)
};
