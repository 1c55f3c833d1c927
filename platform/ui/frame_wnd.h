// A frame: a top-level window with a menu, accelerators, control bars, a
// status bar and views. Commands go to the active view (and through it to
// its document and the document's template), then to the frame, then to the
// application. Menu items are updated by their commands' update handlers
// when a popup opens; the bars' buttons and panes on idle.
#pragma once
#include "framework_ids.h"
#include "menu.h"
#include "window.h"
#include <string>
#include <vector>

class ControlBar;
class Document;
class View;
struct CreateContext;

// Frame styles: the active document's title goes into the caption.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000, FWS_PREFIXTITLE = 0x00004000, FWS_SNAPTOBARS = 0x00002000;

class FrameWnd : public Window {
    KV_DECLARE_DYNCREATE(FrameWnd)
public:
    FrameWnd();
    ~FrameWnd() override;

    // Creates the frame from a resource id: title (the string's first
    // part), menu, accelerators, icon; the context gives the view of its
    // pane. The first frame's icon becomes the program's.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, Window *parent = nullptr,
                           CreateContext *context = nullptr);
    UINT GetResourceId() const { return resourceId; }

    // --- Views and documents
    virtual View *GetActiveView() const;
    virtual void SetActiveView(View *view, BOOL notify = TRUE);
    virtual Document *GetActiveDocument();
    virtual FrameWnd *GetActiveFrame(); // an MDI frame answers its active child
    View *CreateView(CreateContext *context, UINT id = AFX_IDW_PANE_FIRST);
    // Sends WM_INITIALUPDATE to the frame's views and shows the frame.
    void InitialUpdateFrame(Document *document, BOOL makeVisible);
    virtual void ActivateFrame(int command = -1);

    // --- Layout and control bars
    virtual void RecalcLayout(BOOL notify = TRUE);
    void EnableDocking(DWORD dockStyle);
    // dockBarId: AFX_IDW_DOCKBAR_TOP, ..._BOTTOM, ..._LEFT, ..._RIGHT, or 0 for the bar's first side.
    void DockControlBar(ControlBar *bar, UINT dockBarId = 0, const RECT *rect = nullptr);
    void FloatControlBar(ControlBar *bar, POINT point, DWORD style = 0x2000);
    void ShowControlBar(ControlBar *bar, BOOL show, BOOL delay);
    ControlBar *GetControlBar(UINT id) const;
    std::vector<ControlBar *> GetControlBars() const;
    // The bars' visibility, sides and floating places through the
    // application's profile: sections "<name>-Summary" and "<name>-Bar<n>".
    void LoadBarState(const char *profileName);
    void SaveBarState(const char *profileName) const;
    // Whether the profile holds a saved docking state.
    bool HasSavedBarState(const char *profileName) const;
    // Docks the bars at the top side by side, in their order, starting a new
    // row only where the next would pass the width.
    void DockControlBarsInRows(const std::vector<ControlBar *> &bars, int width);
    // Updates the bars' buttons and panes through the command route.
    void UpdateControlBars();

    // --- Status bar text
    virtual void SetMessageText(const char *text);
    void SetMessageText(UINT id);
    // The prompt of a command: its string up to the first '\n'.
    virtual void GetMessageString(UINT id, std::string &message) const;

    // --- Title, menu, accelerators
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    void SetTitle(const char *newTitle);
    const std::string &GetTitle() const { return title; }
    // Shows the alternate menu, or the frame's own when it is null.
    virtual void OnUpdateFrameMenu(Menu *alternate);
    Menu *GetDefaultMenu() { return defaultMenu.GetSafeHmenu() ? &defaultMenu : nullptr; }
    virtual HACCEL GetDefaultAccelerator();
    // Replaces the frame's own accelerator table (null for none); answers
    // the table it had.
    HACCEL SetAccelerators(HACCEL table)
    {
        HACCEL old = accelerators;
        accelerators = table;
        return old;
    }
    virtual BOOL OnCreateClient(CREATESTRUCT *cs, CreateContext *context);

    // Menu items without a handler are disabled.
    BOOL autoMenuEnable = TRUE;

    BOOL OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info) override;
    BOOL PreTranslateMessage(MSG *msg) override;

    // --- Default handling that derived frames call from their handlers
    int OnCreate(CREATESTRUCT *cs);
    void OnClose();
    void OnInitMenuPopup(Menu *popup, UINT index, BOOL systemMenu);
    // Runs the update handlers of the menu's entries (nested ones too); true
    // when one of them is enabled.
    bool AnyEntryEnabled(Menu &menu);
    void OnDropFiles(HDROP drop);
    BOOL OnBarCheck(UINT id);
    void OnUpdateControlBarMenu(CmdUI *cmdUI);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnSetMessageString(WPARAM id, LPARAM text);

protected:
    BOOL PreCreateWindow(CREATESTRUCT &cs) override;
    void PostNcDestroy() override; // frames delete themselves
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;
    void OnChildCreated(Window *child) override;
    bool PaintsItself() const override { return false; }
    // The icon of the resource id as the frame's, and as the program's when
    // it has none yet; nothing without such an icon.
    void ApplyResourceIcon(UINT id);
    // Routes a command through this frame alone (view, frame), without the application.
    BOOL RouteWithoutApp(UINT id, int code, void *extra, CmdHandlerInfo *info);

    KV_DECLARE_MESSAGE_MAP()

    UINT resourceId = 0;
    std::string title;
    Menu defaultMenu;
    HACCEL accelerators = nullptr;
    HWND activeView = nullptr;
    DWORD dockStyle = 0;
    std::vector<HWND> bars;

    friend class MdiFrame;
};
