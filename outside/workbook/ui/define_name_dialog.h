// Define Name: the book's names with their references; a name is added (or
// changed) with Add, removed with Delete, and OK adds the one typed.
#pragma once
#include "book_dialog.h"

class QLineEdit;
class QListWidget;

class DefineNameDialog : public BookDialog {
public:
    DefineNameDialog(CF1Book &book, QWidget *parent);
    QLineEdit *Name() const { return name; }
    QLineEdit *Reference() const { return reference; }
    QListWidget *Names() const { return names; }
    void AddName();      // throws WorkbookError
    void DeleteName();

protected:
    void Apply() override;

private:
    void FillList();

    QLineEdit *name;
    QLineEdit *reference;
    QListWidget *names;
};
