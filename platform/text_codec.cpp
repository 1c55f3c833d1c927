#include "text_codec.h"

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes, which map to
// the C1 control of the same value, as the system's conversion does.
const char16_t kHighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t Decode(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0 && kHighTable[c - 0x80])
        return kHighTable[c - 0x80];
    return c;
}

char Encode(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == u || (kHighTable[i] == 0 && u == 0x80 + i))
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QString AnsiToQString(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char c : bytes)
        out.append(QChar(Decode(c)));
    return out;
}

std::string QStringToAnsi(const QString &text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text)
        out.push_back(Encode(c.unicode()));
    return out;
}
