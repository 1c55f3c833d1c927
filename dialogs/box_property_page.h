// What the box property windows edit, and the base of the pages that edit
// it: the unpacked look of the current box (or of the defaults), the items
// it shows, its full size as edited and as loaded, and its font. A window
// holds one BOX_PROPERTY_VALUES and hands it to each of its pages, which
// load their controls from it (SetValues) and store them back (GetValues).
#pragma once
#include "obj_property_base.h"
#include "model/item_attributes.h"
#include "model/show_items.h"
#include "platform/gdi/font.h"

struct BOX_PROPERTY_VALUES {
    ATTRIBUTE_CHANGES set;
    SHOW_ITEMS items;
    // Full sizes in canvas units, twice the box's half sizes.
    int32_t width = 48, height = 24, loadedWidth = 48, loadedHeight = 24;
    LOGFONT font{};
};

class BOX_PROPERTY_PAGE : public OBJ_PROPERTY_BASE {
    KV_DECLARE_DYNAMIC(BOX_PROPERTY_PAGE)
public:
    BOX_PROPERTY_PAGE(UINT templateId, Window *parent, BOX_PROPERTY_VALUES *values)
        : OBJ_PROPERTY_BASE(templateId, parent), shared(values)
    {
    }
    virtual void SetValues() = 0; // the window's values into the page's controls
    virtual void GetValues() = 0; // the page's controls into the window's values

protected:
    BOX_PROPERTY_VALUES *shared;
};
