// The editing of a document's data fields (the worksheet view's
// WMU_EDIT_DATA_FIELDS): Edit Diagram Data Fields on the view's Data sheet
// inside a workbook undo state that Cancel restores; after OK the boxes'
// shown data-field codes follow their fields and the windows and the canvas
// that show them are brought up to date.
#pragma once
#include "platform/win_types.h"
#include <vector>

class DATA_FIELDS_DLG;
class DIAGRAM_MODEL;
class MAIN_SS_VIEW;
class VANTO_DOC;

class DATA_FIELD_EDITING {
public:
    // Modes of the view's message: wParam; lParam is the field index.
    enum Mode : int { EDIT_ALL = 0, INSERT = 1, PROPERTIES = 2, DELETE = 3 };

    // Makes the worksheet views edit their fields here (the application
    // does at its start), or nowhere.
    static void Install(bool on);
    // Runs the edit on the view's Data sheet; true when the user accepted it.
    static bool EditDataFields(MAIN_SS_VIEW &view, int mode, int index);

    // Moves every box's field codes with the fields: after an insert (after
    // the field given) or a delete (of the field given), or after a whole
    // edit by each old field's new index. Boxes whose text changed are
    // measured again.
    static void FollowInsert(DIAGRAM_MODEL &model, int after);
    static void FollowDelete(DIAGRAM_MODEL &model, int field);
    static void FollowRemap(DIAGRAM_MODEL &model, const std::vector<int> &newIndexOfOld);
    // Measures again every box that shows a field (a name or format changed).
    static void RefitFieldBoxes(DIAGRAM_MODEL &model);
    // Box Properties and Box Information show the current box's items again.
    static void NotifyWindows(VANTO_DOC &document);
    // The boxes' shown items as they are now come back with the view's
    // last saved workbook state when it is undone.
    static void KeepShownItemsForUndo(MAIN_SS_VIEW &view, VANTO_DOC &document);

private:
    static LRESULT EditMessage(MAIN_SS_VIEW &view, WPARAM mode, LPARAM index);
    static void Accepted(VANTO_DOC &document, int mode, const DATA_FIELDS_DLG &dialog);
};
