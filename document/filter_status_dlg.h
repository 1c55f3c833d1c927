// The progress window of a graphics conversion: two lines naming the
// source and target, a progress bar, a line naming the filters and a
// Cancel button that sets the record's cancel flag.
#pragma once
#include "platform/ui/dialog.h"
#include <string>

struct FILTER_STATUS;

class FILTER_STATUS_DLG : public Dialog {
public:
    static constexpr UINT IDD = 4100;
    static constexpr int IDC_SOURCE = 101, IDC_TARGET = 102, IDC_BOTTOM = 104;

    explicit FILTER_STATUS_DLG(FILTER_STATUS *status) : status(status) {}

    BOOL OnInitDialog() override;
    void OnCancel() override;
    // Repaints the bar at the record's last percent now.
    void DrawProgress();
    // Sets a line, fitted into its width.
    void SetPathLine(int id, const std::string &prefix, const std::string &path, const std::string &suffix);

protected:
    void PostNcDestroy() override {}
    void OnPaint();
    KV_DECLARE_MESSAGE_MAP()

private:
    RECT BarArea() const;
    FILTER_STATUS *status;
};
