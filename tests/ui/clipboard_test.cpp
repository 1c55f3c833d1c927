// The clipboard's text as CF_TEXT: Windows-1252 bytes with "\r\n" line ends
// whatever ends the lines another program put there.
#include "platform/ui/clipboard.h"
#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

TEST(Clipboard, TextComesWithWindowsLineEnds)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardText(), "");
    clipboard->setText(QString::fromUtf8("Gr\xC3\xB6\xC3\x9F" "e\n\tA\r\nB\rC"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(2));
    EXPECT_EQ(GetClipboardText(), "Gr\xF6\xDF" "e\r\n\tA\r\nB\r\nC");
    clipboard->clear();
}

} // namespace
