// The status bar: panes of text along the bottom of a frame. Pane 0 (id
// ID_SEPARATOR) shows the messages and command prompts; the others are
// indicators named by their ids, whose strings are their texts, shown while
// their update handlers enable them.
#pragma once
#include "control_bar.h"
#include "control_styles.h"
#include "framework_ids.h"
#include <memory>
#include <string>
#include <vector>

constexpr UINT SBPS_NORMAL = 0x0000, SBPS_NOBORDERS = 0x0100, SBPS_POPOUT = 0x0200, SBPS_OWNERDRAW = 0x1000,
               SBPS_DISABLED = 0x04000000, SBPS_STRETCH = 0x08000000;

class StatusBar : public ControlBar {
    KV_DECLARE_DYNAMIC(StatusBar)
public:
    StatusBar();
    ~StatusBar() override;

    BOOL Create(Window *parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT *ids, int count);
    int GetCount() const { return static_cast<int>(panes.size()); }
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    BOOL SetPaneText(int index, const char *text, BOOL update = TRUE);
    std::string GetPaneText(int index) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT &id, UINT &style, int &width) const;
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);

    void OnUpdateCmdUI(FrameWnd *target, BOOL disableIfNoHandler) override;

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;
    void PlaceInFrame(FrameWnd *frame) override;

private:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        std::string text;
    };
    struct Impl;
    void Show(int index);

    std::vector<Pane> panes;
    std::unique_ptr<Impl> impl;
};
