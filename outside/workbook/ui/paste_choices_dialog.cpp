/*
 * Shows four exclusive choices and passes the index of the checked one to the book as the kind of
 * paste.
 */
#include "paste_choices_dialog.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/workbook_clipboard.h"
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

PasteSpecialDialog::PasteSpecialDialog(CF1Book &book, QWidget *parent) : BookDialog(book, "Paste Special", parent)
{
    auto *group = new QGroupBox("Paste", this);
    auto *layout = new QVBoxLayout(group);
    // The position of a label is also its PasteWhat value, so both lists must keep one order.
    const char *labels[4] = {"&All", "&Formulas", "&Values", "Forma&ts"};
    for (int i = 0; i < 4; ++i) {
        choices[i] = new QRadioButton(labels[i], group);
        layout->addWidget(choices[i]);
    }
    choices[PASTE_ALL]->setChecked(true);
    Body()->addWidget(group);
}

void PasteSpecialDialog::Apply()
{
    // Both refusals come before the book is touched.
    if (book.SelectionCount() == 0)
        throw WorkbookError("Select where to paste.");
    if (!book.CanPaste())
        throw WorkbookError("There is nothing to paste.");
    for (int i = 0; i < 4; ++i)
        if (choices[i]->isChecked())
            book.EditPasteSpecial(i);
}
