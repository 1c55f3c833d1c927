#include "document_box_defaults.h"
#include "box.h"
#include "diagram_model.h"

namespace {

// The settings' slot of each style kind: the slots run flow step, Stop,
// Start, assistant, If head, Case head, choice, Tree.
constexpr int SLOT_OF_KIND[] = {
    SLOT_FLOW_STEP, SLOT_IF_HEAD, SLOT_CASE_HEAD, SLOT_CHOICE,
    SLOT_TREE,      SLOT_ASSISTANT, SLOT_START,   SLOT_STOP,
};

} // namespace

int BoxStyleKind(const BOX &box)
{
    const ITEM_ATTRIBUTES &a = box.attributes;
    switch (a.constructType) {
    case BOX_IF: return STYLE_IF_HEAD;
    case BOX_CASE: return STYLE_CASE_HEAD;
    case BOX_TREE: return a.IsAssistant() ? STYLE_ASSISTANT : STYLE_TREE;
    default:
        if (a.IsBranchChild())
            return STYLE_CHOICE;
        return a.IsStop() ? STYLE_STOP : STYLE_FLOW_STEP;
    }
}

void ApplyDocumentBoxDefaults(BOX *box, int styleKind, const DIAGRAM_MODEL *document)
{
    if (!box || !document)
        return;
    if (styleKind == STYLE_DERIVED)
        styleKind = BoxStyleKind(*box);
    if (styleKind < STYLE_FLOW_STEP || styleKind > STYLE_STOP)
        return;
    const ITEM_DEFAULTS &defaults = document->itemDefaults;
    ATTRIBUTE_CHANGES changes;
    changes.FromAttributes(defaults.boxLook);
    box->attributes.ApplyChanges(changes);
    box->width = defaults.halfWidth;
    box->height = defaults.halfHeight;
    const DIAGRAM_SETTINGS &settings = document->settings;
    const int slot = SLOT_OF_KIND[styleKind];
    box->attributes.shape = static_cast<uint16_t>(settings.boxShapes[slot]);
    box->attributes.fillColor = static_cast<uint8_t>(settings.boxFillColors[slot]);
    box->attributes.palette = static_cast<uint8_t>(settings.boxPalettes[slot]);
    ITEM_ATTRIBUTES::SetField(box->attributes.flagWord, 11, 5, settings.boxFillPatterns[slot]);
    box->Recalc(); // the shape, the font or the size changed: fit the text again
}
