#include "book_control.h"
#include "book_widget.h"
#include "platform/ui/controls.h"

KV_IMPLEMENT_DYNAMIC(BookControl, Window)

BookControl::BookControl() = default;

BookControl::~BookControl() = default;

void BookControl::Register()
{
    RegisterControlClass(BOOK_CONTROL_CLASS, [] { return new BookControl; });
}

QWidget *BookControl::CreateWidget(const CREATESTRUCT &, QWidget *parentWidget)
{
    return new BookWidget(book, parentWidget);
}

void BookControl::Refresh()
{
    if (auto *widget = dynamic_cast<BookWidget *>(Widget()))
        widget->Refresh();
}
