// The consistency check's results: the report of a CONSISTENCY_CHECKER in
// an editable text view over the dialog's frame, which the Print button
// prints under the title "Consistency Check Results Report for" and the
// document's path. Modal.
#pragma once
#include "platform/ui/dialog.h"
#include <string>

class CONSISTENCY_CHECKER;
class EDIT_VIEW;

class CHECK_RESULTS_DLG : public Dialog {
    KV_DECLARE_DYNAMIC(CHECK_RESULTS_DLG)
public:
    static constexpr UINT IDD = 217;
    static constexpr UINT IDC_FRAME = 4000, IDC_PRINT = 4001, IDC_HELP_BUTTON = 321;
    static constexpr UINT IDS_PRINT_TITLE = 4727;

    CHECK_RESULTS_DLG(const CONSISTENCY_CHECKER &checker, Window *parent);

    BOOL OnInitDialog() override;
    void OnPrint();
    void OnHelpButton();

    const std::string &GetReport() const { return report; }
    EDIT_VIEW *GetView() const { return view; }

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    std::string report;
    EDIT_VIEW *view = nullptr; // deletes itself with its window
};
