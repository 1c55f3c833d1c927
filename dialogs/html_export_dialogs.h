// The HTML export's windows as the engine asks for them: the wizard, the
// processing window, the completion dialog, the preview in the user's
// browser and the export's messages. The application makes one current at
// start.
#pragma once
#include "document/html_export_windows.h"

class Window;

class HTML_EXPORT_DIALOGS : public HtmlExportWindows {
public:
    bool RunWizard(HTML_OPTIONS &options) override;
    void OpenProcessing(const std::string &title, bool showCancel) override;
    bool IsProcessingOpen() const override;
    void ShowProcessingFile(const std::string &path) override;
    void CloseProcessing() override;
    void ShowCompleted(const std::string &logPath, const std::string &mainPagePath) override;
    void OpenPreview(const std::string &pagePath) override;
    int Message(const std::string &text, UINT type) override;

private:
    static Window *ProcessingWindow();
};
