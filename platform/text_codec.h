// Conversion between the Windows-1252 bytes the model keeps and Qt's
// strings. Include only from platform .cpp files and UI code.
#pragma once
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

QString AnsiToQString(std::string_view bytes);
// Characters outside the code page become '?'. Text a person typed or
// handed in is first checked with UnkeepableCharacters (or refused through
// ui/keepable_text.h), so that nothing of it is replaced unseen.
std::string QStringToAnsi(const QString &text);
// The characters of the text the code page cannot hold, each once, in the
// order they first come (a character beyond 16 bits as one entry).
QStringList UnkeepableCharacters(const QString &text);
// The characters named for a person: each as itself and by its code point
// ("東 (U+6771)"), at most the first few, then how many more there are.
QString NameCharacters(const QStringList &characters);
