// Printing a sheet: pages cut down then across, titles on every page, and
// the pages really drawn.
#include "common/pdf_probe.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_printer.h"
#include "platform/ui/print_dc.h"
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(BookPrinterTest, CutsTheUsedPartIntoPagesWithTitlesOnEach)
{
    CF1Book book;
    PrintSettings settings;
    BookPrinter printer(book, settings);
    EXPECT_TRUE(printer.Paginate(600, 800).empty()); // nothing to print
    for (int r = 1; r <= 100; ++r)
        book.SetNumber(r, 12, r);  // 12 columns of 64 pixels, 100 rows of 17
    book.SetPrintTitles("$1:$2");
    // 300 pixels across hold 4 columns; 400 down hold (400 - 48 - 34) / 17 = 18 rows.
    const std::vector<PrintPage> pages = printer.Paginate(300, 400);
    ASSERT_EQ(pages.size(), 18u); // 6 down (98 rows), 3 across
    for (const PrintPage &page : pages) {
        ASSERT_GE(page.rows.lines.size(), 3u);
        EXPECT_EQ(page.rows.lines[0].index, 1);
        EXPECT_EQ(page.rows.lines[1].index, 2);
        EXPECT_LE(page.rows.End(), 400 - 24);
        EXPECT_LE(page.cols.End(), 300);
    }
    EXPECT_EQ(pages[0].rows.lines[2].index, 3);
    EXPECT_EQ(pages[1].rows.lines[2].index, 21);  // down first
    EXPECT_EQ(pages[6].cols.lines[0].index, 5);   // then across

    book.SetPrintArea("$B$5:$C$6");
    const std::vector<PrintPage> area = printer.Paginate(300, 400);
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0].rows.lines.size(), 4u); // two titles, two rows
    EXPECT_EQ(area[0].cols.lines.size(), 2u);
}

TEST(BookPrinterTest, PrintsEveryPageToTheDevice)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sheet.pdf");
    CF1Book book;
    for (int r = 1; r <= 200; ++r)
        book.SetText(r, 1, "line " + std::to_string(r));
    PrintSettings settings;
    settings.gridLines = true;
    settings.headings = true;
    settings.footer = "Page &P";
    {
        QPdfWriter pdf(path);
        EXPECT_TRUE(BookPrinter(book, settings).Print(pdf));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 200 rows of 17 pixels fill more than two pages of A4 or Letter.
    const QRegularExpression page("/Type\\s*/Page[^s]");
    EXPECT_GE(QString::fromLatin1(bytes).count(page), 3);
}

// The preview's pages are the pages that print: the same job drawn into
// pictures and into a PDF file on the same paper. Without settings of its
// own a sheet prints its name as header and its page number as footer.
TEST(BookPrinterTest, PreviewHasThePagesThatPrint)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("sheet.pdf").toStdString();
    CF1Book book;
    book.SetSheetName(1, "Totals");
    for (int r = 1; r <= 200; ++r)
        book.SetText(r, 1, "line " + std::to_string(r));
    const PrintSettings settings;
    const PrintPaper paper; // letter, upright
    PrintDC preview(PrintDC::Output::preview, std::string(), paper);
    ASSERT_TRUE(BookPrinter(book, settings).Print(preview));
    {
        PrintDC pdf(PrintDC::Output::pdf, path, paper);
        ASSERT_TRUE(BookPrinter(book, settings).Print(pdf));
    }
    const int pages = kvtest::PdfPageCount(path);
    EXPECT_GE(pages, 3);
    EXPECT_EQ(int(preview.PreviewPages().size()), pages);
    EXPECT_NE(kvtest::PdfPageText(path, 3).find("Page 3"), std::string::npos) << kvtest::PdfPageText(path, 3);
    EXPECT_NE(kvtest::PdfPageText(path, 3).find("Totals"), std::string::npos) << kvtest::PdfPageText(path, 3);
}

// The pages keep a margin inside the printable area: fewer rows fit a page
// than the bare area holds.
TEST(BookPrinterTest, PagesKeepAMargin)
{
    QTemporaryDir dir;
    CF1Book book;
    for (int r = 1; r <= 400; ++r)
        book.SetText(r, 1, "line " + std::to_string(r));
    const PrintPaper paper;
    auto pagesWith = [&](int margin) {
        PrintSettings settings;
        settings.margin = margin;
        const std::string path = dir.filePath(QString("m%1.pdf").arg(margin)).toStdString();
        PrintDC pdf(PrintDC::Output::pdf, path, paper);
        EXPECT_TRUE(BookPrinter(book, settings).Print(pdf));
        return kvtest::PdfPageCount(path);
    };
    EXPECT_GT(pagesWith(PrintSettings().margin), pagesWith(0));
}

// A manual page break starts a page at its row (and its column), where the
// room would have let the page go on; the column widths stay as they were.
TEST(BookPrinterTest, ManualPageBreaksStartPages)
{
    CF1Book book;
    for (int r = 1; r <= 10; ++r)
        book.SetText(r, 1, "line " + std::to_string(r));
    book.SetText(1, 3, "right");
    const int width = book.ColWidth(1);
    PrintSettings settings;
    BookPrinter printer(book, settings);
    ASSERT_EQ(printer.Paginate(600, 800).size(), 1u);
    book.MakeActive(4, 2);
    book.InsertPageBreak();
    EXPECT_EQ(book.ColWidth(1), width);
    const std::vector<PrintPage> pages = printer.Paginate(600, 800);
    ASSERT_EQ(pages.size(), 4u); // rows 1-3 and 4-10, column A and B-C
    EXPECT_EQ(pages[0].rows.lines.back().index, 3);
    EXPECT_EQ(pages[1].rows.lines.front().index, 4);
    EXPECT_EQ(pages[0].cols.lines.back().index, 1);
    EXPECT_EQ(pages[2].cols.lines.front().index, 2);
    // A break at row 1 or column A is none.
    CF1Book plain;
    plain.SetText(1, 1, "only");
    plain.MakeActive(1, 1);
    plain.InsertPageBreak();
    EXPECT_TRUE(plain.RowPageBreaks().empty() && plain.ColPageBreaks().empty());
}
