// The preview window over the web engine: a page that links another is
// loaded, the link followed, and Back and Forward enabled as the engine's
// history allows.
#include "outside/browser/browser_dialog.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

bool WaitFor(const std::function<bool()> &done, int milliseconds = 8000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void PressEnter(QWidget *widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

void Write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(BrowserDialogTest, FollowsALinkAndEnablesBackAndForwardByTheHistory)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString first = folder.filePath("orders_page1.html");
    const QString second = folder.filePath("orders_page2.html");
    Write(first, "<html><body><a id='next' href='orders_page2.html'>next</a></body></html>");
    Write(second, "<html><body><a id='back' href='orders_page1.html'>back</a></body></html>");

    BrowserDialog dialog(first, {});
    dialog.show();
    auto *address = dialog.findChild<QLineEdit *>("address");
    auto *status = dialog.findChild<QLabel *>("status");
    auto *back = dialog.findChild<QPushButton *>("back");
    auto *forward = dialog.findChild<QPushButton *>("forward");
    ASSERT_TRUE(address && status && back && forward);
    const auto loaded = [status] { return status->text() == "Finish downloading"; };
    if (!WaitFor(loaded))
        GTEST_SKIP() << "the web engine did not start here: no page loaded";
    EXPECT_EQ(address->text(), first);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    // A link followed as a person does (a click by script alone would make
    // no history entry to go back to): focused, then Enter pressed on it.
    dialog.RunScript("document.getElementById('next').focus();");
    QWidget *page = dialog.findChild<QWidget *>("page");
    ASSERT_TRUE(page && page->focusProxy());
    const auto onSecond = [&] { return address->text() == second && back->isEnabled() && loaded(); };
    for (int tries = 0; tries < 10 && !onSecond(); ++tries) {
        WaitFor([] { return false; }, 100); // the script focuses the link meanwhile
        PressEnter(page->focusProxy());
        WaitFor(onSecond, 500);
    }
    ASSERT_TRUE(onSecond());
    EXPECT_FALSE(forward->isEnabled());

    back->click();
    ASSERT_TRUE(WaitFor([&] { return address->text() == first && forward->isEnabled() && loaded(); }));
    EXPECT_FALSE(back->isEnabled());

    forward->click();
    ASSERT_TRUE(WaitFor([&] { return address->text() == second && !forward->isEnabled() && loaded(); }));
    EXPECT_TRUE(back->isEnabled());

    // Enter in the address field opens what it holds, a new step of history.
    back->click();
    ASSERT_TRUE(WaitFor([&] { return address->text() == first && forward->isEnabled() && loaded(); }));
    address->setText(second);
    PressEnter(address);
    ASSERT_TRUE(WaitFor([&] { return address->text() == second && !forward->isEnabled() && loaded(); }));
    EXPECT_TRUE(back->isEnabled());
}

} // namespace
