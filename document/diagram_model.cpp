#include "diagram_model.h"

DIAGRAM_MODEL::DIAGRAM_MODEL()
{
    pageBreaks.diagram = this;
    pageLayout.diagram = this;
}

void DIAGRAM_MODEL::RemoveGlueLinksOf(DIAGRAM_ITEM *)
{
    // FIXME: the glue link list is not held yet, so nothing refers to items.
}
