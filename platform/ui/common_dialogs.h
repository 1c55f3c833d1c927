// The common dialogs as thin classes over the toolkit's dialogs: open and
// save files (filters in the framework's "name|patterns|...|" form), pick a
// colour, a font, print, page setup, find and replace, pick a folder.
// Tests script them: the script sees the dialog, fills its results and
// answers IDOK or IDCANCEL. Without a script and without a screen (the
// offscreen platform) a dialog answers IDCANCEL at once.
#pragma once
#include "print_info.h"
#include "ui_types.h"
#include "window_styles.h"
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Window;

// Where a program's File Open dialog starts: the first in the program
// folder, later ones where the last one left off (the current folder). The
// folder is set before the dialog is made; the answer is the folder to go
// back to when the dialog is cancelled (empty when unknown).
std::string EnterOpenFolder(bool &openedBefore, const std::string &programFolder);
void LeaveOpenFolder(const std::string &saved);

constexpr DWORD OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_NOCHANGEDIR = 0x8,
                OFN_ENABLEHOOK = 0x20, OFN_ENABLETEMPLATE = 0x40, OFN_ALLOWMULTISELECT = 0x200,
                OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000, OFN_CREATEPROMPT = 0x2000,
                OFN_NOREADONLYRETURN = 0x8000, OFN_EXPLORER = 0x80000;
constexpr DWORD CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2, CC_PREVENTFULLOPEN = 0x4, CC_ANYCOLOR = 0x100;
constexpr DWORD CF_SCREENFONTS = 0x1, CF_PRINTERFONTS = 0x2, CF_BOTH = 0x3, CF_INITTOLOGFONTSTRUCT = 0x40,
                CF_EFFECTS = 0x100, CF_TTONLY = 0x40000, CF_NOSCRIPTSEL = 0x800000;
constexpr DWORD PD_ALLPAGES = 0x0, PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_NOSELECTION = 0x4,
                PD_NOPAGENUMS = 0x8, PD_COLLATE = 0x10, PD_PRINTTOFILE = 0x20, PD_PRINTSETUP = 0x40,
                PD_RETURNDC = 0x100, PD_USEDEVMODECOPIES = 0x40000, PD_HIDEPRINTTOFILE = 0x100000;
constexpr DWORD PSD_MARGINS = 0x2, PSD_INTHOUSANDTHSOFINCHES = 0x4, PSD_INHUNDREDTHSOFMILLIMETERS = 0x8,
                PSD_DISABLEMARGINS = 0x10, PSD_DISABLEPRINTER = 0x20, PSD_NOWARNING = 0x80,
                PSD_DISABLEORIENTATION = 0x100, PSD_DISABLEPAPER = 0x200, PSD_RETURNDEFAULT = 0x400;
constexpr DWORD FR_DOWN = 0x1, FR_WHOLEWORD = 0x2, FR_MATCHCASE = 0x4, FR_FINDNEXT = 0x8, FR_REPLACE = 0x10,
                FR_REPLACEALL = 0x20, FR_DIALOGTERM = 0x40, FR_HIDEUPDOWN = 0x4000, FR_HIDEMATCHCASE = 0x8000,
                FR_HIDEWHOLEWORD = 0x10000;

enum class CommonDialogKind { open, save, color, font, print, pageSetup, findReplace, folder };

class CommonDialog {
public:
    CommonDialog(CommonDialogKind kind, Window *parent) : kind(kind), parent(parent) {}
    virtual ~CommonDialog() = default;
    virtual INT_PTR DoModal() = 0;

    const CommonDialogKind kind;
    Window *parent;

protected:
    // The script's answer when there is one; -2 when the real dialog must run.
    INT_PTR Scripted();
};

using CommonDialogScript = std::function<INT_PTR(CommonDialog &dialog)>;
void SetCommonDialogScript(CommonDialogScript script);

// The name field of a file dialog, as SetControlText and GetControlText name it.
constexpr int IDC_FILE_NAME_FIELD = 0x480;

class FileDialog : public CommonDialog {
public:
    FileDialog(BOOL openFileDialog, const char *defaultExtension = nullptr, const char *fileName = nullptr,
               DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char *filter = nullptr,
               Window *parent = nullptr);
    ~FileDialog() override;
    INT_PTR DoModal() override;

    // --- Explorer-style dialogs (OFN_ENABLEHOOK): the layer's own dialog
    // over the toolkit's non-native file dialog, which reports the user's
    // choices alike under every desktop. With OFN_ENABLETEMPLATE the child
    // template's controls show below the dialog's own. A script runs with
    // the dialog built but not shown, and acts through ChooseType and
    // EnterFolder as the user would.
    virtual void OnInitDone() {}
    virtual void OnTypeChange() {} // filterIndex holds the type chosen
    virtual void OnFolderChange() {}
    // A control of the child template sent a command (BN_CLICKED, ...).
    virtual void OnChildCommand(UINT /*id*/, UINT /*code*/) {}
    // While an explorer-style dialog runs:
    Window *GetChildDialog() const; // the child template's dialog, null without one
    void SetControlText(int id, const char *text);
    std::string GetControlText(int id) const;
    void GoToFolder(const std::string &folder);
    std::string GetCurrentFolder() const;
    void ChooseType(int index); // 1-based
    void EnterFolder(const std::string &folder);

    std::string GetPathName() const; // the first file chosen
    std::string GetFileName() const; // with extension, no folder
    std::string GetFileExt() const; // without the dot
    std::string GetFileTitle() const; // without folder and extension
    std::string GetFolderPath() const;
    const std::vector<std::string> &GetPathNames() const { return paths; }
    BOOL GetReadOnlyPref() const { return readOnly; }
    // The filter's (description, patterns) pairs; patterns are separated by ';'.
    std::vector<std::pair<std::string, std::string>> Filters() const;

    BOOL openFile;
    DWORD flags;
    std::string defaultExtension; // without the dot
    std::string fileName; // proposed, then chosen
    std::string filter;
    int filterIndex = 1; // 1-based, in and out
    std::string initialFolder;
    std::string title;
    std::vector<std::string> paths; // chosen (a script fills it)
    BOOL readOnly = FALSE;
    UINT childTemplateId = 0; // with OFN_ENABLETEMPLATE

private:
    struct Explorer;
    INT_PTR RunDialog();
    INT_PTR RunExplorer();
    // As the system's dialog does unless OFN_NOCHANGEDIR: the folder of the
    // chosen file becomes the current folder, where the next dialog starts.
    void KeepChosenFolder() const;
    Explorer *explorer = nullptr; // while an explorer-style dialog runs
};

class ColorDialog : public CommonDialog {
public:
    explicit ColorDialog(COLORREF initial = 0, DWORD flags = 0, Window *parent = nullptr);
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return color; }
    // The 16 custom colours, kept for the program's life.
    static COLORREF *GetSavedCustomColors();

    COLORREF color;
    DWORD flags;
};

class FontDialog : public CommonDialog {
public:
    explicit FontDialog(const LOGFONT *initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                        Window *parent = nullptr);
    INT_PTR DoModal() override;
    void GetCurrentFont(LOGFONT *font) const;
    int GetSize() const; // tenths of a point

    LOGFONT logFont;
    COLORREF color = 0;
    DWORD flags;
};

class PrintDialog : public CommonDialog {
public:
    PrintDialog(BOOL printSetupOnly, DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                                  PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                Window *parent = nullptr);
    INT_PTR DoModal() override;
    void SetPageLimits(UINT minimum, UINT maximum);
    BOOL PrintAll() const { return !(flags & (PD_PAGENUMS | PD_SELECTION)); }
    BOOL PrintRange() const { return (flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (flags & PD_SELECTION) != 0; }
    int GetFromPage() const { return static_cast<int>(fromPage); }
    int GetToPage() const { return static_cast<int>(toPage); }
    int GetCopies() const { return copies; }
    std::string GetDeviceName() const { return deviceName; }

    BOOL setupOnly;
    DWORD flags;
    UINT minPage = 1, maxPage = 0xFFFF, fromPage = 1, toPage = 0xFFFF;
    int copies = 1;
    std::string deviceName; // the printer chosen (shown first when set)
    // Printing into a PDF file: the file proposed, and the one chosen
    // (empty when the job goes to a printer).
    std::string outputFile;
    PrintPaper paper; // shown first and taken back
};

// PSD_RETURNDEFAULT shows nothing and answers the default printer's page
// (IDCANCEL when there is no printer). Shown, it sets up the page for the
// default printer, or for the PDF printer when none is installed. The flags come back with the units
// used: hundredths of a millimetre when asked for, else thousandths of an
// inch.
class PageSetupDialog : public CommonDialog {
public:
    explicit PageSetupDialog(DWORD flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES, Window *parent = nullptr);
    INT_PTR DoModal() override;
    // The paper the dialog shows first, as a print job takes it.
    PrintPaper StartingPaper() const;
    // Margins and paper in the units of the flags (thousandths of an inch by default).
    RECT margins{1000, 1000, 1000, 1000};
    RECT minMargins{0, 0, 0, 0}; // the printer's least margins
    SIZE paperSize{8500, 11000}; // as it lies; shown first when the code is -1
    BOOL landscape = FALSE;
    // The paper as a DEVMODE paper code (DMPAPER_LETTER 1, ...): the paper
    // shown first when not -1, and the paper chosen (-1 when it has no code).
    short paperCode = -1;
    DWORD flags;
};

// Modeless: the owner gets the registered message FINDMSGSTRING with the
// dialog in lParam (GetNotifier) for each search or replace, and once more
// when the dialog closes (IsTerminating).
class FindReplaceDialog : public CommonDialog {
public:
    FindReplaceDialog();
    ~FindReplaceDialog() override;
    BOOL Create(BOOL findDialogOnly, const char *findWhat, const char *replaceWith = nullptr, DWORD flags = FR_DOWN,
                Window *parent = nullptr);
    INT_PTR DoModal() override { return IDCANCEL; }
    static FindReplaceDialog *GetNotifier(LPARAM lParam);
    static UINT Message(); // FINDMSGSTRING's number

    std::string GetFindString() const { return findWhat; }
    std::string GetReplaceString() const { return replaceWith; }
    BOOL SearchDown() const { return (flags & FR_DOWN) != 0; }
    BOOL MatchCase() const { return (flags & FR_MATCHCASE) != 0; }
    BOOL MatchWholeWord() const { return (flags & FR_WHOLEWORD) != 0; }
    BOOL FindNext() const { return (flags & FR_FINDNEXT) != 0; }
    BOOL ReplaceCurrent() const { return (flags & FR_REPLACE) != 0; }
    BOOL ReplaceAll() const { return (flags & FR_REPLACEALL) != 0; }
    BOOL IsTerminating() const { return (flags & FR_DIALOGTERM) != 0; }
    // Reports an action to the owner, as the dialog's buttons do (tests call it too).
    void Notify(DWORD action);
    void Close();

    BOOL findOnly = TRUE;
    std::string findWhat, replaceWith;
    DWORD flags = FR_DOWN;

private:
    struct Impl;
    Impl *impl = nullptr;
};

class FolderDialog : public CommonDialog {
public:
    FolderDialog(const char *title = nullptr, const char *initialFolder = nullptr, Window *parent = nullptr);
    INT_PTR DoModal() override;
    std::string GetFolderPath() const { return folder; }

    std::string title;
    std::string folder;
};

// Registered window messages: one number per name, from 0xC000 up.
UINT RegisterWindowMessage(const char *name);
constexpr const char *FINDMSGSTRING = "commdlg_FindReplace";
