// The program's message box with a "Do Not Show This Message Again" check
// box, for the optional warnings. The caller owns the don't-show flag; OK
// writes the check box into it, Cancel leaves it alone. The button mode: 0
// OK and Cancel, 2 OK only, 3 Cancel only, anything else Yes and No.
#pragma once
#include "platform/ui/dialog.h"
#include <cstdint>
#include <string>

class WARNING_DLG : public Dialog {
public:
    static constexpr UINT IDD = 174;
    static constexpr UINT IDC_MESSAGE = 600, IDC_DONT_SHOW = 240;
    static constexpr UINT IDS_YES = 1100, IDS_NO = 1101;

    explicit WARNING_DLG(Window *parent = nullptr);
    void Setup(const std::string &text, int32_t *flag, int32_t mode);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(DataExchange *dx) override;

    int dontShow = 0;           // the check box
    std::string message;
    int32_t *callerFlag = nullptr;
    int32_t buttonMode = 0;
};
