/*
 * Turns a find hit into a selection in the outline: the item is mapped to its outline line, the
 * view moves to that line, and the text is selected if the line has an editor.
 */
#include "outline_hit_display.h"
#include "document/find_options.h"
#include "document/find_target.h"
#include "document/vanto_doc.h"
#include "views/multi_edit_view.h"
#include "views/outline_item_edit.h"

void OUTLINE_HIT_DISPLAY::ShowHit(VANTO_DOC &document, int scope, DIAGRAM_ITEM *object, int start, int length)
{
    if (scope != FIND_SCOPE_TITLE && scope != FIND_SCOPE_BOX_TEXT)
        return;
    auto *view = dynamic_cast<MULTI_EDIT_VIEW *>(document.FindView(VIEW_KIND_OUTLINE));
    OUTLINE_LIST &outline = document.model.outline;
    OUTLINE_ITEM *line = scope == FIND_SCOPE_TITLE ? outline.FirstLine() : outline.FindItemOfObject(object);
    if (!view || !line)
        return;
    // ScrollToLine goes by lineNumber, so the numbers must be current first.
    outline.NumberItems();
    view->MakeCurrent(line, 0);
    view->ScrollToLine(line->lineNumber, TRUE);
    view->OnRecalcLines();
    if (OUTLINE_ITEM_EDIT *edit = view->FindEditForItem(line)) {
        // Set before the focus moves, so focus handling already sees it.
        GetFindOptions().editStartedByFind = 1;
        edit->SetFocus();
        edit->SetSel(start, start + length);
    }
}

// The outline's line editors keep what they hold: nothing to end there.
void OUTLINE_HIT_DISPLAY::EndTextEditing(VANTO_DOC &) {}
