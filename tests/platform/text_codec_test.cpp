#include "platform/text_codec.h"
#include <gtest/gtest.h>

TEST(TextCodec, Windows1252RoundTrip)
{
    std::string all;
    for (int c = 1; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    EXPECT_EQ(QStringToAnsi(AnsiToQString(all)), all);
    EXPECT_EQ(AnsiToQString("\x80\x93\xE9"), QString::fromUtf8("€“é"));
    EXPECT_EQ(QStringToAnsi(QString::fromUtf8("a\u4E2Db")), "a?b");
}
