/*
 * Runs a data-field edit from the worksheet view and carries its result over to the diagram's
 * boxes. Install hands EditMessage to the view; the call goes on to EditDataFields, which saves an
 * undo state, lets the dialog write to the book through ViewFields, and then either undoes it all
 * or goes through Accepted. Boxes refer to fields by codes in showItems, so a change of field
 * positions needs those codes rewritten and the boxes recalculated. The old codes are kept by box
 * id and tied to the same undo state, so sheet and boxes go back together.
 */
#include "data_field_editing.h"
#include "box_properties_dlg.h"
#include "data_field_sheet.h"
#include "data_fields_dlg.h"
#include "tool_window_list.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "document/worksheet_link.h"
#include "model/box.h"
#include "model/canvas_link.h"
#include "model/diagram_model.h"
#include "model/item_kind.h"
#include "model/show_item_renumber.h"
#include "model/show_items.h"
#include "views/main_ss_view.h"
#include "platform/ui/app.h"
#include "settings/preferences.h"

#include <unordered_map>

namespace {

constexpr int DATA_SHEET = 1;
constexpr int BOX_INFORMATION_TOOL_ID = 346;

// The view's Data sheet as the field dialogs see it.
class ViewFields : public DataFieldSheet {
public:
    explicit ViewFields(MAIN_SS_VIEW &v) : view(v) {}
    // Dereferences the view's book, so the view must have one; EditDataFields checks that before
    // it builds this object.
    CF1Book &Book() override { return *view.Book(); }
    int CountDataFields() override { return view.CountDataFields(); }
    void UpdateDataColumns() override { view.UpdateDataColumns(); }
    void SetModified() override
    {
        if (VANTO_DOC *document = view.GetDoc())
            document->SetModified();
    }

private:
    MAIN_SS_VIEW &view;
};

Window *MainFrame()
{
    App *app = GetApp();
    return app ? app->GetMainWnd() : nullptr;
}

bool HasFieldCode(const SHOW_ITEMS &items)
{
    for (const uint8_t code : items.codes)
        if (code >= SHOW_ITEMS::FIRST_FIELD_CODE)
            return true;
    return false;
}

// Rewrites the codes of every box showing a field and measures it again.
template <typename Rewrite> void FollowFields(DIAGRAM_MODEL &model, Rewrite &&rewrite)
{
    for (BOX *box : model.Boxes()) {
        // Boxes without a field code have nothing that moves with the fields, so they are neither
        // rewritten nor recalculated.
        if (!HasFieldCode(box->showItems))
            continue;
        rewrite(box->showItems);
        box->Recalc();
    }
}

// The shown items of every box showing a field, by box id, so that the
// workbook's undo can put them back with the fields.
std::unordered_map<int, SHOW_ITEMS> ShownFieldItems(DIAGRAM_MODEL &model)
{
    std::unordered_map<int, SHOW_ITEMS> items;
    for (BOX *box : model.Boxes())
        if (HasFieldCode(box->showItems))
            items.emplace(box->boxId, box->showItems);
    return items;
}

void RestoreShownItems(VANTO_DOC &document, const std::unordered_map<int, SHOW_ITEMS> &items)
{
    for (BOX *box : document.model.Boxes()) {
        const auto kept = items.find(box->boxId);
        // A box missing from the map showed no field when the map was taken, or was not there yet;
        // it keeps its items.
        if (kept == items.end() || box->showItems.codes == kept->second.codes)
            continue;
        box->showItems = kept->second;
        box->Recalc();
    }
    DATA_FIELD_EDITING::NotifyWindows(document);
    if (CanvasLink *canvas = document.model.canvas)
        canvas->InvalidateRect(nullptr, TRUE);
}

} // namespace

void DATA_FIELD_EDITING::FollowInsert(DIAGRAM_MODEL &model, int after)
{
    FollowFields(model, [after](SHOW_ITEMS &items) { RenumberShowItemsForInsert(items, after); });
}

void DATA_FIELD_EDITING::FollowDelete(DIAGRAM_MODEL &model, int field)
{
    FollowFields(model, [field](SHOW_ITEMS &items) { RenumberShowItemsForDelete(items, field); });
}

void DATA_FIELD_EDITING::FollowRemap(DIAGRAM_MODEL &model, const std::vector<int> &newIndexOfOld)
{
    FollowFields(model, [&newIndexOfOld](SHOW_ITEMS &items) { RemapShowItems(items, newIndexOfOld); });
}

void DATA_FIELD_EDITING::RefitFieldBoxes(DIAGRAM_MODEL &model)
{
    FollowFields(model, [](SHOW_ITEMS &) {});
}

// Box Properties shows the current box's items again, Box Information its fields.
void DATA_FIELD_EDITING::NotifyWindows(VANTO_DOC &document)
{
    TOOL_WINDOW_LIST *windows = TOOL_WINDOW_LIST::Current();
    if (!windows)
        return;
    DIAGRAM_ITEM *current = document.currentObject.Get();
    BOX *box = current && current->kind == ITEM_BOX ? static_cast<BOX *>(current) : nullptr;
    // Box Properties is told only when the current object is a box, while Box Information also
    // gets a null box, so that it hears when none is current.
    if (Window *properties = windows->Find(BOX_PROPERTIES_DLG::TOOL_ID); properties && box)
        properties->SendMessage(BOX_PROPERTIES_DLG::WMU_SHOW_ITEMS_CHANGED, 0, reinterpret_cast<LPARAM>(box));
    if (Window *information = windows->Find(BOX_INFORMATION_TOOL_ID))
        information->SendMessage(WMU_REFRESH_FROM_SELECTION, 0, reinterpret_cast<LPARAM>(box));
}

void DATA_FIELD_EDITING::KeepShownItemsForUndo(MAIN_SS_VIEW &view, VANTO_DOC &document)
{
    VANTO_DOC *kept = &document;
    // The map is filled when the lambda is made, so this call belongs after MarkChanged and before
    // the codes are rewritten.
    view.AlsoOnUndo([kept, before = ShownFieldItems(document.model)] { RestoreShownItems(*kept, before); });
}

void DATA_FIELD_EDITING::Install(bool on)
{
    MAIN_SS_VIEW::SetDataFieldEditor(on ? &EditMessage : nullptr);
}

LRESULT DATA_FIELD_EDITING::EditMessage(MAIN_SS_VIEW &view, WPARAM mode, LPARAM index)
{
    return EditDataFields(view, static_cast<int>(mode), static_cast<int>(index)) ? 1 : 0;
}

bool DATA_FIELD_EDITING::EditDataFields(MAIN_SS_VIEW &view, int mode, int index)
{
    VANTO_DOC *document = view.GetDoc();
    if (!view.Book() || !document)
        return false;
    const int oldSheet = view.GetCurrentSheet();
    // The dialog works on the book's current sheet, so the Data sheet is selected first; both ways
    // out after this select the old sheet again.
    view.SelectSheet(DATA_SHEET);
    ViewFields fields(view);
    DATA_FIELDS_DLG dialog(MainFrame());
    dialog.SetSheet(&fields);
    // The numbers of Mode and the dialog's Operation agree: INSERT is OP_INSERT (1), PROPERTIES is
    // OP_CHANGE (2), DELETE is OP_DELETE (3), and EDIT_ALL is OP_NONE (0), which leaves the dialog
    // open for its buttons.
    dialog.SetOperation(mode);
    dialog.SetFieldIndex(index);
    // Cancel leaves the workbook and the document's modified mark as they were.
    const BOOL wasModified = document->IsModified();
    // Saved before the dialog opens because its operations change the book at once; UndoChange
    // then also takes back what the buttons did before a Cancel.
    view.MarkChanged();
    if (dialog.DoModal() != IDOK) {
        view.UndoChange();
        document->SetModifiedFlag(wasModified);
        view.SelectSheet(oldSheet);
        return false;
    }
    // Taken before Accepted, which rewrites the codes that Undo has to bring back.
    std::unordered_map<int, SHOW_ITEMS> before = ShownFieldItems(document->model);
    Accepted(*document, mode, dialog);
    view.AlsoOnUndo([document, before = std::move(before)] { RestoreShownItems(*document, before); });
    view.SelectSheet(oldSheet);
    return true;
}

// The boxes follow the fields the dialog changed; the windows that show
// them hear of it.
void DATA_FIELD_EDITING::Accepted(VANTO_DOC &document, int mode, const DATA_FIELDS_DLG &dialog)
{
    DIAGRAM_MODEL &model = document.model;
    // A single insert or delete moves the later fields by one place; a whole edit can mix several,
    // so it needs the map from old to new index. PROPERTIES moves nothing but may change the size
    // of the text.
    if (mode == INSERT)
        FollowInsert(model, dialog.InsertedAfter());
    else if (mode == DELETE)
        FollowDelete(model, dialog.DeletedField());
    else if (mode == EDIT_ALL)
        FollowRemap(model, NewIndexOfOldFields(dialog.OriginalFields(), dialog.OriginalFieldCount()));
    else
        RefitFieldBoxes(model);
    NotifyWindows(document);
    if (mode == EDIT_ALL)
        model.SetBit12All(true);
    // Fields edited together leave out-of-sync paths as they were; a
    // single field's change reaches every path.
    if (GetProgramPreferences().analysis.autoRecalcTotals && document.worksheet)
        document.worksheet->RecalculateTotals(mode != EDIT_ALL);
    // The canvas draws every box again, not only from its kept picture.
    if (CanvasLink *canvas = model.canvas) {
        canvas->InvalidateRect(nullptr, TRUE);
        canvas->UpdateWindow();
    }
}
