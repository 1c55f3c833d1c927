/*
 * Maps text one 16-bit unit at a time through AnsiCharacter and AnsiByte, and finds and names the
 * characters that do not survive the way to bytes. The list UnkeepableCharacters returns is in the
 * form NameCharacters expects.
 */
#include "text_codec.h"
#include "code_page.h"

QString AnsiToQString(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char c : bytes)
        out.append(QChar(static_cast<char16_t>(AnsiCharacter(c))));
    return out;
}

std::string QStringToAnsi(const QString &text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        char byte = '?';
        // A surrogate pair is two units here, so one character beyond 16 bits becomes two question
        // marks.
        out.push_back(AnsiByte(c.unicode(), byte) ? byte : '?');
    }
    return out;
}

QStringList UnkeepableCharacters(const QString &text)
{
    QStringList found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char byte = 0;
        if (AnsiByte(text[i].unicode(), byte))
            continue;
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        if (!found.contains(character))
            found.append(character);
        // Steps over the low surrogate as well, which would otherwise be reported as a character
        // of its own.
        i += pair ? 1 : 0;
    }
    return found;
}

QString NameCharacters(const QStringList &characters)
{
    constexpr qsizetype SHOWN = 12;
    QStringList names;
    for (qsizetype i = 0; i < characters.size() && i < SHOWN; ++i) {
        // Entries must not be empty, since at(0) below reads their first unit.
        const char32_t code = characters[i].toUcs4().value(0);
        const bool visible = characters[i].at(0).isPrint() || characters[i].at(0).isSurrogate();
        // Padding only lengthens: 9 becomes 0009, while 1F600 keeps its five digits.
        const QString hex = QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        names.append(visible ? QStringLiteral("%1 (U+%2)").arg(characters[i], hex) : QStringLiteral("U+%1").arg(hex));
    }
    QString named = names.join(QStringLiteral(", "));
    if (characters.size() > SHOWN)
        named += QStringLiteral(" and %1 more").arg(characters.size() - SHOWN);
    return named;
}
