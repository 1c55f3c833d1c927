// The dialog that ends an HTML export: the export's log in a read-only
// view over frame 4009, Preview to open the main page in the browser, and
// Print Report to print the log. Modal, on template 219.
#pragma once
#include "platform/ui/dialog.h"
#include <string>

class REPORTS_VIEW;

class HTML_COMPLETED_DLG : public Dialog {
    KV_DECLARE_DYNAMIC(HTML_COMPLETED_DLG)
public:
    static constexpr UINT IDD = 219;
    static constexpr UINT IDC_LOG_FRAME = 4009, IDC_PREVIEW = 4010, IDC_PRINT_REPORT = 4011;

    HTML_COMPLETED_DLG(const std::string &logPath, const std::string &mainPage, Window *parent = nullptr);
    ~HTML_COMPLETED_DLG() override;

    BOOL OnInitDialog() override;
    void OnPreview();
    void OnPrintReport();

    const std::string &GetMainPage() const { return mainPage; }
    REPORTS_VIEW *GetView() const { return view; }

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    std::string mainPage;
    // Made at construction; its window's end deletes it, so an object
    // whose window was never made is deleted here.
    REPORTS_VIEW *view;
    bool viewMade = false;
};
