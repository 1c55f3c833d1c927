/*
 * Edits a copy of the book: the constructor fills the draft and shows it in a grid widget, and
 * Apply copies the draft back over the book.
 */
#include "designer_dialog.h"
#include "book_grid.h"
#include "book_widget.h"
#include <QMessageBox>
#include <QVBoxLayout>

DesignerDialog::DesignerDialog(CF1Book &book, QWidget *parent) : BookDialog(book, "Workbook Designer", parent)
{
    draft.CopyAllFromBook(book);
    for (int s = 1; s <= draft.SheetCount(); ++s) {
        draft.SetCurrentSheet(s);
        draft.SetShowFormulaBar(true);
    }
    draft.SetCurrentSheet(book.CurrentSheet());
    widget = new BookWidget(draft, this);
    widget->Grid()->SetMessageShower(
        [this](const std::string &text) { QMessageBox::warning(this, windowTitle(), QString::fromLocal8Bit(text.c_str())); });
    Body()->addWidget(widget);
    resize(720, 480);
}

void DesignerDialog::Apply()
{
    // An open cell edit is finished first; if that fails, the throw comes before the book has been
    // touched.
    if (!widget->Grid()->EndEdit())
        throw WorkbookError("The cell being edited holds a formula with an error.");
    // The book's own formula-bar settings stay as they were.
    std::vector<bool> bars;
    for (int s = 1; s <= book.SheetCount(); ++s) {
        book.SetCurrentSheet(s);
        bars.push_back(book.ShowFormulaBar());
    }
    const int current = draft.CurrentSheet();
    book.CopyAllFromBook(draft);
    for (int s = 1; s <= book.SheetCount(); ++s) {
        book.SetCurrentSheet(s);
        // Settings go back by sheet position. With 3 saved, sheet 4 is beyond them and gets no
        // bar.
        book.SetShowFormulaBar(s <= static_cast<int>(bars.size()) ? bars[static_cast<size_t>(s - 1)] : false);
    }
    book.SetCurrentSheet(current);
}
