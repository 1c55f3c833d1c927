// Format Cells: number format, alignment, font, borders, fill and
// protection of the selection, on the pages the page mask asks for. Only
// what the user changed is applied, so a selection of mixed formats keeps
// everything else of each cell.
#pragma once
#include "book_dialog.h"
#include "outside/workbook/cell_format.h"

class ColorButton;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QTabWidget;

class FormatCellsDialog : public BookDialog {
public:
    // pages: FORMAT_PAGE_ bits of book_control.h; 0 shows every page.
    FormatCellsDialog(CF1Book &book, int pages, QWidget *parent);
    QTabWidget *Pages() const { return tabs; }

    QComboBox *numberFormat;
    QComboBox *horizontal;
    QComboBox *vertical;
    QCheckBox *wrap;
    QComboBox *fontName;
    QSpinBox *fontSize;
    QCheckBox *fontStyle[4];       // bold, italic, underline, strike-out
    ColorButton *fontColor;
    QComboBox *borderStyle[5];     // outline, left, right, top, bottom; index 0 leaves it
    ColorButton *borderColor;
    QComboBox *fillPattern;
    ColorButton *fillForeground;
    ColorButton *fillBackground;
    QCheckBox *locked;
    QCheckBox *hidden;

protected:
    void Apply() override;

private:
    QWidget *NumberPage();
    QWidget *AlignmentPage();
    QWidget *FontPage();
    QWidget *BorderPage();
    QWidget *FillPage();
    QWidget *ProtectionPage();

    QTabWidget *tabs;
    int pages;
    CellFormat initial;
};
