// Text a person types, pastes or hands in that the code page of the
// diagrams cannot hold is refused whole, before anything changes, with a
// message naming the characters it cannot keep: nothing typed is ever
// replaced unseen. Include only from platform .cpp files (Qt types).
#pragma once
#include <QString>
#include <QStringList>

class QLineEdit;
class Window;

// True when the code page holds every character; otherwise false after a
// box naming those it cannot (over owner, or the program's main window).
bool AcceptKeepableText(const QString &text, Window *owner);
// The refusal's words, for a box or an automation client's error.
QString UnkeepableRefusal(const QStringList &characters);
// The line edit takes no such text, typed, pasted, dropped or composed; the
// box follows once the edit's own handling is over.
void RefuseUnkeepableText(QLineEdit *line);
