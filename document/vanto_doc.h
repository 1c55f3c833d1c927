// The diagram document, one per open file: it owns its diagram model.
// FIXME: only what the document template's registration needs; opening,
// saving, undo, the views and the document's commands come with the
// document's lifecycle.
#pragma once
#include "document/diagram_model.h"
#include "platform/ui/document.h"

class VANTO_DOC : public Document {
    KV_DECLARE_DYNCREATE(VANTO_DOC)
public:
    VANTO_DOC();
    ~VANTO_DOC() override;

    DIAGRAM_MODEL model;
    int32_t analysisMode = 0; // 1 analysis mode, 0 diagram mode
};
