// The base of the control's own dialogs: a form over a book with OK and
// Cancel; OK applies the form to the book, and a form the book refuses
// shows why under it and stays open.
#pragma once
#include <QDialog>
#include <string>

class CF1Book;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QVBoxLayout;

class BookDialog : public QDialog {
public:
    BookDialog(CF1Book &book, const QString &title, QWidget *parent);
    void accept() override;
    // The reason the last OK was refused, empty when it was not.
    QString Error() const;

protected:
    // Applies the form; throws WorkbookError to refuse it.
    virtual void Apply() = 0;
    // The form's body, above the error line and the buttons.
    QVBoxLayout *Body() const { return body; }
    QDialogButtonBox *Buttons() const { return buttons; }

    CF1Book &book;

private:
    QVBoxLayout *body;
    QLabel *error;
    QDialogButtonBox *buttons;
};
