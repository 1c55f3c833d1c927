// Deployment tables inserted into the document.
#include "vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/canvas_link.h"
#include "model/deploy_insert_style.h"
#include "model/deploy_table_list.h"
#include "model/diagram_title.h"
#include "model/item_attributes.h"
#include "settings/app_settings.h"
#include <algorithm>

namespace {

// The clearance the table keeps between its lane area's corner and the hierarchy.
constexpr int HIERARCHY_MARGIN = 48;

// The stored defaults' styles of rows, columns and border replace the
// settings' own; counts, sizes, insert style and paddings stay. A missing
// or damaged value changes nothing.
void TakeStoredStyles(DEPLOY_TABLE_SETTINGS &settings)
{
    APP_SETTINGS *app = APP_SETTINGS::Current();
    uint8_t bytes[DEPLOY_TABLE_SETTINGS::STORED_SIZE];
    DEPLOY_TABLE_SETTINGS stored;
    if (!app || !app->LoadDeployTableDefaults(bytes) || !DeployTableSettingsFromBytes(bytes, sizeof bytes, stored))
        return;
    settings.rowSlot = stored.rowSlot;
    settings.columnSlot = stored.columnSlot;
    settings.borderSlot = stored.borderSlot;
}

void StoreDefaults(const DEPLOY_TABLE_SETTINGS &settings)
{
    APP_SETTINGS *app = APP_SETTINGS::Current();
    uint8_t bytes[DEPLOY_TABLE_SETTINGS::STORED_SIZE];
    DeployTableSettingsToBytes(settings, bytes);
    if (app)
        app->SaveDeployTableDefaults(bytes);
}

// The table covers the pages (half of them beside a hierarchy) below the
// title; a hierarchy moves right or down so that the table's labels stay
// clear of it, and the table grows to hold it.
RECT InsertRect(DIAGRAM_MODEL &model)
{
    BOX_NODE *top = model.treeRoot.firstChild;
    const PAGE_BREAKS &pages = model.pageBreaks;
    RECT r{0, 0, pages.pageWidth * pages.pagesAcross, pages.pageHeight * pages.pagesDown};
    if (top && top->box) {
        r.right /= 2;
        r.bottom /= 2;
    } else {
        r.right -= 10;
        r.bottom -= 10;
    }
    if (DIAGRAM_TITLE *title = model.titles.First()) {
        const int bottom = title->GetRect().bottom;
        r.bottom -= bottom - r.top;
        r.top = bottom;
    }
    if (!top || !top->box)
        return r;
    const RECT s = top->GetSubtreeRect();
    int width = r.right - r.left, height = r.bottom - r.top;
    int dx = 0, dy = 0;
    r.left = s.left - HIERARCHY_MARGIN;
    if (r.left < 0) {
        r.left = 10;
        dx = 58 - s.left;
    }
    if (r.top > s.top - HIERARCHY_MARGIN)
        dy = r.top + HIERARCHY_MARGIN - s.top;
    else
        r.top = s.top - HIERARCHY_MARGIN;
    if (dx || dy)
        top->box->MoveWithBranch(dx, dy, 2);
    width = std::max<int>(width, s.right - s.left + 2 * HIERARCHY_MARGIN);
    height = std::max<int>(height, s.bottom - s.top + 2 * HIERARCHY_MARGIN);
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
}

} // namespace

DEPLOY_TABLE *VANTO_DOC::InsertDeployTable(DEPLOY_TABLE_SETTINGS settings)
{
    if (model.deployTables.GetCount() > 0)
        return nullptr;
    SaveUndoFull();
    TakeStoredStyles(settings);
    ApplyDeployInsertStyle(settings);
    settings.rows = std::clamp(settings.rows, 1, 100);
    settings.columns = std::clamp(settings.columns, 1, 100);
    currentObject.Set(0, nullptr);

    const RECT r = InsertRect(model);
    auto *table = new DEPLOY_TABLE({r.left, r.top}, {r.right - r.left, r.bottom - r.top}, settings);
    const int32_t sizes[8] = {settings.leftWidth,  settings.leftHeight,  settings.rightWidth,  settings.rightHeight,
                              settings.topWidth,   settings.topHeight,   settings.bottomWidth, settings.bottomHeight};
    std::copy(std::begin(sizes), std::end(sizes), table->rememberedSizes);
    table->Bind(&model);
    model.deployTables.AddTail(table);
    table->FitSizesToRect(table->OuterRect());
    table->BuildLabelsAndLines();
    table->UpdateEdgeLines();
    table->RestoreStripSizes();
    currentObject.Set(0, table);

    StoreDefaults(table->settings);
    // A hierarchy is taken into the lanes at once, within the same undo step.
    if (!model.treeRoot.firstChild || !ToggleDeployAssociation(false)) {
        UpdateExtent();
        SetModified();
        if (model.canvas)
            model.canvas->InvalidateRect(nullptr, TRUE);
    }
    return table;
}

namespace {

// The values of the set that differ from the slot's; false when none does.
bool Differences(const LABEL_ATTRIBUTES &slot, const LABEL_ATTRIBUTE_CHANGES &edited, LABEL_ATTRIBUTE_CHANGES &out)
{
    out.Unpack(slot);
    out.KeepDifferences(edited);
    return std::any_of(std::begin(out.values), std::end(out.values),
                       [](int32_t value) { return value != ATTR_UNCHANGED; });
}

} // namespace

int VANTO_DOC::ApplyDeployTableLook(DEPLOY_TABLE &table, const LABEL_ATTRIBUTE_CHANGES &columns,
                                    const LABEL_ATTRIBUTE_CHANGES &rows, const LABEL_ATTRIBUTE_CHANGES &border,
                                    int verticalPadding, int horizontalPadding, int associate)
{
    struct SlotChange {
        int slot;
        const LABEL_ATTRIBUTE_CHANGES *edited;
        LABEL_ATTRIBUTE_CHANGES differences;
        bool any;
    };
    SlotChange changes[] = {{STYLE_SLOT_COLUMNS, &columns, {}, false},
                            {STYLE_SLOT_ROWS, &rows, {}, false},
                            {STYLE_SLOT_BORDER, &border, {}, false}};
    bool any = verticalPadding != table.settings.verticalPadding ||
               horizontalPadding != table.settings.horizontalPadding;
    for (SlotChange &c : changes) {
        c.any = Differences(table.settings.Slot(c.slot), *c.edited, c.differences);
        any = any || c.any;
    }
    const bool toggle = associate >= 0 && &table == model.deployTables.First() &&
                        (associate != 0) != (table.headingBox != nullptr);
    if (!any && !toggle)
        return 0;
    // A change of association moves boxes: the whole diagram is kept for Undo.
    if (toggle)
        SaveUndoFull();
    else
        SaveUndoDeployment();
    for (const SlotChange &c : changes)
        if (c.any)
            model.deployTables.ApplyLabelChanges(c.slot, c.differences);
    table.settings.verticalPadding = verticalPadding;
    table.settings.horizontalPadding = horizontalPadding;
    table.ResetLaneSelection();
    table.ApplyStyleToAll();
    if (toggle)
        ToggleDeployAssociation(false);
    StoreDefaults(table.settings);
    SetModified();
    if (model.canvas)
        model.canvas->InvalidateRect(nullptr, TRUE);
    return 1;
}

int VANTO_DOC::ApplyDeployLaneLook(DEPLOY_TABLE &table, LANE_LABEL *label, const LABEL_ATTRIBUTE_CHANGES &set)
{
    LABEL_ATTRIBUTE_CHANGES edited = set;
    // A lane's style never hides or shows a side.
    edited.values[LABEL_ATTRIBUTE_CHANGES::SHOWN_AT_START] = ATTR_UNCHANGED;
    edited.values[LABEL_ATTRIBUTE_CHANGES::SHOWN_AT_END] = ATTR_UNCHANGED;
    LABEL_ATTRIBUTE_CHANGES differences;
    if (!label || !Differences(table.settings.selectionSlot, edited, differences))
        return 0;
    SaveUndoDeployment();
    table.ApplyStyleChanges(STYLE_SLOT_SELECTION, differences);
    table.ApplyStyleToLane(label);
    SetModified();
    if (model.canvas)
        model.canvas->InvalidateRect(nullptr, TRUE);
    return 1;
}
