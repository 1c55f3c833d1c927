// Cut, Copy and Paste of pieces of the diagram through the application's
// clipboard holder and the system clipboard.
#include "clipboard_picture.h"
#include "diagram_clipboard.h"
#include "pasted_fonts.h"
#include "vanto_doc.h"
#include "wmu_messages.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/canvas_link.h"
#include "model/connection_line.h"
#include "model/deploy_table_list.h"
#include "model/free_object.h"
#include "model/item_text_parser.h"
#include "model/lane_label.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/clipboard_formats.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/message_box.h"
#include "platform/ui/view.h"
#include <algorithm>

namespace {

constexpr const char *PRIVATE_FORMAT_NAME = "Internal Kestrova 4.0 Format";
constexpr const char *SET_DATA_FAILED = "Unable to set clipboard data.";
constexpr const char *PIECE_REFUSED =
    "The diagram data on the clipboard is damaged or comes from a newer version; nothing was pasted.";
constexpr const char *TABLE_EXISTS = "The diagram has a deployment table already; the table was not pasted.";
constexpr int PASTE_INSET = 100; // a pasted object's distance from the visible area's corner
constexpr int PICTURE_AT = 300, PICTURE_SIZE = 100; // another program's picture
constexpr int APPENDED_TEXT_LEVEL = 1; // another program's text pasted with nothing current

bool IsOutlineKind(const DIAGRAM_ITEM *item)
{
    return item && (item->kind == ITEM_BOX || item->kind == ITEM_OUTLINE_LINE);
}

} // namespace

DIAGRAM_CLIPBOARD *VANTO_DOC::clipboardHolder = nullptr;
UINT VANTO_DOC::clipboardFormat = 0;

DIAGRAM_CLIPBOARD &VANTO_DOC::ClipboardHolder()
{
    static DIAGRAM_CLIPBOARD own; // for a document without the application
    return clipboardHolder ? *clipboardHolder : own;
}

UINT VANTO_DOC::ClipboardFormat()
{
    if (!clipboardFormat)
        clipboardFormat = RegisterClipboardFormat(PRIVATE_FORMAT_NAME);
    return clipboardFormat;
}

OUTLINE_ITEM *VANTO_DOC::CurrentOutlineLine()
{
    DIAGRAM_ITEM *current = currentObject.Get();
    if (current && current->kind == ITEM_OUTLINE_LINE)
        return static_cast<OUTLINE_ITEM *>(current);
    if (current && current->kind == ITEM_BOX)
        return model.outline.FindItemOfObject(current);
    return model.outline.GetCursorItem();
}

// A box selected on the canvas counts as its selected outline line.
static bool AnyLineSelected(DIAGRAM_MODEL &model)
{
    const OUTLINE_ITEM *first = model.outline.FirstLine();
    for (OUTLINE_ITEM *line = first ? first->NextLine() : nullptr; line; line = line->NextLine()) {
        if (BOX *box = line->GetBox(); box && box->selected && !line->selected)
            line->selected = 1;
        if (line->selected)
            return true;
    }
    return false;
}

// The copied boxes' data fields go into the hidden workbook, row by row in
// the piece's order, with the names of the fields.
void VANTO_DOC::CopyDataRowsOut(DIAGRAM_CLIPBOARD &holder)
{
    HIDDEN_BOOK_DLG &hidden = holder.hiddenBook;
    try {
        hidden.Attach(this);
        hidden.ClearSheet();
        holder.carriesDataRows = hidden.CopyFieldNames() == 1;
        if (!holder.carriesDataRows)
            return;
        for (size_t i = 0; i < holder.sourceRows.size(); ++i)
            if (holder.sourceRows[i] > 0)
                hidden.CopyBoxRowOut(static_cast<int>(i), holder.sourceRows[i]);
    } catch (const std::exception &) {
        holder.carriesDataRows = false; // the boxes go without their fields
    }
}

// The pasted boxes (from index first of the box list on) take the carried
// data fields when this document's fields have the same names.
void VANTO_DOC::CopyDataRowsIn(DIAGRAM_CLIPBOARD &holder, size_t first)
{
    if (!holder.carriesDataRows)
        return;
    HIDDEN_BOOK_DLG &hidden = holder.hiddenBook;
    hidden.Attach(this);
    if (!hidden.FieldNamesMatch())
        return;
    const std::span<BOX *const> boxes = model.Boxes();
    try {
        for (size_t i = 0; first + i < boxes.size() && i < holder.sourceRows.size(); ++i)
            if (boxes[first + i]->sheetRow > 0)
                hidden.CopyBoxRowIn(boxes[first + i]->sheetRow, static_cast<int>(i));
    } catch (const std::exception &) {
        // The boxes stay, with the fields copied so far.
    }
}

bool VANTO_DOC::CopySelection()
{
    DIAGRAM_CLIPBOARD &holder = ClipboardHolder();
    if (AnyLineSelected(model)) {
        holder.CopyOutlineLines(model);
        holder.MakeOutlineText();
        CopyDataRowsOut(holder);
    } else if (model.drawingLines.FirstSelected()) {
        holder.CopyToolLine(model.drawingLines);
    } else if (model.freeObjects.FirstSelected()) {
        holder.CopyFreeObject(model.freeObjects);
    } else if (model.deployTables.FirstSelected()) {
        holder.CopyDeployTable(model);
        holder.MakeTableText();
    } else {
        return false;
    }
    holder.MakePicture();
    if (!holder.PutOnClipboard(ClipboardFormat()))
        AppMessageBox(SET_DATA_FAILED, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

void VANTO_DOC::OnEditCopy()
{
    if (!analysisMode)
        CopySelection();
}

void VANTO_DOC::OnEditCut()
{
    if (analysisMode || !currentObject.Get())
        return;
    if (CopySelection())
        DeleteCurrent();
}

// Delete reaches the document when the outline is the active view (the
// canvas answers it itself): the menus, the outline's context menu and the
// outline line editor's Backspace over several lines.
void VANTO_DOC::OnEditDelete()
{
    if (!analysisMode && currentObject.Get())
        DeleteCurrent();
}

void VANTO_DOC::AfterOutlineChange()
{
    if (View *outline = FindView(VIEW_KIND_OUTLINE)) {
        outline->SendMessage(WMU_OUTLINE_CHANGED, VIEW_KIND_OUTLINE, 0);
    } else {
        model.outline.SyncGotoLines();
        model.outline.BuildTree();
        model.Rebuild(0);
    }
    model.outline.needsRebuild = 0;
}

void VANTO_DOC::AfterPieceChange()
{
    if (View *outline = FindView(VIEW_KIND_OUTLINE))
        outline->PostMessage(WMU_EDIT_TEXT, 0, 0); // ends editing and shows the lines anew
    SetModified();
    UpdateExtent();
    UpdateAllViews(nullptr);
    RepaintCanvas();
    PostSelectionChanged();
}

void VANTO_DOC::DeleteCurrent()
{
    DIAGRAM_ITEM *current = currentObject.Get();
    if (IsOutlineKind(current)) {
        SaveUndoFull();
        model.outline.DeleteSelectedLines();
        currentObject.Set(0, nullptr);
        AfterOutlineChange();
    } else if (current && (current->kind == ITEM_FREE_OBJECT || current->kind == ITEM_TOOL_LINE)) {
        OBJ_LIST *list = current->GetList();
        if (!list)
            return;
        model.SaveUndo(list, UNDO_DELETED);
        std::vector<DIAGRAM_ITEM *> doomed;
        for (DIAGRAM_ITEM *item = list->FirstSelected(); item; item = list->NextSelected())
            doomed.push_back(item);
        currentObject.Set(0, nullptr);
        for (DIAGRAM_ITEM *item : doomed) {
            model.ForgetObject(item);
            delete item;
        }
    } else if (current && current->kind == ITEM_DEPLOY_TABLE) {
        // The boxes leave their lanes before the table goes.
        SaveUndoFull();
        currentObject.Set(0, nullptr);
        model.ResetLayoutCells();
        RemoveDeployTable(static_cast<DEPLOY_TABLE *>(current));
    } else {
        return;
    }
    AfterPieceChange();
}

// The packed piece on the clipboard, when there is one, replaces the
// holder's; a marker without data leaves the holder as it is. False when
// the pack is refused.
bool VANTO_DOC::TakeClipboardPiece()
{
    const std::vector<uint8_t> packed = GetClipboardBytes(ClipboardFormat());
    if (packed.empty())
        return true;
    if (ClipboardHolder().Unpack(packed))
        return true;
    AppMessageBox(PIECE_REFUSED, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool VANTO_DOC::PasteFromClipboard()
{
    if (analysisMode)
        return true;
    const bool marker = IsClipboardFormatAvailable(ClipboardFormat());
    if (!marker && IsClipboardFormatAvailable(CF_TEXT))
        return false; // another program's text: the outline's text paste
    if (!marker && PastePicture())
        return true;
    if (marker && !TakeClipboardPiece())
        return true;
    DIAGRAM_CLIPBOARD &holder = ClipboardHolder();
    if (!holder.Lines().empty())
        PasteLines(holder);
    else if (!holder.IsEmpty())
        PasteObject(holder);
    return true;
}

// On the canvas another program's text becomes outline lines after the
// current line, as in the outline.
void VANTO_DOC::OnEditPaste()
{
    if (!PasteFromClipboard())
        PasteText();
}

// The lines go after the current line's branch when its sub-items are
// shown; the first new box becomes current. With nothing current they go
// to the end of the outline, untabbed lines at level 1, so that they
// continue the diagram's last flow (or start the first) as the steps of one
// flow rather than as as many separate flows.
void VANTO_DOC::PasteText()
{
    if (analysisMode)
        return;
    OUTLINE_ITEM *current = currentObject.Get() ? CurrentOutlineLine() : nullptr;
    DIAGRAM_CLIPBOARD &holder = ClipboardHolder();
    const BOX_NODE *node = current ? current->GetBoxNode() : nullptr;
    const bool tree = node && node->IsTreeBox();
    holder.PasteTextAsOutline(GetClipboardText(), current ? int(current->level) : APPENDED_TEXT_LEVEL, tree, &model);
    if (holder.Lines().empty())
        return;
    SaveUndoFull();
    OUTLINE_ITEM *after = current ? current : model.outline.LastLine();
    if (node && node->firstChild && node->IsExpanded())
        while (after->NextLine() && after->NextLine()->level > current->level)
            after = after->NextLine();
    model.outline.Seek(after);
    const int boxCount = model.GetCount();
    const int inserted = model.outline.InsertItemsOf(holder.Piece(), false);
    holder.Reset();
    if (inserted == 0)
        return;
    model.outline.DeselectAll();
    AfterOutlineChange();
    if (boxCount < model.GetCount())
        currentObject.Set(0, model.GetArray()[boxCount]);
    AfterPieceChange();
}

// Another program's picture becomes a free object at (300, 300), 100 by 100.
bool VANTO_DOC::PastePicture()
{
    OWNED_PICTURE picture = ClipboardPicture();
    if (!picture)
        return false;
    ClipboardHolder().Reset();
    auto *object = new FREE_OBJECT(POINT{PICTURE_AT, PICTURE_AT}, SIZE{PICTURE_SIZE, PICTURE_SIZE});
    object->SetPicture(std::move(picture));
    model.freeObjects.AddTail(object);
    model.DeselectAll();
    object->Select(1);
    currentObject.Set(0, object);
    model.SaveUndo(&model.freeObjects, UNDO_CREATED);
    AfterPieceChange();
    return true;
}

// The lines go after the current line, their top level at least its level
// (one deeper under a Tree box); the new lines end up selected.
void VANTO_DOC::PasteLines(DIAGRAM_CLIPBOARD &holder)
{
    SaveUndoFull();
    std::vector<OUTLINE_ITEM *> lines = holder.Lines();
    int shift = 0;
    if (OUTLINE_ITEM *current = CurrentOutlineLine()) {
        const BOX_NODE *node = current->GetBoxNode();
        const int base = current->level + (node && node->IsTreeBox() ? 1 : 0);
        if (lines.front()->level < base)
            shift = base - lines.front()->level;
        model.outline.Seek(current);
    } else {
        model.outline.Seek(model.outline.LastLine());
    }
    for (OUTLINE_ITEM *line : lines)
        line->level += shift;
    OUTLINE_ITEM *before = model.outline.GetCursorItem();
    const int boxCount = model.GetCount();
    const int inserted = model.outline.InsertItemsOf(holder.Piece(), false);
    CopyDataRowsIn(holder, static_cast<size_t>(boxCount));
    for (OUTLINE_ITEM *line : lines)
        line->level -= shift;
    MapPieceFonts(holder.Piece(), model, boxCount);
    holder.PutOnClipboard(ClipboardFormat());
    model.outline.DeselectAll();
    OUTLINE_ITEM *first = before ? before->NextLine() : model.outline.FirstLine();
    DropStrayBranchTexts(first, inserted);
    OUTLINE_ITEM *line = first;
    for (int i = 0; i < inserted && line; ++i, line = line->NextLine())
        line->Select(1);
    AfterOutlineChange();
    if (first)
        currentObject.Set(0, first->GetBox() ? static_cast<DIAGRAM_ITEM *>(first->GetBox()) : first);
    AfterPieceChange();
}

// A pasted box takes a branch text only where it lands in a branch of an
// If or Case: the tree is built first to see where each box lands, and a
// box that follows a step or heads a flow loses the text it brought.
void VANTO_DOC::DropStrayBranchTexts(OUTLINE_ITEM *first, int count)
{
    OUTLINE_LIST &outline = model.outline;
    outline.SyncGotoLines();
    outline.BuildBoxArray();
    outline.BuildTree();
    OUTLINE_ITEM *line = first;
    for (int i = 0; i < count && line; ++i, line = line->NextLine()) {
        BOX *box = line->GetBox();
        if (!box || !box->attributes.IsBranchChild())
            continue;
        const BOX_NODE *node = box->treeNode;
        if (node && node->parent && node->parent->IsIfOrCase())
            continue;
        ITEM_TEXT_PARSER parser;
        const std::string text = box->GetText() ? box->GetText() : "";
        parser.Parse(text);
        const std::string plain = parser.WithoutConnectionText(text);
        box->SetText(plain.empty() ? nullptr : plain.c_str());
        ITEM_ATTRIBUTES::SetBit(box->attributes.flagWord, 10, false);
        box->NotifyConnectionList();
    }
    outline.needsRebuild = 1;
}

// A free object or drawing-tool line goes near the top-left corner of the
// visible part of the canvas.
void VANTO_DOC::PasteObject(DIAGRAM_CLIPBOARD &holder)
{
    DIAGRAM_MODEL &piece = holder.Piece();
    POINT at{PASTE_INSET, PASTE_INSET};
    if (model.canvas) {
        const POINT scroll = model.canvas->GetScrollPosition();
        const int zoom = std::max(1, model.canvas->GetZoom());
        at = {scroll.x * 100 / zoom + PASTE_INSET, scroll.y * 100 / zoom + PASTE_INSET};
    }
    DIAGRAM_ITEM *added = nullptr;
    if (auto *line = static_cast<CONNECTION_LINE *>(piece.drawingLines.GetHead())) {
        auto *copy = new CONNECTION_LINE(*line);
        model.drawingLines.AddTail(copy);
        copy->MoveTo(at.x, at.y);
        added = copy;
    }
    if (auto *object = static_cast<FREE_OBJECT *>(piece.freeObjects.GetHead())) {
        auto *copy = new FREE_OBJECT(*object);
        const RECT rect = copy->GetRect();
        copy->SetRect(RECT{at.x, at.y, at.x + (rect.right - rect.left), at.y + (rect.bottom - rect.top)});
        model.freeObjects.AddTail(copy);
        added = copy;
    }
    if (DEPLOY_TABLE *table = piece.deployTables.First()) {
        // The commands keep one table per diagram.
        if (model.deployTables.GetCount() > 0) {
            AppMessageBox(TABLE_EXISTS, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        auto *copy = new DEPLOY_TABLE(*table);
        model.deployTables.AddTail(copy);
        model.deployTables.AttachAll();
        MapPieceFonts(piece, model, *copy);
        added = copy;
    }
    if (!added)
        return;
    model.DeselectAll();
    added->Select(1);
    currentObject.Set(0, added);
    model.SaveUndo(added->GetList(), UNDO_CREATED);
    AfterPieceChange();
}

void VANTO_DOC::OnUpdateEditCopy(CmdUI *cmdUI)
{
    const DIAGRAM_ITEM *current = currentObject.Get();
    cmdUI->Enable(!analysisMode && current &&
                  (IsOutlineKind(current) || current->kind == ITEM_FREE_OBJECT || current->kind == ITEM_TOOL_LINE ||
                   current->kind == ITEM_DEPLOY_TABLE));
}

void VANTO_DOC::OnUpdateEditPaste(CmdUI *cmdUI)
{
    cmdUI->Enable(!analysisMode && (IsClipboardFormatAvailable(ClipboardFormat()) ||
                                    IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_BITMAP) ||
                                    IsClipboardFormatAvailable(CF_ENHMETAFILE) || !ClipboardHolder().IsEmpty()));
}
