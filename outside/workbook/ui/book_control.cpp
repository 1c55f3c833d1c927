/*
 * Puts a workbook into a window: the control holds the book and creates the widget that shows it.
 * Changes made through Book() reach the grid by one delayed refresh, while an accepted dialog
 * refreshes it at once. Dialogs and printing first end an open edit, and give up if it will not
 * end. The print calls share one set of settings, so the orientation chosen in the setup dialog
 * holds for both print and preview. Calls that need the widget cope with its absence.
 */
#include "book_control.h"
#include "book_grid.h"
#include "book_printer.h"
#include "chart_dialog.h"
#include "book_widget.h"
#include "cells_shift_dialog.h"
#include "define_name_dialog.h"
#include "designer_dialog.h"
#include "font_text_measurer.h"
#include "format_cells_dialog.h"
#include "goto_dialog.h"
#include "line_size_dialog.h"
#include "page_setup_dialog.h"
#include "paste_choices_dialog.h"
#include "sort_dialog.h"
#include "worksheet_dialog.h"
#include "platform/text_codec.h"
#include "platform/ui/controls.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/message_box.h"
#include "platform/ui/print_dc.h"
#include "platform/ui/print_preview.h"
#include "outside/workbook/workbook_clipboard.h"
#include <QClipboard>
#include <algorithm>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QTimer>

KV_IMPLEMENT_DYNAMIC(BookControl, Window)

namespace {

// The file types the save-as dialog offers, by filter.
struct SaveType {
    int type;
    const char *filter;
    const char *suffix;
    const char *extensions; // the names of the type's files end in one of these
};
// SaveFileDlg builds its filter list in this order and uses a filter's position as an index here.
// The extensions have a space on both sides so that only whole ones match.
const SaveType SAVE_TYPES[] = {
    {WB_FILE_NATIVE_BOOK, "Workbook (*.vts)", "vts", " vts "},
    {WB_FILE_EXCEL_BOOK, "Excel Workbook (*.xlsx)", "xlsx", " xlsx "},
    {WB_FILE_TEXT, "Tab-separated Text (*.txt)", "txt", " txt "},
    {WB_FILE_HTML, "HTML Table (*.htm *.html)", "htm", " htm html "},
};

int SaveTypeIndex(int type)
{
    // The other native, Excel and text types share the entry of the format they are saved as. An
    // unknown type gets the first entry.
    for (size_t i = 0; i < std::size(SAVE_TYPES); ++i)
        if (SAVE_TYPES[i].type == type || (type == WB_FILE_NATIVE && SAVE_TYPES[i].type == WB_FILE_NATIVE_BOOK) ||
            (type == WB_FILE_EXCEL && SAVE_TYPES[i].type == WB_FILE_EXCEL_BOOK) ||
            (type == WB_FILE_TEXT_IMPORT && SAVE_TYPES[i].type == WB_FILE_TEXT))
            return static_cast<int>(i);
    return 0;
}

// The name a file of the type is written under: the type's own extension
// when the name ends in another, so that a workbook never takes the name of
// another kind of file ("book.kvm" becomes "book.kvm.xlsx"). An .xls name
// becomes that of the .xlsx file the workbook is written as.
std::string WithTypeExtension(const std::string &path, const SaveType &type)
{
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "/a.b/book" has no extension.
    const size_t dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string()
                                                                                                     : path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // "book.HTML" stays as it is for the HTML type, since the comparison is in lower case and
    // either HTML extension will do.
    if (!extension.empty() && std::string(type.extensions).find(" " + extension + " ") != std::string::npos)
        return path;
    if (extension == "xls" && type.type == WB_FILE_EXCEL_BOOK)
        return path + "x";
    return path + "." + type.suffix;
}

} // namespace

// The guard object is the context of the refresh timer. When it is destroyed along with the
// control, Qt drops a pending call that would otherwise use a dead control.
BookControl::BookControl() : printing(std::make_unique<PrintSettings>()), refreshGuard(std::make_unique<QObject>()) {}

BookControl::~BookControl() = default;

void BookControl::Register()
{
    RegisterControlClass(BOOK_CONTROL_CLASS, [] { return new BookControl; });
    // Fitted widths and heights match the fonts the grid draws with.
    static const FontTextMeasurer measurer;
    // Set keeps only the pointer, so the measurer is static and outlives every control.
    TextMeasurer::Set(&measurer);
    // Cut and copy put their text on the system clipboard; a text copied
    // there by another program is pasted as typed entries.
    WorkbookClipboard::SetSystemHooks(
        [](const std::string &text) {
            if (QClipboard *clipboard = QGuiApplication::clipboard())
                clipboard->setText(AnsiToQString(text));
        },
        []() -> std::optional<std::string> {
            QClipboard *clipboard = QGuiApplication::clipboard();
            if (!clipboard)
                return std::nullopt;
            QString text = clipboard->text();
            // Lines end in a bare line feed from here on, whichever program supplied the text.
            text.replace("\r\n", "\n");
            return QStringToAnsi(text);
        });
}

QWidget *BookControl::CreateWidget(const CREATESTRUCT &, QWidget *parentWidget)
{
    auto *widget = new BookWidget(book, parentWidget);
    // Both callbacks capture this control, so the widget must not raise events or show messages
    // after the control is gone.
    widget->SetEventRaiser([this](BookEvent &event) { RaiseEvent(event); });
    widget->Grid()->SetMessageShower([this](const std::string &text) { ShowMessage(text); });
    return widget;
}

// Null before the widget exists, so callers test the result.
BookWidget *BookControl::GridWidget() const { return dynamic_cast<BookWidget *>(Widget()); }

CF1Book &BookControl::Book()
{
    // Scheduled before the caller has changed anything, which works because the timer fires only
    // once control is back in the event loop. A caller that keeps the reference and changes the
    // book in a later event must call Book() again, or the grid is not told.
    ScheduleRefresh();
    return book;
}

void BookControl::ScheduleRefresh()
{
    // Callers change the book through many calls in a row; the grid takes
    // them in once, when the program is idle again.
    BookWidget *widget = GridWidget();
    // One pending refresh covers all the calls made until it runs.
    if (!widget || refreshPending)
        return;
    refreshPending = true;
    QTimer::singleShot(0, refreshGuard.get(), [this] {
        // Cleared first, so that a change made during the refresh can schedule another one.
        refreshPending = false;
        Refresh();
    });
}

void BookControl::ShowFrame(bool headings, bool sheetTabs, bool scrollBars)
{
    if (BookWidget *widget = GridWidget())
        widget->ShowFrame(headings, sheetTabs, scrollBars);
}

int BookControl::CellsWidth(int controlWidth) const
{
    BookWidget *widget = GridWidget();
    if (!widget)
        return controlWidth;
    BookGrid *cells = widget->Grid();
    // A control 400 wide with a frame of 1, a header of 40 and a scroll bar of 16 leaves 342 for
    // the cells.
    int width = controlWidth - 2 * cells->frameWidth() - cells->HeaderWidth();
    // Room is kept for a bar that may appear later, not just for one that is showing now.
    if (cells->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width -= cells->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, cells);
    return std::max(0, width);
}

void BookControl::Refresh()
{
    if (BookWidget *widget = GridWidget())
        widget->Refresh();
}

void BookControl::RaiseEvent(BookEvent &event)
{
    // Without a container that decides, a double click edits the cell.
    if (eventSink)
        eventSink->OnBookEvent(*this, event);
    else if (event.id == BOOK_EVENT_DBL_CLICK)
        StartEdit(false, true, false);
}

void BookControl::ShowMessage(const std::string &text)
{
    ShowMessageBox(this, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

// ---- in-cell editing

bool BookControl::StartEdit(bool clear, bool inCell, bool arrowsExit)
{
    BookWidget *widget = GridWidget();
    if (!widget)
        return false;
    // arrowsExit matters only in the cell; the edit bar is not told of it.
    return inCell ? widget->Grid()->StartEdit(clear, arrowsExit) : widget->StartBarEdit(clear);
}

bool BookControl::EndEdit()
{
    BookWidget *widget = GridWidget();
    // Without a widget there is no edit to end, which counts as success. If the grid's edit
    // refuses to end, the bar's is not tried and stays open.
    return !widget || (widget->Grid()->EndEdit() && widget->EndBarEdit());
}

void BookControl::CancelEdit()
{
    if (BookWidget *widget = GridWidget()) {
        widget->Grid()->CancelEdit();
        widget->CancelBarEdit();
    }
}

bool BookControl::Editing() const
{
    BookWidget *widget = GridWidget();
    return widget && (widget->Grid()->Editing() || widget->BarEditing());
}

// ---- dialogs

bool BookControl::RunDialog(QDialog &dialog)
{
    // The dialog works on the book, so a typed entry has to be in it first. If the entry is
    // refused the dialog never shows, and the caller gets the same false as for a cancel.
    if (!EndEdit())
        return false;
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok)
        Refresh();
    return ok;
}

int BookControl::ChartDlg(double x1, double y1, double x2, double y2)
{
    ChartDialog dialog(book, x1, y1, x2, y2, Widget());
    // 0 can stand for no chart because object ids are never 0.
    return RunDialog(dialog) ? dialog.ChartId() : 0;
}

int BookControl::SelectedObject() const
{
    BookWidget *widget = GridWidget();
    return widget ? widget->Grid()->SelectedObject() : 0;
}

bool BookControl::FormatCellsDlg(int pages)
{
    FormatCellsDialog dialog(book, pages, Widget());
    return RunDialog(dialog);
}

bool BookControl::WorksheetDlg(int, int)
{
    WorksheetDialog dialog(book, Widget());
    return RunDialog(dialog);
}

bool BookControl::InsertDlg()
{
    CellsShiftDialog dialog(book, CellsShiftDialog::INSERT, Widget());
    return RunDialog(dialog);
}

bool BookControl::DeleteDlg()
{
    CellsShiftDialog dialog(book, CellsShiftDialog::DELETE, Widget());
    return RunDialog(dialog);
}

bool BookControl::PasteSpecialDlg()
{
    PasteSpecialDialog dialog(book, Widget());
    return RunDialog(dialog);
}

bool BookControl::SortDlg()
{
    SortDialog dialog(book, Widget());
    return RunDialog(dialog);
}

bool BookControl::DefineNameDlg()
{
    DefineNameDialog dialog(book, Widget());
    return RunDialog(dialog);
}

bool BookControl::PageSetupDlg()
{
    // Hands over the same settings that FilePrint and FilePrintPreview read.
    BookPageSetupDialog dialog(book, *printing, Widget());
    return RunDialog(dialog);
}

bool BookControl::RowHeightDlg()
{
    LineSizeDialog dialog(book, LineSizeDialog::ROW_HEIGHT, Widget());
    return RunDialog(dialog);
}

bool BookControl::ColWidthDlg()
{
    LineSizeDialog dialog(book, LineSizeDialog::COL_WIDTH, Widget());
    return RunDialog(dialog);
}

bool BookControl::GotoDlg()
{
    GotoDialog dialog(book, Widget());
    if (!RunDialog(dialog))
        return false;
    // The accepted dialog leaves its target as the book's active cell. Refreshing does not by
    // itself stand in for scrolling there and announcing the new selection.
    if (BookWidget *widget = GridWidget()) {
        widget->Grid()->ScrollTo(book.ActiveRow(), book.ActiveCol());
        widget->Grid()->SelectionChanged();
    }
    return true;
}

// Returns the path to write, or an empty string when the user backs out. On entry type selects the
// filter shown first; it is changed only when a path is returned.
std::string BookControl::SaveFileDlg(const std::string &title, int &type)
{
    QStringList filters;
    for (const SaveType &t : SAVE_TYPES)
        filters << t.filter;
    QFileDialog dialog(Widget(), AnsiToQString(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters[SaveTypeIndex(type)]);
    dialog.setDefaultSuffix(SAVE_TYPES[SaveTypeIndex(type)].suffix);
    // Keeps the suffix added to a bare name in step with the filter; the one set above fits only
    // the first filter.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString &filter) {
        dialog.setDefaultSuffix(SAVE_TYPES[std::max<qsizetype>(filters.indexOf(filter), 0)].suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // indexOf gives -1 for a filter that is not in the list; the first type then applies.
    const SaveType &chosen = SAVE_TYPES[std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0)];
    const std::string picked = dialog.selectedFiles().front().toStdString();
    // Picking "book.txt" under the Excel filter gives "book.txt.xlsx", a name the dialog has not
    // checked for an existing file.
    const std::string path = WithTypeExtension(picked, chosen);
    // The dialog asked about the name picked; a file under the name written asks again.
    if (path != picked && QFileInfo::exists(QString::fromStdString(path)) &&
        ShowMessageBox(this, path + " already exists.\nDo you want to replace it?", title.c_str(),
                       MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return {};
    // This is the table's type, so a caller that passed WB_FILE_EXCEL gets WB_FILE_EXCEL_BOOK
    // back.
    type = chosen.type;
    return path;
}

bool BookControl::LaunchDesigner()
{
    DesignerDialog dialog(book, Widget());
    return RunDialog(dialog);
}

// ---- printing

bool BookControl::FilePrint(bool showDialog)
{
    // A half-typed entry has to be in the book before the pages are made. False is also the answer
    // for a cancelled dialog, an empty job and a failed one.
    if (!EndEdit())
        return false;
    QPrinter printer;
    printer.setPageOrientation(printing->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Without any printer the dialog offers a PDF file: printing directly
    // would go nowhere.
    if (showDialog || !PrintDC::HasPrinter()) {
        // The dialog writes the user's choices into printer, which the job below then uses.
        QPrintDialog dialog(&printer, Widget());
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    // An empty job is reported by the return value, a failing one by an exception; both become a
    // message here and go no further.
    try {
        if (!BookPrinter(book, *printing).Print(printer)) {
            ShowMessage("There is nothing to print.");
            return false;
        }
    } catch (const WorkbookError &error) {
        ShowMessage(error.what());
        return false;
    }
    return true;
}

namespace {

// The paper of the printer as a job's paper: the sheet upright, the
// printable area's least margins.
PrintPaper PaperOf(const QPrinter &printer)
{
    const QPageLayout layout = printer.pageLayout();
    // The page size is given upright whatever the orientation, which is why the orientation is
    // passed on separately.
    const QSizeF sheet = layout.pageSize().size(QPageSize::Inch);
    const QMarginsF margins = layout.margins(QPageLayout::Inch);
    PrintPaper paper;
    paper.orientation = layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // Thousandths of an inch: 8.5 by 11 inches becomes 8500 by 11000. Adding 0.5 rounds to the
    // nearest, as the conversion to LONG cuts off the fraction.
    paper.size = SIZE{LONG(sheet.width() * 1000 + 0.5), LONG(sheet.height() * 1000 + 0.5)};
    paper.minMargins = RECT{LONG(margins.left() * 1000 + 0.5), LONG(margins.top() * 1000 + 0.5),
                            LONG(margins.right() * 1000 + 0.5), LONG(margins.bottom() * 1000 + 0.5)};
    return paper;
}

} // namespace

bool BookControl::FilePrintPreview(View *view)
{
    // The view is tested first, so a call without one leaves an open edit untouched.
    if (!view || !EndEdit())
        return false;
    QPrinter printer; // the paper FilePrint prints on
    // Set before PaperOf reads the layout, or the preview would ignore a landscape setting.
    printer.setPageOrientation(printing->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    PrintDC dc(PrintDC::Output::preview, std::string(), PaperOf(printer));
    try {
        // Draws the pages into the preview's device context with the same BookPrinter that prints
        // on paper.
        if (!BookPrinter(book, *printing).Print(dc)) {
            ShowMessage("There is nothing to print.");
            return false;
        }
    } catch (const WorkbookError &error) {
        ShowMessage(error.what());
        return false;
    }
    // Passing this control lets the preview's Print button come back as a command to DefWindowProc
    // below.
    return PrintPreview::Begin(view, dc, this) != FALSE;
}

bool BookControl::FilePrintSetupDlg()
{
    QPrinter printer;
    printer.setPageOrientation(printing->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageSetupDialog dialog(&printer, Widget());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The printer object ends with this call, so the orientation is the one choice carried over to
    // later jobs.
    printing->landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    return true;
}

LRESULT BookControl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Printing from the preview goes through the print dialog. Returning 0 marks the command as
    // handled, whether or not anything was printed.
    if (message == WM_COMMAND && LOWORD(wParam) == ID_FILE_PRINT) { // the preview's Print button
        FilePrint(true);
        return 0;
    }
    // During an edit the control claims every key, so that Enter, Escape and Tab reach the editor
    // and not the surrounding dialog. Otherwise it takes arrows and characters only, and Tab still
    // moves between the dialog's controls.
    if (message == WM_GETDLGCODE)
        return Editing() ? DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS : DLGC_WANTARROWS | DLGC_WANTCHARS;
    return Window::DefWindowProc(message, wParam, lParam);
}
