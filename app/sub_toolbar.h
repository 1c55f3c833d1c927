// A small floating bar that opens under a drop-down button of its host bar
// and sets the command that button shows (the alignment buttons under the
// Smart Tools bar). It may not be customized.
#pragma once
#include "custom_toolbar.h"

class SUB_TOOLBAR : public CUSTOM_TOOLBAR {
public:
    BOOL CanCustomize() override { return FALSE; }
    // The base's, then every entry carries this bar's id as its data; no Alt-drag.
    void InitButtons() override;
    // Makes the host's drop-down button show the picked command and hides this bar.
    void PickButton(UINT command) override;
    void SetRows(int rows);
    void SetHostBar(UINT id) { hostBarId = static_cast<int32_t>(id); }

    int32_t hostBarId = 0;

protected:
    // The bars' menu is not offered from the sub-bar.
    void OnContextMenu(Window *, POINT) override {}
};
