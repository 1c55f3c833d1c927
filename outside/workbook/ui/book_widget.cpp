#include "book_widget.h"
#include "outside/workbook/cf1book.h"
#include "platform/text_codec.h"
#include <QPainter>
#include <algorithm>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr int TWIPS_PER_PIXEL = 15; // 1440 twips per inch at 96 pixels per inch
constexpr int HEADING_WIDTH = 40;
constexpr int HEADING_HEIGHT = 18;

QString ColumnName(int col)
{
    QString name;
    for (int n = col; n > 0; n = (n - 1) / 26)
        name.prepend(QChar('A' + (n - 1) % 26));
    return name;
}

} // namespace

BookGrid::BookGrid(CF1Book &book, QWidget *parent) : QWidget(parent), book(book)
{
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
}

// FIXME: shows the top-left part of the sheet only; scrolling, selection,
// in-cell editing and formats come with the worksheet.
void BookGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor line(0xC0, 0xC0, 0xC0), heading(0xE8, 0xE8, 0xE8);
    painter.fillRect(0, 0, width(), HEADING_HEIGHT, heading);
    painter.fillRect(0, 0, HEADING_WIDTH, height(), heading);
    int x = HEADING_WIDTH;
    for (int col = 1; x < width() && col <= 256; ++col) {
        const int w = std::max(book.ColWidth(col) / TWIPS_PER_PIXEL, 4);
        painter.setPen(line);
        painter.drawLine(x + w, 0, x + w, height());
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, 0, w, HEADING_HEIGHT), Qt::AlignCenter, ColumnName(col));
        int y = HEADING_HEIGHT;
        for (int row = 1; y < height() && row <= 65536; ++row) {
            const int h = std::max(book.RowHeight(row) / TWIPS_PER_PIXEL, 4);
            if (col == 1) {
                painter.setPen(line);
                painter.drawLine(0, y + h, width(), y + h);
                painter.setPen(Qt::black);
                painter.drawText(QRect(0, y, HEADING_WIDTH, h), Qt::AlignCenter, QString::number(row));
            }
            const std::string text = book.FormattedText(row, col);
            if (!text.empty())
                painter.drawText(QRect(x + 2, y, w - 4, h), Qt::AlignVCenter | Qt::AlignLeft, AnsiToQString(text));
            y += h;
        }
        x += w;
    }
}

BookWidget::BookWidget(CF1Book &book, QWidget *parent)
    : QWidget(parent), book(book), grid(new BookGrid(book, this)), tabs(new QTabBar(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid, 1);
    layout->addWidget(tabs);
    tabs->setShape(QTabBar::RoundedSouth);
    tabs->setDrawBase(false);
    QObject::connect(tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index + 1 != this->book.CurrentSheet()) {
            this->book.SetCurrentSheet(index + 1);
            grid->update();
        }
    });
    Refresh();
}

void BookWidget::Refresh()
{
    const QSignalBlocker blocker(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    for (int sheet = 1; sheet <= book.SheetCount(); ++sheet)
        tabs->addTab(AnsiToQString(book.SheetName(sheet)));
    tabs->setCurrentIndex(book.CurrentSheet() - 1);
    grid->update();
}
