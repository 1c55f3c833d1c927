// Layer internals shared by the common dialogs' sources (Qt).
#pragma once
#include <QStringList>

class FileDialog;
class QWidget;
class Window;

// The filter's types as the toolkit shows them: "description (patterns)".
QStringList NameFiltersOf(const FileDialog &files);
// The toolkit window a common dialog of this owner sits on.
QWidget *CommonDialogParent(Window *owner);
