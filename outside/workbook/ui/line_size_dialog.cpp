/*
 * Shows the height or width of the first selected line and sets the new one on the whole first
 * range of the selection. Sizes are kept in twips and converted to points or characters only for
 * the spin box.
 */
#include "line_size_dialog.h"
#include "outside/workbook/cf1book.h"
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int TWIPS_PER_CHAR = 105;   // one digit of 10-point Arial, 7 pixels
constexpr int CELL_PADDING = 75;      // 5 pixels

} // namespace

// The padding is added once per column: 10 characters give 1050 + 75 = 1125 twips. Zero stays 0,
// without padding.
int LineSizeDialog::CharsToTwips(double chars)
{
    return chars <= 0 ? 0 : static_cast<int>(std::lround(chars * TWIPS_PER_CHAR)) + CELL_PADDING;
}

// Reverses CharsToTwips, rounded to the two decimals the box shows: 1125 gives 10 and 1000 gives
// 8.81. Widths within the padding read as 0.
double LineSizeDialog::TwipsToChars(int twips)
{
    return twips <= CELL_PADDING ? 0 : std::round((twips - CELL_PADDING) * 100.0 / TWIPS_PER_CHAR) / 100.0;
}

LineSizeDialog::LineSizeDialog(CF1Book &book, Kind kind, QWidget *parent)
    : BookDialog(book, kind == ROW_HEIGHT ? "Row Height" : "Column Width", parent), kind(kind),
      size(new QDoubleSpinBox(this)), standard(new QCheckBox(kind == ROW_HEIGHT ? "&Standard height" : "&Standard width", this))
{
    auto *form = new QFormLayout;
    form->addRow(kind == ROW_HEIGHT ? "Row &height (points):" : "Column &width (characters):", size);
    Body()->addLayout(form);
    Body()->addWidget(standard);
    size->setDecimals(2);
    // Without a selection the active cell serves as the range.
    const CellRange range = book.SelectionCount() > 0 ? book.SelectionRange(0) : CellRange{book.ActiveRow(), book.ActiveCol(), book.ActiveRow(), book.ActiveCol()};
    if (kind == ROW_HEIGHT) {
        size->setRange(0, 409.5);
        // A point is 20 twips, so 255 shows as 12.75.
        size->setValue(book.RowHeight(range.r1) / 20.0);
    } else {
        size->setRange(0, 255);
        size->setValue(TwipsToChars(book.ColWidth(range.c1)));
    }
    // Apply ignores the typed size while the standard one is checked.
    connect(standard, &QCheckBox::toggled, size, &QWidget::setDisabled);
}

void LineSizeDialog::Apply()
{
    const CellRange range = book.SelectionCount() > 0 ? book.SelectionRange(0) : CellRange{book.ActiveRow(), book.ActiveCol(), book.ActiveRow(), book.ActiveCol()};
    Sheet &sheet = book.Model().Current();
    if (kind == ROW_HEIGHT) {
        const int twips = standard->isChecked() ? sheet.defaultRowHeight : static_cast<int>(std::lround(size->value() * 20));
        book.SetRowHeight(range.r1, range.r2, twips);
    } else {
        const int twips = standard->isChecked() ? sheet.defaultColWidth : CharsToTwips(size->value());
        book.SetColWidth(range.c1, range.c2, twips);
    }
}
