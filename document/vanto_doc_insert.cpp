// The insert commands: new items are built by the macro library from its
// templates and inserted into the outline after a line.
#include "diagram_clipboard.h"
#include "macro_library.h"
#include "vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "model/document_box_defaults.h"
#include "model/item_text_parser.h"
#include "platform/ui/cmd_ui.h"
#include <algorithm>

namespace {

constexpr UINT ID_INSERT_NEW_ITEM = 32770, ID_NEW_START_FLOW = 32771, ID_NEW_START_TREE = 32772,
               ID_TREE_MACRO = 32773, ID_IF_MACRO = 32774, ID_CASE_MACRO = 32775, ID_LOOP_MACRO = 32776,
               ID_CLOSE_CONSTRUCT = 32777;
constexpr int CLOSE_IF_TEMPLATE = 2; // the If template whose closing step closes a construct
constexpr const char *NEW_START_TEXT = "New start.";

// The flag word's cluster layout, bits 4 to 9.
void SetBoxClusterLayout(BOX *box, int layout)
{
    if (box)
        box->attributes.SetClusterKind(layout);
}

} // namespace

MACRO_LIBRARY *VANTO_DOC::macroLibrary = nullptr;

MACRO_LIBRARY &VANTO_DOC::MacroLibrary()
{
    static MACRO_LIBRARY own; // for a document without the application
    return macroLibrary ? *macroLibrary : own;
}

// Fills the request for the command; false when the command cannot run.
bool VANTO_DOC::FillInsertRequest(UINT id, OUTLINE_ITEM *line, int &type)
{
    INSERT_REQUEST &request = MacroLibrary().request;
    const DIAGRAM_SETTINGS &settings = model.settings;
    const BOX_NODE *node = line ? line->GetBoxNode() : nullptr;
    const bool needsLine = id != ID_NEW_START_FLOW && id != ID_NEW_START_TREE;
    if (needsLine && (!node || !node->box))
        return false;
    request.Reset();
    request.count = 1;
    type = 0;
    switch (id) {
    case ID_INSERT_NEW_ITEM:
        request.mode = node->IsTreeBox() ? 0 : 1;
        request.family = 0;
        request.index = node->IsTreeBox() ? settings.boxShapes[SLOT_TREE] : settings.boxShapes[SLOT_FLOW_STEP];
        return true;
    case ID_NEW_START_FLOW:
    case ID_NEW_START_TREE:
        request.mode = id == ID_NEW_START_FLOW ? 1 : 0;
        request.family = 0;
        request.index = id == ID_NEW_START_FLOW ? settings.boxShapes[SLOT_START] : settings.boxShapes[SLOT_TREE];
        return true;
    case ID_TREE_MACRO:
    case ID_IF_MACRO:
    case ID_CASE_MACRO:
        request.family = id == ID_TREE_MACRO ? 3 : id == ID_IF_MACRO ? 1 : 2;
        request.count = id == ID_TREE_MACRO ? settings.treeCount : id == ID_IF_MACRO ? settings.ifCount : settings.caseCount;
        break;
    case ID_LOOP_MACRO:
        request.mode = 7;
        request.family = 1;
        request.index = LOOP_TEMPLATE;
        break;
    case ID_CLOSE_CONSTRUCT:
        if (!node->IsIfOrCase())
            return false;
        request.mode = 4;
        request.family = 1;
        request.index = CLOSE_IF_TEMPLATE;
        request.placement = 1;
        type = 3;
        return true;
    default:
        return false;
    }
    request.placement = 1;
    type = 1;
    return true;
}

void VANTO_DOC::OnInsertCommand(UINT id)
{
    if (analysisMode)
        return;
    OUTLINE_ITEM *line = CurrentOutlineLine();
    int type = 0;
    if (!FillInsertRequest(id, line, type))
        return;
    MACRO_LIBRARY &library = MacroLibrary();
    if (!library.InsertItems(&model))
        return;
    if (id == ID_NEW_START_FLOW || id == ID_NEW_START_TREE) {
        if (BOX *root = library.RootBox()) {
            root->SetText(NEW_START_TEXT);
            if (id == ID_NEW_START_FLOW)
                ApplyDocumentBoxDefaults(root, STYLE_START, &model);
        }
        line = nullptr;
    }
    SaveUndoFull();
    if (type == 1)
        MarkConstructHead(id, line);
    ExpandIfFolded(line);
    if (id == ID_CLOSE_CONSTRUCT)
        line = LastBoxLineOfConstruct(line);
    if (line)
        model.outline.Seek(line);
    else
        model.outline.Seek(model.outline.LastLine());
    InsertItem(line, type);
}

// A folded line shows its sub-items before items go in below it.
void VANTO_DOC::ExpandIfFolded(OUTLINE_ITEM *line)
{
    const BOX_NODE *node = line ? line->GetBoxNode() : nullptr;
    if (node && node->firstChild && !node->IsExpanded())
        model.ShowItem(line);
}

// The last box line of the head's construct: the one before the line that
// follows the construct, or the outline's last box line.
OUTLINE_ITEM *VANTO_DOC::LastBoxLineOfConstruct(OUTLINE_ITEM *head)
{
    const BOX_NODE *node = head ? head->GetBoxNode() : nullptr;
    if (!node)
        return head;
    OUTLINE_ITEM *after = model.outline.FindLineAfterNode(node);
    OUTLINE_ITEM *last = after ? after->PrevBoxLine() : model.outline.LastLine();
    while (last && !last->GetBox())
        last = last->PrevLine();
    return last ? last : head;
}

// The head's text gets the construct's end marker; its box takes the
// template's construct type and the settings' cluster layout.
void VANTO_DOC::MarkConstructHead(UINT id, OUTLINE_ITEM *line)
{
    BOX *box = line ? line->GetBox() : nullptr;
    if (!box)
        return;
    ITEM_TEXT_PARSER parser;
    parser.Parse(box->GetText() ? box->GetText() : "");
    const std::string text = id == ID_TREE_MACRO  ? parser.WithBackslash()
                             : id == ID_IF_MACRO  ? parser.WithQuestionMark()
                             : id == ID_CASE_MACRO ? parser.WithColon()
                                                   : parser.WithSemicolon();
    box->SetText(text.c_str());
    line->SetText(text.c_str());
    const DIAGRAM_SETTINGS &settings = model.settings;
    if (BOX *root = MacroLibrary().RootBox(); root && id != ID_LOOP_MACRO)
        SetBoxClusterLayout(root, id == ID_TREE_MACRO ? settings.treeLayout
                               : id == ID_IF_MACRO ? settings.ifLayout
                                                   : settings.caseLayout);
}

// The construct head a line stands under: the nearest line above it at a
// lower level.
static OUTLINE_ITEM *HeadAbove(OUTLINE_ITEM *line)
{
    OUTLINE_ITEM *head = line ? line->PrevLine() : nullptr;
    while (head && head->level >= line->level)
        head = head->PrevLine();
    return head;
}

// Type 0 after the line at its level (one deeper below a construct head),
// type 1 as the line's construct (the holder's first line is merged with
// the line, so that the template's other items become its children), type
// 2 as a new first item of the line's branch (the line's branch mark moves
// to it), type 3 after the line as the step that closes the construct the
// line ends.
void VANTO_DOC::InsertItem(OUTLINE_ITEM *line, int type)
{
    MACRO_LIBRARY &library = MacroLibrary();
    INSERT_REQUEST &request = library.request;
    model.RecalcAll();
    int level = 0;
    bool merge = type == 1;
    if (line)
        level = InsertionLevel(*line, type, merge);
    if (type == 1 && line && line->GetBox())
        library.CopyBoxStyle(line->GetBox());
    library.SetBaseLevel(level);
    OUTLINE_ITEM *cursorLine = model.outline.GetCursorItem();
    const int boxCount = model.GetCount();
    const int inserted = model.outline.InsertItemsOf(library.holder.Piece(), merge);
    if (inserted == 0) {
        request.Reset();
        return;
    }
    if (request.mode == 7 && cursorLine && cursorLine->NextLine())
        AddLoopGoto(*cursorLine);
    OUTLINE_ITEM *first = cursorLine ? cursorLine->NextLine() : model.outline.FirstLine();
    model.outline.DeselectAll();
    AfterOutlineChange();
    if (request.placement == 3 && (request.dropX || request.dropY))
        MoveToDropPoint(boxCount, POINT{request.dropX, request.dropY});
    request.Reset();
    if (first)
        currentObject.Set(0, first->GetBox() ? static_cast<DIAGRAM_ITEM *>(first->GetBox()) : first);
    AfterPieceChange();
}

// The base level of the holder's lines, and whether its first line is
// merged with the line; a new first item of an If's or Case's branch gets
// the branch mark.
int VANTO_DOC::InsertionLevel(OUTLINE_ITEM &line, int type, bool &merge)
{
    MACRO_LIBRARY &library = MacroLibrary();
    const INSERT_REQUEST &request = library.request;
    int level = std::max(1, line.level);
    const BOX_NODE *node = line.GetBoxNode();
    BOX *box = line.GetBox();
    bool branch = type != 3 && node && node->IsIfOrCase();
    if (type == 2) {
        branch = box && box->attributes.IsBranchChild();
        if (branch)
            library.TakeBranchText(box);
    } else if (type == 3) {
        // The closing step stands at the level of the construct's head:
        // at the level of the line it follows it would be a further step of
        // the last branch.
        const OUTLINE_ITEM *head = HeadAbove(&line);
        level = std::max(1, head ? head->level : line.level);
    } else {
        if (node && node->IsConstructHead() && request.placement != 1)
            ++level;
        if (request.IsConstructKind()) {
            merge = true;
            --level;
        }
    }
    if (branch)
        library.SetBranchFlag(true);
    return level;
}

// The Loop's first step goes back to its head.
void VANTO_DOC::AddLoopGoto(OUTLINE_ITEM &head)
{
    BOX *from = head.NextLine()->GetBox();
    BOX *to = head.GetBox();
    if (!from || !to)
        return;
    if (CONNECTION_LINE *connection = model.gotoConnections.AddLine(from, to))
        model.outline.AddGotoItems(connection);
}

// A Ctrl drop on the canvas: the first new box goes with its subtree to
// the drop point, at least a unit inside the diagram's top-left corner.
void VANTO_DOC::MoveToDropPoint(int firstNewBox, POINT at)
{
    if (firstNewBox >= model.GetCount())
        return;
    BOX *box = model.GetArray()[firstNewBox];
    const int x = std::max(int(at.x), box->width + 1); // half sizes
    const int y = std::max(int(at.y), box->height + 1);
    const POINT offset = model.OrientOffset(x, y, box->x, box->y);
    box->MoveWithSubtree(offset.x, offset.y, 2);
    model.outline.needsRebuild = 1;
}

// A line just typed has a box but no tree node yet: the request comes from
// the document's settings, not from the line's place in the tree. The line
// editor has taken the undo snapshot.
int VANTO_DOC::InsertItemFromOutline(OUTLINE_ITEM *line, int kind)
{
    MACRO_LIBRARY &library = MacroLibrary();
    if (analysisMode || !library.request.FromDocument(kind, &model) || !line)
        return 0;
    currentObject.Set(0, nullptr);
    if (!library.InsertItems(&model))
        return 0;
    const DIAGRAM_SETTINGS &settings = model.settings;
    if (BOX *root = library.RootBox(); root && kind != BOX_LOOP)
        SetBoxClusterLayout(root, kind == BOX_IF ? settings.ifLayout : kind == BOX_CASE ? settings.caseLayout : settings.treeLayout);
    library.request.placement = 1;
    model.outline.Seek(line);
    InsertItem(line, 1);
    return 1;
}

void VANTO_DOC::OnUpdateInsertCommand(CmdUI *cmdUI)
{
    const bool needsLine = cmdUI->id != ID_NEW_START_FLOW && cmdUI->id != ID_NEW_START_TREE;
    OUTLINE_ITEM *line = needsLine ? CurrentOutlineLine() : nullptr;
    const BOX_NODE *node = line ? line->GetBoxNode() : nullptr;
    const bool closable = node && node->IsIfOrCase();
    cmdUI->Enable(!analysisMode && (!needsLine || (line && line->GetBox())) &&
                  (cmdUI->id != ID_CLOSE_CONSTRUCT || closable));
}
