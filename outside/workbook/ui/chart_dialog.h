// Chart: a bar or line chart of the selection's numbers, placed over the
// cells the caller names (cell units).
#pragma once
#include "book_dialog.h"

class QRadioButton;

class ChartDialog : public BookDialog {
public:
    ChartDialog(CF1Book &book, double x1, double y1, double x2, double y2, QWidget *parent);
    QRadioButton *Choice(int type) const { return choices[type]; }
    // The chart made by OK, 0 before.
    int ChartId() const { return chartId; }

protected:
    void Apply() override;

private:
    QRadioButton *choices[2];
    double x1, y1, x2, y2;
    int chartId = 0;
};
