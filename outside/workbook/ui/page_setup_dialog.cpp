/*
 * Fills the fields from the book and from the caller's print settings when the dialog is built,
 * and writes them back in Apply. The area and titles belong to the book, which can refuse them by
 * throwing; the other values go into a PrintSettings held by reference, so that object must
 * outlive the dialog. Texts pass between the code page and Qt's strings both ways.
 */
#include "page_setup_dialog.h"
#include "book_printer.h"
#include "outside/workbook/cf1book.h"
#include "platform/text_codec.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

BookPageSetupDialog::BookPageSetupDialog(CF1Book &book, PrintSettings &settings, QWidget *parent)
    : BookDialog(book, "Page Setup", parent), printArea(new QLineEdit(this)), printTitles(new QLineEdit(this)),
      portrait(new QRadioButton("&Portrait", this)), landscape(new QRadioButton("&Landscape", this)),
      gridLines(new QCheckBox("Print &grid lines", this)), headings(new QCheckBox("Print row and column h&eadings", this)),
      header(new QLineEdit(this)), footer(new QLineEdit(this)), settings(settings)
{
    auto *form = new QFormLayout;
    form->addRow("Print &area:", printArea);
    form->addRow("Print &titles:", printTitles);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    form->addRow("Orientation:", orientation);
    form->addRow(gridLines);
    form->addRow(headings);
    form->addRow("&Header:", header);
    form->addRow("&Footer (&&P: page):", footer);
    Body()->addLayout(form);
    printArea->setText(AnsiToQString(book.PrintArea()));
    printTitles->setText(AnsiToQString(book.PrintTitles()));
    (settings.landscape ? landscape : portrait)->setChecked(true);
    gridLines->setChecked(settings.gridLines);
    headings->setChecked(settings.headings);
    header->setText(AnsiToQString(settings.header));
    footer->setText(AnsiToQString(settings.footer));
}

void BookPageSetupDialog::Apply()
{
    // Both references are checked before either changes.
    const std::string oldArea = book.PrintArea();
    // A throw here leaves at once, with the titles and the settings untouched.
    book.SetPrintArea(QStringToAnsi(printArea->text().trimmed()));
    try {
        book.SetPrintTitles(QStringToAnsi(printTitles->text().trimmed()));
    } catch (const WorkbookError &) {
        // The new area was already taken, so refused titles put the old one back before the error
        // goes on to the caller.
        book.SetPrintArea(oldArea);
        throw;
    }
    settings.landscape = landscape->isChecked();
    settings.gridLines = gridLines->isChecked();
    settings.headings = headings->isChecked();
    // Header and footer are not trimmed as the references are: spaces at their ends are kept.
    settings.header = QStringToAnsi(header->text());
    settings.footer = QStringToAnsi(footer->text());
}
