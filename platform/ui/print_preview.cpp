#include "print_preview.h"
#include "app.h"
#include "frame_wnd.h"
#include "framework_ids.h"
#include "print_dc.h"
#include "view.h"
#include "window_messages.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPicture>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QDockWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace {

constexpr int GAP = 16; // screen pixels around and between the sheets

// The sheets of the pages shown, each the paper in white with the page's
// picture on its printable area.
class SheetsWidget : public QWidget {
public:
    SheetsWidget(std::vector<std::shared_ptr<QPicture>> pictures, QSize sheet, QPoint offset, int dpi)
        : pages(std::move(pictures)), sheetSize(sheet), printableOffset(offset), printerDpi(std::max(dpi, 1))
    {
        setAutoFillBackground(false);
    }

    // The scale of printer pixels to screen pixels at the zoom for this many pages.
    double Scale(int zoom, int shown, QSize room) const
    {
        if (zoom > 0)
            return zoom * double(logicalDpiX()) / printerDpi;
        const double across = double(room.width() - GAP * (shown + 1)) / (double(sheetSize.width()) * shown);
        const double down = double(room.height() - 2 * GAP) / sheetSize.height();
        return std::max(0.01, std::min(across, down));
    }

    void Show(int first, int shown, double scaleNow)
    {
        firstPage = first;
        pagesShown = shown;
        scale = scaleNow;
        const QSize sheet = ScaledSheet();
        setMinimumSize(GAP + shown * (sheet.width() + GAP), sheet.height() + 2 * GAP);
        update();
    }

    int PageCount() const { return int(pages.size()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        const QSize sheet = ScaledSheet();
        const int total = GAP + pagesShown * (sheet.width() + GAP);
        int x = std::max(GAP, (width() - total) / 2 + GAP);
        const int y = std::max(GAP, (height() - sheet.height()) / 2);
        for (int i = 0; i < pagesShown; ++i, x += sheet.width() + GAP) {
            const int index = firstPage - 1 + i;
            if (index < 0 || index >= PageCount())
                break;
            const QRect paper(x, y, sheet.width(), sheet.height());
            painter.fillRect(paper.translated(3, 3), Qt::black);
            painter.drawImage(paper, Rendered(index, paper.size()));
            painter.setPen(Qt::black);
            painter.drawRect(paper.adjusted(0, 0, -1, -1));
        }
    }

private:
    // The page drawn larger than the sheet on the screen (up to three
    // times, within 3000 pixels) and shrunk smoothly: the page's own texts
    // and lines are drawn without smoothing, as on paper, which at a
    // preview's scale loses thin strokes. Kept per page until the size changes.
    const QImage &Rendered(int index, QSize size)
    {
        if (size != cachedSize) {
            cache.clear();
            cachedSize = size;
        }
        auto found = cache.find(index);
        if (found != cache.end())
            return found->second;
        const int factor = std::clamp(3000 / std::max(1, std::max(size.width(), size.height())), 1, 3);
        const QSize big = size * factor;
        QImage image(big, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(double(big.width()) / sheetSize.width(), double(big.height()) / sheetSize.height());
        painter.translate(printableOffset);
        painter.drawPicture(0, 0, *pages[size_t(index)]);
        painter.end();
        if (factor > 1)
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return cache.emplace(index, std::move(image)).first->second;
    }

    QSize ScaledSheet() const
    {
        return QSize(std::max(1, int(sheetSize.width() * scale)), std::max(1, int(sheetSize.height() * scale)));
    }

    std::vector<std::shared_ptr<QPicture>> pages;
    QSize sheetSize;
    QPoint printableOffset;
    int printerDpi;
    int firstPage = 1, pagesShown = 1;
    double scale = 0.1;
    std::map<int, QImage> cache; // pages rendered at cachedSize
    QSize cachedSize;
};

} // namespace

// The preview in the frame: its buttons over the sheets, and what it took
// from the frame to give back at the end.
class PreviewWidget : public QWidget {
public:
    PreviewWidget(QMainWindow *main, SheetsWidget *sheetsWidget)
        : QWidget(main), frame(main), sheets(sheetsWidget), preview(new PrintPreview)
    {
        preview->widget = this;
        auto *bar = new QHBoxLayout;
        const auto button = [this, bar](const char *text, auto action) {
            auto *b = new QPushButton(QString::fromLatin1(text), this);
            QObject::connect(b, &QPushButton::clicked, this, action);
            bar->addWidget(b);
            return b;
        };
        button("&Print...", [this] { preview->Print(); });
        next = button("&Next Page", [this] { preview->NextPage(); });
        prev = button("Pre&v Page", [this] { preview->PrevPage(); });
        pagesButton = button("&Two Page", [this] { preview->SetTwoPages(!preview->twoPages); });
        zoomIn = button("Zoom &In", [this] { preview->ZoomIn(); });
        zoomOut = button("Zoom &Out", [this] { preview->ZoomOut(); });
        if (PrintPreview::GetPageLayoutCommand())
            button("Page &Layout...", [this] { preview->PageLayout(); });
        button("&Close", [this] { preview->Close(); });
        status = new QLabel(this);
        bar->addStretch(1);
        bar->addWidget(status);
        scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setWidget(sheets);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addLayout(bar);
        column->addWidget(scroll, 1);
    }

    // Takes the frame's client area, bars and menu.
    void Install()
    {
        client = frame->takeCentralWidget();
        if (client) {
            client->setParent(frame); // still the frame's, so its views find their frame
            client->hide();
        }
        for (QWidget *bar : frame->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if ((qobject_cast<QToolBar *>(bar) || qobject_cast<QDockWidget *>(bar)) && bar->isVisible()) {
                hiddenBars.push_back(bar);
                bar->hide();
            }
        menuShown = frame->menuBar() && frame->menuBar()->isVisible();
        if (menuShown)
            frame->menuBar()->hide();
        HideOwnedWindows();
        frame->setCentralWidget(this);
        show();
        setFocusPolicy(Qt::StrongFocus);
        setFocus();
        Refresh();
    }

    // The frame's tool windows and floating bars would stay above the
    // preview: they hide while it shows.
    void HideOwnedWindows()
    {
        for (QWidget *owned : frame->findChildren<QWidget *>())
            if (owned->isWindow() && owned->isVisible() && !owned->isModal() && owned != this) {
                hiddenWindows.push_back(owned);
                owned->hide();
            }
    }

    // Gives the frame back what the preview took; the widget goes later.
    void Uninstall()
    {
        frame->takeCentralWidget();
        hide();
        // The menu first: a maximised MDI child puts its buttons into the
        // menu bar when it shows, and only into one that shows.
        if (menuShown && frame->menuBar())
            frame->menuBar()->show();
        for (QWidget *bar : hiddenBars)
            if (bar)
                bar->show();
        if (client) {
            frame->setCentralWidget(client);
            client->show();
        }
        for (QWidget *window : hiddenWindows)
            if (window)
                window->show();
        setParent(nullptr);
        deleteLater();
    }

    void Refresh()
    {
        const int count = sheets->PageCount();
        const int shown = preview->GetPagesShown();
        preview->current = std::clamp(preview->current, 1, std::max(1, count));
        sheets->Show(preview->current, shown,
                     sheets->Scale(preview->zoom, shown, scroll->viewport()->size()));
        next->setEnabled(preview->current + shown - 1 < count);
        prev->setEnabled(preview->current > 1);
        pagesButton->setText(shown == 2 ? QStringLiteral("&One Page") : QStringLiteral("&Two Page"));
        pagesButton->setEnabled(count > 1);
        zoomIn->setEnabled(preview->zoom + 1 < PrintPreview::ZOOM_LEVELS);
        zoomOut->setEnabled(preview->zoom > 0);
        const int last = std::min(count, preview->current + shown - 1);
        status->setText(last > preview->current ? QStringLiteral("Pages %1-%2").arg(preview->current).arg(last)
                                                : QStringLiteral("Page %1").arg(preview->current));
    }

    PrintPreview *Preview() const { return preview.get(); }
    int PageCount() const { return sheets->PageCount(); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        Refresh();
    }

    // Escape closes the preview, Page Down and Page Up turn the pages.
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Escape: preview->Close(); return;
        case Qt::Key_PageDown: preview->NextPage(); return;
        case Qt::Key_PageUp: preview->PrevPage(); return;
        default: QWidget::keyPressEvent(event);
        }
    }

private:
    QMainWindow *frame;
    SheetsWidget *sheets;
    std::unique_ptr<PrintPreview> preview;
    QScrollArea *scroll = nullptr;
    QPushButton *next = nullptr, *prev = nullptr, *pagesButton = nullptr, *zoomIn = nullptr, *zoomOut = nullptr;
    QLabel *status = nullptr;
    QPointer<QWidget> client;
    std::vector<QPointer<QWidget>> hiddenBars;
    std::vector<QPointer<QWidget>> hiddenWindows; // tool windows and floating bars
    bool menuShown = false;
};

namespace {

QMainWindow *TopFrameOf(const Window *window)
{
    QWidget *widget = window ? window->Widget() : nullptr;
    return widget ? qobject_cast<QMainWindow *>(widget->window()) : nullptr;
}

} // namespace

BOOL PrintPreview::Begin(View *view, const PrintDC &dc)
{
    return Begin(view, dc, view ? view->PreviewPrintTarget() : nullptr);
}

BOOL PrintPreview::Begin(View *view, const PrintDC &dc, Window *printTarget)
{
    QMainWindow *frame = TopFrameOf(view);
    if (!frame || dc.PreviewPages().empty())
        return FALSE;
    if (PrintPreview *old = Of(view))
        old->Close();
    const SIZE sheet = dc.GetSheetSize();
    const POINT offset = dc.GetPrintableOffset();
    auto *sheets = new SheetsWidget(dc.PreviewPages(), QSize(sheet.cx, sheet.cy), QPoint(offset.x, offset.y),
                                    dc.GetDeviceCaps(LOGPIXELSX));
    auto *widget = new PreviewWidget(frame, sheets);
    widget->Preview()->view = printTarget ? printTarget->GetSafeHwnd() : view->GetSafeHwnd();
    widget->Install();
    return TRUE;
}

PrintPreview *PrintPreview::Of(const Window *window)
{
    QMainWindow *frame = TopFrameOf(window);
    auto *widget = frame ? dynamic_cast<PreviewWidget *>(frame->centralWidget()) : nullptr;
    return widget ? widget->Preview() : nullptr;
}

PrintPreview::~PrintPreview() = default;

int PrintPreview::GetPageCount() const
{
    return widget ? widget->PageCount() : 0;
}

void PrintPreview::Refresh()
{
    if (widget)
        widget->Refresh();
}

void PrintPreview::NextPage()
{
    if (current + GetPagesShown() - 1 < GetPageCount())
        ++current;
    Refresh();
}

void PrintPreview::PrevPage()
{
    if (current > 1)
        --current;
    Refresh();
}

void PrintPreview::SetTwoPages(bool two)
{
    twoPages = two && GetPageCount() > 1;
    Refresh();
}

void PrintPreview::ZoomIn()
{
    zoom = std::min(zoom + 1, ZOOM_LEVELS - 1);
    Refresh();
}

void PrintPreview::ZoomOut()
{
    zoom = std::max(zoom - 1, 0);
    Refresh();
}

namespace {
UINT pageLayoutCommand = 0;
} // namespace

void PrintPreview::SetPageLayoutCommand(UINT command)
{
    pageLayoutCommand = command;
}

UINT PrintPreview::GetPageLayoutCommand()
{
    return pageLayoutCommand;
}

void PrintPreview::PageLayout()
{
    const HWND target = view;
    Close();
    if (Window *main = GetMainWnd())
        main->SendMessage(WM_COMMAND, pageLayoutCommand, 0);
    if (Window *window = Window::FromHandle(target))
        window->PostMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
}

void PrintPreview::Print()
{
    const HWND target = view;
    Close();
    if (Window *window = Window::FromHandle(target))
        window->PostMessage(WM_COMMAND, ID_FILE_PRINT, 0);
}

// The widget, which owns this preview, goes once the event loop runs again.
void PrintPreview::Close()
{
    if (PreviewWidget *w = widget) {
        widget = nullptr;
        w->Uninstall();
        // The status bar no longer tells of the preview's command. The
        // focus goes back to the view, which had it before the preview:
        // left with no one, it would make the next dialog to close give
        // another document's window the activation.
        if (Window *target = Window::FromHandle(view)) {
            if (FrameWnd *frame = target->GetTopLevelFrame()) {
                frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
                frame->OnUpdateFrameTitle(TRUE);
            }
            target->SetFocus();
        }
    }
}
