// What the outline asks of the view that shows it: the outline view
// implements it, and a diagram without a view has none.
#pragma once
#include "platform/win_types.h"

class OUTLINE_ITEM;

class OutlineViewLink {
public:
    virtual ~OutlineViewLink() = default;

    // The line is about to be deleted: no edit window keeps it.
    virtual void RemoveLine(OUTLINE_ITEM *line) = 0;
    // Every line is about to be deleted.
    virtual void DropLineEditors() = 0;
    // Rebinds the edit window of the line (its text is read again).
    virtual void RefreshLine(OUTLINE_ITEM *line) = 0;
    // Makes the line with the number one of the shown lines.
    virtual void ScrollToLine(int lineNumber, BOOL repaint) = 0;
    // Each shown line shows its selection anew.
    virtual void RefreshSelectionMarks() = 0;
    // The lines were changed outside the view: it measures them again and
    // rebuilds the diagram when the outline asks for it.
    virtual void RecalcLines() {}
};
