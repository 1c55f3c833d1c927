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

// The boxes go first, so that the nodes left behind hold no box.
DIAGRAM_MODEL::~DIAGRAM_MODEL()
{
    DeleteAll();
    treeRoot.DeleteChildren();
}

void DIAGRAM_MODEL::RemoveGlueLinksOf(DIAGRAM_ITEM *)
{
    // FIXME: the glue link list is not held yet, so nothing refers to items.
}

void DIAGRAM_MODEL::ForgetObject(DIAGRAM_ITEM *, int)
{
    // FIXME: the flow connections, the outline and the goto connections
    // drop their references to the object once they exist.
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
