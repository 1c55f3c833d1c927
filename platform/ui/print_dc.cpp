/*
 * Runs a print job on a QPrinter, into a PDF file, or into one QPicture per page for preview. The
 * calls go StartDoc, then StartPage and EndPage for each page, then EndDoc or AbortDoc; the inDoc
 * and inPage flags reject calls out of turn with SP_ERROR. A real job keeps one painter open on
 * the printer for the whole document, while a preview opens and closes the painter around each
 * page's picture.
 */
#include "print_dc.h"
#include "common_dialogs_qt.h"
#include "../text_codec.h"
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>

QPageSize PageSizeOfPaper(const PrintPaper &paper)
{
    // A code Qt does not know yields Custom, and the size in thousandths of an inch decides
    // instead: 8500 by 11000 becomes 8.5 by 11 inches. Sides under 100 are raised to a tenth of an
    // inch.
    const QPageSize::PageSizeId id = paper.paperCode > 0 ? QPageSize::id(paper.paperCode) : QPageSize::Custom;
    if (id != QPageSize::Custom)
        return QPageSize(id);
    const SIZE size{std::max<LONG>(paper.size.cx, 100), std::max<LONG>(paper.size.cy, 100)};
    return QPageSize(QSizeF(size.cx / 1000.0, size.cy / 1000.0), QPageSize::Inch, QString(),
                     QPageSize::FuzzyMatch);
}

namespace {

// The paper, its orientation and the printable area's corner: the device
// origin lies at the least margins, as on the printer the page layout was
// measured for.
void SetPaper(QPrinter &printer, const PrintPaper &paper)
{
    const QPageLayout::Orientation orientation =
        paper.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait;
    const RECT &m = paper.minMargins;
    const QMarginsF margins(std::max<LONG>(m.left, 0) / 1000.0, std::max<LONG>(m.top, 0) / 1000.0,
                            std::max<LONG>(m.right, 0) / 1000.0, std::max<LONG>(m.bottom, 0) / 1000.0);
    // With full page off, Qt puts the painter's origin at the margin corner rather than the sheet
    // corner.
    printer.setFullPage(false);
    printer.setPageLayout(QPageLayout(PageSizeOfPaper(paper), orientation, margins, QPageLayout::Inch));
}

std::unique_ptr<QPrinter> MakePrinter(PrintDC::Output output, const std::string &target, const PrintPaper &paper)
{
    std::unique_ptr<QPrinter> printer;
    // With no printer installed, the device falls back to PDF format even for printer or preview
    // output, so there is still a page layout to measure.
    const bool pdf = output == PrintDC::Output::pdf || !PrintDC::HasPrinter();
    if (pdf) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        if (output == PrintDC::Output::pdf)
            printer->setOutputFileName(AnsiToQString(target));
    } else {
        const QPrinterInfo info =
            target.empty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(AnsiToQString(target));
        // An unknown name still gets the default printer as its device; StartDoc is what refuses
        // the job, through missingPrinter.
        printer = std::make_unique<QPrinter>(info.isNull() ? QPrinterInfo::defaultPrinter() : info,
                                             QPrinter::HighResolution);
    }
    SetPaper(*printer, paper);
    return printer;
}

} // namespace

PrintDC::PrintDC(Output kind, const std::string &target, const PrintPaper &paper)
    : PrintDC(kind, MakePrinter(kind, target, paper))
{
    // A job for a printer that is not there fails rather than going to the
    // default printer.
    missingPrinter = kind == Output::printer && !target.empty() && HasPrinter() && !PrinterExists(target);
}

// The base is initialised before the members, so device is still set when its caps are read and is
// moved from only afterwards.
PrintDC::PrintDC(Output kind, std::unique_ptr<QPrinter> device)
    : SurfaceDC(PrinterCaps(device.get())), output(kind), printer(std::move(device))
{
}

PrintDC::~PrintDC()
{
    if (inDoc)
        AbortDoc();
    // The members are destroyed before the SurfaceDC base, so the painter is taken away from the
    // base here, while the printer still exists for its caps.
    DrawWith(nullptr, PrinterCaps(printer.get()));
}

bool PrintDC::HasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool PrintDC::PrinterExists(const std::string &name)
{
    return QPrinterInfo::availablePrinterNames().contains(AnsiToQString(name));
}

int PrintDC::StartDoc(const DOCINFO *info)
{
    if (inDoc)
        return SP_ERROR;
    if (info && info->lpszDocName)
        printer->setDocName(AnsiToQString(info->lpszDocName));
    // An output file turns the job into a PDF, and output stays pdf for later jobs on this object.
    // It comes before the missingPrinter test, so printing to a file works even when the named
    // printer does not exist.
    if (info && info->lpszOutput && *info->lpszOutput && output != Output::preview) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(AnsiToQString(info->lpszOutput));
        output = Output::pdf;
    }
    if (missingPrinter && output == Output::printer)
        return SP_ERROR;
    pictures.clear();
    pages = 0;
    inDoc = true;
    if (output == Output::preview)
        return 1;
    if (!painter)
        painter = std::make_unique<QPainter>();
    // A failed begin takes inDoc back, so StartDoc can be tried again.
    if (!painter->begin(printer.get())) {
        inDoc = false;
        return SP_ERROR;
    }
    DrawWith(painter.get(), PrinterCaps(printer.get()));
    return 1;
}

int PrintDC::StartPage()
{
    if (!inDoc || inPage)
        return SP_ERROR;
    if (output == Output::preview) {
        auto picture = std::make_shared<QPicture>();
        const DeviceCaps caps = PrinterCaps(printer.get());
        picture->setBoundingRect(QRect(0, 0, caps.pixelsX, caps.pixelsY));
        if (!painter)
            painter = std::make_unique<QPainter>();
        if (!painter->begin(picture.get()))
            return SP_ERROR;
        pictures.push_back(std::move(picture));
        // Beginning the painter on the printer already opened the first page, so newPage is called
        // only from the second one on.
        DrawWith(painter.get(), caps);
    } else if (pages > 0 && !printer->newPage()) {
        return SP_ERROR;
    }
    // Each page starts unclipped: a view clips to the page it prints.
    SelectClipRgn(nullptr);
    ++pages;
    inPage = true;
    return 1;
}

int PrintDC::EndPage()
{
    if (!inPage)
        return SP_ERROR;
    inPage = false;
    // Ending the painter completes the picture's recording. On a printer the painter stays open,
    // and the next StartPage or EndDoc finishes the page.
    if (output == Output::preview) {
        DrawWith(nullptr, PrinterCaps(printer.get()));
        painter->end();
    }
    return 1;
}

int PrintDC::EndDoc()
{
    if (!inDoc)
        return SP_ERROR;
    // A page left open is closed first, while inDoc is still set. The preview pictures stay after
    // the job, until the next StartDoc clears them.
    if (inPage)
        EndPage();
    inDoc = false;
    if (output == Output::preview)
        return 1;
    DrawWith(nullptr, PrinterCaps(printer.get()));
    return painter->end() ? 1 : SP_ERROR;
}

int PrintDC::AbortDoc()
{
    if (!inDoc)
        return SP_ERROR;
    // The printer is told to abort while the painter is still active, before EndDoc ends it.
    // EndDoc's result is dropped, so aborting an open job returns 1.
    if (output != Output::preview)
        printer->abort();
    inPage = false;
    EndDoc();
    return 1;
}

// The whole sheet in device units, including the unprintable edges; GetPrintableOffset gives where
// the printable area starts on it.
SIZE PrintDC::GetSheetSize() const
{
    return SIZE{GetDeviceCaps(PHYSICALWIDTH), GetDeviceCaps(PHYSICALHEIGHT)};
}

POINT PrintDC::GetPrintableOffset() const
{
    return POINT{GetDeviceCaps(PHYSICALOFFSETX), GetDeviceCaps(PHYSICALOFFSETY)};
}
