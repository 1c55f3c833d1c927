// The modal Default Box Shapes dialog (template 177, TOOL_ID 355): the
// shape, palette, fill colour and pattern of each of the eight kinds of new
// box, edited on one shape page (template 181) with a box-type list. OK
// keeps the edited set; Cancel changes nothing.
#pragma once
#include "tab_dialog.h"
#include "model/diagram_attr_set.h"

class SHAPE_PALETTE_PAGE;

class DEFAULT_BOX_SHAPES_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(DEFAULT_BOX_SHAPES_DLG)
public:
    static constexpr UINT IDD = 177;
    static constexpr int TOOL_ID = 355;

    explicit DEFAULT_BOX_SHAPES_DLG(Window *parent);

    void SetAttributes(const DIAGRAM_ATTR_SET &set) { attributes.CopyFrom(set); }
    const DIAGRAM_ATTR_SET &GetAttributes() const { return attributes; }
    void CreatePages() override;
    void Apply() override; // the page's slots into the set
    SHAPE_PALETTE_PAGE *GetShapePage() const;

private:
    DIAGRAM_ATTR_SET attributes;
};
