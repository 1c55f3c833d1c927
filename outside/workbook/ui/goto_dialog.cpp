/*
 * Turns the typed text or the chosen name into a range and selects it in the book. The list only
 * fills the reference line, so Apply has a single source to read.
 */
#include "goto_dialog.h"
#include "outside/workbook/cell_reference.h"
#include "outside/workbook/cf1book.h"
#include "platform/text_codec.h"
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

GotoDialog::GotoDialog(CF1Book &book, QWidget *parent)
    : BookDialog(book, "Go To", parent), reference(new QLineEdit(this)), names(new QListWidget(this))
{
    auto *label = new QLabel("&Go to:", this);
    label->setBuddy(names);
    Body()->addWidget(label);
    Body()->addWidget(names);
    auto *form = new QFormLayout;
    form->addRow("&Reference:", reference);
    Body()->addLayout(form);
    for (const std::string &name : book.DefinedNames())
        names->addItem(AnsiToQString(name));
    connect(names, &QListWidget::currentTextChanged, reference, &QLineEdit::setText);
    connect(names, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    reference->setFocus();
}

void GotoDialog::Apply()
{
    std::string text = QStringToAnsi(reference->text().trimmed());
    if (text.empty())
        throw WorkbookError("Type a reference or choose a name.");
    // A defined name comes before a cell reference: the text is replaced by what the name refers
    // to and parsed like typed text, sheet part included.
    if (const std::string named = book.DefinedName(text); !named.empty())
        text = named;
    const ParsedRange parsed = ParseRangeText(text);
    if (!parsed.sheet.empty()) {
        int sheet = 0;
        // Sheet names are compared without regard to case; 0 marks no match, as sheets count from
        // 1.
        for (int s = 1; s <= book.SheetCount(); ++s)
            if (UpperCase(book.SheetName(s)) == UpperCase(parsed.sheet))
                sheet = s;
        if (sheet == 0)
            throw WorkbookError("There is no sheet \"" + parsed.sheet + "\".");
        // The sheet is switched before selecting, because Select and MakeActive are given no
        // sheet.
        book.SetCurrentSheet(sheet);
    }
    const CellRange &r = parsed.range;
    book.Select(r.r1, r.c1, r.r2, r.c2);
    book.MakeActive(r.r1, r.c1);
    book.Select(r.r1, r.c1, r.r2, r.c2);
}
