// The application object of DorvinViewer, the read-only viewer. It holds the
// program-wide services the shared engine asks for (settings, page setup,
// cursors, macros, the tool windows, the splash window), starts from the
// default settings with the user and company names of its profile, opens
// only main document files, and saves nothing when it ends.
#pragma once
#include "views/cursor_table.h"
#include "app/splash_window.h"
#include "dialogs/tool_window_list.h"
#include "document/macro_library.h"
#include "model/page_setup.h"
#include "settings/app_settings.h"
#include "platform/ui/app.h"
#include <cstdint>
#include <string>

class VIEWER_APP : public App {
public:
    static constexpr DWORD SPLASH_MS = 2500; // the splash closes at the first idle call after this
    // Commands of the viewer's own.
    static constexpr UINT ID_HELP_TOPICS = 32853, ID_MAKER_HOME_PAGE = 32992, ID_PRODUCT_HOME_PAGE = 32993;
    static constexpr UINT ID_CLOSE_ALL = 32991, ID_PAGE_SETUP = 32855;
    static constexpr UINT ID_NOTES = 32889, ID_ATTACHMENTS = 32890, ID_DATA = 32891;
    // The pages behind the two web commands.
    static constexpr const char *MAKER_HOME_PAGE = "https://www.halvern.example/";
    static constexpr const char *PRODUCT_HOME_PAGE = "https://www.kestrova.example/";

    VIEWER_APP();
    ~VIEWER_APP() override;

    BOOL InitInstance() override;
    // 1 when the start may go on (viewer_app_startup.cpp).
    int LoadSettings();
    void RegisterDocTemplate();
    BOOL OnIdle(LONG count) override;
    // The class library's own end; nothing is saved.
    int ExitInstance() override;
    Window *GetMainWnd() override;
    // Only main document files open; anything else is refused (null).
    Document *OpenDocumentFile(const char *path) override;
    // A diagram (.kvm) or a template (.kvt), by the extension of its name.
    static bool IsViewerDocument(const std::string &path);

    void ShowSplash();
    void CloseSplash();

    // --- Members, in the order the application keeps them
    APP_SETTINGS settings;
    PAGE_SETUP pageSetup;
    int32_t startedByOle = 0;
    std::string programFolder;
    int32_t pendingTemplate = 0; // the engine's new-document template; the viewer makes none
    std::string pendingPath;
    CURSOR_TABLE &cursors = CURSOR_TABLE::Program();
    int32_t maxCharSize = 1;
    Window *inPlaceFrame = nullptr; // never set: the viewer serves no OLE container
    SPLASH_WINDOW splash;
    MACRO_LIBRARY macroLibrary;
    TOOL_WINDOW_LIST toolWindows;
    bool openedBefore = false; // File Open has run (the first starts in the program folder)

protected:
    void OnAppAbout();
    // Opens the chosen main document files (viewer_file_open.cpp).
    void OnFileOpen();
    void OnHelpTopics();
    void OnWebPage(UINT id);
    void OnCloseAll();
    void OnPageSetup();
    // The Box Information window, read-only, at the page of the command.
    void OnBoxInformation(UINT id);
    void OnUpdateNeedsDocument(CmdUI *cmdUI);
    // The attachment commands (32901 to 32907) of the current box.
    void OnLaunchAttachment(UINT id);
    void OnUpdateLaunchAttachment(CmdUI *cmdUI);
    KV_DECLARE_MESSAGE_MAP()
};

// The viewer's application object, or null.
VIEWER_APP *GetViewerApp();
// The viewer's resources, searched before the engine's: registered once.
void RegisterViewerResources();
