// The insert commands: new items are built by the macro library from its
// templates and inserted into the outline after a line.
#include "diagram_clipboard.h"
#include "macro_library.h"
#include "vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/document_box_defaults.h"
#include "model/item_text_parser.h"
#include "platform/ui/cmd_ui.h"
#include <algorithm>

namespace {

constexpr UINT ID_INSERT_NEW_ITEM = 32770, ID_NEW_START_FLOW = 32771, ID_NEW_START_TREE = 32772,
               ID_TREE_MACRO = 32773, ID_IF_MACRO = 32774, ID_CASE_MACRO = 32775, ID_LOOP_MACRO = 32776;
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
    if (line)
        model.outline.Seek(line);
    else
        model.outline.Seek(model.outline.LastLine());
    InsertItem(line, type);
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

// Type 0 after the line at its level (one deeper below a construct head),
// type 1 as the line's construct: the holder's first line is merged with
// the line, so that the template's other items become its children.
void VANTO_DOC::InsertItem(OUTLINE_ITEM *line, int type)
{
    MACRO_LIBRARY &library = MacroLibrary();
    int level = 0;
    bool merge = type == 1;
    if (line) {
        level = std::max(1, line->level);
        const BOX_NODE *node = line->GetBoxNode();
        if (type == 0 && node && node->IsConstructHead() && library.request.placement != 1)
            ++level;
        if (library.request.IsConstructKind()) {
            merge = true;
            --level;
        }
    }
    if (merge && line && line->GetBox())
        if (BOX *root = library.RootBox())
            line->GetBox()->attributes.constructType = root->attributes.constructType;
    library.SetBaseLevel(level);
    OUTLINE_ITEM *before = model.outline.GetCursorItem();
    const int inserted = model.outline.InsertItemsOf(library.holder.Piece(), merge);
    library.request.Reset();
    if (inserted == 0)
        return;
    OUTLINE_ITEM *first = before ? before->NextLine() : model.outline.FirstLine();
    model.outline.DeselectAll();
    AfterOutlineChange();
    if (first)
        currentObject.Set(0, first->GetBox() ? static_cast<DIAGRAM_ITEM *>(first->GetBox()) : first);
    AfterPieceChange();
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
    cmdUI->Enable(!analysisMode && (!needsLine || (line && line->GetBox())));
}
