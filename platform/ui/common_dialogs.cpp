/*
 * Runs the common dialogs on the toolkit's own non-native dialogs where it offers them, and copies
 * the choices back into the dialog objects. The modal classes, apart from explorer-style file
 * dialogs, first ask Scripted, and build a real dialog only when it answers -2. Results are
 * written back on acceptance, so a cancelled dialog mostly leaves its object as it was. Find and
 * replace is modeless instead and reports to its owner through a registered message. State shared
 * across dialogs is the script, the custom colours, the message numbers and the process's current
 * folder.
 */
#include "common_dialogs.h"
#include "common_dialogs_qt.h"
#include "keepable_text.h"
#include "message_loop.h"
#include "window_state.h"
#include "../gdi/gdi_to_qt.h"
#include "../text_codec.h"
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

namespace {

// Built on first use, so it can be set during static initialisation; it tests false until a script
// is installed.
CommonDialogScript &Script()
{
    static CommonDialogScript script;
    return script;
}

// Answers the top-level widget, not the child given, so the dialog belongs to the whole window.
// Null makes a dialog without a parent.
QWidget *ParentWidget(Window *parent)
{
    return parent && parent->Widget() ? parent->Widget()->window() : nullptr;
}

// The toolkit separates patterns by spaces: "*.txt;*.log" becomes "*.txt *.log".
QString PatternsOf(const std::string &patterns)
{
    QString q = AnsiToQString(patterns);
    q.replace(QChar(';'), QChar(' '));
    return q;
}

} // namespace

INT_PTR CommonDialog::Scripted()
{
    // The script is asked before the platform is checked, so scripted dialogs also work offscreen.
    if (Script())
        return Script()(*this);
    // Nobody could answer a modal dialog here, and running one would block the program.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return IDCANCEL;
    return -2;
}

// An empty function removes the script.
void SetCommonDialogScript(CommonDialogScript script)
{
    Script() = std::move(script);
}

UINT RegisterWindowMessage(const char *name)
{
    static std::map<std::string, UINT> registered;
    if (!name)
        return 0;
    // The number is taken from the size before insertion: the first name gets 0xC000, the second
    // 0xC001. A name already present keeps its number, because emplace does not replace an entry.
    // Entries must not be removed, or a later name could receive a number still in use.
    auto [entry, added] = registered.emplace(name, 0xC000 + static_cast<UINT>(registered.size()));
    return entry->second;
}

// --- Files

FileDialog::FileDialog(BOOL openFileDialog, const char *extension, const char *name, DWORD dialogFlags,
                       const char *filterText, Window *owner)
    : CommonDialog(openFileDialog ? CommonDialogKind::open : CommonDialogKind::save, owner), openFile(openFileDialog),
      flags(dialogFlags), defaultExtension(extension ? extension : ""), fileName(name ? name : ""),
      filter(filterText ? filterText : "")
{
    // Callers may pass ".txt" or "txt"; one leading dot is dropped so that the stored form is the
    // same.
    if (!defaultExtension.empty() && defaultExtension[0] == '.')
        defaultExtension.erase(0, 1);
}

// Splits the filter at its bars and pairs the pieces. "Text|*.txt|All|*.*||" gives five pieces,
// the last one empty, and so two pairs. A piece counts only when a bar closes it, and an unpaired
// last piece is ignored.
std::vector<std::pair<std::string, std::string>> FileDialog::Filters() const
{
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < filter.size()) {
        const size_t bar = filter.find('|', start);
        if (bar == std::string::npos)
            break;
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].empty())
            pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

FileDialog::~FileDialog() = default;

QWidget *CommonDialogParent(Window *owner)
{
    return ParentWidget(owner);
}

QStringList NameFiltersOf(const FileDialog &files)
{
    QStringList names;
    for (const auto &[description, patterns] : files.Filters()) {
        QString text = AnsiToQString(description);
        // Descriptions often carry their patterns already: "Text (*.txt)" is cut to "Text" before
        // the patterns are added, so they do not appear twice. A parenthesis at the very start is
        // kept, as cutting there would leave no description.
        const qsizetype paren = text.lastIndexOf('(');
        if (paren > 0)
            text = text.left(paren).trimmed();
        names << text + QStringLiteral(" (") + PatternsOf(patterns) + QStringLiteral(")");
    }
    return names;
}

// Both real and scripted answers pass through here, so an accepted script moves the current folder
// too.
INT_PTR FileDialog::DoModal()
{
    const INT_PTR result = RunDialog();
    if (result == IDOK)
        KeepChosenFolder();
    return result;
}

void FileDialog::KeepChosenFolder() const
{
    // A script may answer IDOK without filling paths, hence the test before front().
    if ((flags & OFN_NOCHANGEDIR) || paths.empty())
        return;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(paths.front()).parent_path();
    // The error_code overloads keep a vanished or unreadable folder from throwing; the current
    // folder then stays. A bare file name has no parent folder and changes nothing.
    if (!folder.empty() && std::filesystem::is_directory(folder, error))
        std::filesystem::current_path(folder, error);
}

INT_PTR FileDialog::RunDialog()
{
    // Explorer-style dialogs leave before the script is asked, since their script needs the dialog
    // built first.
    if (flags & OFN_ENABLEHOOK)
        return RunExplorer();
    const INT_PTR scripted = Scripted();
    if (scripted != -2) {
        // Keeps fileName in step with the first path, as the real dialog does below.
        if (scripted == IDOK && !paths.empty())
            fileName = paths.front();
        return scripted;
    }
    QFileDialog dialog(ParentWidget(parent), AnsiToQString(title), AnsiToQString(initialFolder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(openFile ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Saving accepts a name that does not exist yet and ignores OFN_ALLOWMULTISELECT.
    dialog.setFileMode(!openFile ? QFileDialog::AnyFile
                       : (flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                        : QFileDialog::ExistingFile);
    // The toolkit asks before overwriting by default, so the flag is passed on inverted.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags & OFN_OVERWRITEPROMPT));
    const QStringList names = NameFiltersOf(*this);
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        // Turns the 1-based filterIndex into a list index and keeps it in range: with three
        // filters, 0 selects the first and 9 the third. The list must not be empty here, or the
        // upper bound would fall below the lower.
        dialog.selectNameFilter(names.value(std::clamp(filterIndex - 1, 0, static_cast<int>(names.size()) - 1)));
    }
    if (!defaultExtension.empty())
        dialog.setDefaultSuffix(AnsiToQString(defaultExtension));
    if (!fileName.empty())
        dialog.selectFile(AnsiToQString(fileName));
    FitFileListColumns(dialog);
    ModalScope modal;
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    // Cleared only after acceptance, so cancelling keeps the paths of an earlier run.
    paths.clear();
    for (const QString &file : dialog.selectedFiles())
        paths.push_back(QStringToAnsi(file));
    // Back to 1-based; a filter not found in the list gives -1 + 1 = 0.
    filterIndex = static_cast<int>(names.indexOf(dialog.selectedNameFilter())) + 1;
    if (!paths.empty())
        fileName = paths.front();
    return paths.empty() ? IDCANCEL : IDOK;
}

// Falls back to the proposed name until a file is chosen. The other name getters split this
// result: "/a/b.tar.gz" gives the name "b.tar.gz", the extension "gz", the title "b.tar" and the
// folder "/a".
std::string FileDialog::GetPathName() const
{
    return paths.empty() ? fileName : paths.front();
}

std::string FileDialog::GetFileName() const
{
    return std::filesystem::path(GetPathName()).filename().string();
}

std::string FileDialog::GetFileExt() const
{
    const std::string extension = std::filesystem::path(GetPathName()).extension().string();
    return extension.empty() ? extension : extension.substr(1);
}

std::string FileDialog::GetFileTitle() const
{
    return std::filesystem::path(GetPathName()).stem().string();
}

std::string FileDialog::GetFolderPath() const
{
    return std::filesystem::path(GetPathName()).parent_path().string();
}

// --- Colour

ColorDialog::ColorDialog(COLORREF initial, DWORD dialogFlags, Window *owner)
    : CommonDialog(CommonDialogKind::color, owner), color(initial), flags(dialogFlags)
{
}

// The array is shared by all colour dialogs, and writing through the pointer changes what the next
// one offers.
COLORREF *ColorDialog::GetSavedCustomColors()
{
    static COLORREF custom[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                  0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    return custom;
}

INT_PTR ColorDialog::DoModal()
{
    const INT_PTR scripted = Scripted();
    if (scripted != -2)
        return scripted;
    COLORREF *custom = GetSavedCustomColors();
    // The toolkit keeps its custom colours globally, so ours are copied in before the dialog is
    // built and read back after it closes.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, ToQColor(custom[i]));
    QColorDialog dialog(ToQColor(color), ParentWidget(parent));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    ModalScope modal;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Read back before the answer is tested, so custom colours defined in a cancelled dialog are
    // kept as well.
    for (int i = 0; i < 16; ++i)
        custom[i] = FromQRgb(QColorDialog::customColor(i).rgb());
    if (!accepted)
        return IDCANCEL;
    color = FromQRgb(dialog.selectedColor().rgb());
    return IDOK;
}

// --- Font

FontDialog::FontDialog(const LOGFONT *initial, DWORD dialogFlags, Window *owner)
    : CommonDialog(CommonDialogKind::font, owner), flags(dialogFlags)
{
    if (initial)
        logFont = *initial;
}

void FontDialog::GetCurrentFont(LOGFONT *font) const
{
    if (font)
        *font = logFont;
}

int FontDialog::GetSize() const
{
    // The sign of lfHeight tells character height from cell height; only the magnitude counts
    // here.
    const LONG height = logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight;
    // Pixels at 96 to the inch become tenths of a point: 16 gives 120, that is 12 points. The
    // division cuts off fractions, so 13 gives 97.
    return static_cast<int>(height * 720 / 96);
}

INT_PTR FontDialog::DoModal()
{
    const INT_PTR scripted = Scripted();
    if (scripted != -2)
        return scripted;
    QFontDialog dialog(FontFromLogFont(logFont), ParentWidget(parent));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    ModalScope modal;
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    const QFont font = dialog.selectedFont();
    // Starts from the current font so that fields the dialog does not offer keep their values.
    LOGFONT chosen = logFont;
    const std::string face = QStringToAnsi(font.family());
    // Clearing first and copying at most LF_FACESIZE - 1 characters keeps the name terminated even
    // when a long one is cut.
    std::memset(chosen.lfFaceName, 0, sizeof chosen.lfFaceName);
    std::strncpy(chosen.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    // A font sized in points reports a pixel size of -1, so its size is converted at 96 pixels to
    // the inch and rounded: 12 points give 16, 10 points give 13.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    // Negative means character height, so the cell's extra leading is not counted.
    chosen.lfHeight = -pixels;
    chosen.lfWeight = font.bold() ? FW_BOLD : FW_NORMAL;
    chosen.lfItalic = font.italic();
    chosen.lfUnderline = font.underline();
    chosen.lfStrikeOut = font.strikeOut();
    logFont = chosen;
    return IDOK;
}

// --- Printing

PrintDialog::PrintDialog(BOOL printSetupOnly, DWORD dialogFlags, Window *owner)
    : CommonDialog(CommonDialogKind::print, owner), setupOnly(printSetupOnly), flags(dialogFlags)
{
}

// Also resets the chosen range to the full limits. A maximum of 0xFFFF stands for no known last
// page: it leaves PD_NOPAGENUMS alone, and DoModal then sets no limits in the dialog.
void PrintDialog::SetPageLimits(UINT minimum, UINT maximum)
{
    minPage = fromPage = minimum;
    maxPage = toPage = maximum;
    if (maximum != 0xFFFF)
        flags &= ~PD_NOPAGENUMS;
}

INT_PTR PrintDialog::DoModal()
{
    const INT_PTR scripted = Scripted();
    if (scripted != -2)
        return scripted;
    QPrinter printer(QPrinter::HighResolution);
    if (!deviceName.empty())
        printer.setPrinterName(AnsiToQString(deviceName));
    // Without any installed printer the job can only go to a file, even when no file name was
    // proposed.
    if (!outputFile.empty() || QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(AnsiToQString(outputFile));
    }
    printer.setPageSize(PageSizeOfPaper(paper));
    printer.setPageOrientation(paper.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, ParentWidget(parent));
    if (maxPage != 0xFFFF)
        dialog.setMinMax(static_cast<int>(minPage), static_cast<int>(maxPage));
    ModalScope modal;
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    if (printer.printRange() == QPrinter::PageRange) {
        // Clears PD_SELECTION, so PrintRange and PrintSelection are not both true.
        flags = (flags & ~PD_SELECTION) | PD_PAGENUMS;
        fromPage = static_cast<UINT>(printer.fromPage());
        toPage = static_cast<UINT>(printer.toPage());
    }
    copies = printer.copyCount();
    deviceName = QStringToAnsi(printer.printerName());
    outputFile = printer.outputFormat() == QPrinter::PdfFormat ? QStringToAnsi(printer.outputFileName()) : std::string();
    paper.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE
                                                                                     : DMORIENT_PORTRAIT;
    // A paper chosen in the dialog replaces the job's.
    const QPageSize chosen = printer.pageLayout().pageSize();
    // An equivalent size leaves paper as it was, so its own code and exact size are not replaced
    // by rounded ones.
    if (!chosen.isEquivalentTo(PageSizeOfPaper(paper))) {
        const int code = chosen.windowsId();
        // Sizes without a Windows code yield 0 and are stored as -1; the size set below then
        // describes the paper.
        paper.paperCode = static_cast<short>(code > 0 ? code : -1);
        const QSizeF inches = chosen.size(QPageSize::Inch);
        paper.size = SIZE{LONG(inches.width() * 1000 + 0.5), LONG(inches.height() * 1000 + 0.5)};
    }
    return IDOK;
}

PageSetupDialog::PageSetupDialog(DWORD dialogFlags, Window *owner)
    : CommonDialog(CommonDialogKind::pageSetup, owner), flags(dialogFlags)
{
}

namespace {

// Millimetres and inches scaled to the dialog's units, to the nearest unit.
LONG Rounded(double value)
{
    // A plain cast would cut 2539.99 to 2539 instead of giving 2540.
    return static_cast<LONG>(std::lround(value));
}

} // namespace

// The paper given, upright and in thousandths of an inch: its code's size,
// or else its size (the toolkit's own default paper would show a page other
// than the one the document prints on).
PrintPaper PageSetupDialog::StartingPaper() const
{
    PrintPaper paper;
    paper.paperCode = paperCode;
    paper.orientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    const bool metric = flags & PSD_INHUNDREDTHSOFMILLIMETERS;
    // 2540 hundredths of a millimetre make one inch: an A4 width of 21000 becomes 8268.
    const auto inThousandths = [metric](LONG v) { return metric ? Rounded(v * 1000.0 / 2540.0) : v; };
    const LONG w = inThousandths(paperSize.cx), h = inThousandths(paperSize.cy);
    // paperSize is given as the page lies, so a landscape 11000 by 8500 is swapped to 8500 by
    // 11000. DoModal sets the orientation separately, and without the swap the page would be
    // turned twice.
    paper.size = landscape ? SIZE{h, w} : SIZE{w, h};
    return paper;
}

INT_PTR PageSetupDialog::DoModal()
{
    const INT_PTR scripted = Scripted();
    if (scripted != -2)
        return scripted;
    const bool metric = flags & PSD_INHUNDREDTHSOFMILLIMETERS;
    // Flags naming neither unit mean inches, and the caller reads the unit of the results from
    // here.
    if (!metric)
        flags |= PSD_INTHOUSANDTHSOFINCHES;
    QPrinter printer;
    if (flags & PSD_RETURNDEFAULT) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // No default printer means there is no page to report.
        if (info.isNull())
            return IDCANCEL;
        printer.setPrinterName(info.printerName());
    } else {
        // With no printer installed the page is set up for the PDF printer.
        if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinters().isEmpty())
            printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(PageSizeOfPaper(StartingPaper()));
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (flags & PSD_MARGINS) {
            // Brings the margins to whole millimetres or inches: 2540 becomes 25.4 mm, and 1000
            // becomes 1 inch.
            const double scale = metric ? 100.0 : 1000.0;
            printer.setPageMargins(QMarginsF(margins.left / scale, margins.top / scale, margins.right / scale,
                                             margins.bottom / scale),
                                   metric ? QPageLayout::Millimeter : QPageLayout::Inch);
        }
        QPageSetupDialog dialog(&printer, ParentWidget(parent));
        ModalScope modal;
        if (dialog.exec() != QDialog::Accepted)
            return IDCANCEL;
    }
    // Both branches meet here, so the default printer's page and the one set up in the dialog are
    // reported alike. The layout is a copy; changing its units does not touch the printer.
    QPageLayout layout = printer.pageLayout();
    const QPageLayout::Unit unit = metric ? QPageLayout::Millimeter : QPageLayout::Inch;
    layout.setUnits(unit);
    const double scale = metric ? 100.0 : 1000.0;
    const auto toRect = [scale](const QMarginsF &m) {
        return RECT{Rounded(m.left() * scale), Rounded(m.top() * scale), Rounded(m.right() * scale),
                    Rounded(m.bottom() * scale)};
    };
    margins = toRect(layout.margins());
    minMargins = toRect(layout.minimumMargins());
    // The full rectangle follows the orientation, so landscape letter paper comes back as 11000 by
    // 8500, the form StartingPaper expects.
    const QSizeF paper = layout.fullRect(unit).size();
    paperSize = SIZE{Rounded(paper.width() * scale), Rounded(paper.height() * scale)};
    landscape = layout.orientation() == QPageLayout::Landscape;
    const int code = layout.pageSize().windowsId();
    // Zero or a code too large for a short becomes -1, and paperSize then identifies the paper.
    paperCode = code > 0 && code <= SHRT_MAX ? static_cast<short>(code) : -1;
    return IDOK;
}

// --- Find and replace

struct FindReplaceDialog::Impl {
    // Stays null until Create has built the widgets; the struct keeps toolkit types out of the
    // header.
    QDialog *dialog = nullptr;
};

FindReplaceDialog::FindReplaceDialog() : CommonDialog(CommonDialogKind::findReplace, nullptr) {}

FindReplaceDialog::~FindReplaceDialog()
{
    // Null when Create took the path without widgets.
    if (impl) {
        delete impl->dialog;
        delete impl;
    }
}

UINT FindReplaceDialog::Message()
{
    // An owner that registers FINDMSGSTRING itself gets the same number, since it is looked up by
    // name.
    return RegisterWindowMessage(FINDMSGSTRING);
}

FindReplaceDialog *FindReplaceDialog::GetNotifier(LPARAM lParam)
{
    // Reverses the cast made in Notify, so it is valid only for the lParam of that message.
    return reinterpret_cast<FindReplaceDialog *>(lParam);
}

void FindReplaceDialog::Notify(DWORD action)
{
    // Clears the previous action first, so FindNext, ReplaceCurrent, ReplaceAll and IsTerminating
    // do not report an old one. Search options such as FR_MATCHCASE stay. This must come before
    // the message, because the owner reads the flags through this object.
    flags = (flags & ~(FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM)) | action;
    if (parent && IsWindow(parent->GetSafeHwnd()))
        parent->SendMessage(Message(), 0, reinterpret_cast<LPARAM>(this));
}

// Only hides the dialog; its widgets live until the destructor. The owner is told even when no
// widgets were made.
void FindReplaceDialog::Close()
{
    if (impl && impl->dialog)
        impl->dialog->hide();
    Notify(FR_DIALOGTERM);
}

BOOL FindReplaceDialog::Create(BOOL onlyFind, const char *what, const char *with, DWORD dialogFlags, Window *owner)
{
    findOnly = onlyFind;
    findWhat = what ? what : "";
    replaceWith = with ? with : "";
    flags = dialogFlags;
    parent = owner;
    // The fields above are already set here, so the getters work in this mode too.
    if (Script() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return TRUE; // the program drives it through Notify
    impl = new Impl;
    auto *dialog = new QDialog(ParentWidget(owner), Qt::Tool);
    impl->dialog = dialog;
    dialog->setWindowTitle(onlyFind ? QStringLiteral("Find") : QStringLiteral("Replace"));
    auto *form = new QFormLayout(dialog);
    auto *findEdit = new QLineEdit(AnsiToQString(findWhat), dialog);
    auto *replaceEdit = new QLineEdit(AnsiToQString(replaceWith), dialog);
    RefuseUnkeepableText(findEdit);
    RefuseUnkeepableText(replaceEdit);
    auto *matchCase = new QCheckBox(QStringLiteral("Match &case"), dialog);
    auto *wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), dialog);
    matchCase->setChecked(flags & FR_MATCHCASE);
    wholeWord->setChecked(flags & FR_WHOLEWORD);
    form->addRow(QStringLiteral("Fi&nd what:"), findEdit);
    if (!onlyFind)
        form->addRow(QStringLiteral("Re&place with:"), replaceEdit);
    form->addRow(matchCase);
    form->addRow(wholeWord);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *next = buttons->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::ActionRole);
    QPushButton *replace = onlyFind ? nullptr : buttons->addButton(QStringLiteral("&Replace"), QDialogButtonBox::ActionRole);
    QPushButton *all = onlyFind ? nullptr : buttons->addButton(QStringLiteral("Replace &All"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    form->addRow(buttons);
    // Copies the texts and check boxes into this object before notifying, so the owner reads what
    // the user sees now. It captures this object, which therefore has to live as long as its
    // buttons can be clicked.
    auto act = [this, findEdit, replaceEdit, matchCase, wholeWord](DWORD action) {
        findWhat = QStringToAnsi(findEdit->text());
        replaceWith = QStringToAnsi(replaceEdit->text());
        flags = (flags & ~(FR_MATCHCASE | FR_WHOLEWORD)) | (matchCase->isChecked() ? FR_MATCHCASE : 0) |
                (wholeWord->isChecked() ? FR_WHOLEWORD : 0);
        Notify(action);
    };
    // Naming the dialog as context ends the connection when the dialog is destroyed.
    QObject::connect(next, &QPushButton::clicked, dialog, [act]() { act(FR_FINDNEXT); });
    if (replace)
        QObject::connect(replace, &QPushButton::clicked, dialog, [act]() { act(FR_REPLACE); });
    if (all)
        QObject::connect(all, &QPushButton::clicked, dialog, [act]() { act(FR_REPLACEALL); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, [this]() { Close(); });
    dialog->show();
    return TRUE;
}

// --- Folder

FolderDialog::FolderDialog(const char *dialogTitle, const char *initialFolder, Window *owner)
    : CommonDialog(CommonDialogKind::folder, owner), title(dialogTitle ? dialogTitle : ""),
      folder(initialFolder ? initialFolder : "")
{
}

INT_PTR FolderDialog::DoModal()
{
    const INT_PTR scripted = Scripted();
    if (scripted != -2)
        return scripted;
    ModalScope modal;
    const QString chosen = QFileDialog::getExistingDirectory(ParentWidget(parent), AnsiToQString(title),
                                                             AnsiToQString(folder), QFileDialog::DontUseNativeDialog);
    // An empty string means the user cancelled, and folder keeps its earlier value.
    if (chosen.isEmpty())
        return IDCANCEL;
    folder = QStringToAnsi(chosen);
    return IDOK;
}

// The caller keeps openedBefore between calls. Started in "/home" with the program folder
// "/opt/app", the first call moves to "/opt/app" and answers "/home"; later calls stay where they
// are and answer that folder. openedBefore is set even if the dialog is then cancelled or the
// change of folder fails.
std::string EnterOpenFolder(bool &openedBefore, const std::string &programFolder)
{
    std::error_code error;
    const std::filesystem::path saved = std::filesystem::current_path(error);
    if (!openedBefore && !programFolder.empty())
        std::filesystem::current_path(programFolder, error);
    openedBefore = true;
    return saved.string();
}

// Meant for a cancelled dialog: after an accepted one it would undo the folder change made by
// KeepChosenFolder. An empty name or a failed change leaves the current folder alone.
void LeaveOpenFolder(const std::string &saved)
{
    std::error_code error;
    if (!saved.empty())
        std::filesystem::current_path(saved, error);
}
