// The modal Save Path As New dialog (template 229): the name and the
// description of a new saved path.
#pragma once
#include "tool_dialog.h"
#include <string>

class SAVE_PATH_AS_DLG : public TOOL_DIALOG {
    KV_DECLARE_DYNAMIC(SAVE_PATH_AS_DLG)
public:
    static constexpr UINT IDD = 229;
    static constexpr int IDC_NAME = 1041, IDC_DESCRIPTION = 1042;

    explicit SAVE_PATH_AS_DLG(Window *parent) : TOOL_DIALOG(IDD, parent, 1) {}

    BOOL OnInitDialog() override;
    void OnOK() override;

    std::string name;
    std::string description;
};
