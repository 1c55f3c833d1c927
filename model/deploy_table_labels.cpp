// The labels of a deployment table: default texts, the look they take from
// the style slots, style edits through change masks, the lane selection,
// the lines that close a hidden side, the strip sizes and text fitting.
#include "box_text_fitter.h"
#include "canvas_link.h"
#include "connection_line.h"
#include "deploy_table.h"
#include "diagram_model.h"
#include "platform/gdi/device_context.h"
#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr int VERTICAL_ESCAPEMENT = 900;

const char *DefaultText(uint8_t kind)
{
    switch (kind) {
    case ITEM_ROW_LABEL_RIGHT: return "Right Row";
    case ITEM_COLUMN_LABEL_TOP: return "Top Column";
    case ITEM_COLUMN_LABEL_BOTTOM: return "Bottom Column";
    default: return "Left Row";
    }
}

// The change mask of a style slot: the masks are kept in the settings'
// order (rows, columns, selection, border).
int MaskIndex(int slot)
{
    switch (slot) {
    case STYLE_SLOT_ROWS: return 0;
    case STYLE_SLOT_COLUMNS: return 1;
    case STYLE_SLOT_SELECTION: return 2;
    default: return 3;
    }
}

LABEL_ATTRIBUTES ZeroMask()
{
    LABEL_ATTRIBUTES mask;
    mask.borderColor = mask.fillColor = mask.textColor = mask.gridColor = mask.fontIndex = mask.carriedColor = 0;
    mask.bits = 0;
    return mask;
}

bool FieldChanged(const LABEL_ATTRIBUTES *mask, LABEL_ATTRIBUTES::FIELD field)
{
    return !mask || (mask->Get(field) & 1);
}

bool ShownAtStart(uint8_t kind)
{
    return kind == ITEM_ROW_LABEL_LEFT || kind == ITEM_COLUMN_LABEL_TOP;
}

} // namespace

LANE_LABEL *DEPLOY_TABLE::MakeLabel(LANE_LABEL_LIST &list, const RECT &rect, int number)
{
    auto *label = new LANE_LABEL(rect, list.labelKind);
    char text[64];
    std::snprintf(text, sizeof text, "%s %d", DefaultText(list.labelKind), number);
    label->SetOwnText(text);
    label->table = this;
    ApplySlotLook(label, settings.Slot(label->IsRowLabel() ? STYLE_SLOT_ROWS : STYLE_SLOT_COLUMNS), nullptr);
    return label;
}

// The font of a slot as the label draws it: the slot's font turned upright
// (escapement 900) or level as the slot's vertical-text bit says, found in
// or added to the diagram's font table. Without fonts, the slot's index.
int DEPLOY_TABLE::LabelFontIndex(const LABEL_ATTRIBUTES &slot)
{
    if (!owner || !owner->fonts.GetFont(slot.fontIndex))
        return slot.fontIndex;
    LOGFONT logFont{};
    owner->fonts.GetFont(slot.fontIndex)->GetLogFont(&logFont);
    const LONG wanted = slot.Get(LABEL_ATTRIBUTES::VERTICAL) ? VERTICAL_ESCAPEMENT : 0;
    if (logFont.lfEscapement == wanted)
        return slot.fontIndex;
    logFont.lfEscapement = logFont.lfOrientation = wanted;
    const int index = owner->fonts.AddFont(&logFont);
    return index >= 0 && index <= 255 ? index : slot.fontIndex;
}

// Every mapped field (all of them without a mask, else those the mask
// marks); the label's visible bit always follows its side's bit.
void DEPLOY_TABLE::ApplySlotLook(LANE_LABEL *label, const LABEL_ATTRIBUTES &slot, const LABEL_ATTRIBUTES *mask)
{
    using F = LABEL_ATTRIBUTES;
    ITEM_ATTRIBUTES &a = label->attributes;
    if (!mask || mask->borderColor)
        a.lineColor = slot.borderColor;
    if (!mask || mask->fillColor)
        a.fillColor = slot.fillColor;
    if (!mask || mask->textColor)
        a.textColor = slot.textColor;
    if (!mask || mask->fontIndex || FieldChanged(mask, F::VERTICAL))
        a.fontIndex = static_cast<uint8_t>(LabelFontIndex(slot));
    if (FieldChanged(mask, F::BORDER_WEIGHT))
        ITEM_ATTRIBUTES::SetField(a.lineWord, 0, 4, slot.Get(F::BORDER_WEIGHT));
    if (FieldChanged(mask, F::BORDER_STYLE))
        ITEM_ATTRIBUTES::SetField(a.lineWord, 4, 3, slot.Get(F::BORDER_STYLE));
    if (FieldChanged(mask, F::PATTERN))
        ITEM_ATTRIBUTES::SetField(a.flagWord, 11, 5, slot.Get(F::PATTERN));
    if (FieldChanged(mask, F::ALIGNMENT))
        ITEM_ATTRIBUTES::SetField(a.stateWord, 0, 2, slot.Get(F::ALIGNMENT));
    a.SetVisible(slot.Get(ShownAtStart(label->kind) ? F::SHOWN_AT_START : F::SHOWN_AT_END) != 0);
}

void DEPLOY_TABLE::StyleGridLine(CONNECTION_LINE *line, const LABEL_ATTRIBUTES &slot, const LABEL_ATTRIBUTES *mask)
{
    using F = LABEL_ATTRIBUTES;
    if (FieldChanged(mask, F::GRID_STYLE))
        line->attrs.SetPenStyle(slot.Get(F::GRID_STYLE));
    if (!mask || mask->gridColor)
        line->attrs.lineColor = slot.gridColor;
    if (FieldChanged(mask, F::GRID_WEIGHT))
        LINE_ATTRS::SetField(line->attrs.styleWord, 4, 4, slot.Get(F::GRID_WEIGHT));
}

// ---- style edits ----------------------------------------------------------------

void DEPLOY_TABLE::ApplyStyleChanges(int slot, const LABEL_ATTRIBUTE_CHANGES &changes)
{
    LABEL_ATTRIBUTES &mask = changeMasks[MaskIndex(slot)];
    mask = ZeroMask();
    changes.ApplyTo(settings.Slot(slot), &mask);
}

// While a lane is selected the selection slot applies, with the shown-side
// bits of the row or column slot, so that a lane style never hides a side.
const LABEL_ATTRIBUTES &DEPLOY_TABLE::SlotOfLabel(const LANE_LABEL *label)
{
    if (selectedLaneKind == 0)
        return settings.Slot(label->IsRowLabel() ? STYLE_SLOT_ROWS : STYLE_SLOT_COLUMNS);
    LABEL_ATTRIBUTES &selection = settings.selectionSlot;
    const LABEL_ATTRIBUTES &source = selectedLaneKind == 1 ? settings.rowSlot : settings.columnSlot;
    selection.Set(LABEL_ATTRIBUTES::SHOWN_AT_START, source.Get(LABEL_ATTRIBUTES::SHOWN_AT_START));
    selection.Set(LABEL_ATTRIBUTES::SHOWN_AT_END, source.Get(LABEL_ATTRIBUTES::SHOWN_AT_END));
    return selection;
}

void DEPLOY_TABLE::ApplyStyleToLabel(LANE_LABEL *label)
{
    if (!label)
        return;
    const LABEL_ATTRIBUTES &slot = SlotOfLabel(label);
    const int slotNumber = selectedLaneKind ? STYLE_SLOT_SELECTION
                           : label->IsRowLabel() ? STYLE_SLOT_ROWS
                                                 : STYLE_SLOT_COLUMNS;
    ApplySlotLook(label, slot, &changeMasks[MaskIndex(slotNumber)]);
    FitLabelText(label);
}

void DEPLOY_TABLE::ApplyStyleToGridLine(CONNECTION_LINE *line)
{
    if (!line)
        return;
    int slot = line->kind == ITEM_GRID_LINE_H ? STYLE_SLOT_ROWS : STYLE_SLOT_COLUMNS;
    if (selectedLaneKind)
        slot = STYLE_SLOT_SELECTION;
    StyleGridLine(line, settings.Slot(slot), &changeMasks[MaskIndex(slot)]);
}

void DEPLOY_TABLE::ApplyStyleToAll()
{
    ForEachLabel([this](LANE_LABEL *label) { ApplyStyleToLabel(label); });
    for (CONNECTION_LIST *lines : {&rowLines, &columnLines})
        for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*lines))
            ApplyStyleToGridLine(line);
    UpdateEdgeLines();
    RestoreStripSizes();
}

void DEPLOY_TABLE::ApplyStyleToLane(LANE_LABEL *label)
{
    LANE_LABEL_LIST *list = ListOf(label);
    if (!list)
        return;
    CONNECTION_LIST &lines = label->IsRowLabel() ? rowLines : columnLines;
    int index = 0;
    for (LANE_LABEL *each : Elements<LANE_LABEL>(*list)) {
        if (each->selected) {
            ApplyStyleToLabel(each);
            ApplyStyleToLabel(each->partner);
            ApplyStyleToGridLine(lines.GoTo(index + 1));
        }
        ++index;
    }
    UpdateEdgeLines();
}

// A shown label strip closes the lane area with its own border; a hidden
// one leaves it to the outermost grid line.
void DEPLOY_TABLE::UpdateEdgeLines()
{
    auto show = [](CONNECTION_LINE *line, bool on) {
        if (line)
            line->attrs.SetVisible(on);
    };
    const int rowLineCount = rowLines.GetCount(), columnLineCount = columnLines.GetCount();
    show(columnLines.GoTo(0), !IsSideShown(LABEL_LEFT));
    show(columnLines.GoTo(columnLineCount - 1), !IsSideShown(LABEL_RIGHT));
    show(rowLines.GoTo(0), !IsSideShown(LABEL_TOP));
    show(rowLines.GoTo(rowLineCount - 1), !IsSideShown(LABEL_BOTTOM));
}

// A shown side takes its remembered size, a hidden one the minimum.
void DEPLOY_TABLE::RestoreStripSizes()
{
    const int minW = std::max(settings.minWidth, 1), minH = std::max(settings.minHeight, 1);
    SetStripSize(LABEL_TOP, IsSideShown(LABEL_TOP) ? rememberedSizes[5] : minH);
    SetStripSize(LABEL_BOTTOM, IsSideShown(LABEL_BOTTOM) ? rememberedSizes[7] : minH);
    SetStripSize(LABEL_LEFT, IsSideShown(LABEL_LEFT) ? rememberedSizes[0] : minW);
    SetStripSize(LABEL_RIGHT, IsSideShown(LABEL_RIGHT) ? rememberedSizes[2] : minW);
    RetakeStripSizes();
    UpdateCorners();
    RebuildGridLines();
}

// ---- lane selection ------------------------------------------------------------------

void DEPLOY_TABLE::SelectLane(LANE_LABEL *label)
{
    LANE_LABEL_LIST *list = ListOf(label);
    if (!list)
        return;
    LANE_LABEL_LIST &other = PartnerList(*list);
    for (LANE_LABEL *each : Elements<LANE_LABEL>(*list))
        each->partner = nullptr;
    selectedLaneKind = label->IsRowLabel() ? 1 : 2;
    int first = -1, last = -1, index = 0;
    for (LANE_LABEL *each : Elements<LANE_LABEL>(*list)) {
        if (each->selected) {
            first = first < 0 ? index : first;
            last = index;
        }
        ++index;
    }
    if (first < 0)
        return;
    for (int i = first; i <= last; ++i) {
        LANE_LABEL *each = list->At(i);
        each->selected = 1;
        each->partner = other.At(i);
        if (each->partner)
            each->partner->drawnWithPartner = 1;
    }
    severalLanesSelected = first != last ? 1 : 0;
    const bool rows = selectedLaneKind == 1;
    LANE_LABEL *near = (rows ? leftLabels : topLabels).At(first);
    LANE_LABEL *far = (rows ? rightLabels : bottomLabels).At(last);
    const RECT firstRect = list->At(first)->GetRect();
    const RECT nearRect = near ? near->GetRect() : firstRect;
    const RECT farRect = far ? far->GetRect() : firstRect;
    selectionBand = rows ? RECT{nearRect.right, firstRect.top, farRect.left, farRect.bottom}
                         : RECT{firstRect.left, nearRect.bottom, farRect.right, farRect.top};
    Invalidate();
}

void DEPLOY_TABLE::ResetLaneSelection()
{
    selectedLaneKind = 0;
    severalLanesSelected = 0;
    selectionBand = {};
    ForEachLabel([](LANE_LABEL *label) { label->partner = nullptr; });
}

void DEPLOY_TABLE::SetLabelsDrawnFlag(int value, int all)
{
    ForEachLabel([&](LANE_LABEL *label) {
        if (all || label->selected)
            label->drawnWithPartner = static_cast<uint8_t>(value);
    });
}

void DEPLOY_TABLE::SetLabelsMarkFlag(int value, int all)
{
    ForEachLabel([&](LANE_LABEL *label) {
        if (all || label->selected)
            label->marked = static_cast<uint8_t>(value);
    });
}

// ---- text fitting ------------------------------------------------------------------

// An upright font is fitted in the rectangle turned by a quarter (same
// top-left corner); each line's place (x, y) then becomes (y, W - x), W the
// turned rectangle's width.
void DEPLOY_TABLE::FitLabelText(LANE_LABEL *label)
{
    if (!label || !owner || !owner->canvas)
        return;
    label->Recalc();
    LOGFONT logFont{};
    label->GetLogFont(&logFont);
    const bool upright = logFont.lfEscapement != 0;
    DeviceContext *dc = owner->canvas->GetDC();
    if (!dc)
        return;
    if (upright)
        std::swap(label->width, label->height);
    {
        BOX_TEXT_FITTER fitter(*dc, *label);
        fitter.Fit();
    }
    if (upright) {
        const int turnedWidth = label->width;
        for (BOX_TEXT_LINE &line : label->textLines)
            line.x = std::exchange(line.y, turnedWidth - line.x);
        std::swap(label->width, label->height);
    }
    owner->canvas->ReleaseDC(dc);
}

void DEPLOY_TABLE::FitAllLabelTexts()
{
    ForEachLabel([this](LANE_LABEL *label) { FitLabelText(label); });
}
