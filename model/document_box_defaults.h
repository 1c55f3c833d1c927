// The look a new box takes from the document it is made for: the default
// box attributes and size of its item defaults, then the shape, palette,
// fill colour and fill pattern of the settings' box slot for the box's
// role. Every place that makes a box (outline lines, insertions, pastes,
// imports) styles it here.
#pragma once

class BOX;
class DIAGRAM_MODEL;

// The roles a new box is styled for.
enum BOX_STYLE_KIND {
    STYLE_FLOW_STEP = 0,
    STYLE_IF_HEAD = 1,
    STYLE_CASE_HEAD = 2,
    STYLE_CHOICE = 3, // a branch child
    STYLE_TREE = 4,
    STYLE_ASSISTANT = 5,
    STYLE_START = 6, // never derived: the caller names it
    STYLE_STOP = 7,
    STYLE_DERIVED = 8, // take the role from the box (BoxStyleKind)
};

// If head, Case head, Tree box (an assistant when its assistant bit is
// set), branch child, Stop box, or else flow step.
int BoxStyleKind(const BOX &box);

// Gives the box the document's look for the style kind. Nothing without a
// box or a document, or for a kind that names no role.
void ApplyDocumentBoxDefaults(BOX *box, int styleKind, const DIAGRAM_MODEL *document);
