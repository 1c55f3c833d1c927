// The toolkit widget of BookControl: the formula bar (when the sheet shows
// it), the grid of the current sheet and the sheets' tabs. Used only by
// book_control.cpp and the control's dialogs.
#pragma once
#include "book_events.h"
#include <QWidget>
#include <functional>

class BookGrid;
class CF1Book;
class QLabel;
class QLineEdit;
class QTabBar;

class BookWidget : public QWidget {
public:
    BookWidget(CF1Book &book, QWidget *parent);
    // Takes the sheet names, the current sheet, the active cell and the
    // extent from the book and draws again.
    void Refresh();
    BookGrid *Grid() const { return grid; }
    // Where the grid's events go after the widget has seen them.
    void SetEventRaiser(std::function<void(BookEvent &)> raiser) { outer = std::move(raiser); }

private:
    void StoreFormulaBar();
    void UpdateFormulaBar();

    CF1Book &book;
    QWidget *formulaBar;
    QLabel *cellName;
    QLineEdit *formulaEdit;
    BookGrid *grid;
    QTabBar *tabs;
    std::function<void(BookEvent &)> outer;
};
