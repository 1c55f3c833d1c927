// The holder of Cut, Copy and Paste. The application owns one, and so does
// the macro library (which builds new items into it). It contains the hidden
// workbook that carries copied boxes' data-field values.
// FIXME: the held tree, boxes, lines and outline lines and the copy and
// paste operations come with the clipboard.
#pragma once
#include "hidden_book_dlg.h"

class DIAGRAM_CLIPBOARD {
public:
    DIAGRAM_CLIPBOARD();
    ~DIAGRAM_CLIPBOARD();
    DIAGRAM_CLIPBOARD(const DIAGRAM_CLIPBOARD &) = delete;
    DIAGRAM_CLIPBOARD &operator=(const DIAGRAM_CLIPBOARD &) = delete;

    HIDDEN_BOOK_DLG hiddenBook;
};
