// Shows the workbook control in a window of its own, to look at and try by
// hand: with a .vts (or .xls, or tab-separated text) file as its argument it
// shows that file, otherwise a sample sheet of 65,536 rows with formats,
// formulas, an error value and frozen panes. Function keys open the
// control's dialogs: F3 format cells, F4 sort, F5 go to, F6 define name,
// F7 page setup, F8 paste special, F9 designer, F11 worksheet, F12 print.
#include "outside/workbook/ui/book_control.h"
#include "outside/workbook/cell_format.h"
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>
#include <cstdio>

namespace {

void FillSample(CF1Book &book)
{
    book.SetSheetCount(2);
    book.SetSheetName(1, "Data");
    book.SetSheetName(2, "Notes");
    book.SetCurrentSheet(1);
    const char *heads[] = {"Row", "Name", "Amount", "Share", "Date", "Check"};
    for (int c = 1; c <= 6; ++c)
        book.SetText(1, c, heads[c - 1]);
    for (int r = 2; r <= 65536; ++r) {
        book.SetNumber(r, 1, r - 1);
        book.SetText(r, 2, "Item " + std::to_string(r - 1));
        book.SetNumber(r, 3, (r * 37 % 1000) / 10.0);
    }
    book.SetFormula(2, 4, "C2/SUM(C2:C40)");
    book.SetFormula(3, 4, "C3/0");
    book.SetFormula(4, 4, "NOSUCH(1)");
    book.SetEntry(2, 5, "12/24/2026");
    book.SetText(2, 6, "A long text that runs into the empty cells beside it");
    book.Select(1, 1, 1, 6);
    book.SetFont("", 10, true, false, false, false, 0xFFFFFF);
    book.SetFill(1, 0x8B5A2B, 0x8B5A2B);
    book.SetBorder(1, -1, -1, -1, 2, 0, 0, 0, 0, 0);
    book.Select(2, 4, 40, 4);
    book.SetNumberFormat("0.00%");
    book.Select(2, 3, 65536, 3);
    book.SetNumberFormat("$#,##0.00");
    book.SetColWidth(2, 2, 1500);
    book.SetFrozenRows(1);
    book.SetFrozenTopRow(1);
    book.SetTopRow(2);
    book.SetShowFormulaBar(true);
    book.MakeActive(2, 3);
    book.SetCurrentSheet(2);
    book.SetText(1, 1, "Notes sheet");
    book.SetCurrentSheet(1);
    book.SetChanged(false);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BookControl::Register();
    BookControl control;
    const RECT rect{40, 40, 940, 640};
    if (!control.Create(BOOK_CONTROL_CLASS, "Workbook", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, nullptr, 0)) {
        std::fprintf(stderr, "book_viewer: the control could not be created\n");
        return 1;
    }
    CF1Book &book = control.Book();
    try {
        if (argc > 1)
            book.ReadFile(argv[1], WB_FILE_AUTO);
        else
            FillSample(book);
    } catch (const WorkbookError &error) {
        std::fprintf(stderr, "book_viewer: %s\n", error.what());
        return 1;
    }
    control.Refresh();
    QWidget *widget = control.Widget();
    widget->setWindowTitle("Workbook");
    const std::pair<Qt::Key, std::function<void()>> keys[] = {
        {Qt::Key_F3, [&] { control.FormatCellsDlg(0); }}, {Qt::Key_F4, [&] { control.SortDlg(); }},
        {Qt::Key_F5, [&] { control.GotoDlg(); }},         {Qt::Key_F6, [&] { control.DefineNameDlg(); }},
        {Qt::Key_F7, [&] { control.PageSetupDlg(); }},    {Qt::Key_F8, [&] { control.PasteSpecialDlg(); }},
        {Qt::Key_F9, [&] { control.LaunchDesigner(); }},  {Qt::Key_F11, [&] { control.WorksheetDlg(0, 0); }},
        {Qt::Key_F12, [&] { control.FilePrint(true); }}};
    for (const auto &[key, action] : keys)
        QObject::connect(new QShortcut(QKeySequence(key), widget), &QShortcut::activated, widget, action);
    return app.exec();
}
