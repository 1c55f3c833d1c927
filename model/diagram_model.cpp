/*
 * Wires a diagram's members together, tears them down in a fixed order and keeps outline,
 * connections and document in step when single objects go. Deletion works from two sides: item
 * destructors call back into RemoveGlueLinksOf and TellItemDeleted, while ForgetObject and
 * RemoveGotoOfLine clear references before an item dies. RemoveGotoOfLine and ShowItem also set
 * outline.needsRebuild to request a rebuild. Calls to the document sit behind a null check, so a
 * scratch diagram works without one.
 */
#include "diagram_model.h"
#include "model/item_text_parser.h"
#include "outline_view_link.h"
#include "document_link.h"

DIAGRAM_MODEL::DIAGRAM_MODEL()
{
    diagram = this;
    treeRoot.SetDiagram(this);
    int counter = -1;
    treeRoot.NumberPreorder(counter);
    pageBreaks.diagram = this;
    pageLayout.diagram = this;
    pageLayout.crossings.diagram = this;
    layerList = {&titles,       &flowConnections, &gotoConnections, this,         &freeObjects,
                 &drawingLines, &freeObjects2,    &pictureList,     &deployTables};
}

// The lines go first, while every list they may reach stands; then the
// boxes, so that the nodes left behind hold no box.
DIAGRAM_MODEL::~DIAGRAM_MODEL()
{
    // The glue links go first: no item destroyed after them reaches the
    // glue list (see RemoveGlueLinksOf).
    glueLinks.DeleteAll();
    // Destructors of items still in their lists call TellItemDeleted, so document must be null or
    // point to a living document here.
    outline.DeleteAll();
    gotoConnections.DeleteAll();
    drawingLines.DeleteAll();
    flowConnections.DeleteAll();
    freeObjects2.DeleteAll();
    freeObjects.DeleteAll();
    deployTables.DeleteAll();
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
    TellItemDeleted(item);
    const auto *box = dynamic_cast<const BOX *>(item);
    if (box)
        flowConnections.DeleteLinesOf(box, 0);
    outline.ForgetObject(item);
    if (box) {
        gotoConnections.DeleteLinesOf(box, 0);
        deployTables.OnBoxDeleted(box);
    }
}

// The connection itself goes with the next synchronisation of the goto
// lines, which the rebuild request brings.
void DIAGRAM_MODEL::RemoveGotoOfLine(CONNECTION_LINE *line)
{
    OUTLINE_ITEM *gotoLine = outline.FindGotoLine(line);
    if (!gotoLine)
        return;
    // Copied now, because the line is deleted before its text is needed below.
    const std::string text = gotoLine->GetText();
    gotoLine->DropLink();
    if (outline.view)
        outline.view->RemoveLine(gotoLine);
    // Told here because the destructor, run after the line has left the outline, no longer finds
    // the diagram.
    TellItemDeleted(gotoLine);
    outline.Remove(gotoLine);
    delete gotoLine;
    outline.needsRebuild = 1;
    // The deleted line must be out of the outline by now, or it would count as a goto still naming
    // the target and keep the labels.
    RemoveOrphanLabelLines(text);
}

void DIAGRAM_MODEL::RemoveOrphanLabelLines(const std::string &gotoText)
{
    ITEM_TEXT_PARSER parser;
    parser.Parse(gotoText);
    const std::string target = parser.GetGotoTarget();
    std::vector<OUTLINE_ITEM *> labels;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(outline)) {
        if (line->lineType != OUTLINE_GOTO && line->lineType != OUTLINE_LABEL)
            continue;
        parser.Parse(line->GetText());
        // One remaining goto keeps all labels of the target, even those already collected, so
        // nothing is deleted until the whole outline has been read.
        if (line->lineType == OUTLINE_GOTO && parser.GetGotoTarget() == target)
            return;
        if (line->lineType == OUTLINE_LABEL && parser.GetLabelName() == target)
            labels.push_back(line);
    }
    for (OUTLINE_ITEM *line : labels) {
        if (outline.view)
            outline.view->RemoveLine(line);
        TellItemDeleted(line);
        outline.Remove(line);
        delete line;
    }
}

void DIAGRAM_MODEL::AddGotoOutlineLines()
{
    outline.AddGotoItemsForAll();
}

void DIAGRAM_MODEL::ShowItem(OUTLINE_ITEM *line)
{
    BOX_NODE *node = line ? line->GetBoxNode() : nullptr;
    if (!node)
        return;
    // State 1 becomes 0; any other state becomes 1.
    node->SetExpandState(node->GetExpandState() == 1 ? 0 : 1);
    outline.ShowExpandedBoxes();
    outline.needsRebuild = 1;
}

// A model without a document records nothing.
void DIAGRAM_MODEL::SaveUndo(OBJ_LIST *owner, int action)
{
    if (document)
        document->RecordUndoStep(owner, action);
}

int DIAGRAM_MODEL::IsCenteringOn() const
{
    return document ? document->IsCenteringOn() : 0;
}

POINT DIAGRAM_MODEL::OrientOffset(int x1, int y1, int x2, int y2) const
{
    const int dx = x1 - x2, dy = y1 - y2;
    // A drag from (10, 20) to (15, 50) has dx 5 and dy 30, so orientations 0 to 3 give (5, 30),
    // (30, -5), (5, -30) and (30, 5).
    switch (settings.orientation) {
    case 0:
        return {dx, dy};
    case 1:
        return {dy, x2 - x1};
    case 2:
        return {dx, y2 - y1};
    case 3:
        return {dy, dx};
    default:
        return {x1, y1};
    }
}

void DIAGRAM_MODEL::TellItemDeleted(const DIAGRAM_ITEM *item)
{
    if (document && item)
        document->ItemDeleted(item);
}
