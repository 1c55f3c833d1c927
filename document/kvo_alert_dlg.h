// The "Kestrova Alert" dialog: the converter's log in a read-only edit box,
// a button that opens the source file in the desktop's viewer, and Close.
#pragma once
#include "platform/ui/dialog.h"
#include <string>

class KVO_ALERT_DLG : public Dialog {
public:
    static constexpr UINT IDD = 101;
    static constexpr UINT IDC_LOG = 1012, IDC_SHOW_SOURCE = 1011;

    KVO_ALERT_DLG(std::string log, std::string sourcePath, Window *parent = nullptr);
    BOOL OnInitDialog() override;
    // Starts "xdg-open" with the source path as its one argument, without a
    // shell and without waiting; false when it could not start.
    static bool OpenInViewer(const std::string &path);

    std::string log;
    std::string sourcePath;

private:
    void OnShowSource();
    KV_DECLARE_MESSAGE_MAP()
};
