// Worksheet: the current sheet's name, zoom, formula bar, whether its cells
// may be edited, and its standard column width and row height.
#pragma once
#include "book_dialog.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

class WorksheetDialog : public BookDialog {
public:
    WorksheetDialog(CF1Book &book, QWidget *parent);

    QLineEdit *name;
    QSpinBox *zoom;
    QCheckBox *formulaBar;
    QCheckBox *editing;
    QDoubleSpinBox *columnWidth;   // characters
    QDoubleSpinBox *rowHeight;     // points

protected:
    void Apply() override;
};
