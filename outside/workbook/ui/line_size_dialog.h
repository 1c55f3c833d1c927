// Row Height (in points) and Column Width (in characters of the standard
// font) of the selected rows or columns.
#pragma once
#include "book_dialog.h"

class QDoubleSpinBox;
class QCheckBox;

class LineSizeDialog : public BookDialog {
public:
    enum Kind { ROW_HEIGHT, COL_WIDTH };
    LineSizeDialog(CF1Book &book, Kind kind, QWidget *parent);
    QDoubleSpinBox *Size() const { return size; }
    QCheckBox *Standard() const { return standard; }

    // Column widths: characters of the standard font and twips.
    static int CharsToTwips(double chars);
    static double TwipsToChars(int twips);

protected:
    void Apply() override;

private:
    Kind kind;
    QDoubleSpinBox *size;
    QCheckBox *standard;
};
