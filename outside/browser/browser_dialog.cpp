/*
 * Shows one web page in a window where the user types addresses, walks the history and prints. The
 * constructor builds the widgets, connects them to the engine and only then loads the start
 * address, so the first load's signals already reach the status line. Typed text goes from
 * eventFilter through Navigate to the engine, whose urlChanged signal writes the resolved address
 * back into the field.
 */
#include "browser_dialog.h"
#include "browser_engine.h"
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

BrowserDialog::BrowserDialog(const QString &startAddress, const Texts &texts, QWidget *parent)
    : QDialog(parent)
{
    // Must come before the view is created, as the engine reads these settings when it starts.
    BrowserEngine::Prepare();
    setWindowTitle(texts.title);
    address = new QLineEdit(this);
    address->setObjectName("address");
    view = new QWebEngineView(this);
    view->setObjectName("page");
    status = new QLabel(this);
    status->setObjectName("status");
    back = new QPushButton("&Back", this);
    back->setObjectName("back");
    forward = new QPushButton("&Forward", this);
    forward->setObjectName("forward");
    auto *print = new QPushButton("&Print", this);
    auto *close = new QPushButton("Close", this);
    // ConnectEngine reacts to changes only, so the state before the first change is set here.
    back->setEnabled(false);
    forward->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(status, 1);
    for (QPushButton *button : {back, forward, print, close})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(address);
    layout->addWidget(view, 1);
    layout->addLayout(buttons);
    resize(800, 600);

    address->installEventFilter(this);
    connect(back, &QPushButton::clicked, view, &QWebEngineView::back);
    connect(forward, &QPushButton::clicked, view, &QWebEngineView::forward);
    connect(print, &QPushButton::clicked, this, &BrowserDialog::Print);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    ConnectEngine(texts);

    address->setText(startAddress);
    Navigate(startAddress);
}

// Back and Forward are enabled as the engine's own history actions are;
// the status line shows loading, loaded, and the link under the mouse.
void BrowserDialog::ConnectEngine(const Texts &texts)
{
    QWebEnginePage *page = view->page();
    QAction *goBack = page->action(QWebEnginePage::Back);
    QAction *goForward = page->action(QWebEnginePage::Forward);
    connect(goBack, &QAction::changed, back, [this, goBack] { back->setEnabled(goBack->isEnabled()); });
    connect(goForward, &QAction::changed, forward,
            [this, goForward] { forward->setEnabled(goForward->isEnabled()); });
    // The texts are captured by value: the signals arrive after the constructor's reference has
    // gone.
    connect(view, &QWebEngineView::loadStarted, status, [this, texts] { status->setText(texts.loading); });
    connect(view, &QWebEngineView::loadFinished, status, [this, texts] { status->setText(texts.loaded); });
    connect(page, &QWebEnginePage::linkHovered, status, &QLabel::setText);
    // A local page shows as a plain path, which Navigate accepts again.
    connect(view, &QWebEngineView::urlChanged, address, [this](const QUrl &url) {
        address->setText(url.isLocalFile() ? url.toLocalFile() : url.toString());
    });
}

void BrowserDialog::Navigate(const QString &typed)
{
    // A name without a scheme is taken as a file, relative to the current folder, even when no
    // such file exists.
    view->load(QUrl::fromUserInput(typed.trimmed(), QDir::currentPath(), QUrl::AssumeLocalFile));
}

// Enter or Tab in the address field opens its text; the key goes no
// further (Tab does not move the focus, Enter does not close the window).
bool BrowserDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Shift+Tab arrives as Key_Backtab, so it still leaves the field.
    if (watched == address && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            Navigate(address->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// /tmp/report.html gives /tmp/report.pdf, or /tmp/report (2).pdf if that exists; a page from the
// web gives page.pdf in the home folder.
QString BrowserDialog::PdfTarget() const
{
    const QUrl url = view->url();
    const QFileInfo page(url.isLocalFile() ? url.toLocalFile() : QDir::home().filePath("page.html"));
    // Only the last extension goes (a.b.html gives a.b); a name such as .html leaves nothing,
    // hence the fallback.
    const QString base = page.completeBaseName().isEmpty() ? QString("page") : page.completeBaseName();
    QString candidate = page.dir().filePath(base + ".pdf");
    for (int n = 2; QFileInfo::exists(candidate) && n < 10000; ++n)
        candidate = page.dir().filePath(base + QString(" (%1).pdf").arg(n));
    return candidate;
}

void BrowserDialog::Print()
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Asked once: when the file exists, a second call would give another name than the one
        // written.
        const QString target = PdfTarget();
        view->printToPdf(target);
        status->setText(target);
        return;
    }
    // The printer lives until the engine has printed.
    auto *printer = new QPrinter(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    // Connected before printing starts, and for one signal only, so a later print does not delete
    // this printer again.
    connect(view, &QWebEngineView::printFinished, this, [printer](bool) { delete printer; },
            Qt::SingleShotConnection);
    view->print(printer);
}

void BrowserDialog::RunScript(const QString &script)
{
    view->page()->runJavaScript(script);
}
