// The About box: the program's picture, its name and version, and OK.
#pragma once
#include "platform/ui/dialog.h"

class ABOUT_DLG : public Dialog {
public:
    static constexpr UINT IDD = 100;

    explicit ABOUT_DLG(Window *parent = nullptr) : Dialog(IDD, parent) {}
};
