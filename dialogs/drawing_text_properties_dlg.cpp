/*
 * Supplies the three steps its base window needs to edit the text of a free object: whether the
 * object qualifies, reading its attributes and font into values, and applying values.set to the
 * document.
 */
#include "drawing_text_properties_dlg.h"
#include "line_properties_dlg.h"
#include "document/vanto_doc.h"
#include "model/free_object.h"

KV_IMPLEMENT_DYNAMIC(DRAWING_TEXT_PROPERTIES_DLG, FONT_TOOL_WINDOW)

bool DRAWING_TEXT_PROPERTIES_DLG::Edits(DIAGRAM_ITEM *current) const
{
    return current && current->kind == ITEM_FREE_OBJECT && current->GetText();
}

bool DRAWING_TEXT_PROPERTIES_DLG::ReadCurrent(VANTO_DOC &document, DIAGRAM_ITEM *current)
{
    // An object that does not qualify leaves values untouched.
    if (!Edits(current))
        return false;
    const ITEM_ATTRIBUTES &a = static_cast<FREE_OBJECT *>(current)->attributes;
    values.set.FromAttributes(a);
    values.font = LogFontAt(document, a.fontIndex);
    return true;
}

void DRAWING_TEXT_PROPERTIES_DLG::ApplyValues(VANTO_DOC &document)
{
    document.ApplyItemFormat(values.set, 1);
}
