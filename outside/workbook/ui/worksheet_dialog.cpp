/*
 * Shows the current sheet's settings in the units a user knows and stores them in twips. Apply
 * sends the name, zoom and switches through the book, but writes the default sizes straight into
 * the sheet and so marks the book changed itself.
 */
#include "worksheet_dialog.h"
#include "line_size_dialog.h"
#include "outside/workbook/cf1book.h"
#include "platform/text_codec.h"
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

WorksheetDialog::WorksheetDialog(CF1Book &book, QWidget *parent)
    : BookDialog(book, "Worksheet", parent), name(new QLineEdit(this)), zoom(new QSpinBox(this)),
      formulaBar(new QCheckBox("Show the &formula bar", this)), editing(new QCheckBox("Allow &editing in cells", this)),
      columnWidth(new QDoubleSpinBox(this)), rowHeight(new QDoubleSpinBox(this))
{
    const Sheet &sheet = book.Model().Current();
    auto *form = new QFormLayout;
    form->addRow("&Name:", name);
    form->addRow("&Zoom (%):", zoom);
    form->addRow("Standard column &width (characters):", columnWidth);
    form->addRow("Standard row &height (points):", rowHeight);
    form->addRow(formulaBar);
    form->addRow(editing);
    Body()->addLayout(form);
    name->setText(AnsiToQString(book.SheetName(book.CurrentSheet())));
    zoom->setRange(10, 400);
    zoom->setValue(book.Zoom());
    columnWidth->setRange(0, 255);
    columnWidth->setValue(LineSizeDialog::TwipsToChars(sheet.defaultColWidth));
    rowHeight->setRange(0, 409.5);
    // A point is 20 twips: a height of 255 shows as 12.75.
    rowHeight->setValue(sheet.defaultRowHeight / 20.0);
    formulaBar->setChecked(book.ShowFormulaBar());
    editing->setChecked(book.EditSwitch());
}

void WorksheetDialog::Apply()
{
    const std::string newName = QStringToAnsi(name->text().trimmed());
    // The name goes first: should the book refuse it by throwing, nothing else has been applied
    // yet. An unchanged name is not set again.
    if (newName != book.SheetName(book.CurrentSheet()))
        book.SetSheetName(book.CurrentSheet(), newName);
    book.SetZoom(zoom->value());
    book.SetShowFormulaBar(formulaBar->isChecked());
    book.SetEditSwitch(editing->isChecked());
    Sheet &sheet = book.Model().Current();
    const int width = LineSizeDialog::CharsToTwips(columnWidth->value());
    // Rounded rather than cut, so that a product just below a whole number of twips does not lose
    // one.
    const int height = static_cast<int>(std::lround(rowHeight->value() * 20));
    // Compared in twips, the stored unit, so that closing the dialog with the same sizes does not
    // mark the book changed.
    if (width != sheet.defaultColWidth || height != sheet.defaultRowHeight) {
        sheet.defaultColWidth = width;
        sheet.defaultRowHeight = height;
        book.SetChanged(true);
    }
}
