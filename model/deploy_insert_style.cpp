/*
 * Turns an insert style number into the label visibility of the row and column slots and, where
 * the style asks for it, a single row or column.
 */
#include "deploy_insert_style.h"

namespace {

// Start only, both, end only, none.
enum SIDES { START, BOTH, END, NONE };

void ShowSides(LABEL_ATTRIBUTES &slot, SIDES sides)
{
    slot.Set(LABEL_ATTRIBUTES::SHOWN_AT_START, sides == START || sides == BOTH);
    slot.Set(LABEL_ATTRIBUTES::SHOWN_AT_END, sides == END || sides == BOTH);
}

} // namespace

void ApplyDeployInsertStyle(DEPLOY_TABLE_SETTINGS &settings)
{
    const int style = settings.insertStyle;
    // The row and column counts stay as they are here.
    if (style < 1 || style > 9) {
        ShowSides(settings.rowSlot, BOTH);
        ShowSides(settings.columnSlot, BOTH);
        return;
    }
    // Within each group of three: start, both, end.
    const auto sides = static_cast<SIDES>((style - 1) % 3);
    if (style <= 3) {
        ShowSides(settings.rowSlot, sides);
        ShowSides(settings.columnSlot, sides);
    } else if (InsertStyleForcesOneRow(style)) {
        // Style 5 gives (5 - 1) % 3 = 1, BOTH: column labels at both ends, no row labels, one row.
        ShowSides(settings.rowSlot, NONE);
        ShowSides(settings.columnSlot, sides);
        settings.rows = 1;
    } else {
        ShowSides(settings.rowSlot, sides);
        ShowSides(settings.columnSlot, NONE);
        settings.columns = 1;
    }
}
