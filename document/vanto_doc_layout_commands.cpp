// The document's commands that change the diagram's construct types and
// layout: box type, Rebuild, orientation, style presets, cluster layouts,
// the fit commands, Align and Connect. Each records its undo step before it
// changes anything.
#include "vanto_doc.h"
#include "diagram_command_ids.h"
#include "warning_once.h"
#include "wmu_messages.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/box_text_fitter.h"
#include "model/connection_line.h"
#include "model/deploy_table.h"
#include "model/diagram_title.h"
#include "model/item_text_parser.h"
#include "model/outline_item.h"
#include "model/undo_record.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/paint_dc.h"
#include "platform/ui/view.h"
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Applies the diagram commands that alter construct types, manual layout, box sizes and goto
// lines. The commands take their target from the shared currentObject or from the boxes whose
// selected flag is set, and some widen to the whole diagram when nothing is current. Layout
// commands first clear stored offsets, positions or manual routes, then call Rebuild(0), since the
// rebuild works from what is left in the model. Repaint and SetModified close such a command. Box
// type changes and new connections go through the outline instead.
constexpr int PRESET_COUNT = 11;
// The cluster kinds of If, Case and other heads by preset: i + 9, c + 21, t.
constexpr const char *PRESETS[PRESET_COUNT] = {"4,0,4", "5,4,0", "1,0,3", "7,3,2", "6,5,3", "5,6,4",
                                               "8,8,6", "2,3,7", "4,7,1", "0,1,5", "7,2,8"};
// Counted from ID_GROW_PROPORTIONALLY: operations 0 to 5 are recorded for undo as size changes,
// those from 6 on as look changes.
constexpr int FIRST_FONT_FIT = 6;

// Every box of the node's subtree loses its offsets, position and lane
// cell; a kept node's own box keeps its combined offset when it sits in a
// lane cell.
void ForgetLayout(BOX_NODE &node, bool keepSelf)
{
    // keepSelf spares only this node's own box; ForgetPositions below still runs on the node. A
    // node without a box skips the reset.
    if (!keepSelf && node.box) {
        node.box->SetManualOffset(0, 0, 0);
        node.box->x = node.box->y = 0;
        node.box->laneRow = node.box->laneColumn = -1;
    }
    node.ForgetPositions();
}

void ResetAllManualRoutes(DIAGRAM_MODEL &model)
{
    model.flowConnections.ResetManualFlag();
    model.gotoConnections.ResetManualFlag();
}

// A snapshot in model order, so callers can change positions or the current object while looping
// over it. Null entries of the box list are skipped, and the pointers stay owned by the model.
std::vector<BOX *> SelectedBoxes(DIAGRAM_MODEL &model)
{
    std::vector<BOX *> selected;
    for (BOX *box : model.Boxes())
        if (box && box->selected)
            selected.push_back(box);
    return selected;
}

void PlaceFirstTitle(DIAGRAM_MODEL &model)
{
    DIAGRAM_TITLE *title = model.titles.First();
    if (!title)
        return;
    title->SetManualOffset(0, 0, 0);
    title->PlaceDefault();
    FitTitleBoxHeight(title);
}

// The whole layout forgotten, as a rebuild with nothing current does:
// around an associated deployment table's heading, else from the root.
void ForgetWholeLayout(DIAGRAM_MODEL &model, bool rootKept)
{
    // Only the first deployment table counts, and only when its heading box has a tree node;
    // otherwise the root is used.
    DEPLOY_TABLE *table = model.deployTables.First();
    BOX_NODE *heading = table && table->headingBox ? table->headingBox->treeNode : nullptr;
    if (heading) {
        // With a heading, rootKept plays no part: the root's children are forgotten one by one,
        // and only the heading's own box is kept.
        for (BOX_NODE *child = model.treeRoot.firstChild; child; child = child->nextSibling)
            ForgetLayout(*child, child == heading);
    } else {
        ForgetLayout(model.treeRoot, rootKept);
    }
}

// The preset's three numbers; missing ones count 0.
void ReadPreset(int preset, int &ifKind, int &caseKind, int &otherKind)
{
    // sscanf leaves the arguments it cannot fill untouched, so they need a value beforehand. The
    // index is not checked here; ApplyStylePreset has already bounded it.
    ifKind = caseKind = otherKind = 0;
    std::sscanf(PRESETS[preset], "%d,%d,%d", &ifKind, &caseKind, &otherKind);
}

bool HasGrandchildren(const BOX_NODE &node)
{
    for (BOX_NODE *child = node.firstChild; child; child = child->nextSibling)
        if (child->firstChild)
            return true;
    return false;
}

} // namespace

void VANTO_DOC::Repaint()
{
    // Invalidate only marks the canvas; UpdateWindow makes it paint before the command returns.
    if (View *canvas = FindView(VIEW_KIND_CANVAS)) {
        canvas->Invalidate(TRUE);
        canvas->UpdateWindow();
    }
}

void VANTO_DOC::RefreshOutline()
{
    // The flag is set even when no outline view is open. The message is posted, so the caller
    // finishes its own changes before the view handles it.
    model.outline.needsRebuild = 1;
    if (View *outline = FindView(VIEW_KIND_OUTLINE))
        outline->PostMessage(WMU_EDIT_TEXT, 0, 0);
}

void VANTO_DOC::PostSelectionChanged(WPARAM wParam)
{
    if (Window *main = GetMainWnd())
        main->PostMessage(WMU_SELECTION_CHANGED, wParam);
}

void VANTO_DOC::OnBoxType(UINT id)
{
    BOX *box = GetCurrentBox();
    if (!box)
        return;
    model.SaveUndo(&model, UNDO_LOOK);
    ITEM_ATTRIBUTES &attributes = box->attributes;
    // 9 and 21 are the bases that ApplyStylePreset adds its preset numbers to, so a fresh If or
    // Case starts at the first kind of its range. IDs not listed here toggle a marker instead:
    // ID_BOX_STOP the stop marker, the others the assistant one.
    switch (id) {
    case ID_BOX_TYPE_IF: attributes.constructType = BOX_IF; attributes.SetClusterKind(9); break;
    case ID_BOX_TYPE_CASE: attributes.constructType = BOX_CASE; attributes.SetClusterKind(21); break;
    case ID_BOX_TYPE_TREE: attributes.constructType = BOX_TREE; attributes.SetClusterKind(0); break;
    case ID_BOX_TYPE_FLOW: attributes.constructType = BOX_FLOW_STEP; attributes.SetClusterKind(0); break;
    default: ToggleBoxMarker(*box, id == ID_BOX_STOP); break;
    }
    SetModified();
    RefreshOutline();
}

// Stop and Assistant: the flag bit and the marker at the front of the text
// go together; the text changes only through the box's outline line.
void VANTO_DOC::ToggleBoxMarker(BOX &box, bool stop)
{
    uint16_t &flags = box.attributes.flagWord;
    const uint16_t bit = stop ? 0x0008 : 0x0001;
    // The text follows the flipped bit, not the old one. With flags 0x0009 and stop set, the
    // result is 0x0001: the exclamation marks are stripped and the assistant bit is untouched.
    flags ^= bit;
    const bool on = flags & bit;
    ITEM_TEXT_PARSER parser;
    parser.Parse(box.GetText() ? box.GetText() : "");
    std::string text;
    if (stop)
        text = on ? parser.PrefixExclamationMark() : parser.StripExclamationMarks();
    else
        text = on ? parser.PrefixAmpersand() : parser.StripAmpersand();
    if (OUTLINE_ITEM *line = model.outline.FindItemOfObject(&box)) {
        line->SetText(text.c_str());
        line->Invalidate();
    }
}

int VANTO_DOC::OnRebuild()
{
    DIAGRAM_ITEM *current = currentObject.Get();
    // The warning comes only when the whole layout would be lost. A -1 answer ends the command
    // before an undo step is recorded.
    if (!current && ShowWarningOnce(WARNING_REBUILD, 1) == -1)
        return -1;
    SaveUndoCanvas();
    if (!current) {
        ForgetWholeLayout(model, false);
        PlaceFirstTitle(model);
        ResetAllManualRoutes(model);
    } else if (current->kind == ITEM_BOX) {
        // The selected boxes are all reset, not just the current one; a box outside the tree has
        // no node to reset and is passed over.
        for (BOX *box : SelectedBoxes(model))
            if (box->treeNode) {
                ForgetLayout(*box->treeNode, false);
                box->treeNode->ResetManualLineFlags();
            }
    } else if (current->kind == ITEM_CONNECTION) {
        static_cast<CONNECTION_LINE *>(current)->attrs.SetManualRoute(false);
    } else if (current->kind == ITEM_TITLE) {
        PlaceFirstTitle(model);
    }
    // Reached for other kinds of current item too: nothing is forgotten for them, but the diagram
    // is still laid out again.
    model.Rebuild(0);
    Repaint();
    SetModified();
    return 0;
}

void VANTO_DOC::OnOrientation(UINT id)
{
    // The orientation is the command's distance from the first orientation ID, so those IDs must
    // stay consecutive and in the order of the setting's values.
    const int orientation = int(id - ID_ORIENT_TOP_TO_BOTTOM);
    if (orientation == model.settings.orientation)
        return;
    SaveUndoCanvas();
    ResetAllManualRoutes(model);
    model.settings.orientation = orientation;
    model.Rebuild(0);
    Repaint();
    SetModified();
    PostSelectionChanged(1);
}

void VANTO_DOC::OnStylePreset(UINT id)
{
    if (ShowWarningOnce(WARNING_ARTIST, 1) == -1)
        return;
    // The next preset wraps round: after 10 comes (10 + 1) % 11 = 0. The direct IDs must run
    // consecutively from ID_PRESET_FIRST; ApplyStylePreset rejects numbers outside the table.
    const int preset = id == ID_NEXT_PRESET ? (model.settings.stylePreset + 1) % PRESET_COUNT : int(id - ID_PRESET_FIRST);
    ApplyStylePreset(preset);
}

void VANTO_DOC::ApplyStylePreset(int preset)
{
    if (preset < 0 || preset >= PRESET_COUNT)
        return;
    model.settings.stylePreset = uint8_t(preset);
    SetModified();
    // An empty diagram still remembers the preset, but there is nothing to restyle and no undo
    // step is made.
    if (!model.treeRoot.firstChild)
        return;
    SaveUndoCanvas();
    ResetAllManualRoutes(model);
    int ifKind, caseKind, otherKind;
    ReadPreset(preset, ifKind, caseKind, otherKind);
    ForgetWholeLayout(model, true);
    for (BOX *box : model.Boxes()) {
        BOX_NODE *node = box ? box->treeNode : nullptr;
        if (!node || !node->IsConstructHead())
            continue;
        const int type = box->attributes.constructType;
        // A tree head with grandchildren keeps its own cluster kind; the preset reaches only tree
        // heads whose children are all leaves.
        if (type == BOX_TREE && HasGrandchildren(*node))
            continue;
        // Preset 3, "7,3,2", gives an If head 7 + 9 = 16, a Case head 3 + 21 = 24 and other heads
        // 2.
        const int kind = type == BOX_IF ? ifKind + 9 : type == BOX_CASE ? caseKind + 21 : otherKind;
        if (kind != box->attributes.GetClusterKind())
            node->SetClusterStyle(kind);
    }
    model.Rebuild(0);
    Repaint();
}

int VANTO_DOC::OnFitCommand(UINT id)
{
    DIAGRAM_ITEM *current = currentObject.Get();
    // A current outline line counts like a box here, so the fit then stays with the selected
    // boxes.
    const bool allBoxes = !current || (current->kind != ITEM_BOX && current->kind != ITEM_OUTLINE_LINE);
    if (allBoxes) {
        if (ShowWarningOnce(WARNING_FIT_ALL, 1) == -1)
            return -1;
        // Must come before the loop below, which finds its boxes by their selected flag.
        SelectEveryBox();
    }
    const int operation = int(id - ID_GROW_PROPORTIONALLY);
    model.SaveUndo(&model, operation >= FIRST_FONT_FIT ? UNDO_LOOK : UNDO_SIZES);
    // Measured as the main window shows text; without one, on the screen.
    std::unique_ptr<DeviceContext> dc;
    if (Window *main = GetMainWnd()) {
        dc = std::make_unique<ClientDC>(main);
    } else {
        // A null source gives a memory context matching the screen. The pointer lives outside the
        // loop because each fitter uses the same context.
        dc = std::make_unique<DeviceContext>();
        dc->CreateCompatibleDC(nullptr);
    }
    for (BOX *box : SelectedBoxes(model)) {
        box->Recalc();
        BOX_TEXT_FITTER fitter(*dc, *box);
        fitter.ApplyFitCommand(operation);
    }
    if (allBoxes)
        currentObject.Set(0, nullptr);
    model.Rebuild(0);
    Repaint();
    SetModified();
    return 0;
}

void VANTO_DOC::SelectEveryBox()
{
    currentObject.Set(0, nullptr);
    BOX *first = nullptr;
    for (BOX *box : model.Boxes()) {
        if (!box)
            continue;
        box->Select(1);
        if (!first)
            first = box;
    }
    // The first box becomes current only after the loop has selected them all; an empty diagram
    // leaves nothing current.
    if (first)
        currentObject.Set(0, first);
}

void VANTO_DOC::OnAlign(UINT id)
{
    model.SaveUndo(&model, UNDO_POSITIONS);
    const std::vector<BOX *> boxes = SelectedBoxes(model);
    RECT united{};
    for (BOX *box : boxes) {
        const RECT r = box->GetRect();
        // The first rectangle is taken whole. Merged with the zeroed start value, boxes with left
        // edges at 100 and 140 would give a left edge of 0.
        united = boxes.front() == box ? r : RECT{std::min(united.left, r.left), std::min(united.top, r.top),
                                                 std::max(united.right, r.right), std::max(united.bottom, r.bottom)};
    }
    if (boxes.size() < 2 || united.left >= united.right || united.top >= united.bottom)
        return;
    for (BOX *box : boxes) {
        // Read again rather than kept from the first loop, because moving an earlier box with its
        // subtree may have shifted this one. The united rectangle stays as it was before the
        // moves.
        const RECT r = box->GetRect();
        int dx = 0, dy = 0;
        switch (id) {
        case ID_ALIGN_LEFT: dx = united.left - r.left; break;
        // CENTER_V lines the boxes up on a vertical axis, so it changes x. With a union from 100
        // to 300 and a box from 120 to 180, dx is 200 - 150 = 50.
        case ID_ALIGN_CENTER_V: dx = (united.left + united.right) / 2 - (r.left + r.right) / 2; break;
        case ID_ALIGN_RIGHT: dx = united.right - r.right; break;
        case ID_ALIGN_TOP: dy = united.top - r.top; break;
        case ID_ALIGN_CENTER_H: dy = (united.top + united.bottom) / 2 - (r.top + r.bottom) / 2; break;
        default: dy = united.bottom - r.bottom; break;
        }
        box->MoveWithSubtree(dx, dy, 1);
        box->MoveLines(dx, dy, 1);
    }
    model.Rebuild(0);
    Repaint();
    SetModified();
}

// A goto connection from the other selected box to the current one, shaped
// by the command.
void VANTO_DOC::OnConnect(UINT id)
{
    DIAGRAM_ITEM *current = currentObject.Get();
    if (!current || current->kind != ITEM_BOX)
        return;
    const std::vector<BOX *> boxes = SelectedBoxes(model);
    if (boxes.size() != 2)
        return;
    BOX *to = static_cast<BOX *>(current);
    // The current box is the line's end; the other of the two selected boxes is its start.
    BOX *from = boxes[0] == to ? boxes[1] : boxes[0];
    CONNECTION_LINE *line = model.gotoConnections.AddLine(from, to);
    if (!line)
        return;
    currentObject.Set(0, nullptr);
    const int count = model.gotoConnections.GetArrayCount();
    // The new line becomes current only if it is found as the last entry of the goto list.
    if (count > 0 && model.gotoConnections.GoTo(count - 1) == line)
        currentObject.Set(0, line);
    // Keeps the type within 0 to 15: an ID with remainder 10 modulo 16 gives 0, one with remainder
    // 9 gives 15.
    line->attrs.SetLineType(int((id + 6) % 16));
    // Recorded as a creation, so it comes once the line exists and has its type.
    model.SaveUndo(&model.gotoConnections, UNDO_CREATED);
    model.outline.AddGotoItems(line);
    // Sent, not posted as in RefreshOutline: the outline has handled the message before the
    // document is marked modified.
    if (View *outline = FindView(VIEW_KIND_OUTLINE))
        outline->SendMessage(WMU_EDIT_TEXT, 0, 0);
    SetModified();
}

// Centres the first title on the first page (34130) or over the diagram.
void VANTO_DOC::OnCentreTitle(UINT id)
{
    DIAGRAM_ITEM *current = currentObject.Get();
    DIAGRAM_TITLE *title = model.titles.First();
    if (!current || current->kind != ITEM_TITLE || !title)
        return;
    model.SaveUndo(&model.titles, UNDO_POSITIONS);
    int width = model.pageBreaks.pageWidth, height = 0;
    if (id == ID_TITLE_ON_DIAGRAM)
        model.GetExtent(width, height);
    // Half of the page or diagram width: 800 gives x = 400. Only x changes, so a repaint is enough
    // and no rebuild follows.
    title->x = width / 2;
    Repaint();
    SetModified();
}

void VANTO_DOC::OnUpdateTitleCommand(CmdUI *cmdUI)
{
    DIAGRAM_ITEM *current = currentObject.Get();
    // The same condition OnCentreTitle checks before acting; the two must change together.
    cmdUI->Enable(current && current->kind == ITEM_TITLE && model.titles.First());
}
