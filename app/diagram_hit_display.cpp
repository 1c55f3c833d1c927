/*
 * Routes a found piece of text to an editor by its scope and selects it there through window
 * messages. ShowHit is the entry: notes branch off first, then the canvas's editors are tried, and
 * the outline is the fallback for titles and box text. Offsets arrive counted in the item's stored
 * text and are converted for the canvas's editors, which may leave out a prefix and count a line
 * break as two characters. The smaller methods look up windows that are already there and skip
 * them when absent.
 */
#include "diagram_hit_display.h"
#include "document/find_options.h"
#include "document/find_target.h"
#include "dialogs/boxinfo_dlg.h"
#include "dialogs/tool_window_list.h"
#include "document/vanto_doc.h"
#include "platform/ui/app.h"
#include "document/wmu_messages.h"
#include "model/item_text_parser.h"
#include "views/diagram_view.h"
#include "views/inplace_edit.h"
#include "views/multi_edit_view.h"
#include "views/outline_item_edit.h"
#include <algorithm>
#include <string>

namespace {

constexpr UINT ID_BOX_INFORMATION_NOTES = 32889;

// Where characters of the item's text stand in an editor that shows
// `shown`, a tail of that text with each line break as two characters.
int EditorPosition(const std::string &text, const std::string &shown, int position)
{
    // The size test must come first: with a longer `shown` the unsigned subtraction would wrap and
    // compare would throw. Text that is no tail counts as having nothing skipped.
    const bool isTail = shown.size() <= text.size() && text.compare(text.size() - shown.size(), shown.size(), shown) == 0;
    const int skipped = isTail ? int(text.size() - shown.size()) : 0;
    // For "to: A\nB" shown as "A\nB", 4 characters are skipped, so position 6 (the B) becomes 2;
    // the one line break before it then makes the result 3. A position inside the skipped prefix
    // becomes 0.
    const int within = std::clamp(position - skipped, 0, int(shown.size()));
    return within + int(std::count(shown.begin(), shown.begin() + within, '\n'));
}

// The box editor shows a box's text without its leading connection text.
std::string ShownInBoxEditor(const char *text)
{
    ITEM_TEXT_PARSER parser;
    parser.Parse(text ? text : "");
    return parser.GetDisplayText();
}

void ShowInOutline(VANTO_DOC &document, int scope, DIAGRAM_ITEM *object, int start, int length)
{
    auto *view = dynamic_cast<MULTI_EDIT_VIEW *>(document.FindView(VIEW_KIND_OUTLINE));
    OUTLINE_LIST &outline = document.model.outline;
    OUTLINE_ITEM *line = scope == FIND_SCOPE_TITLE ? outline.FirstLine() : outline.FindItemOfObject(object);
    if (!view || !line)
        return;
    // The numbers are renewed first because the scrolling below relies on the line's lineNumber.
    outline.NumberItems();
    view->MakeCurrent(line, 0);
    view->ScrollToLine(line->lineNumber, TRUE);
    view->OnRecalcLines();
    // Looked up only after scrolling and recalculating. If the line has no edit, it stays current
    // without a selection.
    if (OUTLINE_ITEM_EDIT *edit = view->FindEditForItem(line)) {
        GetFindOptions().editStartedByFind = 1;
        edit->SetFocus();
        edit->SetSel(start, start + length);
    }
}

// The canvas's editors close; the window opens on its Notes page, shows
// the box and selects the hit.
void ShowNotesHit(VANTO_DOC &document, DIAGRAM_ITEM *object, int start, int length)
{
    if (auto *canvas = dynamic_cast<DIAGRAM_VIEW *>(document.FindView(VIEW_KIND_CANVAS)))
        for (INPLACE_EDIT *edit : {static_cast<INPLACE_EDIT *>(&canvas->boxEdit), static_cast<INPLACE_EDIT *>(&canvas->lineEdit)})
            if (edit->GetSafeHwnd())
                edit->SendMessage(WM_KILLFOCUS);
    Window *main = GetMainWnd();
    if (!main)
        return;
    main->SendMessage(WM_COMMAND, ID_BOX_INFORMATION_NOTES);
    // SendMessage returns only when the command has been handled, so a window it opened can be
    // found now.
    TOOL_WINDOW_LIST *windows = TOOL_WINDOW_LIST::Current();
    Window *window = windows ? windows->Find(BOXINFO_DLG::TOOL_ID) : nullptr;
    if (!window)
        return;
    // The item goes first, because the range that follows refers to its text.
    window->SendMessage(BOXINFO_DLG::WMU_SHOW_ITEM, 0, reinterpret_cast<LPARAM>(object));
    window->SendMessage(WMU_EDIT_SET_SELECTION, WPARAM(start), LPARAM(start + length));
}

// Only looks the window up and gives null when there is none; nothing is opened here.
Window *OpenBoxInformation()
{
    TOOL_WINDOW_LIST *windows = TOOL_WINDOW_LIST::Current();
    return windows ? windows->Find(BOXINFO_DLG::TOOL_ID) : nullptr;
}

} // namespace

void DIAGRAM_HIT_DISPLAY::ShowChangedNotes(VANTO_DOC &, DIAGRAM_ITEM *object)
{
    if (Window *window = OpenBoxInformation())
        window->SendMessage(BOXINFO_DLG::WMU_SHOW_ITEM, 0, reinterpret_cast<LPARAM>(object));
}

void DIAGRAM_HIT_DISPLAY::CloseBoxInformation()
{
    if (Window *window = OpenBoxInformation())
        window->DestroyWindow();
}

void DIAGRAM_HIT_DISPLAY::ShowHit(VANTO_DOC &document, int scope, DIAGRAM_ITEM *object, int start, int length)
{
    if (!object)
        return;
    if (scope == FIND_SCOPE_NOTES) {
        ShowNotesHit(document, object, start, length);
        return;
    }
    auto *canvas = dynamic_cast<DIAGRAM_VIEW *>(document.FindView(VIEW_KIND_CANVAS));
    const bool boxText = scope == FIND_SCOPE_TITLE || scope == FIND_SCOPE_BOX_TEXT;
    // Both editors need a window, since one is closed while the other opens. A line text's hit has
    // no place in the outline and is dropped here.
    if (!canvas || !canvas->boxEdit.GetSafeHwnd() || !canvas->lineEdit.GetSafeHwnd()) {
        if (boxText)
            ShowInOutline(document, scope, object, start, length);
        return;
    }
    GetFindOptions().editStartedByFind = 1;
    INPLACE_EDIT &closed = boxText ? static_cast<INPLACE_EDIT &>(canvas->lineEdit) : canvas->boxEdit;
    INPLACE_EDIT &opened = boxText ? static_cast<INPLACE_EDIT &>(canvas->boxEdit) : canvas->lineEdit;
    if (closed.IsActive())
        closed.SendMessage(WMU_EDIT_TEXT, 0, 0);
    const std::string text = object->GetText() ? object->GetText() : "";
    const std::string shown = boxText ? ShownInBoxEditor(text.c_str()) : text;
    // Each end is converted by itself, since line breaks inside the hit lengthen it: a hit "A\nB"
    // of 3 characters covers 4 in the editor.
    const int from = EditorPosition(text, shown, start);
    const int to = EditorPosition(text, shown, start + length);
    // The editor opens when its message is handled; the selection follows it.
    opened.PostMessage(WMU_EDIT_TEXT, SW_SHOW, reinterpret_cast<LPARAM>(object));
    opened.PostMessage(WMU_EDIT_SET_SELECTION, WPARAM(from), LPARAM(to));
    canvas->SetTextEditActive(1);
}

void DIAGRAM_HIT_DISPLAY::EndTextEditing(VANTO_DOC &document)
{
    // The canvas ends its editing before the views are updated, so they are refreshed after that
    // work; without a canvas they are still updated.
    if (auto *canvas = dynamic_cast<DIAGRAM_VIEW *>(document.FindView(VIEW_KIND_CANVAS)))
        canvas->EndTextEditing();
    document.UpdateAllViews(nullptr);
}

void DIAGRAM_HIT_DISPLAY::HoldTextEditing(VANTO_DOC &document, int hold)
{
    auto *canvas = dynamic_cast<DIAGRAM_VIEW *>(document.FindView(VIEW_KIND_CANVAS));
    if (!canvas)
        return;
    // Either editor may lack a window, so each is tested by itself.
    for (INPLACE_EDIT *edit : {static_cast<INPLACE_EDIT *>(&canvas->boxEdit), static_cast<INPLACE_EDIT *>(&canvas->lineEdit)})
        if (edit->GetSafeHwnd())
            edit->SendMessage(WMU_EDIT_HOLD_FOCUS, WPARAM(hold), 0);
}
