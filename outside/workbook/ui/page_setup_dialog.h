// Page Setup: the sheet's print area and print titles, and how its pages
// are printed (orientation, grid lines, headings, header and footer).
// Named apart from the platform's PageSetupDialog: the program links both,
// and two classes of one name would share one vtable.
#pragma once
#include "book_dialog.h"

struct PrintSettings;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class BookPageSetupDialog : public BookDialog {
public:
    BookPageSetupDialog(CF1Book &book, PrintSettings &settings, QWidget *parent);

    QLineEdit *printArea;
    QLineEdit *printTitles;
    QRadioButton *portrait;
    QRadioButton *landscape;
    QCheckBox *gridLines;
    QCheckBox *headings;
    QLineEdit *header;
    QLineEdit *footer;

protected:
    void Apply() override;

private:
    PrintSettings &settings;
};
