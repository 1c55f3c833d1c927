/*
 * Lists the book's defined names beside fields for a name and its reference. Picking a name fills
 * both fields; Add and OK go through AddName, Delete through DeleteName, and each refills the list
 * from the book afterwards.
 */
#include "define_name_dialog.h"
#include "outside/workbook/cell_reference.h"
#include "outside/workbook/cf1book.h"
#include "platform/text_codec.h"
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QListWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

DefineNameDialog::DefineNameDialog(CF1Book &book, QWidget *parent)
    : BookDialog(book, "Define Name", parent), name(new QLineEdit(this)), reference(new QLineEdit(this)),
      names(new QListWidget(this))
{
    auto *form = new QFormLayout;
    form->addRow("&Name:", name);
    form->addRow("&Refers to:", reference);
    Body()->addLayout(form);
    Body()->addWidget(names);
    auto *add = Buttons()->addButton("&Add", QDialogButtonBox::ActionRole);
    auto *remove = Buttons()->addButton("&Delete", QDialogButtonBox::ActionRole);
    if (book.SelectionCount() > 0)
        reference->setText(AnsiToQString(SheetPrefix(book.SheetName(book.CurrentSheet())) + "!" +
                                         RangeText(book.SelectionRange(0), true)));
    FillList();
    connect(names, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        name->setText(text);
        reference->setText(AnsiToQString(this->book.DefinedName(QStringToAnsi(text))));
    });
    connect(add, &QPushButton::clicked, this, [this] {
        // An exception must not leave a slot into Qt's event loop, so the message is shown here.
        // Apply lets the same errors through to its caller.
        try {
            AddName();
        } catch (const WorkbookError &e) {
            QMessageBox::warning(this, windowTitle(), QString::fromLocal8Bit(e.what()));
        }
    });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteName(); });
}

void DefineNameDialog::FillList()
{
    // Clearing the list changes its current item, and the handler for that would overwrite both
    // fields.
    names->blockSignals(true);
    names->clear();
    for (const std::string &n : book.DefinedNames())
        names->addItem(AnsiToQString(n));
    names->blockSignals(false);
}

void DefineNameDialog::AddName()
{
    const std::string n = QStringToAnsi(name->text().trimmed());
    std::string ref = QStringToAnsi(reference->text().trimmed());
    if (n.empty())
        throw WorkbookError("Type a name.");
    // A typed "=A1" is stored as "A1". This comes before the empty check, so a lone "=" is refused
    // too.
    if (!ref.empty() && ref[0] == '=')
        ref.erase(0, 1);
    if (ref.empty())
        throw WorkbookError("Type the reference the name refers to.");
    book.SetDefinedName(n, ref);
    FillList();
}

void DefineNameDialog::DeleteName()
{
    const std::string n = QStringToAnsi(name->text().trimmed());
    // A name the book does not know, or one without a reference, is passed over without a message.
    if (!n.empty() && !book.DefinedName(n).empty())
        book.DeleteDefinedName(n);
    // Emptied so that a following OK just closes instead of adding the deleted name again.
    name->clear();
    FillList();
}

void DefineNameDialog::Apply()
{
    // OK with a name typed adds it; with none it only closes.
    if (!name->text().trimmed().isEmpty())
        AddName();
}
