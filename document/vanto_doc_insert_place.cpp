// Palette drops: where the items the palette armed go, by what they were
// dropped on, and the menu of insertion places a right-button drop shows.
#include "macro_library.h"
#include "vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "platform/ui/app.h"
#include "platform/ui/cursors.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "resources/dorvin/resource_ids.h"

namespace {

constexpr WPARAM DROP_MENU = 2, DROP_SHIFT = 4, DROP_CTRL = 8;
constexpr UINT ID_PLACE_NEXT_STEP = 34169, ID_CHILD = 34170, ID_LAST_CHILD = 34171, ID_NEW_CHOICE = 34173,
               ID_LAST_CHOICE = 34174, ID_LINE_PLACE = 34175, ID_NEW_START = 34176, ID_CANCEL_PLACE = 34177,
               ID_CLOSE_STEP = 34180;

bool IsCloseMode(int mode)
{
    return mode == 4 || mode == 5;
}

// A line drawn from a box to one of its children in the box tree.
bool IsChildLine(const CONNECTION_LINE &line)
{
    const BOX *from = line.GetFromBox(), *to = line.GetToBox();
    return from && to && to->treeNode && from->treeNode && to->treeNode->parent == from->treeNode;
}

} // namespace

BOX *VANTO_DOC::CurrentBox()
{
    DIAGRAM_ITEM *current = currentObject.Get();
    if (current && current->kind == ITEM_OUTLINE_LINE)
        return static_cast<OUTLINE_ITEM *>(current)->GetBox();
    return current && current->kind == ITEM_BOX ? static_cast<BOX *>(current) : nullptr;
}

void VANTO_DOC::DropPaletteItem(WPARAM flags, int x, int y)
{
    MACRO_LIBRARY &library = MacroLibrary();
    if (analysisMode)
        return;
    if (flags & DROP_MENU) {
        ShowInsertMenu();
        return;
    }
    if (flags & DROP_CTRL) {
        library.request.dropX = x;
        library.request.dropY = y;
    }
    DIAGRAM_ITEM *target = currentObject.Get();
    BOX *box = CurrentBox();
    if (!library.InsertItems(&model))
        return;
    SaveUndoFull();
    currentObject.Set(0, nullptr);
    OUTLINE_ITEM *line = nullptr;
    int type = 0;
    if (box) {
        line = model.outline.FindItemOfObject(box);
        const BOX_NODE *node = box->treeNode;
        type = (flags & DROP_SHIFT) && !(node && node->IsConstructHead()) ? 1 : 0;
        if (IsCloseMode(library.request.mode)) {
            InsertAfterConstruct(line);
            return;
        }
    } else if (target && target->kind == ITEM_CONNECTION && IsChildLine(*static_cast<CONNECTION_LINE *>(target))) {
        InsertBeforeBranchStep(*static_cast<CONNECTION_LINE *>(target));
        return;
    } else if (target && target->kind == ITEM_OUTLINE_LINE) {
        line = static_cast<OUTLINE_ITEM *>(target);
    }
    InsertAt(line, line, type);
}

// A line without a box takes the drop on the nearest box line above it; a
// closing step goes after the construct the line heads.
void VANTO_DOC::DropOnOutline(OUTLINE_ITEM *target, WPARAM flags)
{
    MACRO_LIBRARY &library = MacroLibrary();
    if (analysisMode || !library.InsertItems(&model))
        return;
    SaveUndoFull();
    OUTLINE_ITEM *line = target;
    while (line && !line->GetBox() && line != model.outline.FirstLine())
        line = line->PrevLine();
    if (line && IsCloseMode(library.request.mode) && line->GetBox()) {
        InsertAfterConstruct(line);
        return;
    }
    const BOX_NODE *node = line ? line->GetBoxNode() : nullptr;
    const int type = (flags & DROP_SHIFT) && line && line->GetBox() && !(node && node->IsConstructHead()) ? 1 : 0;
    InsertAt(line, line, type);
}

// The cursor goes to the line (the end of the outline without one) and the
// items go in after it.
void VANTO_DOC::InsertAt(OUTLINE_ITEM *cursor, OUTLINE_ITEM *line, int type)
{
    ExpandIfFolded(cursor);
    model.outline.Seek(cursor ? cursor : model.outline.LastLine());
    InsertItem(line, type);
}

// The closing step of the construct headed by the line.
void VANTO_DOC::InsertAfterConstruct(OUTLINE_ITEM *head)
{
    OUTLINE_ITEM *last = LastBoxLineOfConstruct(head);
    InsertAt(last, last, 3);
}

// A new first step of the branch the line enters, before the line's
// to-box.
void VANTO_DOC::InsertBeforeBranchStep(CONNECTION_LINE &connection)
{
    OUTLINE_ITEM *toLine = model.outline.FindItemOfObject(connection.GetToBox());
    if (!toLine) {
        model.outline.Seek(nullptr);
        InsertItem(nullptr, 0);
        return;
    }
    InsertAt(toLine->PrevBoxLine(), toLine, 2);
}

// The menu by the current object: what a drop there can become.
UINT VANTO_DOC::InsertMenuFor()
{
    const int mode = MacroLibrary().request.mode;
    DIAGRAM_ITEM *current = currentObject.Get();
    if (current && current->kind == ITEM_CONNECTION) {
        const BOX *from = static_cast<CONNECTION_LINE *>(current)->GetFromBox();
        const BOX_NODE *node = from ? from->treeNode : nullptr;
        if (node && node->IsIfOrCase())
            return IDR_INSERT_CHOICE_LINE_MENU;
        return node && node->IsConstructHead() ? IDR_INSERT_TREE_LINE_MENU : IDR_INSERT_BOX_LINE_MENU;
    }
    const BOX *box = CurrentBox();
    if (!box)
        return IDR_INSERT_START_MENU;
    switch (box->attributes.constructType) {
    case BOX_IF:
        return mode == 4 ? IDR_INSERT_CLOSE_MENU : IDR_INSERT_IF_HEAD_MENU;
    case BOX_CASE:
        return mode == 5 ? IDR_INSERT_CLOSE_MENU : mode == 2 ? IDR_INSERT_CHOICE_MENU : IDR_INSERT_CASE_MENU;
    case BOX_TREE:
        return mode == 3 ? IDR_INSERT_TREE_BOX_MENU : mode == 6 ? IDR_INSERT_ASSISTANT_MENU : IDR_INSERT_TREE_HEAD_MENU;
    default:
        return IDR_INSERT_BOX_MENU;
    }
}

// The chosen place is carried out at once; an outline line counts as its
// box, which becomes current.
void VANTO_DOC::ShowInsertMenu()
{
    if (DIAGRAM_ITEM *current = currentObject.Get(); current && current->kind == ITEM_OUTLINE_LINE)
        if (BOX *box = static_cast<OUTLINE_ITEM *>(current)->GetBox())
            currentObject.Set(0, box);
    Menu menu;
    if (!menu.LoadMenu(InsertMenuFor()))
        return;
    Menu *popup = menu.GetSubMenu(0);
    POINT at{};
    GetCursorPos(&at);
    App *app = GetApp();
    Window *owner = app ? app->GetMainWnd() : nullptr;
    const UINT id = UINT(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, owner));
    if (id)
        OnInsertPlaceCommand(id);
}

void VANTO_DOC::OnInsertPlaceCommand(UINT id)
{
    MACRO_LIBRARY &library = MacroLibrary();
    if (id == ID_CANCEL_PLACE || analysisMode)
        return;
    DIAGRAM_ITEM *target = currentObject.Get();
    BOX *box = CurrentBox();
    if (id != ID_NEW_START && !target)
        return;
    if (!library.InsertItems(&model))
        return;
    SaveUndoFull();
    if (id == ID_NEW_START) {
        InsertAt(nullptr, nullptr, 0);
        return;
    }
    currentObject.Set(0, nullptr);
    OUTLINE_ITEM *line = box ? model.outline.FindItemOfObject(box) : nullptr;
    switch (id) {
    case ID_PLACE_NEXT_STEP:
    case ID_CHILD:
    case ID_NEW_CHOICE:
        InsertAt(line, line, 0);
        break;
    case ID_LAST_CHILD:
    case ID_LAST_CHOICE: {
        OUTLINE_ITEM *last = LastBoxLineOfConstruct(line);
        InsertAt(last, last, 0);
        break;
    }
    case ID_CLOSE_STEP:
        InsertAfterConstruct(line);
        break;
    case ID_LINE_PLACE:
        if (target->kind == ITEM_CONNECTION)
            InsertBeforeBranchStep(*static_cast<CONNECTION_LINE *>(target));
        else
            library.request.Reset();
        break;
    default:
        library.request.Reset();
    }
}
