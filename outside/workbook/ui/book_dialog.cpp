/*
 * Lays out the frame the book's dialogs share and runs the OK button: accept() calls the derived
 * class's Apply(), and whether that returns or throws decides if the dialog closes.
 */
#include "book_dialog.h"
#include "outside/workbook/wb_types.h"
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

BookDialog::BookDialog(CF1Book &book, const QString &title, QWidget *parent)
    : QDialog(parent), book(book), body(new QVBoxLayout), error(new QLabel(this)),
      buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    // The body is still empty here; a derived class fills it later through Body().
    layout->addLayout(body);
    error->setStyleSheet("color: #B00000");
    error->setWordWrap(true);
    error->hide();
    layout->addWidget(error);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &BookDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &BookDialog::reject);
}

void BookDialog::accept()
{
    try {
        Apply();
    } catch (const WorkbookError &e) {
        error->setText(QString::fromLocal8Bit(e.what()));
        error->show();
        return;
    }
    // Clearing the old reason keeps Error() empty once a form has been accepted.
    error->hide();
    error->clear();
    QDialog::accept();
}

QString BookDialog::Error() const { return error->text(); }
