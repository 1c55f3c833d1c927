// Conversion between the Windows-1252 bytes the model keeps and Qt's
// strings. Include only from platform .cpp files and UI code.
#pragma once
#include <QString>
#include <string>
#include <string_view>

QString AnsiToQString(std::string_view bytes);
// Characters outside the code page become '?'.
std::string QStringToAnsi(const QString &text);
