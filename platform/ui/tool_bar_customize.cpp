// The toolbar's customisation dialog: the buttons the owner offers
// (TBN_GETBUTTONINFO) beside the buttons on the bar, with Add, Remove, Move
// Up, Move Down, Reset and Help. The owner hears of the adjustment as the
// toolbar control tells it: TBN_BEGINADJUST, TBN_QUERYINSERT and
// TBN_QUERYDELETE before each change, TBN_TOOLBARCHANGE after it, TBN_RESET
// and TBN_CUSTHELP for those buttons, TBN_ENDADJUST at the end.
#include "message_loop.h"
#include "resources.h"
#include "tool_bar.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Lets the user edit a live toolbar: Customize() tells the owner, runs the modal dialog and tells
// the owner again. Changes go straight to the bar through InsertButton and DeleteButton, so
// closing the dialog has nothing left to apply or undo. The dialog keeps the bar's handle, not a
// pointer, and Bar() turns it back into a ToolBar or null. After an edit, Fill() rebuilds both
// lists, keeping rows in step with the bar's indexes and with the offered records that Add()
// reads.
QString ButtonName(const TBBUTTON &button)
{
    if (button.fsStyle & TBSTYLE_SEP)
        return QStringLiteral("Separator");
    std::string prompt, tip;
    LoadResourceString(static_cast<UINT>(button.idCommand), prompt);
    ExtractSubString(tip, prompt, 1);
    return tip.empty() ? QString::number(button.idCommand) : AnsiToQString(tip);
}

class CustomizeDialog : public QDialog {
public:
    CustomizeDialog(ToolBar *bar, QWidget *parent) : QDialog(parent), handle(bar->GetSafeHwnd())
    {
        setWindowTitle(QStringLiteral("Customize Toolbar"));
        auto *grid = new QGridLayout(this);
        grid->addWidget(new QLabel(QStringLiteral("A&vailable buttons:")), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("&Toolbar buttons:")), 0, 2);
        grid->addWidget(available, 1, 0, 5, 1);
        grid->addWidget(current, 1, 2, 5, 1);
        auto *add = new QPushButton(QStringLiteral("&Add ->"));
        auto *remove = new QPushButton(QStringLiteral("<- &Remove"));
        auto *up = new QPushButton(QStringLiteral("Move &Up"));
        auto *down = new QPushButton(QStringLiteral("Move &Down"));
        auto *reset = new QPushButton(QStringLiteral("R&eset"));
        auto *help = new QPushButton(QStringLiteral("&Help"));
        grid->addWidget(add, 1, 1);
        grid->addWidget(remove, 2, 1);
        grid->addWidget(up, 1, 3);
        grid->addWidget(down, 2, 3);
        grid->addWidget(reset, 3, 3);
        grid->addWidget(help, 4, 3);
        auto *close = new QDialogButtonBox(QDialogButtonBox::Close);
        grid->addWidget(close, 6, 0, 1, 4);
        connect(close, &QDialogButtonBox::rejected, this, &QDialog::accept);
        connect(add, &QPushButton::clicked, this, [this]() { Add(); });
        connect(remove, &QPushButton::clicked, this, [this]() { Remove(); });
        connect(up, &QPushButton::clicked, this, [this]() { Move(-1); });
        connect(down, &QPushButton::clicked, this, [this]() { Move(+1); });
        // Fill follows the notification because the owner may answer a reset by changing the bar's
        // buttons.
        connect(reset, &QPushButton::clicked, this, [this]() { Tell(TBN_RESET); Fill(); });
        connect(help, &QPushButton::clicked, this, [this]() { Tell(TBN_CUSTHELP); });
        Fill();
    }

private:
    ToolBar *Bar() const { return dynamic_cast<ToolBar *>(Window::FromHandle(handle)); }

    // Returns the owner's answer, or 0 when the bar is gone, which Add and Remove read as a
    // refusal. An item equal to the button count, as when appending, leaves tbButton at its
    // initial value.
    LRESULT Tell(UINT code, int item = 0)
    {
        ToolBar *bar = Bar();
        if (!bar)
            return 0;
        NMTOOLBAR info;
        info.iItem = item;
        if (item >= 0 && item < bar->GetButtonCount())
            bar->GetButton(item, &info.tbButton);
        return bar->Notify(code, &info.hdr);
    }

    // The owner's buttons that are not on the bar, and the bar's own.
    void Fill()
    {
        ToolBar *bar = Bar();
        available->clear();
        current->clear();
        offered.clear();
        if (!bar)
            return;
        for (int i = 0; i < bar->GetButtonCount(); ++i) {
            TBBUTTON button;
            bar->GetButton(i, &button);
            current->addItem(ButtonName(button));
        }
        // The separator is offered unconditionally, even with others on the bar, since a bar can
        // hold several. For a separator iBitmap is the width.
        TBBUTTON separator;
        separator.fsStyle = TBSTYLE_SEP;
        separator.iBitmap = 6;
        offered.push_back(separator);
        // The owner is asked for index 0, 1, 2 and so on until it answers zero; the limit of 1024
        // ends the loop for an owner that never does.
        for (int index = 0; index < 1024; ++index) {
            NMTOOLBAR info;
            info.iItem = index;
            if (!bar->Notify(TBN_GETBUTTONINFO, &info.hdr))
                break;
            if (bar->CommandToIndex(static_cast<UINT>(info.tbButton.idCommand)) < 0)
                offered.push_back(info.tbButton);
        }
        // Rows are added in the order of offered, so row n of the list is offered[n].
        for (const TBBUTTON &button : offered)
            available->addItem(ButtonName(button));
    }

    void Add()
    {
        ToolBar *bar = Bar();
        const int chosen = available->currentRow();
        // A new button goes in front of the selected one. With no selection it is appended: on a
        // bar of 5 buttons the index is 5.
        int at = current->currentRow() < 0 ? (bar ? bar->GetButtonCount() : 0) : current->currentRow();
        if (!bar || chosen < 0 || chosen >= static_cast<int>(offered.size()) || !Tell(TBN_QUERYINSERT, at))
            return;
        // The pointer leads into offered, which Fill clears, so the insertion has to come first.
        bar->InsertButton(at, &offered[static_cast<size_t>(chosen)]);
        Tell(TBN_TOOLBARCHANGE);
        Fill();
        current->setCurrentRow(at);
    }

    void Remove()
    {
        ToolBar *bar = Bar();
        const int at = current->currentRow();
        if (!bar || at < 0 || !Tell(TBN_QUERYDELETE, at))
            return;
        bar->DeleteButton(at);
        Tell(TBN_TOOLBARCHANGE);
        Fill();
    }

    void Move(int step)
    {
        ToolBar *bar = Bar();
        const int at = current->currentRow();
        const int to = at + step;
        // The ends stop the move: from index 0 a step of -1 gives -1, and from the last of 5 a
        // step of +1 gives 5.
        if (!bar || at < 0 || to < 0 || to >= bar->GetButtonCount())
            return;
        // Copied before the deletion drops the bar's record. The target index needs no correction
        // afterwards: moving A down in A B C leaves B C, and inserting at 1 gives B A C.
        TBBUTTON button;
        bar->GetButton(at, &button);
        bar->DeleteButton(at);
        bar->InsertButton(to, &button);
        Tell(TBN_TOOLBARCHANGE);
        Fill();
        current->setCurrentRow(to);
    }

    HWND handle;
    // Both lists start without a parent; adding them to the dialog's grid makes the dialog their
    // parent, and it deletes them.
    QListWidget *available = new QListWidget;
    QListWidget *current = new QListWidget;
    std::vector<TBBUTTON> offered;
};

} // namespace

void ToolBar::Customize()
{
    const HWND handle = GetSafeHwnd();
    NMTOOLBAR info;
    Notify(TBN_BEGINADJUST, &info.hdr);
    // The owner may have destroyed the bar while handling the notification. The local handle is
    // tested because members must not be touched then.
    if (!IsWindow(handle))
        return;
    // On Qt's offscreen platform nobody could close the dialog and exec would block, so only the
    // two notifications are sent.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        CustomizeDialog dialog(this, Widget() ? Widget()->window() : nullptr);
        ModalScope modal;
        dialog.exec();
    }
    if (IsWindow(handle))
        Notify(TBN_ENDADJUST, &info.hdr);
}
