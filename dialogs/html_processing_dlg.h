// The modeless window that names the file an HTML export is producing
// (template 218). Its Cancel, offered only while attached diagrams are
// exported too, raises the program's stop request, which the export reads
// before the next document. Listed in the tool-window list under 364 while
// it exists; it deletes itself when its window is destroyed.
#pragma once
#include "platform/ui/dialog.h"

class HTML_PROCESSING_DLG : public Dialog {
    KV_DECLARE_DYNAMIC(HTML_PROCESSING_DLG)
public:
    static constexpr UINT IDD = 218;
    static constexpr int TOOL_ID = 364;
    static constexpr UINT IDC_FILE_NAME = 701;

    explicit HTML_PROCESSING_DLG(bool offerCancel);

    // Makes, centres on the parent, shows and lists the window; FALSE when
    // it could not be made (the object is then the caller's to delete).
    BOOL CreateModeless(Window *parent);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    // lParam: the path being produced; its file name is shown.
    LRESULT OnProcessingFile(WPARAM, LPARAM lParam);

protected:
    void OnClose();
    void OnDestroy();
    void PostNcDestroy() override;
    KV_DECLARE_MESSAGE_MAP()

private:
    bool offerCancel;
    bool created = false;
};
