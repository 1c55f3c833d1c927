/*
 * Connects the shared font window to diagram titles: an item without a title is refused,
 * ReadCurrent loads the title's font and attributes into the shared values, and ApplyValues passes
 * the edited set to the document.
 */
#include "title_properties_dlg.h"
#include "document/vanto_doc.h"
#include "model/diagram_title.h"

KV_IMPLEMENT_DYNAMIC(TITLE_PROPERTIES_DLG, FONT_TOOL_WINDOW)

bool TITLE_PROPERTIES_DLG::Edits(DIAGRAM_ITEM *current) const
{
    return VANTO_DOC::TitleOf(current) != nullptr;
}

bool TITLE_PROPERTIES_DLG::ReadCurrent(VANTO_DOC &, DIAGRAM_ITEM *current)
{
    DIAGRAM_TITLE *title = VANTO_DOC::TitleOf(current);
    if (!title)
        return false;
    title->GetLogFont(&values.font);
    values.set.FromAttributes(title->attributes);
    return true;
}

void TITLE_PROPERTIES_DLG::ApplyValues(VANTO_DOC &document)
{
    document.ApplyTitleFormat(values.set);
}
