// The control's direct print with no printer installed asks where to print
// (the dialog offers a PDF file) rather than printing nowhere.
#include "grid_fixture.h"
#include "platform/ui/print_dc.h"
#include <QApplication>
#include <QPrintDialog>
#include <QTimer>

namespace {

using ControlPrint = GridTest;

TEST_F(ControlPrint, DirectPrintWithoutPrinterAsksWhereTo)
{
    if (PrintDC::HasPrinter())
        GTEST_SKIP() << "a printer is installed: the direct print would go there";
    Book().SetText(1, 1, "Cost");
    bool asked = false;
    QTimer closer; // cancels whatever dialog comes up
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            asked = qobject_cast<QPrintDialog *>(dialog) != nullptr;
            dialog->reject();
        }
    });
    closer.start(20);
    EXPECT_FALSE(control.FilePrint(false));
    EXPECT_TRUE(asked);
}

} // namespace
