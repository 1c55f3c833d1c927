// The outline's lines: ownership, numbering, finders and line edits.
#include "outline_list.h"
#include "diagram_model.h"
#include "model/box.h"
#include "model/box_text_fitter.h"
#include "model/document_box_defaults.h"
#include "model/box_node.h"
#include "model/item_text_parser.h"
#include "outline_list_walks.h"
#include "outline_view_link.h"
#include "document_link.h"
#include <algorithm>
#include <climits>

OUTLINE_LIST::OUTLINE_LIST(DIAGRAM_MODEL *owningDiagram) : OBJ_LIST(owningDiagram) {}

OUTLINE_LIST::~OUTLINE_LIST()
{
    DeleteAll();
}

void OUTLINE_LIST::DeleteAll()
{
    if (view && FirstLine())
        view->DropLineEditors();
    while (OUTLINE_ITEM *line = FirstLine())
        delete line;
    lineArray.clear();
    lineArray.shrink_to_fit();
    arrayHoldsBoxLines = false;
}

void OUTLINE_LIST::NumberItems()
{
    int n = 0;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this))
        line->lineNumber = n++;
}

OUTLINE_ITEM *const *OUTLINE_LIST::GetItemArray()
{
    NumberItems();
    lineArray.clear();
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this))
        lineArray.push_back(line);
    arrayHoldsBoxLines = false;
    return lineArray.empty() ? nullptr : lineArray.data();
}

OUTLINE_ITEM *OUTLINE_LIST::GetArrayLine(int i) const
{
    return i >= 0 && size_t(i) < lineArray.size() ? lineArray[size_t(i)] : nullptr;
}

// ---- finders -------------------------------------------------------------

// A box knows its line; other objects are looked for.
OUTLINE_ITEM *OUTLINE_LIST::FindItemOfObject(const DIAGRAM_ITEM *object)
{
    if (!object)
        return nullptr;
    OUTLINE_ITEM *found = nullptr;
    if (const BOX *box = dynamic_cast<const BOX *>(object)) {
        if (box->outlineLine && box->outlineLine->GetOwner() == this && box->outlineLine->IsLinked())
            found = box->outlineLine;
    } else {
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this))
            if (line->GetLinked() == object) {
                found = line;
                break;
            }
    }
    if (found)
        Seek(found);
    return found;
}

OUTLINE_ITEM *OUTLINE_LIST::FindLineOfNode(const BOX_NODE *node)
{
    return node ? FindItemOfObject(node->box) : nullptr;
}

OUTLINE_ITEM *OUTLINE_LIST::FindGotoLine(const CONNECTION_LINE *connection)
{
    if (!connection)
        return nullptr;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this))
        if (line->GetConnection() == connection)
            return line;
    return nullptr;
}

OUTLINE_ITEM *OUTLINE_LIST::FindLabelLine(std::string_view name)
{
    ITEM_TEXT_PARSER parser;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this)) {
        if (line->lineType != OUTLINE_LABEL)
            continue;
        parser.Parse(line->GetText());
        if (parser.GetLineClass() == LINE_CLASS_LABEL && parser.GetLabelName() == name)
            return line;
    }
    return nullptr;
}

// After an If or Case head comes its continuation; after any other node
// the first line that is not deeper than the node's line.
OUTLINE_ITEM *OUTLINE_LIST::FindLineAfterNode(const BOX_NODE *node)
{
    if (!node || !node->box)
        return nullptr;
    const int type = node->box->attributes.constructType;
    if (type == BOX_IF || type == BOX_CASE)
        if (const BOX_NODE *continuation = node->FirstChildOfBranch(0))
            return FindLineOfNode(continuation);
    OUTLINE_ITEM *line = FindLineOfNode(node);
    if (!line)
        return nullptr;
    const int level = std::max(line->level, 1);
    OUTLINE_ITEM *after = line->NextLine();
    while (after && after->level > level)
        after = after->NextLine();
    if (after)
        Seek(after);
    return after;
}

void OUTLINE_LIST::SelectObjectLine(const DIAGRAM_ITEM *object)
{
    if (object && object->kind == ITEM_TITLE) {
        if (FirstLine())
            Seek(FirstLine());
    } else {
        FindItemOfObject(object);
    }
    if (view && GetCursorItem()) {
        NumberItems();
        view->ScrollToLine(GetCursorItem()->lineNumber, TRUE);
        view->RefreshLine(GetCursorItem());
    }
}

// ---- edits ---------------------------------------------------------------

OUTLINE_ITEM *OUTLINE_LIST::NewLineAtCursor(bool before)
{
    auto *line = new OUTLINE_ITEM;
    OUTLINE_ITEM *cursor = GetCursorItem() ? GetCursorItem() : LastLine();
    if (!cursor) {
        AddTail(line);
        return line;
    }
    const bool onFirst = cursor == FirstLine();
    line->level = cursor->level == 0 && !onFirst ? 1 : cursor->level;
    Seek(cursor);
    InsertAtCursor(line, before && !onFirst);
    return line;
}

// The tree is built again from the outline: until then no box hangs under
// the root, and a node whose links go is detached from the nodes around it.
static void DetachNode(BOX_NODE *node)
{
    node->Unlink();
    while (BOX_NODE *child = node->firstChild)
        child->Unlink();
}

void OUTLINE_LIST::DeleteLine(OUTLINE_ITEM *line)
{
    if (!line || line->GetOwner() != this || !line->IsLinked())
        return;
    if (diagram)
        diagram->TellItemDeleted(line);
    if (diagram)
        while (BOX_NODE *child = diagram->treeRoot.firstChild)
            child->Unlink();
    needsRebuild = 1;
    if (line == FirstLine()) {
        line->SetText(" ");
        return;
    }
    line->UnlinkAndRemoveEdit();
    Remove(line);
    delete line;
}

// Selected lines go with the hidden lines under them.
void OUTLINE_LIST::DeleteSelectedLines()
{
    std::vector<OUTLINE_ITEM *> marked;
    bool inRun = false;
    for (OUTLINE_ITEM *line = FirstLine() ? FirstLine()->NextLine() : nullptr; line; line = line->NextLine()) {
        if (line->selected || (inRun && !line->visible)) {
            line->level = -1;
            marked.push_back(line);
            inRun = true;
        } else if (line->visible) {
            inRun = false;
        }
    }
    for (OUTLINE_ITEM *line : marked)
        DeleteLine(line);
    needsRebuild = 1;
}

// A box line after a line that stands for nothing (a comment, a text
// line) keeps its box in a join when the joined text still reads as a box:
// its box, with its id, data fields, notes and attachments, would otherwise
// go with the line.
bool OUTLINE_LIST::JoinKeepsLine(const OUTLINE_ITEM *line)
{
    const OUTLINE_ITEM *previous = line ? line->PrevLine() : nullptr;
    if (!previous)
        return false;
    if (previous->lineType == OUTLINE_TEXT)
        return true;
    if (!line->GetBox() || previous->GetLinked() || previous->lineType == OUTLINE_TITLE)
        return false;
    ITEM_TEXT_PARSER joined;
    joined.Parse(std::string(previous->GetText()) + line->GetText());
    return joined.GetLineClass() == LINE_CLASS_PLAIN;
}

// Backspace at the start of a line: a text line before it goes; a box line
// takes the text of a line before it that stands for nothing; otherwise the
// line's text joins the previous line's.
int OUTLINE_LIST::JoinWithPrevious(OUTLINE_ITEM *line)
{
    OUTLINE_ITEM *previous = line ? line->PrevLine() : nullptr;
    if (!previous)
        return 0;
    if (previous->lineType == OUTLINE_TEXT) {
        line->level = previous->level;
        DeleteLine(previous);
        MakeCurrent(line);
        return 1;
    }
    if (JoinKeepsLine(line)) {
        const std::string joined = std::string(previous->GetText()) + line->GetText();
        DeleteLine(previous);
        line->SetTextFromEdit(joined.c_str());
        line->Select(1);
        if (BOX_NODE *node = line->GetBoxNode())
            DetachNode(node);
        MakeCurrent(line);
        return 1;
    }
    const std::string before = previous->GetText();
    const std::string joined = before.empty() ? std::string(line->GetText()) : before + line->GetText();
    if (previous->lineType == OUTLINE_TITLE)
        previous->SetText(joined.c_str());
    else
        previous->SetTextFromEdit(joined.c_str());
    DeleteLine(line);
    previous->Select(1);
    if (BOX_NODE *node = previous->GetBoxNode())
        DetachNode(node);
    MakeCurrent(previous);
    return 1;
}

// Enter split a box line at the text's position: when the part left in the
// line cannot hold a box (a comment, a directive, a goto or label, blanks),
// the box goes with the rest of the text into the new line, which takes the
// line's level, so that its id, data fields, notes and attachments stay.
// False when the line keeps its box.
bool OUTLINE_LIST::SplitHandingOnBox(OUTLINE_ITEM *line, OUTLINE_ITEM *added, const std::string &left,
                                     const std::string &right)
{
    BOX *box = line ? line->GetBox() : nullptr;
    ITEM_TEXT_PARSER rest;
    rest.Parse(right);
    if (!box || !added || rest.GetLineClass() != LINE_CLASS_PLAIN)
        return false;
    ITEM_TEXT_PARSER kept;
    kept.Parse(left);
    if (kept.GetLineClass() == LINE_CLASS_PLAIN)
        return false;
    line->DropLink();
    line->lineType = OUTLINE_TEXT;
    line->SetText("");
    added->Link(box);
    added->lineType = OUTLINE_BOX;
    added->level = line->level;
    added->SetTextFromEdit(right.c_str());
    line->SetTextFromEdit(left.c_str());
    needsRebuild = 1;
    return true;
}

// The line that stays after a join is the document's current object.
void OUTLINE_LIST::MakeCurrent(OUTLINE_ITEM *line)
{
    if (diagram && diagram->document)
        diagram->document->MakeCurrent(0, line);
}

void OUTLINE_LIST::DeselectAll()
{
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this))
        if (line->selected)
            line->Select(0);
}

void OUTLINE_LIST::ShiftLevels(int delta)
{
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this))
        line->level += delta;
}

void OUTLINE_LIST::NormalizeLevels(int base)
{
    int lowest = INT_MAX;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this))
        lowest = std::min(lowest, int(line->level));
    if (lowest != INT_MAX)
        ShiftLevels(base - lowest);
}

// Boxes added on the canvas get their lines after their parent's line, or
// at the end when they hang under the root.
void OUTLINE_LIST::AddLinesForNewBoxes()
{
    if (!diagram)
        return;
    if (!arrayHoldsBoxLines)
        BuildBoxArray();
    const std::span<BOX *const> boxes = diagram->Boxes();
    const size_t count = lineArray.size();
    if (boxes.size() <= count || !boxes[count]->treeNode)
        return;
    const BOX_NODE *parent = boxes[count]->treeNode->parent;
    if (!parent || !parent->box) {
        if (!LastLine())
            return;
        Seek(LastLine());
    } else if (!FindItemOfObject(parent->box)) {
        return;
    }
    for (size_t i = count; i < boxes.size(); ++i)
        InsertAtCursor(new OUTLINE_ITEM(boxes[i]), false);
    BuildBoxArray();
}

// The box a new line stands for: under a Tree box any box but an If or
// Case head becomes a Tree box too. The box takes the diagram's look for
// its role (a flow step that starts a flow is a Start box) and grows until
// its text shows whole.
void OUTLINE_LIST::CreateBoxForLine(OUTLINE_ITEM *line, int type, int branch)
{
    if (!diagram || !line)
        return;
    auto *box = new BOX(line->GetText());
    box->attributes.constructType = static_cast<uint8_t>(type);
    ITEM_ATTRIBUTES::SetBit(box->attributes.flagWord, 10, branch != 0);
    // The line's commit sets the Stop flag of a Stop box too; set now, it
    // gives the box the Stop look.
    ITEM_ATTRIBUTES::SetBit(box->attributes.flagWord, 3, type == BOX_STOP);
    diagram->AddBox(box);
    box->ApplyTypePreset(type);
    if (type != BOX_IF && type != BOX_CASE) {
        const OUTLINE_ITEM *above = line->PrevBoxLine();
        if (above && above->GetBox()->attributes.constructType == BOX_TREE)
            box->attributes.constructType = BOX_TREE;
    }
    const bool start = box->attributes.constructType == BOX_FLOW_STEP && line->level == 0;
    ApplyDocumentBoxDefaults(box, start ? STYLE_START : STYLE_DERIVED, diagram);
    GrowBoxToShowText(box);
    line->SetText(nullptr);
    line->Link(box);
    line->lineType = OUTLINE_BOX;
    needsRebuild = 1;
}
