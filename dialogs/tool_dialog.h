// The base of the program's tool windows: a dialog that is modal or
// modeless, opens where the user last left the window of its TOOL_ID
// (DIALOG_POSITIONS), collapses to its caption on the minimize command and
// expands on the maximize command, applies on OK and closes itself. A
// modeless window is listed in the program's tool-window list while it
// exists and deletes itself when its window is destroyed.
#pragma once
#include "platform/ui/dialog.h"
#include <cstdint>

class TOOL_DIALOG : public Dialog {
    KV_DECLARE_DYNAMIC(TOOL_DIALOG)
public:
    // Modal: run with DoModal; it lives on its caller's stack.
    TOOL_DIALOG(UINT templateId, Window *parent, int32_t openExpandedFlag);
    // Modeless: made with Create, deleted when its window goes.
    explicit TOOL_DIALOG(int32_t openExpandedFlag);

    virtual void Apply() {}
    // FALSE when the window could not be made: the caller deletes the object.
    BOOL Create(UINT templateId, Window *parent = nullptr) override;
    virtual int GetToolId() { return -1; }
    // Opens the help at the dialog's template id.
    virtual void OnHelp();
    // Records the window's top-left corner for its tool id (not while it
    // is being initialised).
    virtual void SavePosition();

    BOOL OnInitDialog() override;
    void OnOK() override;     // Apply, then end or destroy
    void OnCancel() override; // end or destroy; nothing is applied
    void OnSysCommand(UINT id, LPARAM lParam);
    void Collapse();
    void Expand();

    BOOL IsExpanded() const { return expanded; }
    BOOL IsInitialising() const { return initialising; }

protected:
    void PostNcDestroy() override;
    void OnMove(int x, int y);
    KV_DECLARE_MESSAGE_MAP()

    int32_t collapseHeight = 0; // the height removed by the last collapse
    int32_t openExpanded;       // 0: the window starts collapsed
    int32_t expanded = 1;
    int32_t modalFlag;
    int32_t initialising = 1;   // until the end of the first initialisation

private:
    void PlaceAtSavedPosition();
    bool creating = false; // within Create: a failed window is not deleted here
    // Client height the last collapse took away (the client cannot shrink
    // below nothing, so this may be less than collapseHeight).
    int32_t removedHeight = 0;
};
