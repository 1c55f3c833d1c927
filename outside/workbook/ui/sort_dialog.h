// Sort: the selection by rows or by columns on up to three keys, each
// ascending or descending.
#pragma once
#include "book_dialog.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

class SortDialog : public BookDialog {
public:
    static constexpr int KEYS = 3;
    SortDialog(CF1Book &book, QWidget *parent);
    QRadioButton *ByRows() const { return byRows; }
    // Key i: index 0 is "(none)", then the range's columns (rows) in order.
    QComboBox *Key(int i) const { return keys[i]; }
    QCheckBox *Descending(int i) const { return descending[i]; }

protected:
    void Apply() override;

private:
    void FillKeys();

    QRadioButton *byRows;
    QRadioButton *byCols;
    QComboBox *keys[KEYS];
    QCheckBox *descending[KEYS];
};
