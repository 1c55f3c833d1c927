// The application object of Dorvin. It owns the program-wide services (the
// settings, the tool windows' positions, the cursors, the clipboard holder,
// the macro library, the HTML export engine, the splash window), runs the
// start-up, closes the splash from idle processing, opens files by their
// extension, and saves the settings when it ends after a complete start.
#pragma once
#include "views/cursor_table.h"
#include "document/macro_library.h"
#include "diagram_hit_display.h"
#include "splash_window.h"
#include "document/html_output.h"
#include "app_automation.h"
#include "settings/app_settings.h"
#include "settings/dialog_positions.h"
#include "document/diagram_clipboard.h"
#include "dialogs/analysis_dialogs.h"
#include "dialogs/html_export_dialogs.h"
#include "dialogs/path_dialogs.h"
#include "dialogs/tool_window_list.h"
#include "model/page_setup.h"
#include "platform/ui/app.h"
#include "platform/ui/file_watch.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Dialog;

class DIAGRAM_APP : public App {
public:
    // The worksheet view of the active document in analysis mode, or null.
    static class MAIN_SS_VIEW *AnalysisSheetView();
    static constexpr int32_t PROGRAM_KIND = 108;
    static constexpr DWORD SPLASH_MS = 2500; // the splash closes at the first idle call after this

    DIAGRAM_APP();
    // Frees the shape library; after a complete start saves the dialog
    // positions and the settings.
    ~DIAGRAM_APP() override;

    BOOL InitInstance() override;
    // A start this build cannot carry out (OLE, Automation, printing from
    // the command line): says so on standard error and answers TRUE.
    BOOL RefuseStartNotBuilt(const CommandLineInfo &commandLine);
    BOOL OnIdle(LONG count) override;
    int ExitInstance() override;
    // The active in-place frame when there is one, else the main frame.
    Window *GetMainWnd() override;
    // By the extension: ".KVM" through the document template; a template
    // (".KVT") into a new document made from it; a process file and the
    // import types into a new document; anything else null.
    Document *OpenDocumentFile(const char *path) override;
    BOOL IsOutOfPlaceServer() const;
    void ShowSplash();
    void CloseSplash();
    BOOL LoadStartupData();
    // The three palette files of the shapes folder become the program's
    // shapes, watched for changes from then on (diagram_app_palettes.cpp).
    void LoadShapePalettes();
    // Loads them again when the shapes folder setting or a palette file
    // changed since they were loaded, and repaints what shows shapes;
    // false when nothing changed.
    bool ReloadShapePalettes();
    static std::vector<int64_t> PaletteStamps(const std::string &folder);
    void RegisterDocumentTemplate();
    // The desktop entry, file types and icons of Dorvin run from exec
    // (diagram_app_desktop.cpp); the install writes the same files.
    static DESKTOP_PROGRAM DesktopDescription(const std::string &exec);
    // Sets desktopProgram when the running program is the program folder's dorvin.
    void DescribeDesktop() override;
    // A start with a file while Dorvin runs for the user hands the file to
    // it over the session bus and waits for it: 1 taken over there, 0 not
    // handed over (refused, or the program ended first), -1 none runs.
    static int HandOverToRunningProgram(const std::string &path);
    // Takes files handed over by later starts.
    void ServeShellOpen();
    static constexpr const char *SHELL_SERVICE = "org.kestrova.Dorvin.Shell";
    // The next new document is made from the blank template.
    void UseDefaultTemplate();
    // Converts an older diagram, a text outline or a workbook into a new
    // document (diagram_app_import.cpp); the document, or null when the
    // conversion or its reading failed (reported to the user).
    Document *ImportFile(const char *path);
    // Opens a process file into a new document made from the blank
    // template; the document, or null when the file could not be read.
    Document *OpenProcessFile(const char *path);
    // A new document made from the template file, as File New makes one.
    Document *NewFromTemplate(const std::string &path);
    // Imports read regular files only: anything else (a named pipe would
    // make the reading wait for good) is refused with a message; false then.
    static bool IsReadableSource(const char *path);
    // File Open of an Excel workbook: the user picks a sheet or a named
    // range in the workbook chooser and the choice is converted into a new
    // document; a file the chooser cannot read is handed to ImportFile as
    // it is (diagram_app_file_commands.cpp).
    void OpenWorkbookFile(const std::string &path);
    // Whether File Open hands a file of this upper-cased extension to ImportFile.
    static bool IsImportExtension(const std::string &extension);
    // The Welcome screen (diagram_app_welcome.cpp): the choice, -1 for Close;
    // the template of choices 0 to 2, the recent file of choice 5.
    int RunWelcomeDialog(std::string &templatePath, std::string &recentPath);

    // --- The open tool windows (diagram_app_tools.cpp), one per TOOL_ID
    Window *FindToolWindow(int32_t key) const { return toolWindows.Find(key); }
    void AddToolWindow(Window *window, int32_t key) { toolWindows.Add(window, key); }
    void RemoveToolWindow(Window *window) { toolWindows.Remove(window); }
    // WMU_REFRESH_FROM_SELECTION to every open tool window, with the active
    // document's current object.
    void RefreshToolWindows(WPARAM wParam);
    void BroadcastToToolWindows(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { toolWindows.Broadcast(message, wParam, lParam); }
    void ShowToolWindows(int command) { toolWindows.ShowAll(command); }

    // --- Members, in the order the application keeps them
    int32_t htmlExportCancel = 0; // set by the HTML export's Cancel
    DIALOG_POSITIONS dialogPositions;
    APP_SETTINGS settings;
    APP_AUTOMATION automation; // served while started with /Automation
    PAGE_SETUP pageSetup;         // the current printer's page, shared by every document
    std::unique_ptr<HTML_OUTPUT> htmlOutput;
    int32_t startedByOle = 0;     // /Embedding or /Automation on the command line
    UINT clipboardFormat = 0;     // "Internal Kestrova 4.0 Format"
    std::string programFolder;    // the module path without its file name
    int32_t programKind = PROGRAM_KIND;
    int32_t pendingTemplate = 0;  // a pending path was chosen for the next new document
    std::string pendingPath;      // that template, or the target of the next save
    int32_t showWelcome = 1;      // the first New shows the Welcome dialog
    CURSOR_TABLE &cursors = CURSOR_TABLE::Program();
    int32_t startCompleted = 0;   // the settings are saved at exit only after a complete start
    int32_t maxCharSize = 1;      // of the ANSI code page
    Window *inPlaceFrame = nullptr; // the active in-place frame, null when none
    SPLASH_WINDOW splash;
    DIAGRAM_CLIPBOARD clipboard;
    MACRO_LIBRARY macroLibrary;
    TOOL_WINDOW_LIST toolWindows;
    DIAGRAM_HIT_DISPLAY hitDisplay; // where find and spelling show a hit
    ANALYSIS_DIALOGS analysisDialogs; // the analysis windows the documents open
    PATH_DIALOGS pathDialogs;         // the path windows of the worksheet view
    HTML_EXPORT_DIALOGS htmlDialogs;  // the HTML export's wizard and windows
    bool openedBefore = false;    // File Open has run (the first starts in the last folder used)
    // Where Open and Save As of a new document start; the folder a file was
    // last opened from or saved into is remembered (diagram_app_file_commands.cpp).
    std::string FirstOpenFolder();
    void RememberOpenFolder(const std::string &path);
    std::string paletteFolder;            // the shapes folder the palettes were loaded from
    std::vector<int64_t> paletteStamps;   // and their files' times and sizes then
    FileWatch paletteWatch;

protected:
    void OnAppExit();
    void OnCloseAll();
    void OnFilePrintSetup();
    // Format, Page Layout (32795): the Page Layout Properties window, modal;
    // a page size it changed pages the diagram anew as an undo step
    // (diagram_app_page_layout.cpp).
    void OnPageLayout();
    void OnPageSetup();
    void OnFileNew();
    void OnWelcome();
    void OnNewTemplate();
    void OnAppAbout();
    void OnLineProperties();
    void OnDrawingBoxProperties();
    void OnDrawingTextProperties();
    void OnTitleProperties();
    void OnHelpTopics();
    void OnQuickStart();
    void OnDrawingLineProperties();
    void OnInsertDeployTable();
    void OnUpdateInsertDeployTable(CmdUI *cmdUI);
    void OnDeployTableProperties();
    void OnUpdateDeployTableProperties(CmdUI *cmdUI);
    void OnDeployLaneProperties();
    void OnUpdateDeployLaneProperties(CmdUI *cmdUI);
    // Opens the Walk Navigator, or closes it when it is open.
    void OnDiagramProperties();
    void OnWalkNavigator();
    void OnUpdateWalkNavigator(CmdUI *cmdUI);
    // Opens the Diagrammer, or closes it when it is open; the preference
    // remembers it open for the next start.
    void OnDiagrammer();
    void OnUpdateDiagrammer(CmdUI *cmdUI);
    void OpenDiagrammerAtStart();
    void OnBoxProperties();
    void OnStartEndBoxes();
    void OnProbabilities();
    void OnGridSettings();
    void OnOptions(UINT command); // 32892 to 32897: the Options dialog at a page
    void OnGotoBox();
    void OnGotoPage();
    void OnClusterLayout();
    void OnDefaultBoxShapes();
    void OnDefaultBoxProperties();
    void OnDefaultLineProperties();
    void OnDefaultClusterLayout();
    // The Box Information window on the page of the command (32888 to
    // 32891), the Connections window (32887), and the Insert Attachment
    // commands (33299 to 33303) run on the window's Attachments page
    // (diagram_app_box_info.cpp).
    void OnBoxInformation(UINT id);
    void OnConnections();
    void OnInsertAttachment(UINT id);
    template <typename WINDOW>
    void OpenToolWindow();
    void OnUpdateNeedsDocument(CmdUI *cmdUI);
    // Opens the chosen files (diagram_app_file_commands.cpp).
    void OnFileOpen();
    void OnUpdateSave(CmdUI *cmdUI);
    // Find, Replace, Spelling, Check Consistency (diagram_app_search.cpp).
    void OnFind();
    void OnReplace();
    void OnSpelling();
    void OnCheckConsistency();
    void OnUpdateDiagramMode(CmdUI *cmdUI);
    void OnUpdateFind(CmdUI *cmdUI);
    // The worksheet's Function command: Paste Function into the active cell.
    void OnPasteFunction();
    void OnUpdatePasteFunction(CmdUI *cmdUI);
    // Import from File: a workbook or text file into the current worksheet.
    void OnImportData();
    void OnUpdateImportData(CmdUI *cmdUI);
    // Print, Workbook (33001) and Notes (33002): the worksheet prints them.
    void OnPrintWorkbook(UINT id);
    void OnUpdatePrintWorkbook(CmdUI *cmdUI);
    KV_DECLARE_MESSAGE_MAP()
};

// The application object, or null.
DIAGRAM_APP *GetDiagramApp();

// A copy of the setting "DrawToolFlag" taken at start-up: the first New or
// Open opens the Diagrammer and clears it.
extern int32_t g_diagrammerAtStart;
