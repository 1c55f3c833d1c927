// Paste Special: the copied cells with everything, only their formulas,
// only their values or only their formats.
#pragma once
#include "book_dialog.h"

class QRadioButton;

class PasteSpecialDialog : public BookDialog {
public:
    PasteSpecialDialog(CF1Book &book, QWidget *parent);
    // In the order of PasteWhat: all, formulas, values, formats.
    QRadioButton *Choice(int i) const { return choices[i]; }

protected:
    void Apply() override;

private:
    QRadioButton *choices[4];
};
