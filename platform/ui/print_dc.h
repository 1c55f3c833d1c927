// A printer's device context: a print job on an installed printer, into a
// PDF file, or into pictures for the print preview. All three report the
// same page (the paper less the printer's least margins) at the printer's
// resolution, so what is previewed is what prints. Pages are drawn between
// StartPage and EndPage, the job between StartDoc and EndDoc.
#pragma once
#include "print_info.h"
#include "../gdi/qt_device.h"
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPicture;
class QPrinter;

class PrintDC : public SurfaceDC {
public:
    enum class Output { printer, pdf, preview };

    // printer: the named printer (empty: the default one); pdf: into the
    // file target; preview: pages kept as pictures, measured as the named
    // printer's (or, without printers, as PDF).
    PrintDC(Output output, const std::string &target, const PrintPaper &paper);
    ~PrintDC() override;

    // Whether any printer is installed.
    static bool HasPrinter();
    // Whether a printer of that name is installed.
    static bool PrinterExists(const std::string &name);

    int StartDoc(const DOCINFO *info) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    int AbortDoc() override;

    Output GetOutput() const { return output; }
    // The page's painter between StartPage and EndPage, for drawing that
    // is Qt's own (device units); null outside a page.
    QPainter *GetPagePainter() const { return inPage ? painter.get() : nullptr; }
    // Pages begun so far in this job.
    int GetPageCount() const { return pages; }
    // Preview: the finished pages, in the printable area's device units.
    const std::vector<std::shared_ptr<QPicture>> &PreviewPages() const { return pictures; }
    // The whole sheet and the printable area's corner on it, device units.
    SIZE GetSheetSize() const;
    POINT GetPrintableOffset() const;

private:
    PrintDC(Output output, std::unique_ptr<QPrinter> device);

    Output output;
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter; // on the printer, or on the page's picture
    std::vector<std::shared_ptr<QPicture>> pictures;
    bool missingPrinter = false; // a named printer that is not installed: nothing prints
    bool inDoc = false;
    bool inPage = false;
    int pages = 0;
};
