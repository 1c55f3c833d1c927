/*
 * Lays out a formula bar, the grid and the sheet tabs, and keeps them in step with the book. Grid
 * events pass through here first: they refresh the bar, then go on to the outer raiser. An edit
 * runs either in the grid's cell editor or in the bar; barEditing marks the second kind and
 * barOriginal holds the entry to put back. Switching sheets, or focus coming back to the grid,
 * ends a bar edit before anything else happens.
 */
#include "book_widget.h"
#include "book_grid.h"
#include "outside/workbook/cf1book.h"
#include "platform/text_codec.h"
#include "platform/ui/keepable_text.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>

BookWidget::BookWidget(CF1Book &book, QWidget *parent)
    : QWidget(parent), book(book), formulaBar(new QWidget(this)), cellName(new QLabel(formulaBar)),
      formulaEdit(new QLineEdit(formulaBar)), grid(new BookGrid(book, this)), tabs(new QTabBar(this))
{
    auto *barLayout = new QHBoxLayout(formulaBar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    cellName->setMinimumWidth(60);
    barLayout->addWidget(cellName);
    barLayout->addWidget(formulaEdit, 1);
    RefuseUnkeepableText(formulaEdit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(formulaBar);
    layout->addWidget(grid, 1);
    layout->addWidget(tabs);
    tabs->setShape(QTabBar::RoundedSouth);
    tabs->setDrawBase(false);
    tabs->setFocusPolicy(Qt::NoFocus);
    tabs->setExpanding(false);
    // The grid has the focus; the formula bar takes it only when clicked.
    formulaEdit->setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(grid);
    // The bar is updated before the outer raiser runs, so a handler that reads it finds the new
    // cell. A double click starts an edit here only when there is no outer raiser; otherwise that
    // choice is the handler's.
    grid->SetEventRaiser([this](BookEvent &event) {
        if (event.id == BOOK_EVENT_SEL_CHANGE || event.id == BOOK_EVENT_END_EDIT)
            UpdateFormulaBar();
        if (outer)
            outer(event);
        else if (event.id == BOOK_EVENT_DBL_CLICK)
            grid->StartEdit(false, false);
    });
    // While a cell is edited the formula bar shows what is typed.
    QObject::connect(grid->Editor(), &QLineEdit::textChanged, formulaEdit, [this](const QString &text) {
        // setText does not emit textEdited, so this mirroring cannot start a bar edit.
        if (grid->Editing())
            formulaEdit->setText(text);
    });
    QObject::connect(tabs, &QTabBar::currentChanged, this, [this](int index) {
        // Tabs count from 0 and sheets from 1, so tab 2 is sheet 3. The index is -1 when no tab is
        // left.
        if (index < 0 || index + 1 == this->book.CurrentSheet())
            return;
        // Both edits must end while the old sheet is still current, because an entry goes to the
        // active cell. If either refuses, the tab bar moves back to the book's sheet with its
        // signals blocked, so this handler does not run again.
        if (!grid->EndEdit() || !EndBarEdit()) {
            const QSignalBlocker blocker(tabs);
            tabs->setCurrentIndex(this->book.CurrentSheet() - 1);
            return;
        }
        this->book.SetCurrentSheet(index + 1);
        Refresh();
        grid->SelectionChanged();
    });
    // Typing in the formula bar is an edit of the active cell: the container
    // is asked first, as for an edit in the cell.
    QObject::connect(formulaEdit, &QLineEdit::textEdited, this, [this] {
        if (barEditing)
            return;
        // UpdateFormulaBar overwrites the field as long as barEditing is false, so the typed text
        // is held here while the question is asked and put back once the edit is allowed.
        const QString typed = formulaEdit->text();
        barOriginal = this->book.ActiveCellEntry();
        std::string text = barOriginal;
        if (grid->Editing() || !grid->AskToEdit(text)) {
            formulaEdit->setText(AnsiToQString(barOriginal));
            grid->setFocus();
            return;
        }
        barEditing = true;
        formulaEdit->setText(typed);
    });
    QObject::connect(formulaEdit, &QLineEdit::returnPressed, this, [this] {
        if (EndBarEdit())
            grid->setFocus();
    });
    formulaEdit->installEventFilter(this);
    grid->installEventFilter(this);
    Refresh();
}

bool BookWidget::StartBarEdit(bool clear)
{
    if (!book.ShowFormulaBar())
        return grid->StartEdit(clear, false);
    // An edit already going on counts as started; its text stays, even when clear is set.
    if (barEditing || grid->Editing())
        return true;
    barOriginal = book.ActiveCellEntry();
    std::string text = clear ? std::string() : barOriginal;
    if (!grid->AskToEdit(text))
        return false;
    // Set before the text and focus change, so that a refresh on the way leaves the edit's text
    // alone.
    barEditing = true;
    formulaEdit->setText(AnsiToQString(text));
    formulaEdit->setFocus();
    return true;
}

// Succeeds at once when no bar edit is open, so callers need not check first. A refused entry
// leaves the edit open with the focus in the bar.
bool BookWidget::EndBarEdit()
{
    if (!barEditing)
        return true;
    if (!grid->StoreEntry(QStringToAnsi(formulaEdit->text()))) {
        formulaEdit->setFocus();
        return false;
    }
    // Cleared before Refresh, which otherwise would not replace the typed text with the entry as
    // the book holds it.
    barEditing = false;
    Refresh();
    return true;
}

void BookWidget::CancelBarEdit()
{
    if (!barEditing)
        return;
    // Cleared before the grid takes the focus; otherwise the event filter would try to store the
    // very text being dropped.
    barEditing = false;
    formulaEdit->setText(AnsiToQString(barOriginal));
    grid->setFocus();
    grid->RaiseEditCancelled(barOriginal);
}

bool BookWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == formulaEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        CancelBarEdit();
        return true;
    }
    // Going back to the grid ends an edit in the formula bar: stored, or
    // dropped when it cannot be (its message was shown).
    if (watched == grid && event->type() == QEvent::FocusIn && barEditing && !EndBarEdit())
        CancelBarEdit();
    return QWidget::eventFilter(watched, event);
}

void BookWidget::Refresh()
{
    {
        // Adding and removing tabs can change the current one, and the currentChanged handler
        // would then switch the book's sheet. Existing tabs are reused, and only surplus ones at
        // the end are removed.
        const QSignalBlocker blocker(tabs);
        const int count = book.SheetCount();
        while (tabs->count() > count)
            tabs->removeTab(tabs->count() - 1);
        for (int sheet = 1; sheet <= count; ++sheet) {
            const QString name = AnsiToQString(book.SheetName(sheet));
            if (sheet > tabs->count())
                tabs->addTab(name);
            else if (tabs->tabText(sheet - 1) != name)
                tabs->setTabText(sheet - 1, name);
        }
        tabs->setCurrentIndex(book.CurrentSheet() - 1);
    }
    formulaBar->setVisible(book.ShowFormulaBar());
    UpdateFormulaBar();
    grid->Refresh();
}

void BookWidget::UpdateFormulaBar()
{
    if (!book.ShowFormulaBar())
        return;
    cellName->setText(AnsiToQString(book.ReferenceText(book.ActiveRow(), book.ActiveCol(), false)));
    // During a bar edit only the text is left alone; the cell name above still follows the active
    // cell.
    if (!barEditing)
        formulaEdit->setText(AnsiToQString(book.ActiveCellEntry()));
}

void BookWidget::ShowFrame(bool headings, bool sheetTabs, bool scrollBars)
{
    grid->SetShowHeadings(headings);
    tabs->setVisible(sheetTabs);
    const Qt::ScrollBarPolicy policy = scrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    grid->setHorizontalScrollBarPolicy(policy);
    grid->setVerticalScrollBarPolicy(policy);
}
