// Outline lines: construction, text, links to their objects, neighbours
// and level shifts.
#include "outline_item.h"
#include "diagram_model.h"
#include "fixed_pool.h"
#include "model/box.h"
#include "model/box_node.h"
#include "outline_list.h"
#include "outline_view_link.h"
#include "document_link.h"

OUTLINE_ITEM::OUTLINE_ITEM() : DIAGRAM_ITEM(ITEM_OUTLINE_LINE) {}

OUTLINE_ITEM::OUTLINE_ITEM(DIAGRAM_ITEM *object) : DIAGRAM_ITEM(ITEM_OUTLINE_LINE)
{
    // Linking comes first, so a box that already had a line is taken over from it. A box without a
    // tree node starts at level 0.
    Link(object);
    if (!object)
        return;
    if (object->kind == ITEM_BOX) {
        lineType = OUTLINE_BOX;
        const BOX *box = static_cast<const BOX *>(object);
        level = box->treeNode ? box->treeNode->flowLevel : 0;
    } else if (object->kind == ITEM_TITLE) {
        lineType = OUTLINE_TITLE;
    } else if (object->kind == ITEM_CONNECTION) {
        lineType = OUTLINE_GOTO;
    }
}

// A box points back to one line only, so the copy does not take over the link. A copy of a linked
// line therefore starts with no text; type and level are kept.
OUTLINE_ITEM::OUTLINE_ITEM(const OUTLINE_ITEM &other)
    : DIAGRAM_ITEM(ITEM_OUTLINE_LINE), lineType(other.lineType), level(other.level)
{
    if (!other.linked)
        text = other.text;
}

OUTLINE_ITEM::~OUTLINE_ITEM()
{
    // Clears the box's pointer back to this line, which would otherwise outlive the line.
    Link(nullptr);
    lineType = OUTLINE_TEXT;
}

// ---- links ---------------------------------------------------------------

static bool IsBoxKind(uint8_t kind)
{
    return kind == ITEM_BOX || kind == ITEM_TITLE;
}

// Keeps both directions in step: a line linked to a box is that box's outlineLine. Linking the
// same object again changes nothing.
void OUTLINE_ITEM::Link(DIAGRAM_ITEM *object)
{
    if (object == linked)
        return;
    DropLink();
    linked = object;
    linkedKind = object ? object->kind : uint8_t(ITEM_NONE);
    BOX *box = object && IsBoxKind(linkedKind) ? dynamic_cast<BOX *>(object) : nullptr;
    if (object && IsBoxKind(linkedKind) && !box)
        linkedKind = ITEM_NONE; // an object of a box kind that is no box stays unclassified
    if (!box)
        return;
    // The former line's DropLink also sets box->outlineLine to null, so the new pointer must be
    // stored after it.
    if (box->outlineLine && box->outlineLine != this)
        box->outlineLine->DropLink();
    box->outlineLine = this;
}

void OUTLINE_ITEM::DropLink()
{
    if (linked && IsBoxKind(linkedKind)) {
        // The static cast holds because Link keeps a box kind only after its dynamic cast
        // succeeded. The box is read here, so it must still exist when the link is dropped.
        BOX *box = static_cast<BOX *>(linked);
        if (box->outlineLine == this)
            box->outlineLine = nullptr;
    }
    linked = nullptr;
    linkedKind = ITEM_NONE;
}

BOX *OUTLINE_ITEM::GetBox() const
{
    // A linked title gives null here, so the box-line walks pass over it and Select does not reach
    // it.
    return linkedKind == ITEM_BOX ? static_cast<BOX *>(linked) : nullptr;
}

BOX_NODE *OUTLINE_ITEM::GetBoxNode() const
{
    const BOX *box = GetBox();
    return box ? box->treeNode : nullptr;
}

OUTLINE_LIST *OUTLINE_ITEM::GetOutline() const
{
    return IsLinked() ? dynamic_cast<OUTLINE_LIST *>(GetOwner()) : nullptr;
}

// ---- text ----------------------------------------------------------------

const char *OUTLINE_ITEM::GetText() const
{
    // The object owns the text; the copy is refreshed on each call, and the returned pointer holds
    // until this line's text is next changed or fetched.
    if (linked && IsBoxKind(linkedKind)) {
        const char *own = linked->GetText();
        text = own ? own : "";
    }
    return text.c_str();
}

void OUTLINE_ITEM::SetText(const char *newText)
{
    text.clear();
    if (linked && IsBoxKind(linkedKind))
        linked->SetText(newText ? newText : "");
    else if (newText)
        text = newText;
}

// ---- selection -----------------------------------------------------------

void OUTLINE_ITEM::Select(int flag)
{
    // The line's own mark is set first and the box is called only when its mark differs, so a call
    // back from a box that is already marked goes no further.
    selected = static_cast<uint8_t>(flag);
    if (BOX *box = GetBox(); box && box->selected != selected)
        box->Select(flag);
}

void OUTLINE_ITEM::SelectAndShow(int flag)
{
    Select(flag);
    OUTLINE_LIST *outline = GetOutline();
    if (!outline || !outline->view)
        return;
    if (flag)
        outline->view->ScrollToLine(lineNumber, TRUE);
    outline->view->RefreshSelectionMarks();
}

// ---- neighbours ----------------------------------------------------------

OUTLINE_ITEM *OUTLINE_ITEM::PrevBoxLine() const
{
    OUTLINE_ITEM *line = PrevLine();
    while (line && !line->GetBox())
        line = line->PrevLine();
    return line;
}

OUTLINE_ITEM *OUTLINE_ITEM::NextBoxLine() const
{
    OUTLINE_ITEM *line = NextLine();
    while (line && !line->GetBox())
        line = line->NextLine();
    return line;
}

OUTLINE_ITEM *OUTLINE_ITEM::PrevMainBoxLine() const
{
    OUTLINE_ITEM *line = PrevBoxLine();
    // GetBox needs no null test, because PrevBoxLine stops only at a line with a box or at the
    // end.
    while (line && line->GetBox()->attributes.IsAssistant())
        line = line->PrevBoxLine();
    return line;
}

OUTLINE_ITEM *OUTLINE_ITEM::PrevVisibleLine() const
{
    OUTLINE_ITEM *line = PrevLine();
    while (line && !line->visible)
        line = line->PrevLine();
    return line;
}

OUTLINE_ITEM *OUTLINE_ITEM::NextVisibleLine() const
{
    OUTLINE_ITEM *line = NextLine();
    while (line && !line->visible)
        line = line->NextLine();
    return line;
}

// ---- reset and unlink ----------------------------------------------------

void OUTLINE_ITEM::Reset()
{
    Link(nullptr);
    lineType = OUTLINE_TEXT;
    text.clear();
    level = 0;
    kind = ITEM_OUTLINE_LINE;
    visible = 1;
}

void OUTLINE_ITEM::UnlinkObject()
{
    // A selected line makes the document's current object none first.
    if (selected)
        if (DIAGRAM_MODEL *diagram = GetDiagram(); diagram && diagram->document)
            diagram->document->MakeCurrent(0, nullptr);
    if (BOX *box = GetBox()) {
        // The link is dropped before the box is destroyed, so that neither side still points to
        // the other. A box in a BOX_LIST has to go through that list; a box outside one is deleted
        // directly.
        DropLink();
        if (auto *boxes = dynamic_cast<BOX_LIST *>(box->GetList()))
            boxes->DeleteBox(box);
        else
            delete box;
    } else if (GetConnection()) {
        DeleteLinkedConnection();
    }
    // Reset sets the level to 0, so it is saved around the call: a line at level 3 becomes a plain
    // text line at level 3.
    const int32_t keep = level;
    Reset();
    level = keep;
}

void OUTLINE_ITEM::UnlinkAndRemoveEdit()
{
    UnlinkObject();
    if (OUTLINE_LIST *outline = GetOutline(); outline && outline->view)
        outline->view->RemoveLine(this);
}

// Moves the line and the hidden lines directly below it, up to the next visible one. The first
// hidden line that would fall below 0 ends the walk: with delta -1, a line at 2 followed by hidden
// lines at 3, 0 and 2 gives 1, 2, 0 and 2. The line's own level is not checked.
void OUTLINE_ITEM::ShiftLevelWithHidden(int delta)
{
    level += delta;
    for (OUTLINE_ITEM *line = NextLine(); line && !line->visible; line = line->NextLine()) {
        if (line->level + delta < 0)
            break;
        line->level += delta;
    }
}

// Must stay paired with operator delete below: a block taken from this pool has to be given back
// to the same pool.
void *OUTLINE_ITEM::operator new(size_t size)
{
    return FIXED_POOL<OUTLINE_ITEM>::Take(size);
}

void OUTLINE_ITEM::operator delete(void *block, size_t size)
{
    FIXED_POOL<OUTLINE_ITEM>::Give(block, size);
}
