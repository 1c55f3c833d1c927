// Go To: a reference ("B12", "$A$1:$C$4", "Data!A5") or a defined name to
// select; the grid scrolls to it.
#pragma once
#include "book_dialog.h"

class QLineEdit;
class QListWidget;

class GotoDialog : public BookDialog {
public:
    GotoDialog(CF1Book &book, QWidget *parent);
    QLineEdit *Reference() const { return reference; }

protected:
    void Apply() override;

private:
    QLineEdit *reference;
    QListWidget *names;
};
