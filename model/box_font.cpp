// The font a box's text is drawn and measured with.
#include "box.h"
#include "diagram_model.h"

Font *BOX::GetFont() const
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    return diagram ? diagram->fonts.GetFont(attributes.fontIndex) : nullptr;
}

void BOX::GetLogFont(LOGFONT *logFont) const
{
    if (!logFont)
        return;
    const Font *font = GetFont();
    if (!font || !font->GetLogFont(logFont))
        *logFont = LOGFONT{};
}
