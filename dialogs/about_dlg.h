// The About box: the program's picture, its name and version, and below
// them the file version from the program's version block.
#pragma once
#include "platform/ui/dialog.h"

class ABOUT_DLG : public Dialog {
public:
    static constexpr UINT IDD = 100;
    static constexpr UINT IDC_VERSION_BLOCK = 102;

    explicit ABOUT_DLG(Window *parent = nullptr) : Dialog(IDD, parent) {}
    BOOL OnInitDialog() override;
};
