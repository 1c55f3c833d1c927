// Insert and Delete (cells): how the selection's cells make room or close
// up: shifting the cells beside them, or whole rows or columns.
#pragma once
#include "book_dialog.h"

class QRadioButton;

class CellsShiftDialog : public BookDialog {
public:
    enum Kind { INSERT, DELETE };
    CellsShiftDialog(CF1Book &book, Kind kind, QWidget *parent);
    // The choices in order: shift across, shift down (up), entire row, entire column.
    QRadioButton *Choice(int i) const { return choices[i]; }

protected:
    void Apply() override;

private:
    Kind kind;
    QRadioButton *choices[4];
};
