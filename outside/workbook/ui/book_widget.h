// The toolkit widget of BookControl: the grid of the current sheet and the
// sheet tabs. Used only by book_control.cpp.
#pragma once
#include <QWidget>

class CF1Book;
class QTabBar;

class BookGrid : public QWidget {
public:
    BookGrid(CF1Book &book, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CF1Book &book;
};

class BookWidget : public QWidget {
public:
    BookWidget(CF1Book &book, QWidget *parent);
    // Takes the sheet names and the current sheet from the book.
    void Refresh();

private:
    CF1Book &book;
    BookGrid *grid;
    QTabBar *tabs;
};
