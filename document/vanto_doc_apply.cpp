// The property windows' changes applied to the document: a window hands
// over its full set of values; the values equal to the current object's own
// become ATTR_UNCHANGED, and the rest go to every selected object of the
// current object's kind as one undo step.
#include "vanto_doc.h"
#include "model/box.h"
#include "model/canvas_link.h"
#include "model/connection_line.h"
#include "model/box_text_fitter.h"
#include "model/diagram_attr_set.h"
#include "model/diagram_title.h"
#include "model/free_object.h"
#include "model/box_node.h"
#include "model/outline_item.h"
#include "model/show_items.h"
#include <algorithm>

namespace {

// Works for any set with a values array. It is false when each value is ATTR_UNCHANGED, and the
// callers then skip the change and its undo step.
template <typename SET>
bool ChangesAnything(const SET &set)
{
    return std::any_of(std::begin(set.values), std::end(set.values),
                       [](int32_t value) { return value != ATTR_UNCHANGED; });
}

// The box a current object stands for: a box, or the box of an outline line.
BOX *BoxOf(DIAGRAM_ITEM *item)
{
    if (!item)
        return nullptr;
    // The kind is what makes each static_cast valid, so it has to be tested first. Other kinds
    // give null, which callers take as no current box.
    if (item->kind == ITEM_BOX)
        return static_cast<BOX *>(item);
    if (item->kind == ITEM_OUTLINE_LINE)
        return static_cast<OUTLINE_ITEM *>(item)->GetBox();
    return nullptr;
}

} // namespace

DIAGRAM_TITLE *VANTO_DOC::TitleOf(DIAGRAM_ITEM *item)
{
    if (item && item->kind == ITEM_TITLE)
        return static_cast<DIAGRAM_TITLE *>(item);
    if (item && item->kind == ITEM_OUTLINE_LINE) {
        auto *line = static_cast<OUTLINE_ITEM *>(item);
        // An outline line can stand for something other than a title, so the link is checked
        // before its target is cast.
        if (line->IsTitleLinked())
            return static_cast<DIAGRAM_TITLE *>(line->GetLinked());
    }
    return nullptr;
}

int VANTO_DOC::ApplyTitleFormat(const ATTRIBUTE_CHANGES &changes)
{
    DIAGRAM_TITLE *title = TitleOf(currentObject.Get());
    if (!title)
        return -1;
    ATTRIBUTE_CHANGES own;
    own.FromAttributes(title->attributes);
    // Leaves only what the user changed: if the title holds 12 and 3 and the window hands over 12
    // and 5, the first becomes ATTR_UNCHANGED and the second 5. Other selected titles therefore
    // keep their own first value.
    own.KeepDifferences(changes);
    if (ChangesAnything(own)) {
        // The current title is included even when it isn't selected.
        for (DIAGRAM_TITLE *each : Elements<DIAGRAM_TITLE>(model.titles))
            if (each == title || each->selected)
                each->attributes.ApplyChanges(own);
        // All titles are recalculated before the box height is fitted, and the diagram is rebuilt
        // only if FitTitleBoxHeight answers 1.
        model.titles.RecalcAll();
        if (DIAGRAM_TITLE *first = model.titles.First(); first && FitTitleBoxHeight(first) == 1)
            model.Rebuild(0);
    }
    if (model.canvas)
        model.canvas->InvalidateRect(nullptr, TRUE);
    SetModified();
    return 1;
}

int VANTO_DOC::ApplyItemFormat(const ATTRIBUTE_CHANGES &changes, int redraw)
{
    DIAGRAM_ITEM *current = currentObject.Get();
    ATTRIBUTE_CHANGES own;
    // A current outline line is treated as its box, so formatting from the outline changes the
    // same selected boxes as formatting on the canvas.
    if (BOX *box = BoxOf(current)) {
        own.FromAttributes(box->attributes);
        own.KeepDifferences(changes);
        if (ChangesAnything(own))
            model.ApplyAttributesToSelection(own);
    } else if (current && current->kind == ITEM_FREE_OBJECT) {
        auto *object = static_cast<FREE_OBJECT *>(current);
        // The cast gives null if the object is in no list or in one of another type; nothing is
        // applied then.
        auto *list = dynamic_cast<FREE_OBJECT_LIST *>(object->GetList());
        own.FromAttributes(object->attributes);
        own.KeepDifferences(changes);
        if (list && ChangesAnything(own)) {
            list->ApplyAttributesToSelected(own);
            for (FREE_OBJECT *each : list->Objects())
                if (each->selected)
                    each->Recalc();
        }
    } else {
        return -1;
    }
    // ApplyBoxProperties passes 0 when a new size follows, since ApplyBoxSize repaints anyway.
    if (redraw && model.canvas)
        model.canvas->InvalidateRect(nullptr, TRUE);
    SetModified();
    return 1;
}

namespace {

bool AnySelected(CONNECTION_LIST &list)
{
    for (CONNECTION_LINE *line : list.Lines())
        if (line->selected)
            return true;
    return false;
}

} // namespace

// Flow and goto lines (kind 2) or drawing-tool lines (kind 5); the undo
// step is the current line's list's, or a canvas snapshot when selected
// flow and goto lines change together (a list's step holds its own lines).
int VANTO_DOC::ApplyLineFormat(const LINE_ATTR_SET &set)
{
    DIAGRAM_ITEM *current = currentObject.Get();
    if (!current || (current->kind != ITEM_CONNECTION && current->kind != ITEM_TOOL_LINE))
        return -1;
    LINE_ATTR_SET own;
    own.Unpack(static_cast<CONNECTION_LINE *>(current)->attrs);
    own.KeepDifferences(set);
    if (ChangesAnything(own)) {
        // The undo step is taken before either list is changed, as it has to hold the old look. It
        // is skipped altogether when no value differs.
        if (current->kind == ITEM_CONNECTION && AnySelected(model.flowConnections) &&
            AnySelected(model.gotoConnections))
            SaveUndoCanvas();
        else
            model.SaveUndo(current->GetList(), UNDO_LOOK);
        // Flow and goto lines can be selected together, so both lists get the change; each applies
        // it to its own selected lines.
        if (current->kind == ITEM_CONNECTION) {
            model.flowConnections.ApplyAttributesToSelected(own);
            model.gotoConnections.ApplyAttributesToSelected(own);
        } else {
            model.drawingLines.ApplyAttributesToSelected(own);
        }
    }
    if (model.canvas)
        model.canvas->InvalidateRect(nullptr, TRUE);
    SetModified();
    return 1;
}

int VANTO_DOC::ApplyDiagramProperties(const DIAGRAM_ATTR_SET *settingsSet, const PAIR_ATTR_SET *backgroundSet)
{
    if (!settingsSet || !backgroundSet)
        return -1;
    DIAGRAM_SETTINGS settings = model.settings;
    settingsSet->ApplyTo(settings);
    // Validated before the comparison, so a value that Validate brings back to the present one
    // counts as no change and leaves no undo step.
    settings.Validate();
    GRID_SETTINGS grid = model.pageLayout.grid;
    PAIR_ATTR_SET background;
    background.CopyFrom(grid);
    // Works on a copy of the grid, reduced against the window's set, so that ApplyTo writes only
    // the values that differ.
    background.MarkUnchanged(*backgroundSet);
    background.ApplyTo(grid);
    if (settings == model.settings && grid == model.pageLayout.grid)
        return 0;
    // Both undo calls come before the assignments below, while the model still has its old
    // settings and grid. The grid is kept by a call of its own.
    SaveUndoFull();
    KeepPageGridForUndo();
    // Kept because the next line overwrites it. New levels are assigned only if the rule changed,
    // and before Rebuild, which would otherwise work with the old ones.
    const int32_t levelRule = model.settings.levelRule;
    model.settings = settings;
    model.pageLayout.grid = grid;
    SetModified();
    if (model.settings.levelRule != levelRule)
        model.treeRoot.AssignLevels(0);
    model.Rebuild(0);
    if (model.canvas)
        model.canvas->InvalidateRect(nullptr, TRUE);
    return 0;
}

BOX *VANTO_DOC::GetCurrentBox() const
{
    return BoxOf(currentObject.Get());
}

int VANTO_DOC::AddFont(const LOGFONT &logFont)
{
    const int count = model.fonts.GetCount();
    const int index = model.fonts.AddFont(&logFont);
    // The count grows only when the font wasn't in the table yet, so asking for a known font
    // doesn't mark the document as modified. A failed add falls back to font 0.
    if (model.fonts.GetCount() != count)
        SetModified();
    return index < 0 ? 0 : index;
}

bool VANTO_DOC::ApplyShowItems(const SHOW_ITEMS &items)
{
    BOX *box = GetCurrentBox();
    // Compared with the current box alone: if that one already shows these items, the other
    // selected boxes are left as they are.
    if (!box || box->showItems.IsEqual(items))
        return false;
    model.ApplyShowItemsToSelection(items);
    SetModified();
    return true;
}

void VANTO_DOC::ApplyBoxSize(int halfWidth, int halfHeight)
{
    model.SetSelectionSize(SIZE{halfWidth, halfHeight}, 2);
    UpdateExtent();
    if (model.canvas)
        model.canvas->InvalidateRect(nullptr, TRUE);
    SetModified();
}

// The shown items and the size have no undo records of their own: a
// change of either is kept as one full snapshot taken first, under which
// the lists record nothing more.
int VANTO_DOC::ApplyBoxProperties(const ATTRIBUTE_CHANGES &changes, const SHOW_ITEMS &items, const SIZE *halfSize)
{
    BOX *box = GetCurrentBox();
    if (!box)
        return -1;
    const bool itemsChange = !box->showItems.IsEqual(items);
    // A change of look alone takes the short way and leaves its undo step to the lists. It must be
    // decided before SaveUndoFull, or the user would get a full snapshot for it.
    if (!itemsChange && !halfSize)
        return ApplyItemFormat(changes, 1);
    SaveUndoFull();
    // A count, not a flag, so holds can be nested. Each increment needs its decrement: a return
    // added between the two would leave undo recording switched off.
    ++undoHeld;
    ApplyItemFormat(changes, halfSize ? 0 : 1);
    if (itemsChange)
        ApplyShowItems(items);
    if (halfSize)
        ApplyBoxSize(halfSize->cx, halfSize->cy);
    else
        model.Rebuild(0);
    --undoHeld;
    return 1;
}

// The heads of the current box's construct type take the layout (a head
// refuses one outside its family); without a current box the root's does.
int VANTO_DOC::SetClusterLayout(int layout)
{
    // Layouts run from 0 to 32, both included; anything else is refused before the settings are
    // touched.
    if (layout < 0 || layout > 32)
        return -1;
    model.settings.clusterLayout = layout;
    if (BOX *current = GetCurrentBox()) {
        SaveUndoCanvas();
        ++undoHeld;
        // Boxes without a tree node are skipped, as are selected boxes of another construct type.
        // The current box is changed only if it is itself selected.
        for (BOX *box : model.Boxes())
            if (box->selected && box->treeNode && box->attributes.constructType == current->attributes.constructType)
                box->treeNode->SetClusterStyle(layout);
        --undoHeld;
    } else if (model.treeRoot.box) {
        model.treeRoot.SetClusterStyle(layout);
    }
    model.flowConnections.ResetManualFlag();
    model.gotoConnections.ResetManualFlag();
    SetModified();
    model.Rebuild(0);
    if (model.canvas)
        model.canvas->InvalidateRect(nullptr, TRUE);
    return 0;
}

bool VANTO_DOC::ApplyDefaultSettings(const DIAGRAM_ATTR_SET &set)
{
    DIAGRAM_SETTINGS settings = model.settings;
    set.ApplyTo(settings);
    settings.Validate();
    // Nothing is rebuilt or repainted here, unlike in ApplyDiagramProperties. False means that the
    // validated settings equal the present ones and no undo step was made.
    if (settings == model.settings)
        return false;
    SaveUndoFull();
    model.settings = settings;
    SetModified();
    return true;
}

bool VANTO_DOC::ApplyDefaultBoxProperties(const ATTRIBUTE_CHANGES &changes, SIZE halfSize)
{
    ITEM_DEFAULTS defaults = model.itemDefaults;
    // Collected in a copy first, so that the comparison below can tell whether anything changes
    // before a snapshot is taken. Only itemDefaults is written; existing boxes are not touched.
    defaults.boxLook.ApplyChanges(changes);
    defaults.halfWidth = halfSize.cx;
    defaults.halfHeight = halfSize.cy;
    if (defaults.boxLook == model.itemDefaults.boxLook && defaults.halfWidth == model.itemDefaults.halfWidth &&
        defaults.halfHeight == model.itemDefaults.halfHeight)
        return false;
    SaveUndoFull();
    KeepItemDefaultsForUndo();
    model.itemDefaults = defaults;
    SetModified();
    return true;
}

bool VANTO_DOC::ApplyDefaultLineProperties(const LINE_ATTR_SET &set)
{
    LINE_ATTR_SET changes;
    changes.Unpack(model.itemDefaults.lineLook);
    // The same reduction as for a selected line, but against the default look. The result is
    // compared once more after applying, so an unchanged look leaves neither an undo step nor a
    // modified document.
    changes.KeepDifferences(set);
    LINE_ATTRS look = model.itemDefaults.lineLook;
    look.ApplyChanges(changes);
    if (look == model.itemDefaults.lineLook)
        return false;
    SaveUndoFull();
    KeepItemDefaultsForUndo();
    model.itemDefaults.lineLook = look;
    SetModified();
    return true;
}
