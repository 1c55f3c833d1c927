/*
 * Rewrites the font indexes of pasted items so that they refer to the target's font table. Both
 * overloads send each index through Mapped, which takes the LOGFONT from the piece and asks the
 * target's table for its index. They must run once per paste, because a rewritten index no longer
 * fits the piece's table.
 */
#include "pasted_fonts.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/deploy_table_list.h"
#include "model/diagram_model.h"
#include "model/lane_label.h"
#include <unordered_set>

namespace {

// A piece without fonts (typed text, a template) keeps the numbers; an
// index past 255 cannot be stored and falls back to the first font.
uint8_t Mapped(DIAGRAM_MODEL &piece, DIAGRAM_MODEL &target, uint8_t index)
{
    FONT_ENTRY *const *fonts = piece.fonts.GetArray();
    // An index outside the piece's table cannot be looked up and stays as it is.
    if (index >= piece.fonts.GetArrayCount())
        return index;
    const LOGFONT logFont = fonts[index]->GetLogFont();
    const int mapped = target.fonts.AddFont(&logFont);
    return mapped >= 0 && mapped <= 255 ? uint8_t(mapped) : 0;
}

} // namespace

void MapPieceFonts(DIAGRAM_MODEL &piece, DIAGRAM_MODEL &target, int firstNewBox)
{
    if (&piece == &target || piece.fonts.GetCount() == 0)
        return;
    std::unordered_set<const BOX *> added;
    const auto boxes = target.Boxes();
    // A negative start counts as 0.
    for (size_t i = size_t(std::max(0, firstNewBox)); i < boxes.size(); ++i) {
        boxes[i]->attributes.fontIndex = Mapped(piece, target, boxes[i]->attributes.fontIndex);
        added.insert(boxes[i]);
    }
    // Lines leaving older boxes already use the target's indexes, so they are left alone.
    for (CONNECTION_LINE *line : LIST_ELEMENTS<CONNECTION_LINE>(target.flowConnections))
        if (added.count(line->GetFromBox()))
            line->attrs.fontIndex = Mapped(piece, target, line->attrs.fontIndex);
}

void MapPieceFonts(DIAGRAM_MODEL &piece, DIAGRAM_MODEL &target, DEPLOY_TABLE &table)
{
    if (&piece == &target || piece.fonts.GetCount() == 0)
        return;
    for (LANE_LABEL_LIST *labels : {&table.topLabels, &table.leftLabels, &table.bottomLabels, &table.rightLabels})
        for (BOX *label : labels->Boxes())
            label->attributes.fontIndex = Mapped(piece, target, label->attributes.fontIndex);
}
