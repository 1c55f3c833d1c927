// A toolbar: a control bar of buttons (TBBUTTON records: image, command,
// state, style) with images cut from a bitmap resource, tool tips from the
// commands' strings (the part after '\n'), drop-down buttons, controls
// placed on separators, and its layout saved in and restored from the
// registry. Clicks go to the owner as WM_COMMAND; notifications (TBN_...)
// go to the owner as WM_NOTIFY, which reflects them back to the bar.
//
// Saved layout (REG_BINARY): one 32-bit little-endian entry per button, the
// low 16 bits its command id, 0xFFFF for a separator.
#pragma once
#include "control_bar.h"
#include "control_messages.h"
#include "control_styles.h"
#include "framework_ids.h"
#include "../registry.h"
#include <memory>
#include <vector>

struct TBSAVEPARAMS {
    HKEY hkr = nullptr;
    const char *pszSubKey = nullptr;
    const char *pszValueName = nullptr;
};

class ToolBar : public ControlBar {
    KV_DECLARE_DYNAMIC(ToolBar)
public:
    ToolBar();
    ~ToolBar() override;

    BOOL Create(Window *parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(Window *parent, DWORD controlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, RECT borders = {}, UINT id = AFX_IDW_TOOLBAR);
    // The buttons of the TOOLBAR resource and the images of the BITMAP of the same id.
    BOOL LoadToolBar(UINT id);
    BOOL LoadBitmap(UINT bitmapId);
    BOOL SetButtons(const UINT *ids, int count); // 0 makes a separator
    void SetSizes(SIZE button, SIZE image);
    ToolBar &GetToolBarCtrl() { return *this; }

    // --- By index (the framework's toolbar)
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, RECT *rect) const;
    UINT GetButtonStyle(int index) const; // TBBS_ style with the state bits
    void SetButtonStyle(int index, UINT style);
    void GetButtonInfo(int index, UINT &id, UINT &style, int &image) const;
    // A separator's image is its width.
    void SetButtonInfo(int index, UINT id, UINT style, int image);

    // --- The toolbar control's calls (also as TB_ messages)
    int GetButtonCount() const;
    BOOL GetButton(int index, TBBUTTON *button) const;
    BOOL InsertButton(int index, const TBBUTTON *button);
    BOOL DeleteButton(int index);
    BOOL AddButtons(int count, const TBBUTTON *buttons);
    // Appends the images of a bitmap resource; the index of the first, or -1.
    int AddBitmap(int count, UINT bitmapId);
    int GetImageCount() const;
    BOOL EnableButton(UINT id, BOOL enable = TRUE);
    BOOL CheckButton(UINT id, BOOL check = TRUE);
    BOOL HideButton(UINT id, BOOL hide = TRUE);
    BOOL SetState(UINT id, UINT state);
    int GetState(UINT id) const; // -1 when there is no such button
    BOOL IsButtonEnabled(UINT id) const;
    BOOL IsButtonChecked(UINT id) const;
    BOOL SetButtonInfo(UINT id, const TBBUTTONINFO *info);
    int GetButtonInfo(UINT id, TBBUTTONINFO *info) const; // the index, or -1
    int GetRows() const { return rows; }
    void SetRows(int count, BOOL larger, RECT *rect);
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const { return extendedStyle; }
    DWORD GetControlStyle() const { return controlStyle; }
    void SetControlStyle(DWORD style);
    void SaveState(HKEY root, const char *subKey, const char *valueName) const;
    // Rebuilds the buttons from a saved layout; commands not on the bar
    // are asked of the owner with TBN_GETBUTTONINFO. FALSE without a saved layout.
    BOOL RestoreState(HKEY root, const char *subKey, const char *valueName);
    // The toolbar's customisation dialog.
    void Customize();

    void OnUpdateCmdUI(FrameWnd *target, BOOL disableIfNoHandler) override;
    SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // --- Layer internals
    // Sends a toolbar notification to the owner; its result.
    LRESULT Notify(UINT code, NMHDR *header);
    void Clicked(UINT id);
    void Hovered(int index);
    void DroppedDown(int index);

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;
    void OnChildCreated(Window *child) override;

private:
    struct Impl;
    void Rebuild();
    int IndexOf(UINT id) const;

    std::vector<TBBUTTON> buttons;
    SIZE buttonSize{23, 22};
    SIZE imageSize{16, 15};
    DWORD controlStyle = 0;
    DWORD extendedStyle = 0;
    int rows = 1;
    int hotIndex = -1;
    std::unique_ptr<Impl> impl;
};
