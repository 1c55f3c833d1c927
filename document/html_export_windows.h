// What the HTML export asks of the windows above it: the wizard, the
// processing window, the completion dialog, the preview of an exported
// page and its messages. The dialogs layer implements it and the
// application makes it current; without one (a test, a tool) the default
// below shows nothing: the wizard finishes with the options unchanged and
// every message takes its default answer.
#pragma once
#include "platform/win_types.h"
#include <string>

struct HTML_OPTIONS;

class HtmlExportWindows {
public:
    virtual ~HtmlExportWindows() = default;

    // The installed windows, or the silent default.
    static HtmlExportWindows &Current();
    static void SetCurrent(HtmlExportWindows *windows);

    // The modal wizard on a copy of the engine's options: true for Finish
    // (the copy then holds the choices), false for Cancel.
    virtual bool RunWizard(HTML_OPTIONS &options);

    // The modeless processing window, opened with the path of the run's
    // first document; its Cancel button is shown only when attached
    // diagrams are exported. Cancel (or closing it) raises STOP_REQUEST
    // (analysis/stop_request.h) and destroys the window; the engine reads
    // the request between documents.
    virtual void OpenProcessing(const std::string &title, bool showCancel);
    virtual bool IsProcessingOpen() const;
    // The window shows the file name of the path being produced.
    virtual void ShowProcessingFile(const std::string &path);
    // Closes the window when it is open.
    virtual void CloseProcessing();

    // The modal completion dialog: the log file's text and the main page,
    // which its Preview button opens.
    virtual void ShowCompleted(const std::string &logPath, const std::string &mainPagePath);
    // Opens an exported page in the user's browser.
    virtual void OpenPreview(const std::string &pagePath);

    // A message box with the text; the button pressed (IDOK, IDYES, ...).
    virtual int Message(const std::string &text, UINT type);
};
