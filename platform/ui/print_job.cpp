// Printing and print preview of a view: the hooks of View in the order the
// framework calls them, on a printer, into a PDF file or into the pictures
// of the frame's preview mode.
#include "app.h"
#include "common_dialogs.h"
#include "document.h"
#include "framework_ids.h"
#include "message_box.h"
#include "print_dc.h"
#include "print_preview.h"
#include "view.h"
#include "../text_codec.h"
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

RECT PageArea(const DeviceContext &dc)
{
    return RECT{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
}

// The view's document, or for a view made to print another one's content
// (a hidden child), the document of the nearest view above it.
const Document *DocumentOf(const View &view)
{
    for (const Window *window = &view; window; window = window->GetParent())
        if (const auto *above = dynamic_cast<const View *>(window); above && above->GetDocument())
            return above->GetDocument();
    return nullptr;
}

std::string JobName(const View &view, const PrintInfo &info)
{
    if (!info.docName.empty())
        return info.docName;
    return DocumentOf(view) ? DocumentOf(view)->GetTitle() : std::string();
}

// Printing into a file without a printer: the document's name with ".pdf",
// in the document's folder, or the user's home for a document not saved.
std::string ProposedPdf(const View &view, const PrintInfo &info)
{
    const std::string name = JobName(view, info).empty() ? std::string("print") : JobName(view, info);
    const Document *document = DocumentOf(view);
    const QString path = document ? AnsiToQString(document->GetPathName()) : QString();
    const QString folder = path.isEmpty() ? QDir::homePath() : QFileInfo(path).absolutePath();
    return QStringToAnsi(QDir(folder).filePath(QFileInfo(AnsiToQString(name)).completeBaseName() + ".pdf"));
}

// An unattended print never overwrites a file the user has: the first free
// name of "name.pdf", "name (2).pdf", ...
std::string FreePdf(const std::string &proposed)
{
    const QFileInfo info(AnsiToQString(proposed));
    QString candidate = info.filePath();
    for (int n = 2; QFileInfo::exists(candidate) && n < 10000; ++n)
        candidate = info.dir().filePath(info.completeBaseName() + QString(" (%1).pdf").arg(n));
    return QStringToAnsi(candidate);
}

} // namespace

BOOL RunPrintJob(View *view, DeviceContext &dc, PrintInfo &info)
{
    const std::string name = JobName(*view, info);
    DOCINFO doc;
    doc.lpszDocName = name.c_str();
    info.rectDraw = PageArea(dc);
    view->OnBeginPrinting(&dc, &info);
    if (dc.StartDoc(&doc) <= 0) {
        view->OnEndPrinting(&dc, &info);
        return FALSE;
    }
    BOOL ok = TRUE;
    for (info.curPage = info.GetFromPage(); info.curPage <= info.GetToPage(); ++info.curPage) {
        info.continuePrinting = TRUE;
        view->OnPrepareDC(&dc, &info);
        if (!info.continuePrinting)
            break;
        if (dc.StartPage() <= 0) {
            ok = FALSE;
            break;
        }
        view->OnPrepareDC(&dc, &info); // the page may start from a fresh context
        info.rectDraw = PageArea(dc);
        view->OnPrint(&dc, &info);
        dc.EndPage();
        if (info.curPage >= 0xFFFF)
            break;
    }
    if (ok)
        ok = dc.EndDoc() > 0;
    else
        dc.AbortDoc();
    view->OnEndPrinting(&dc, &info);
    return ok;
}

void View::OnFilePrint()
{
    PrintInfo info;
    if (App *app = GetApp()) {
        info.printerName = app->printerName;
        app->lastPrintOk = FALSE;
    }
    const MSG *msg = GetCurrentMessage();
    info.direct = msg && msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT;
    if (!OnPreparePrinting(&info))
        return;
    const bool toFile = !info.outputFile.empty();
    PrintDC dc(toFile ? PrintDC::Output::pdf : PrintDC::Output::printer, toFile ? info.outputFile : info.printerName,
               info.paper);
    const BOOL printed = RunPrintJob(this, dc, info);
    App *app = GetApp();
    if (app)
        app->lastPrintOk = printed;
    if (printed)
        return;
    // No one is there to close a message box during a print no one attends.
    if (app && app->unattendedPrint)
        std::fprintf(stderr, "The document could not be printed.\n");
    else
        AppMessageBox("The document could not be printed.", MB_ICONEXCLAMATION);
}

BOOL View::DoPrintPreviewJob()
{
    PrintInfo info;
    info.preview = TRUE;
    if (App *app = GetApp())
        info.printerName = app->printerName;
    if (!OnPreparePrinting(&info))
        return TRUE; // declined, not failed
    PrintDC dc(PrintDC::Output::preview, info.printerName, info.paper);
    if (!RunPrintJob(this, dc, info))
        return FALSE;
    return PrintPreview::Begin(this, dc);
}

void View::OnFilePrintPreview()
{
    if (!DoPrintPreviewJob())
        AppMessageBox("Command failed.", MB_ICONEXCLAMATION);
}

// The print dialog, unless printing directly to a printer that exists.
// Without any printer the dialog offers printing into a PDF file.
BOOL View::DoPreparePrinting(PrintInfo *info)
{
    if (info->preview)
        return TRUE;
    if (info->direct && (PrintDC::HasPrinter() || !info->outputFile.empty()))
        return TRUE;
    if (App *app = GetApp(); info->direct && app && app->unattendedPrint) {
        info->outputFile = FreePdf(ProposedPdf(*this, *info));
        std::fprintf(stderr, "No printer is installed: printing into %s\n", info->outputFile.c_str());
        return TRUE;
    }
    PrintDialog dialog(FALSE, PD_ALLPAGES | PD_NOSELECTION, this);
    dialog.SetPageLimits(info->GetMinPage(), info->GetMaxPage());
    dialog.deviceName = info->printerName;
    dialog.outputFile = info->outputFile;
    if (dialog.outputFile.empty() && !PrintDC::HasPrinter())
        dialog.outputFile = ProposedPdf(*this, *info);
    dialog.paper = info->paper;
    info->printDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    info->printDialog = nullptr;
    if (result != IDOK)
        return FALSE;
    if (dialog.PrintRange())
        info->SetPageRange(dialog.GetFromPage(), dialog.GetToPage());
    info->printerName = dialog.deviceName;
    info->outputFile = dialog.outputFile;
    if (App *app = GetApp(); app && info->outputFile.empty())
        app->printerName = dialog.deviceName; // the next job prints there too
    info->paper = dialog.paper;
    return TRUE;
}
