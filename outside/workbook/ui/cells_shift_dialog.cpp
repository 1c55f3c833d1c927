/*
 * Asks which way cells should shift and passes the answer to the book as an insert or a delete.
 * Buttons, labels and shift codes share one order, so the same index serves all three.
 */
#include "cells_shift_dialog.h"
#include "outside/workbook/cf1book.h"
#include <QRadioButton>
#include <QVBoxLayout>

CellsShiftDialog::CellsShiftDialog(CF1Book &book, Kind kind, QWidget *parent)
    : BookDialog(book, kind == INSERT ? "Insert" : "Delete", parent), kind(kind)
{
    const char *labels[2][4] = {{"Shift cells &right", "Shift cells &down", "Entire &row", "Entire &column"},
                                {"Shift cells &left", "Shift cells &up", "Entire &row", "Entire &column"}};
    for (int i = 0; i < 4; ++i) {
        // kind picks the row of labels, so INSERT must stay 0 and DELETE 1.
        choices[i] = new QRadioButton(labels[kind][i], this);
        Body()->addWidget(choices[i]);
    }
    // Whole rows or columns selected choose themselves.
    int preset = 1;
    if (book.SelectionCount() > 0) {
        const CellRange r = book.SelectionRange(0);
        // Only the first selected range decides: whole rows preset choice 2, whole columns 3,
        // anything else the vertical shift.
        preset = r.WholeRows() ? 2 : r.WholeCols() ? 3 : 1;
    }
    choices[preset]->setChecked(true);
}

void CellsShiftDialog::Apply()
{
    if (book.SelectionCount() == 0)
        throw WorkbookError("Select the cells first.");
    static const int shifts[4] = {WB_SHIFT_HORIZONTAL, WB_SHIFT_VERTICAL, WB_SHIFT_ROWS, WB_SHIFT_COLS};
    int shift = WB_SHIFT_VERTICAL;
    for (int i = 0; i < 4; ++i)
        if (choices[i]->isChecked())
            shift = shifts[i];
    if (kind == INSERT)
        book.EditInsert(shift);
    else
        book.EditDelete(shift);
}
