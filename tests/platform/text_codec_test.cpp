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

// The characters the code page cannot hold, each once and in order (one
// beyond 16 bits as one), named as themselves and by their code points.
TEST(TextCodec, NamesTheCharactersTheCodePageCannotHold)
{
    EXPECT_TRUE(UnkeepableCharacters(QString::fromUtf8("Pay €5 – “now”… café")).isEmpty());
    const QStringList found = UnkeepableCharacters(QString::fromUtf8("東京 🚚 東 €"));
    EXPECT_EQ(found, (QStringList{QString::fromUtf8("東"), QString::fromUtf8("京"), QString::fromUtf8("🚚")}));
    EXPECT_EQ(NameCharacters(found), QString::fromUtf8("東 (U+6771), 京 (U+4EAC), 🚚 (U+1F69A)"));
    EXPECT_EQ(NameCharacters({QString(QChar(0x200B))}), QString("U+200B")); // invisible: the code point alone
    QString many;
    for (char16_t c = 0x3041; c < 0x3041 + 15; ++c)
        many += QChar(c);
    EXPECT_TRUE(NameCharacters(UnkeepableCharacters(many)).endsWith(" and 3 more"));
}
