// Times the workbook grid's scrolling on a sheet of 65,536 filled rows (a
// number, a text, a formula and a formatted amount per row), in a window of
// 1,000 x 700 pixels started offscreen. One step moves the top row by one
// line (or one page) through the vertical scroll bar and paints the window
// into an image, as the screen would show it; the steps walk from the top
// to the bottom of the sheet and around again. Near the top, near the
// bottom and with frozen panes the time per step should be the same: a step
// costs what is visible, not what the sheet holds.
//
// Run: bench/kv_grid_bench [--benchmark_filter=...]
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_grid.h"
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int ROWS = 65536;

CF1Book &FilledBook()
{
    static std::unique_ptr<CF1Book> book;
    if (book)
        return *book;
    book = std::make_unique<CF1Book>();
    for (int r = 1; r <= ROWS; ++r) {
        const std::string number = std::to_string(r);
        book->SetNumber(r, 1, r);
        book->SetText(r, 2, std::string("Row number ").append(number));
        book->SetFormula(r, 3, std::string("A").append(number).append("*2"));
        book->SetNumber(r, 4, r * 1.25);
    }
    book->Select(1, 4, ROWS, 4);
    book->SetNumberFormat("$#,##0.00");
    book->Select(1, 1, 1, 8);
    book->SetFill(1, 0xE0E0E0, 0xE0E0E0);
    book->MakeActive(1, 1);
    book->Recalc();
    return *book;
}

void ScrollSteps(benchmark::State &state, int startRow, bool frozen, bool pages)
{
    CF1Book &book = FilledBook();
    book.SetFrozenRows(frozen ? 2 : 0);
    book.SetFrozenCols(frozen ? 1 : 0);
    book.SetTopRow(startRow);
    BookGrid grid(book, nullptr);
    grid.resize(1000, 700);
    grid.show();
    QApplication::processEvents();
    grid.Refresh();
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    QScrollBar *bar = grid.verticalScrollBar();
    const int step = pages ? bar->pageStep() : 1;
    for (auto _ : state) {
        int next = bar->value() + step;
        if (next > bar->maximum())
            next = bar->minimum();
        bar->setValue(next);
        QPainter painter(&image);
        grid.viewport()->render(&painter);
    }
    state.counters["rows_shown"] = static_cast<double>(grid.Layout().Rows().lines.size());
    state.counters["top_row"] = bar->value();
    book.SetFrozenRows(0);
    book.SetFrozenCols(0);
}

void BM_ScrollLineNearTop(benchmark::State &state) { ScrollSteps(state, 1, false, false); }
void BM_ScrollLineNearBottom(benchmark::State &state) { ScrollSteps(state, ROWS - 2000, false, false); }
void BM_ScrollLineFrozenPanes(benchmark::State &state) { ScrollSteps(state, 30000, true, false); }
void BM_ScrollPageThroughSheet(benchmark::State &state) { ScrollSteps(state, 1, false, true); }

BENCHMARK(BM_ScrollLineNearTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollLineNearBottom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollLineFrozenPanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPageThroughSheet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
