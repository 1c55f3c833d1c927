// The spreadsheet as a control of the windowing layer: a window that owns a
// workbook (CF1Book) and shows its current sheet as a grid, with the sheets'
// names on tabs below it. Dialog templates create it by its class name.
#pragma once
#include "outside/workbook/cf1book.h"
#include "platform/ui/window.h"

// The class name the control is created by, as dialog templates name it.
constexpr const char *BOOK_CONTROL_CLASS = "{B0475003-7740-11D1-BDC3-0020AF9F8E6E}";

class BookControl : public Window {
    KV_DECLARE_DYNAMIC(BookControl)
public:
    BookControl();
    ~BookControl() override;

    // Makes dialog templates create the control (the program's control container).
    static void Register();

    CF1Book &Book() { return book; }
    // Shows the book again after it changed.
    void Refresh();

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;
    bool PaintsItself() const override { return false; }

private:
    CF1Book book;
};
