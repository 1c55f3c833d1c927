// Everything one diagram holds. Every member list points back to the model.
// FIXME: holds only the members that the object model's items, fonts and
// page breaks need so far; the box list base, the connection lists, glue
// links, free objects, tables, titles, tree, settings, outline and the rest
// join as their subsystems are built.
#pragma once
#include "app/page_layout.h"
#include "model/font_table.h"
#include "model/page_breaks.h"

class DIAGRAM_ITEM;

class DIAGRAM_MODEL {
public:
    DIAGRAM_MODEL();
    DIAGRAM_MODEL(const DIAGRAM_MODEL &) = delete;
    DIAGRAM_MODEL &operator=(const DIAGRAM_MODEL &) = delete;

    // Deletes every glue link that refers to the item; every diagram item's
    // destructor calls it.
    void RemoveGlueLinksOf(DIAGRAM_ITEM *item);

    FONT_TABLE fonts;       // file section 6
    PAGE_BREAKS pageBreaks; // file section 1
    PAGE_LAYOUT pageLayout; // file section 15
};
