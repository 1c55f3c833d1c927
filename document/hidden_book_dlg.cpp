#include "hidden_book_dlg.h"
#include "outside/workbook/ui/book_control.h"
#include "resources/dorvin/resource_ids.h"

KV_BEGIN_MESSAGE_MAP(HIDDEN_BOOK_DLG, Dialog)
    MapWm<WM_SIZE>(&HIDDEN_BOOK_DLG::OnSize),
KV_END_MESSAGE_MAP()

BOOL HIDDEN_BOOK_DLG::CreateHidden(Window *mainFrame)
{
    frame = mainFrame;
    return Create(IDD_HIDDEN_BOOK, mainFrame) && GetBook() != nullptr;
}

BookControl *HIDDEN_BOOK_DLG::GetBook() const
{
    return dynamic_cast<BookControl *>(GetDlgItem(IDC_SPREADSHEET));
}

void HIDDEN_BOOK_DLG::OnSize(UINT, int cx, int cy)
{
    if (Window *book = GetDlgItem(IDC_SPREADSHEET))
        book->MoveWindow(0, 0, cx, cy);
}
