/*
 * Handles a box's life, its text and its selection. Text changes funnel into SetOwnText, which
 * drops the fitted lines and takes a fresh stamp, so cached results keyed on either go stale
 * together. Selection runs from the base class to the worksheet row in analysis mode, otherwise to
 * the outline line. Construction and destruction draw on a pool shared by the boxes, and the
 * destructor detaches the outline line and tree node.
 */
#include "box.h"
#include "analysis_link.h"
#include "box_node.h"
#include "diagram_model.h"
#include "fixed_pool.h"
#include "outline_item.h"
#include "platform/win_math.h"

BOX::BOX(const char *newText)
    : SIZED_ITEM(ITEM_BOX, 0, 0, DEFAULT_HALF_WIDTH, DEFAULT_HALF_HEIGHT)
{
    SetOwnText(newText);
}

BOX::BOX(ITEM_KIND itemKind)
    : SIZED_ITEM(itemKind, 0, 0, DEFAULT_HALF_WIDTH, DEFAULT_HALF_HEIGHT)
{
    if (itemKind == ITEM_TITLE)
        attributes.ApplyTitlePreset();
}

BOX::BOX(const BOX &other)
    : SIZED_ITEM(other.kind, 0, 0, other.width, other.height),
      attributes(other.attributes),
      pictureId(other.pictureId),
      ownOffset(other.ownOffset),
      branchOffset(other.branchOffset),
      savedHalfSize(other.savedHalfSize),
      text(other.text),
      notes(other.notes),
      attachments(other.attachments)
{
    showItems.Copy(other.showItems);
}

BOX::~BOX()
{
    if (outlineLine)
        outlineLine->DropLink();
    // The link is cleared before the node is told, so code reached through ReleaseBox already sees
    // a box without a node.
    if (BOX_NODE *node = treeNode) {
        treeNode = nullptr;
        node->ReleaseBox();
    }
}

void BOX::Select(int flag)
{
    DIAGRAM_ITEM::Select(flag);
    DIAGRAM_MODEL *model = GetDiagram();
    if (!model)
        return;
    if (model->analysisMode) {
        if (selected)
            OnWalkStep();
        return;
    }
    // Comparing the two states first ends the exchange once line and box agree.
    if (outlineLine && outlineLine->GetOwner() == &model->outline && outlineLine->selected != selected)
        outlineLine->Select(flag);
}

void BOX::OnWalkStep()
{
    DIAGRAM_MODEL *model = GetDiagram();
    if (model && model->analysisMode && model->analysisLink)
        model->analysisLink->ShowSheetRow(sheetRow);
}

void BOX::SetText(const char *newText)
{
    if (treeNode)
        treeNode->SetText(newText);
    else
        SetOwnText(newText);
}

void BOX::SetOwnText(const char *newText)
{
    Recalc();
    text = newText ? std::optional<std::string>(newText) : std::nullopt;
    textStamp = NextTextStamp();
}

uint32_t BOX::NextTextStamp()
{
    static uint32_t last = 0;
    // The first stamp is 1, so a reader can use 0 for "nothing kept yet" until the counter wraps.
    return ++last;
}

void BOX::SetNotes(const char *newNotes)
{
    notes = newNotes ? std::optional<std::string>(newNotes) : std::nullopt;
}

void BOX::SetAttachments(const char *newAttachments)
{
    attachments = newAttachments ? std::optional<std::string>(newAttachments) : std::nullopt;
}

bool BOX::HitTestAttachmentMark(POINT pt) const
{
    if (!HasAttachments())
        return false;
    const RECT r = GetRect();
    // With r.right 148 and r.top 76, x 148 to 160 and y 76 to 85 hit; PtInRect leaves out the
    // right and bottom edges.
    const RECT mark{r.right, r.top, r.right + 13, r.top + 10};
    return PtInRect(&mark, pt) != FALSE;
}

void BOX::Recalc()
{
    attributes.SetTextFits(false);
    textLines.clear();
    fitKey = 0;
}

void BOX_SNAPSHOT::FromBox(const BOX *box)
{
    if (!box)
        return;
    index = box->index;
    x = box->x;
    y = box->y;
    ownOffset = box->ownOffset;
    branchOffset = box->branchOffset;
    laneRow = box->laneRow;
    laneColumn = box->laneColumn;
    attributes = box->attributes;
}

void *BOX::operator new(size_t size)
{
    return FIXED_POOL<BOX>::Take(size);
}

void BOX::operator delete(void *block, size_t size)
{
    FIXED_POOL<BOX>::Give(block, size);
}
