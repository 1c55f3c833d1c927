#include "diagram_model.h"

DIAGRAM_MODEL::DIAGRAM_MODEL()
{
    diagram = this;
    treeRoot.SetDiagram(this);
    int counter = -1;
    treeRoot.NumberPreorder(counter);
    pageBreaks.diagram = this;
    pageLayout.diagram = this;
}

// The lines go first, while every list they may reach stands; then the
// boxes, so that the nodes left behind hold no box.
DIAGRAM_MODEL::~DIAGRAM_MODEL()
{
    // The glue links go first: no item destroyed after them reaches the
    // glue list (see RemoveGlueLinksOf).
    glueLinks.DeleteAll();
    gotoConnections.DeleteAll();
    drawingLines.DeleteAll();
    flowConnections.DeleteAll();
    freeObjects2.DeleteAll();
    freeObjects.DeleteAll();
    titles.DeleteAll();
    DeleteAll();
    treeRoot.DeleteChildren();
}

void DIAGRAM_MODEL::RemoveGlueLinksOf(DIAGRAM_ITEM *item)
{
    // Only an item that a link names reaches the list.
    if (item && item->glueRefs.value > 0)
        glueLinks.RemoveLinksTo(item);
}

void DIAGRAM_MODEL::ForgetObject(DIAGRAM_ITEM *item, int)
{
    const auto *box = dynamic_cast<const BOX *>(item);
    if (!box)
        return;
    flowConnections.DeleteLinesOf(box, 0);
    // FIXME: the outline drops its reference to the object once it exists.
    gotoConnections.DeleteLinesOf(box, 0);
}

void DIAGRAM_MODEL::RemoveGotoOfLine(CONNECTION_LINE *)
{
    // FIXME: removes the line's goto line from the outline, then the label
    // lines that no other goto line names, once the outline exists.
}

void DIAGRAM_MODEL::SaveUndo(OBJ_LIST *, int)
{
    // FIXME: forwards to the document's undo step recording once the
    // document exists; a model without a document records nothing.
}

int DIAGRAM_MODEL::Rebuild(int)
{
    // FIXME: runs the layout engine once it exists.
    return 0;
}
