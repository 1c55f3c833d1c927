/*
 * Turns the selection into a range cut to the used part, offers its columns or rows as keys, and
 * hands range and keys to the book. FillKeys rebuilds the lists whenever the direction changes;
 * Apply takes the range afresh from the selection.
 */
#include "sort_dialog.h"
#include "outside/workbook/cell_reference.h"
#include "outside/workbook/cf1book.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

// The selection, its whole lines cut to the used part.
CellRange SortRange(CF1Book &book)
{
    if (book.SelectionCount() == 0)
        throw WorkbookError("Select the cells to sort.");
    CellRange r = book.SelectionRange(0);
    // The inner max keeps r2 from falling above r1: a selection of rows 10 to 65536 with row 4 the
    // last used becomes row 10 alone.
    r.r2 = std::min(r.r2, std::max(book.LastUsedRow(), r.r1));
    r.c2 = std::min(r.c2, std::max(book.LastUsedCol(), r.c1));
    return r;
}

} // namespace

SortDialog::SortDialog(CF1Book &book, QWidget *parent)
    : BookDialog(book, "Sort", parent), byRows(new QRadioButton("Sort &rows (keys are columns)", this)),
      byCols(new QRadioButton("Sort &columns (keys are rows)", this))
{
    Body()->addWidget(byRows);
    Body()->addWidget(byCols);
    auto *grid = new QGridLayout;
    for (int i = 0; i < KEYS; ++i) {
        keys[i] = new QComboBox(this);
        descending[i] = new QCheckBox("&Descending", this);
        auto *label = new QLabel(QString("Key &%1:").arg(i + 1), this);
        label->setBuddy(keys[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(keys[i], i, 1);
        grid->addWidget(descending[i], i, 2);
    }
    Body()->addLayout(grid);
    byRows->setChecked(true);
    FillKeys();
    // Connected after the first fill, so that setChecked does not fill the lists twice. The two
    // buttons exclude each other, so watching one covers both directions.
    connect(byRows, &QRadioButton::toggled, this, [this] { FillKeys(); });
}

void SortDialog::FillKeys()
{
    // Without a selection the lists are built for cell A1, and Apply refuses later.
    CellRange r{1, 1, 1, 1};
    if (book.SelectionCount() > 0)
        r = SortRange(book);
    for (int i = 0; i < KEYS; ++i) {
        // A rebuild drops the keys chosen so far, since column numbers mean nothing as rows. Rows
        // are offered up to the first 1000 of the range.
        keys[i]->clear();
        keys[i]->addItem("(none)");
        if (byRows->isChecked())
            for (int c = r.c1; c <= r.c2; ++c)
                keys[i]->addItem(QString("Column %1").arg(QString::fromStdString(ColumnLetters(c))), c);
        else
            for (int row = r.r1; row <= std::min(r.r2, r.r1 + 999); ++row)
                keys[i]->addItem(QString("Row %1").arg(row), row);
    }
    keys[0]->setCurrentIndex(keys[0]->count() > 1 ? 1 : 0);
}

void SortDialog::Apply()
{
    const CellRange r = SortRange(book);
    std::vector<int> chosen;
    for (int i = 0; i < KEYS; ++i)
        if (keys[i]->currentIndex() > 0) {
            // The sign carries the direction: column 3 descending becomes -3. Lines count from 1,
            // so no key is 0 and the sign is never lost.
            const int key = keys[i]->currentData().toInt();
            chosen.push_back(descending[i]->isChecked() ? -key : key);
        }
    if (chosen.empty())
        throw WorkbookError("Choose at least one key.");
    book.SortByKeys(r.r1, r.c1, r.r2, r.c2, byRows->isChecked(), chosen);
}
