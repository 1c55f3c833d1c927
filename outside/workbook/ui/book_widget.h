// The toolkit widget of BookControl: the formula bar (when the sheet shows
// it), the grid of the current sheet and the sheets' tabs. Used only by
// book_control.cpp and the control's dialogs.
#pragma once
#include "book_events.h"
#include <QWidget>
#include <functional>
#include <string>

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
    QLineEdit *FormulaEdit() const { return formulaEdit; }
    // Edits the active cell in the formula bar (shown or not, the edit is
    // in the cell when the bar is hidden). False when refused.
    bool StartBarEdit(bool clear);
    bool BarEditing() const { return barEditing; }
    // Stores or drops an edit in the formula bar; false when its formula does not parse.
    bool EndBarEdit();
    void CancelBarEdit();
    // Where the grid's events go after the widget has seen them.
    void SetEventRaiser(std::function<void(BookEvent &)> raiser) { outer = std::move(raiser); }
    // The headings, the sheets' tabs and the scroll bars, shown or left out.
    void ShowFrame(bool headings, bool sheetTabs, bool scrollBars);

private:
    void UpdateFormulaBar();
    bool eventFilter(QObject *watched, QEvent *event) override;

    CF1Book &book;
    QWidget *formulaBar;
    QLabel *cellName;
    QLineEdit *formulaEdit;
    BookGrid *grid;
    QTabBar *tabs;
    std::function<void(BookEvent &)> outer;
    bool barEditing = false;     // an edit in the formula bar was allowed and goes on
    std::string barOriginal;     // the entry the bar edit started from
};
