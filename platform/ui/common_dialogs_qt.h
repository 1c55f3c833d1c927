// Layer internals shared by the common dialogs' sources (Qt).
#pragma once
#include <QPageSize>
#include <QStringList>

class FileDialog;
struct PrintPaper;
class QFileDialog;
class QWidget;
class Window;

// The filter's types as the toolkit shows them: "description (patterns)".
QStringList NameFiltersOf(const FileDialog &files);
// Each time a folder is listed, the file list's columns take the widths of
// their contents (size, type, date), and the name column the room left.
void FitFileListColumns(QFileDialog &dialog);
// The toolkit window a common dialog of this owner sits on.
QWidget *CommonDialogParent(Window *owner);
// The paper of a print job: its paper code's size, or else its own size,
// taken as the standard paper it matches (print_dc.cpp).
QPageSize PageSizeOfPaper(const PrintPaper &paper);
