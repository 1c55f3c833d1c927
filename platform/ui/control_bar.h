// Control bars: toolbars and the status bar of a frame, docked at one of
// its sides or floating, shown and hidden through the frame, with their
// buttons and panes updated on idle through the commands' update handlers.
#pragma once
#include "window.h"

class FrameWnd;

// Modes of CalcDynamicLayout.
constexpr DWORD LM_STRETCH = 0x01, LM_HORZ = 0x02, LM_MRUWIDTH = 0x04, LM_HORZDOCK = 0x08, LM_VERTDOCK = 0x10,
                LM_LENGTHY = 0x20, LM_COMMIT = 0x40;

class ControlBar : public Window {
    KV_DECLARE_DYNAMIC(ControlBar)
public:
    DWORD GetBarStyle() const { return barStyle; }
    virtual void SetBarStyle(DWORD style);
    // The sides (CBRS_ALIGN_...) the user may dock the bar at.
    void EnableDocking(DWORD style);
    DWORD GetEnabledDocking() const { return dockingEnabled; }
    BOOL IsFloating() const { return floating; }
    BOOL IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }
    // The side the bar is docked at (CBRS_ALIGN_...), 0 while floating.
    DWORD GetDockedSide() const;
    FrameWnd *GetDockingFrame() const;

    virtual void OnUpdateCmdUI(FrameWnd *target, BOOL disableIfNoHandler) = 0;
    virtual SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal);
    virtual SIZE CalcDynamicLayout(int length, DWORD mode);

    // --- Layer internals (the frame's docking calls)
    virtual void PlaceInFrame(FrameWnd *frame);
    // A bar docked at a place (a rectangle in screen coordinates) joins the
    // row the place lies in; without one it starts a new row.
    virtual void Dock(FrameWnd *frame, UINT dockBarId, const RECT *place = nullptr);
    virtual void Float(FrameWnd *frame, POINT point);

protected:
    bool PaintsItself() const override;

    DWORD barStyle = 0;
    DWORD dockingEnabled = 0;
    bool floating = false;
    HWND frameHandle = nullptr;
};

// The docking bar id of a side (CBRS_ALIGN_...) and back.
UINT DockBarOfSide(DWORD side);
DWORD SideOfDockBar(UINT dockBarId);
