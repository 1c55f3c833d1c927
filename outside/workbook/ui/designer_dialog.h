// The workbook designer: the whole book in a window of its own, with the
// formula bar, to change freely; OK takes the changes over, Cancel drops them.
#pragma once
#include "book_dialog.h"
#include "outside/workbook/cf1book.h"

class BookWidget;

class DesignerDialog : public BookDialog {
public:
    DesignerDialog(CF1Book &book, QWidget *parent);
    CF1Book &Draft() { return draft; }

protected:
    void Apply() override;

private:
    CF1Book draft;
    BookWidget *widget;
};
