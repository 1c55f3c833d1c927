// The preview window of exported pages: an address field at the top (Enter
// or Tab opens what it holds), the page below it in the web engine, a
// status line, and Back, Forward, Print and Close. Back and Forward follow
// the engine's own history; Print prints at once, into a PDF file beside
// the page when no printer is installed.
#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWebEngineView;

class BrowserDialog : public QDialog {
public:
    // The texts shown in the status line while a page loads and once it has.
    struct Texts {
        QString title = "HTML Preview";
        QString loading = "Begin downloading";
        QString loaded = "Finish downloading";
    };

    BrowserDialog(const QString &address, const Texts &texts, QWidget *parent = nullptr);

    // Opens the address typed (a path or a URL).
    void Navigate(const QString &typed);
    void Print();
    // Runs a script in the page shown (for tests: following a link).
    void RunScript(const QString &script);
    // Where Print writes without a printer: the page's name with ".pdf"
    // beside it, at the first free name.
    QString PdfTarget() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ConnectEngine(const Texts &texts);

    QLineEdit *address;
    QWebEngineView *view;
    QLabel *status;
    QPushButton *back;
    QPushButton *forward;
};
