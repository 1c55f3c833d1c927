// Printing and print preview of a view: the hooks of View in the order the
// framework calls them, over a printer or the preview's printer.
// FIXME: the preview is a separate window here, not the frame's own
// preview mode; printing without any installed printer reports the failure.
#include "app.h"
#include "common_dialogs.h"
#include "framework_ids.h"
#include "message_box.h"
#include "message_loop.h"
#include "view.h"
#include "window_state.h"
#include "../gdi/qt_device.h"
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

void RunPages(View *view, QPrinter *printer, PrintInfo &info)
{
    SurfaceDC dc(printer, true);
    info.rectDraw = RECT{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
    view->OnBeginPrinting(&dc, &info);
    bool first = true;
    for (info.curPage = info.GetFromPage(); info.curPage <= info.GetToPage(); ++info.curPage) {
        view->OnPrepareDC(&dc, &info);
        if (!info.continuePrinting)
            break;
        if (!first)
            printer->newPage();
        first = false;
        info.rectDraw = RECT{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
        view->OnPrint(&dc, &info);
        if (info.GetToPage() == 0xFFFF && info.curPage >= 0xFFFE)
            break;
    }
    view->OnEndPrinting(&dc, &info);
}

} // namespace

void View::OnFilePrint()
{
    PrintInfo info;
    const MSG *msg = GetCurrentMessage();
    info.direct = msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT;
    if (!OnPreparePrinting(&info))
        return;
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        AppMessageBox("There is no printer to print on.", MB_ICONEXCLAMATION);
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter());
    RunPages(this, &printer, info);
}

void View::OnFilePrintPreview()
{
    PrintInfo info;
    info.preview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QPrinter printer;
    QPrintPreviewDialog dialog(&printer, Widget() ? Widget()->window() : nullptr);
    const HWND handle = GetSafeHwnd();
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [handle, &info](QPrinter *target) {
        if (auto *view = dynamic_cast<View *>(Window::FromHandle(handle))) {
            PrintInfo pass = info;
            RunPages(view, target, pass);
        }
    });
    ModalScope modal;
    dialog.exec();
}
