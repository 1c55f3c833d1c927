// The worksheet view's answers to the spreadsheet control's events:
// selection changes, editing allowed by the current sheet's controller,
// the popup menus and double clicks.
#include "main_ss_view.h"
#include "analysis_sheet_ctrl.h"
#include "data_sheet_ctrl.h"
#include "sheet_controller.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/app.h"
#include "platform/ui/cursors.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_loop.h"
#include "settings/preferences.h"

namespace {

constexpr int KEY_DELETE = 46;

} // namespace

// A failure of the workbook on the way is shown by the control and ends
// the event's handling; the program goes on.
void MAIN_SS_VIEW::OnBookEvent(BookControl &control, BookEvent &event)
{
    try {
        HandleBookEvent(control, event);
    } catch (const std::exception &error) {
        control.ShowMessage(error.what());
    }
}

void MAIN_SS_VIEW::HandleBookEvent(BookControl &control, BookEvent &event)
{
    CF1Book &book = control.Book();
    switch (event.id) {
    case BOOK_EVENT_SEL_CHANGE:
        OnControlSelectionChange(control);
        break;
    case BOOK_EVENT_MOUSE_DOWN:
        book.SetMousePointer(0);
        break;
    case BOOK_EVENT_MOUSE_UP:
    case BOOK_EVENT_KEY_UP:
        if (!book.SelectionText().empty())
            PostMessage(WMU_SHEET_SELECTION_CHANGED);
        break;
    case BOOK_EVENT_KEY_DOWN:
        if (event.key == KEY_DELETE)
            MarkChanged();
        book.SetCopyFormatMode(false);
        book.SetMousePointer(0);
        break;
    case BOOK_EVENT_START_EDIT:
        if (CurrentController().CanEditActiveCell())
            editing = 1;
        else
            event.cancel = true;
        break;
    case BOOK_EVENT_END_EDIT:
        OnControlEndEdit(event);
        break;
    case BOOK_EVENT_RIGHT_CLICK:
        OnControlRightClick();
        break;
    case BOOK_EVENT_OBJECT_CHANGE:
        MarkChanged();
        break;
    case BOOK_EVENT_DBL_CLICK:
        OnControlDoubleClick(event);
        break;
    default:
        break;
    }
}

// The control reports the new current sheet through a selection change.
void MAIN_SS_VIEW::OnControlSelectionChange(BookControl &control)
{
    CF1Book &book = control.Book();
    editing = 0;
    VANTO_DOC *doc = GetDoc();
    if (!doc || !doc->analysisMode || !notify)
        return;
    if (book.CurrentSheet() != currentSheet) {
        currentSheet = book.CurrentSheet();
        const bool pathSheet = currentSheet == 2 || currentSheet == 3;
        if (!doc->IsWalking())
            doc->HighlightPath(pathSheet ? selectedPathId : -1);
        else if (currentSheet == 3)
            AnalysisController().SelectPathId(selectedPathId);
        // Values edited on the Data sheet marked their boxes.
        if (currentSheet == 3 && GetProgramPreferences().analysis.autoRecalcTotals && doc->model.AnyBit12())
            RecalculateTotals(false);
    }
    const std::string selection = book.SelectionText();
    if (selection.empty()) {
        book.SetEditSwitch(true);
        return;
    }
    lastSelection = selection;
    CurrentController().SelectionChanged();
    if (App *app = GetApp(); app && app->GetMainWnd())
        app->GetMainWnd()->PostMessage(WMU_SELECTION_CHANGED, 0);
}

void MAIN_SS_VIEW::OnControlEndEdit(BookEvent &event)
{
    if (event.cancel)
        return;
    MarkChanged();
    editing = 0;
    CF1Book *book = Book();
    if (!book || currentSheet != 1)
        return;
    if (book->SelectionText() == book->ReferenceText(DATA_CONDITION_ROW, 3, true))
        formulaModified = 1;
    DataController().MarkSelectedBoxes();
}

void MAIN_SS_VIEW::OnControlRightClick()
{
    PumpWaitingMessages();
    CF1Book *book = Book();
    if (!book || book->SelectionText().empty())
        return;
    const int menuId = CurrentController().GetMenuId();
    Menu menu;
    if (!menuId || !menu.LoadMenu(UINT(menuId)))
        return;
    Menu *popup = menu.GetSubMenu(0);
    POINT at{};
    GetCursorPos(&at);
    Window *owner = GetTopLevelParent();
    if (popup && owner)
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, owner);
}

// A field header opens the field's properties (the data-field editing
// flow); elsewhere an editable cell is edited in place.
void MAIN_SS_VIEW::OnControlDoubleClick(BookEvent &event)
{
    if (currentSheet == 1 && event.row == DATA_HEADER_ROW && event.col > 3) {
        PostMessage(WMU_EDIT_DATA_FIELDS, 2, event.col - FIRST_FIELD_COL);
        return;
    }
    // The controller's answer decides here, whatever the edit switch says
    // about typing into the cell.
    BookControl *control = GetControl();
    if (!control || !CurrentController().CanEditActiveCell())
        return;
    CF1Book &book = control->Book();
    const bool typing = book.EditSwitch();
    book.SetEditSwitch(true);
    control->StartEdit(false, true, false);
    book.SetEditSwitch(typing);
}
